// The zone rules of named time zones, from cctz, behind a table of plain C
// functions. They live in a module of their own, libvelorin-zones.so, that
// the programs load at the first named zone (site_zone.cpp): a site with a
// numeric zone loads neither cctz nor the shared C++ library it needs.
#pragma once

#include "site_zone.h"

extern "C" {

struct VelorinZoneRules {
  // 1 when cctz loads the zone's compiled file.
  int (*loadable)(const char *name);
  // As ZoneLocalAt, ZoneDayStart and ZoneLocalToUt (site_zone.h); an
  // unloadable name is read as UTC.
  ZoneLocal (*local_at)(const char *name, long long ut);
  long long (*day_start)(const char *name, int year, int month, int day);
  long long (*local_to_ut)(const char *name, int year, int month, int day, int hours,
                           int minutes, int seconds);
};

// The module's one export.
const VelorinZoneRules *VelorinZoneRulesTable(void);
}

// File name of the module.
inline constexpr const char kZoneRulesModule[] = "libvelorin-zones.so";
