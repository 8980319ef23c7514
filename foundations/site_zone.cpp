// Named zones: the names checked here, the rules from cctz in the module
// libvelorin-zones.so (zone_rules.h), loaded at the first named zone.
#include "site_zone.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "zone_rules.h"

namespace {

std::string ZonePath(const char *name) {
  const char *dir = std::getenv("TZDIR");
  return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
}

std::uint32_t BigEndian32(const unsigned char *p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// A compiled zone file ("TZif") without leap-second records. Files with
// them (the database's right/ tree) count the clock in seconds that include
// the leap seconds, which no civil clock shows.
bool PlainZoneFile(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // The header: magic, version, 15 reserved bytes, then six counts:
  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt.
  unsigned char h[44];
  bool plain = std::fread(h, 1, sizeof h, f) == sizeof h && std::memcmp(h, "TZif", 4) == 0 &&
               BigEndian32(h + 28) == 0;
  if (plain && h[4] >= '2') {
    // The 64-bit part follows the 32-bit data, with a header of its own.
    const std::uint32_t isut = BigEndian32(h + 20), isstd = BigEndian32(h + 24),
                        time = BigEndian32(h + 32), type = BigEndian32(h + 36),
                        chars = BigEndian32(h + 40);
    const long skip = static_cast<long>(time) * 5 + static_cast<long>(type) * 6 +
                      static_cast<long>(chars) + static_cast<long>(isstd) +
                      static_cast<long>(isut);
    unsigned char h2[44];
    plain = std::fseek(f, skip, SEEK_CUR) == 0 && std::fread(h2, 1, sizeof h2, f) == sizeof h2 &&
            std::memcmp(h2, "TZif", 4) == 0 && BigEndian32(h2 + 28) == 0;
  }
  std::fclose(f);
  return plain;
}

} // namespace

namespace {

// A relative path of letters, digits and "/_+-." with no ".", ".." or
// empty component, shorter than kZoneNameSize.
bool SafeZoneName(const char *name) {
  const std::size_t n = std::strlen(name);
  if (n == 0 || n >= kZoneNameSize || name[0] == '/') return false;
  bool componentStart = true;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = name[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '_' || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
    if (componentStart && c == '.') return false; // ".", "..", hidden files
    if (componentStart && c == '/') return false; // "a//b", "a/"
    componentStart = c == '/';
  }
  return !componentStart;
}

} // namespace

namespace {

// The module: where the installed programs lie (bin/, the window program
// in libexec/velorin/), the library directory relative to them; then the
// build tree's.
std::string InstalledModule() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  exe[n] = '\0';
  const std::string path(exe);
  const std::size_t slash = path.rfind('/');
  const bool window = path.compare(slash + 1, std::string::npos, "velorin-window") == 0;
  return std::filesystem::path(path.substr(0, slash) + (window ? "/../../" : "/../") +
                               VELORIN_LIBDIR + "/" + kZoneRulesModule)
      .lexically_normal()
      .string();
}

// The rules, loaded once for the process; nullptr, said once on standard
// error, when the module cannot be loaded.
const VelorinZoneRules *LoadRules() {
  std::string tried = InstalledModule();
  void *module = tried.empty() ? nullptr : dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
#ifdef VELORIN_ZONES_BUILD_MODULE
  if (!module && access(tried.c_str(), F_OK) != 0) {
    tried = VELORIN_ZONES_BUILD_MODULE;
    module = dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
#endif
  const char *why = module ? nullptr : dlerror();
  auto table = module ? reinterpret_cast<const VelorinZoneRules *(*)()>(
                            dlsym(module, "VelorinZoneRulesTable"))
                      : nullptr;
  if (!table) {
    std::fprintf(stderr, "%s: named time zones need %s, which cannot be loaded: %s\n",
                 program_invocation_short_name, tried.c_str(), why ? why : dlerror());
    return nullptr;
  }
  return table();
}

const VelorinZoneRules *Rules() {
  static const VelorinZoneRules *const rules = LoadRules();
  return rules;
}

} // namespace

bool ZoneNameKnown(const char *name) {
  if (!SafeZoneName(name) || !PlainZoneFile(ZonePath(name))) return false;
  const VelorinZoneRules *rules = Rules();
  return rules != nullptr && rules->loadable(name) != 0;
}

bool ZoneCountsLeapSeconds(const char *name) {
  if (!SafeZoneName(name)) return false;
  const std::string path = ZonePath(name);
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char magic[4] = {};
  const bool zone = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  std::fclose(f);
  return zone && !PlainZoneFile(path);
}

ZoneLocal ZoneLocalAt(const char *name, std::time_t ut) {
  const VelorinZoneRules *rules = Rules();
  if (rules) return rules->local_at(name, static_cast<long long>(ut));
  std::tm tm{};
  gmtime_r(&ut, &tm);
  return ZoneLocal{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     tm.tm_wday, 0};
}

std::time_t ZoneDayStart(const char *name, int year, int month, int day) {
  const VelorinZoneRules *rules = Rules();
  return rules ? static_cast<std::time_t>(rules->day_start(name, year, month, day))
               : ZoneLocalToUt(name, year, month, day, 0, 0, 0);
}

std::time_t ZoneLocalToUt(const char *name, int year, int month, int day, int hours, int minutes,
                          int seconds) {
  const VelorinZoneRules *rules = Rules();
  if (rules)
    return static_cast<std::time_t>(
        rules->local_to_ut(name, year, month, day, hours, minutes, seconds));
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  tm.tm_hour = hours, tm.tm_min = minutes, tm.tm_sec = seconds;
  return timegm(&tm);
}

double ZoneHoursAtDayStart(std::time_t dayStart, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  const std::time_t utcMidnight = timegm(&tm);
  return static_cast<double>(dayStart - utcMidnight) / 3600.0;
}
