// The named zones' rules through cctz, which reads the compiled files of
// the system's zone database itself: no TZ, no tzset, nothing shared with
// the process's own local time. Built as libvelorin-zones.so (zone_rules.h).
#include "zone_rules.h"

#include <cstdint>

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

namespace {

using Seconds = cctz::time_point<cctz::seconds>;

Seconds AsPoint(long long t) { return Seconds(cctz::seconds(static_cast<std::int64_t>(t))); }

long long AsTime(const Seconds &p) { return static_cast<long long>(p.time_since_epoch().count()); }

// The zone's rules; UTC when the name cannot be loaded (callers have
// checked it with ZoneNameKnown).
cctz::time_zone Load(const char *name) {
  cctz::time_zone tz;
  cctz::load_time_zone(name, &tz);
  return tz;
}

int Loadable(const char *name) {
  cctz::time_zone tz;
  return cctz::load_time_zone(name, &tz) ? 1 : 0;
}

ZoneLocal LocalAt(const char *name, long long ut) {
  const cctz::time_zone tz = Load(name);
  const cctz::time_zone::absolute_lookup l = tz.lookup(AsPoint(ut));
  const cctz::civil_second cs = l.cs;
  const cctz::weekday wd = cctz::get_weekday(cctz::civil_day(cs));
  // cctz counts weekdays from Monday; ours from Sunday.
  const int sunday0 = (static_cast<int>(wd) + 1) % 7;
  return ZoneLocal{static_cast<int>(cs.year()), cs.month(),  cs.day(), cs.hour(),
                   cs.minute(),                 cs.second(), sunday0,  l.offset};
}

long long DayStart(const char *name, int year, int month, int day) {
  const cctz::time_zone tz = Load(name);
  const cctz::time_zone::civil_lookup l = tz.lookup(cctz::civil_second(year, month, day, 0, 0, 0));
  // Where the clocks jump over midnight the date begins at the jump; where
  // midnight is shown twice, at its first showing.
  return AsTime(l.kind == cctz::time_zone::civil_lookup::SKIPPED ? l.trans : l.pre);
}

long long LocalToUt(const char *name, int year, int month, int day, int hours, int minutes,
                    int seconds) {
  const cctz::time_zone tz = Load(name);
  return AsTime(tz.lookup(cctz::civil_second(year, month, day, hours, minutes, seconds)).pre);
}

constexpr VelorinZoneRules kRules = {Loadable, LocalAt, DayStart, LocalToUt};

} // namespace

extern "C" __attribute__((visibility("default"))) const VelorinZoneRules *
VelorinZoneRulesTable(void) {
  return &kRules;
}
