// Principal places of the time zone database's zone table (zone1970.tab,
// shipped by Debian's tzdata): the coordinates of each zone's main city,
// for a first site that is the user's, and for a site chosen by name.
#pragma once

#include <string>

#include "site_zone.h"

// One row of the zone table.
struct ZonePlace {
  char zone[kZoneNameSize]; // "Europe/Berlin"
  char city[kZoneNameSize]; // "Berlin": the zone's last component, '_' as blanks
  int latMinutes;           // latitude, arc-minutes (rounded), north positive
  int lonMinutes;           // longitude, arc-minutes (rounded), east positive
};

// The zone table's path: $VELORIN_ZONE_TABLE, else zone1970.tab in $TZDIR,
// else /usr/share/zoneinfo/zone1970.tab.
std::string ZoneTablePath();

// The system's time zone by name, written into out (kZoneNameSize bytes):
// TZ when it is set (a leading ':' dropped), which must then name a zone of
// the database; without TZ, the zone the local-time link points to
// ($VELORIN_LOCALTIME, else /etc/localtime), the part of its target after
// "zoneinfo/". False when neither names a zone of the database (a POSIX
// rule in TZ, an empty TZ, a copied /etc/localtime).
bool SystemZoneName(char *out);

// The table's row for name: a zone name ("Europe/Berlin") or a city
// ("Berlin", "new york", "New_York"), in any case; a zone that is a link
// to another ("US/Eastern") finds the row of its target. False when the
// table cannot be read or has no such place.
bool FindZonePlace(const char *name, ZonePlace *out);

// The place as the text of a site file: its zone by name, longitude and
// latitude ("Europe/Berlin\n13E22\n52N30\n").
std::string ZonePlaceSiteText(const ZonePlace &place);
