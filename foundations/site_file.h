// The site file Velorin.Dat: time zone, longitude and latitude as text.
// Both programs read it through this one reader.
//
//   5        time zone: hours added to local time to get Universal Time,
//            or the name of a zone of the system's database (Europe/Paris)
//   71W14    longitude: degrees, one hemisphere letter (E = east), minutes
//   42N23    latitude: degrees, one hemisphere letter (S = south), minutes
//
// White space of any amount may stand before each item; anything after the
// third item is ignored. A UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <string>

#include "site_zone.h"
#include "zone_place.h"
#include "terr.h"

// The three values of the site.
struct SiteRecord {
  double TimeZone;  // hours, west of Greenwich positive
  double Longitude; // radians, west positive
  double Latitude;  // radians, north positive
};

// What identifies one version of a file on the disk: a file replaced,
// rewritten, copied over or touched has another (a copy that sets the
// modification time back still gets a new change time).
struct FileIdentity {
  bool exists = false;
  unsigned long long dev = 0, ino = 0;
  long long size = 0;
  long long mtimeSec = 0, mtimeNsec = 0; // last modification
  long long ctimeSec = 0, ctimeNsec = 0; // last change of content or status
  bool operator==(const FileIdentity &) const = default;
};
// The identity of the file at path now; exists = false when there is none.
FileIdentity FileIdentityOf(const char *path);

// What a read of the site file found.
struct SiteReadResult {
  bool opened;       // the file could be opened
  bool haveTimeZone; // item 1 is a usable number of hours or a known zone
  bool haveLongitude;
  bool haveLatitude;
  // Item 1 names a zone of the system's database: its name, else "". The
  // hours of such a zone depend on the moment; TimeZone keeps its value.
  char zoneName[kZoneNameSize];
  // Lines for the user, each ending in '\n' and without a program name:
  // an item not read or read only in part, minutes of 60 or more, a
  // latitude beyond 90 or a longitude beyond 180 degrees, a lower-case e
  // or s, and a missing file.
  std::string notices;
  // The file is missing and the site is the principal place of the
  // system's time zone (FirstSite); opened is false then too.
  bool firstSite = false;
  // The version of the file that was read (ReadSiteFile); exists = false
  // when none was.
  FileIdentity file;
};

// Calls each(line) for every line of notices, without its '\n'. No string
// stream: that would set up the C++ locales, a good part of a program that
// carries its own C++ runtime, at every start.
template <class Each> void ForEachNotice(const std::string &notices, Each each) {
  for (std::size_t at = 0; at < notices.size();) {
    std::size_t end = notices.find('\n', at);
    if (end == std::string::npos) end = notices.size();
    each(notices.substr(at, end - at));
    at = end + 1;
  }
}

// Reads the site items from text over the values already in *site: each
// field keeps its value unless its item converts in full. Item 1 is one
// floating-point number in the syntax of "%lf"; a non-finite one ("nan",
// "inf", "1e999") or one of 24 hours or more either way counts as no
// number. Item 1 may instead be a word: a zone name when ZoneNameKnown
// accepts it, else an item that cannot be read; either way the scan goes
// on after it. Items 2 and 3 are degrees, exactly one character, and
// minutes (two signed decimal integers in the range of int); an item that
// converts only in part (71W at the end of the text, or a blank between
// degrees and letter that leaves the minutes unread) leaves its field as
// it was. The scan goes on from wherever the previous item stopped, as a
// stream read does. Returns what converted, with the notices.
SiteReadResult ParseSiteText(const char *text, unsigned long length, SiteRecord *site);

// Reads the site file at path over *site as ParseSiteText does. A missing
// file gives the first site (FirstSite) when the system's zone has a place
// in the zone table, with the notice that names it and how to set one's
// own. An unreadable file, one that is no regular file (a directory, a
// FIFO: never waited on), or a missing one without such a place, leaves
// *site alone, reports opened = false and gives the notice that names it
// and the default site used. A file last changed more than a minute after
// the present moment gets a notice too: its time stamps no longer tell
// what is newer. Runs of white space count as
// one character, so blanks of any amount cost no memory; the first MiB of
// other text is looked at.
SiteReadResult ReadSiteFile(const char *path, SiteRecord *site);

// The principal place of the system's time zone (SystemZoneName, then
// FindZonePlace) over *site, as the site file would give it: the zone by
// name, the place's longitude and latitude. False, *site untouched, when
// the system's zone is unknown or not in the zone table. *place gets the
// table's row.
bool FirstSite(SiteRecord *site, SiteReadResult *result, ZonePlace *place);

// The clock's site read: Velorin.Dat of the working directory over the
// defaults already in the records (TimeZone into time, Longitude and
// Latitude into terr).
SiteReadResult ReadSiteInto(const char *path, TerrData *terr, TimeData *time);
