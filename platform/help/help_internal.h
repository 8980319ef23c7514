// Inside the help manager: the parsed help library, and what its tests read
// of an instance. Private to the help_*.cpp files, their tests and fuzzer.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "pmhelp.h"

namespace pm {

struct HelpLine {
  std::string text;
  bool fixed = false; // preformatted: a fixed-pitch face
  bool operator==(const HelpLine &) const = default;
};

struct HelpPanel {
  std::string title;
  std::vector<HelpLine> lines;
};

struct HelpLibrary {
  std::map<USHORT, HelpPanel> panels;
};

enum class LibraryStatus : int32_t { kOk, kNotFound, kBroken };

// Parses a help library (format in pmhelp.h); false when it is broken, with
// *why saying where.
bool ParseHelpLibrary(const std::string &text, HelpLibrary *lib, std::string *why);
// Finds the library called name and reads it: *path the file found, *why
// what is wrong with a broken one.
LibraryStatus LoadHelpLibrary(const char *name, HelpLibrary *lib, std::string *path,
                              std::string *why);

// The panel an instance's help window shows (0: none or hidden), and the
// help window's frame (0: none yet).
ULONG HelpShownPanel(HWND hwndHelpInstance);
HWND HelpFrame(HWND hwndHelpInstance);

} // namespace pm
