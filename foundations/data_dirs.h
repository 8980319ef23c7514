// Where the installed programs keep their shared data (TABLE.LBR, the help
// library).
#pragma once
#include <string>
#include <vector>

// The installed data directories, in the order they are searched: share/velorin
// beside the running program's directory (bin/../share/velorin, wherever
// the programs were installed; left out when the program's path is
// unknown), then the directory configured at build time.
std::vector<std::string> InstalledDataDirectories();
