// Help libraries: finding one and reading it (format in pmhelp.h).
//
// Supported: ParseHelpLibrary, LoadHelpLibrary, PmSetDataDirectory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "help_internal.h"

#ifndef VELORIN_DATADIR
#define VELORIN_DATADIR "/usr/local/share/velorin"
#endif

namespace pm {

namespace {

constexpr const char *kHeader = "VELORIN HELP 1";
constexpr const char *kPanelTag = ".panel ";
constexpr size_t kMaxLibraryBytes = 1u << 20;

std::string g_dataDir; // PmSetDataDirectory; empty: VELORIN_DATADIR

bool IsFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool ParseHelpLibrary(const std::string &text, HelpLibrary *lib, std::string *why) {
  lib->panels.clear();
  if (text.size() > kMaxLibraryBytes) {
    *why = "larger than 1 MiB";
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    *why = "contains a NUL byte";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  HelpPanel *panel = nullptr;
  auto fail = [&](const char *what) {
    *why = "line " + std::to_string(lineNo) + ": " + what;
    lib->panels.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNo == 1) {
      if (line != kHeader) return fail("not a help library (first line)");
      continue;
    }
    if (line.compare(0, std::strlen(kPanelTag), kPanelTag) == 0) {
      const char *p = line.c_str() + std::strlen(kPanelTag);
      char *end = nullptr;
      const long id = std::strtol(p, &end, 10);
      if (end == p || id < 1 || id > 0xFFFF || *end != ' ') return fail("bad panel number");
      std::string title(end + 1);
      if (title.find_first_not_of(' ') == std::string::npos) return fail("panel without a title");
      if (lib->panels.count(static_cast<USHORT>(id))) return fail("panel number given twice");
      panel = &lib->panels[static_cast<USHORT>(id)];
      panel->title = title;
      continue;
    }
    if (!panel) {
      if (line.empty() || line[0] == '#') continue;
      return fail("text before the first panel");
    }
    panel->lines.push_back(line);
  }
  if (lineNo == 0) return fail("empty");
  if (lib->panels.empty()) return fail("no panel");
  for (auto &entry : lib->panels) {
    auto &lines = entry.second.lines;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  return true;
}

namespace {

// share/velorin beside the directory of the running program, "" when the
// program's path is unknown.
std::string OwnDataDirectory() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  exe[n] = '\0';
  std::string dir(exe);
  const size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return "";
  return dir.substr(0, slash) + "/../share/velorin";
}

} // namespace

LibraryStatus LoadHelpLibrary(const char *name, HelpLibrary *lib, std::string *path) {
  if (!name || !*name) return LibraryStatus::kNotFound;
  std::vector<std::string> places;
  if (std::strchr(name, '/')) {
    places.push_back(name);
  } else {
    places.push_back(name);
    if (!g_dataDir.empty()) {
      places.push_back(g_dataDir + "/" + name);
    } else {
      // The installation the program runs from (bin/../share/velorin),
      // wherever it was installed, then the configured one.
      if (const std::string own = OwnDataDirectory(); !own.empty())
        places.push_back(own + "/" + name);
      places.push_back(std::string(VELORIN_DATADIR) + "/" + name);
    }
  }
  for (const std::string &p : places) {
    if (!IsFile(p)) continue;
    *path = p;
    std::ifstream f(p, std::ios::binary);
    if (!f) return LibraryStatus::kBroken;
    std::string text;
    char buf[65536];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
      text.append(buf, static_cast<size_t>(f.gcount()));
      if (text.size() > kMaxLibraryBytes) break;
    }
    if (f.bad()) return LibraryStatus::kBroken;
    std::string why;
    return ParseHelpLibrary(text, lib, &why) ? LibraryStatus::kOk : LibraryStatus::kBroken;
  }
  return LibraryStatus::kNotFound;
}

} // namespace pm

void PmSetDataDirectory(const char *dir) { pm::g_dataDir = dir ? dir : ""; }
