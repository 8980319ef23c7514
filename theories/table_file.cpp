// Where the outer planets' table TABLE.LBR is looked for.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "theories.h"

#ifndef VELORIN_DATADIR
#define VELORIN_DATADIR "/usr/local/share/velorin"
#endif

namespace {

constexpr const char *kTableName = "TABLE.LBR";

std::string g_dataDir;   // SetOuterTableDirectory; empty: the installed places
std::string g_tableFile; // the last FindOuterTable

// share/velorin beside the directory of the running program
// (bin/../share/velorin), "" when the program's path is unknown.
std::string OwnDataDirectory() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  exe[n] = '\0';
  const std::string path(exe);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // The link is resolved already, so ".." may be taken off as text.
  return std::filesystem::path(path.substr(0, slash) + "/../share/velorin")
      .lexically_normal()
      .string();
}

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
  if (const std::string own = OwnDataDirectory(); !own.empty())
    places.push_back(own + "/" + kTableName);
  places.push_back(std::string(VELORIN_DATADIR) + "/" + kTableName);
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
