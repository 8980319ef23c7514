// Help libraries: finding one and reading it (format in pmhelp.h).
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "help_internal.h"

namespace pm {

namespace {

constexpr const char *kHeader = "VELORIN HELP 1";
constexpr const char *kPanelTag = ".panel ";
constexpr const char *kFixedTag = ".fixed"; // a preformatted block begins
constexpr const char *kEndTag = ".end";     // and ends
constexpr size_t kMaxLibraryBytes = 1u << 20;

// Searched in this order after the name as given; each call to PmSetDataDirectories replaces the
// whole list.
std::vector<std::string> g_dataDirs; // PmSetDataDirectories

} // namespace

// Reads line by line, with panel and fixed as the only state carried between lines. The panels are
// emptied at the start and again on a failure inside the loop, so a refused text leaves none
// behind. On success *why is not touched.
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
  // Points into the map, whose nodes stay put when later panels are inserted.
  HelpPanel *panel = nullptr;
  bool fixed = false;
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
      // The range is checked on the long, before the cast to USHORT: 65537 would otherwise wrap to
      // panel 1. Requiring a space at end also keeps end + 1 inside the string.
      if (end == p || id < 1 || id > 0xFFFF || *end != ' ') return fail("bad panel number");
      std::string title(end + 1);
      if (title.find_first_not_of(' ') == std::string::npos) return fail("panel without a title");
      if (lib->panels.count(static_cast<USHORT>(id))) return fail("panel number given twice");
      panel = &lib->panels[static_cast<USHORT>(id)];
      panel->title = title;
      // A preformatted block left open stops at the next panel.
      fixed = false;
      continue;
    }
    if (!panel) {
      if (line.empty() || line[0] == '#') continue;
      return fail("text before the first panel");
    }
    // The whole line must match, so ".end" followed by a space is kept as text.
    if (line == kFixedTag || line == kEndTag) {
      fixed = line == kFixedTag;
      continue;
    }
    panel->lines.push_back(HelpLine{line, fixed});
  }
  if (lineNo == 0) return fail("empty");
  if (lib->panels.empty()) return fail("no panel");
  // Blank lines inside a panel stay, but trailing ones go, so they add nothing to its height.
  for (auto &entry : lib->panels) {
    auto &lines = entry.second.lines;
    while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
  }
  return true;
}

LibraryStatus LoadHelpLibrary(const char *name, HelpLibrary *lib, std::string *path,
                              std::string *why) {
  if (!name || !*name) return LibraryStatus::kNotFound;
  std::vector<std::string> places{name};
  // A name with a slash is tried only as it stands.
  if (!std::strchr(name, '/'))
    for (const std::string &dir : g_dataDirs) places.push_back(dir + "/" + name);
  for (const std::string &p : places) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    *path = p;
    // One byte past the limit is enough to refuse a library too large.
    std::string text(std::min<size_t>(st.st_size, kMaxLibraryBytes + 1), '\0');
    std::ifstream f(p, std::ios::binary);
    if (!f.read(text.data(), static_cast<std::streamsize>(text.size()))) {
      *why = "cannot be read";
      return LibraryStatus::kBroken;
    }
    // The first regular file found decides: a broken one is reported, and later directories are
    // not tried.
    return ParseHelpLibrary(text, lib, why) ? LibraryStatus::kOk : LibraryStatus::kBroken;
  }
  return LibraryStatus::kNotFound;
}

} // namespace pm

void PmSetDataDirectories(const char *const *dirs, ULONG count) {
  // Null dirs empties the list, whatever count says.
  pm::g_dataDirs.assign(dirs, dirs + (dirs ? count : 0));
}
