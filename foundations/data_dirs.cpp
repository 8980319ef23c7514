// Where the installed programs keep their shared data.
#include "data_dirs.h"

#include <unistd.h>

#include <filesystem>

std::vector<std::string> InstalledDataDirectories() {
  std::vector<std::string> dirs;
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    const std::string path(exe);
    const std::size_t slash = path.rfind('/');
    // The link is resolved already, so ".." may be taken off as text. The
    // programs lie in bin/ of the prefix, the window program in
    // libexec/velorin/.
    const bool window = path.compare(slash + 1, std::string::npos, "velorin-window") == 0;
    if (slash != std::string::npos)
      dirs.push_back(std::filesystem::path(path.substr(0, slash) +
                                           (window ? "/../../share/velorin" : "/../share/velorin"))
                         .lexically_normal()
                         .string());
  }
  dirs.push_back(VELORIN_DATADIR);
  return dirs;
}
