// The epochs at which the theories' longitudes are pinned, bit for bit, in
// pinned_longitudes.txt, and the reading and writing of that table.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace pinned {

// Julian Days (UT), 0 h of 1 January of 1850, 1900, 1950, 2000, 2050, 2100
// and 2200, J2000.0 itself, and 21 December 2026 at 10 h: inside the
// TABLE.LBR the build makes (1800 to 2399).
inline constexpr double kEpochs[] = {2396758.5, 2415020.5, 2433282.5, 2451544.5, 2451545.0,
                                     2461395.916666667, 2469807.5, 2488069.5, 2524593.5};
inline constexpr int kBodies = 10;
inline const char *const kBodyNames[kBodies] = {"Sun",     "Moon",   "Mercury", "Venus",
                                                "Mars",    "Jupiter", "Saturn", "Uranus",
                                                "Neptune", "Pluto"};

// One row of the table: an epoch, a body and its longitude (radians).
struct Row {
  double jd;
  int body;
  double lon;
};

// The rows of a table file: "jd body longitude" with both numbers as C
// hexadecimal floating point (%a), which keeps every bit; lines starting
// with '#' are comments. False when the file cannot be read or a line is
// malformed.
inline bool ReadTable(const char *path, std::vector<Row> *rows) {
  std::FILE *f = std::fopen(path, "r");
  if (!f) return false;
  char line[256];
  bool ok = true;
  while (std::fgets(line, sizeof line, f)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    Row r{};
    char name[16];
    if (std::sscanf(line, "%la %d %15s %la", &r.jd, &r.body, name, &r.lon) != 4 || r.body < 0 ||
        r.body >= kBodies) {
      ok = false;
      break;
    }
    rows->push_back(r);
  }
  std::fclose(f);
  return ok;
}

inline void WriteRow(std::FILE *out, const Row &r) {
  std::fprintf(out, "%a %d %s %a\n", r.jd, r.body, kBodyNames[r.body], r.lon);
}

} // namespace pinned
