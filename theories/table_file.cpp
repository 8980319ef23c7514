// Where the outer planets' table TABLE.LBR is looked for.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "data_dirs.h"
#include "theories.h"

namespace {

constexpr const char *kTableName = "TABLE.LBR";

std::string g_dataDir;   // SetOuterTableDirectory; empty: the installed places
std::string g_tableFile; // the last FindOuterTable

bool IsRegularFile(const std::string &path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::vector<std::string> OuterTablePlaces() {
  std::vector<std::string> places{kTableName};
  if (!g_dataDir.empty()) {
    places.push_back(g_dataDir + "/" + kTableName);
    return places;
  }
  for (const std::string &dir : InstalledDataDirectories())
    places.push_back(dir + "/" + kTableName);
  return places;
}

const char *FindOuterTable() {
  const std::vector<std::string> places = OuterTablePlaces();
  g_tableFile = places.front(); // none there: the working directory's name
  for (const std::string &p : places) {
    if (IsRegularFile(p)) {
      g_tableFile = p;
      break;
    }
  }
  return g_tableFile.c_str();
}

void SetOuterTableDirectory(const char *dir) {
  g_dataDir = dir ? dir : "";
}
