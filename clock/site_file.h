// The site file Velorin.Dat: time zone, longitude and latitude as text.
//
//   5        time zone: hours added to local time to get Universal Time
//   71W14    longitude: degrees, one hemisphere letter (E = east), minutes
//   42N23    latitude: degrees, one hemisphere letter (S = south), minutes
//
// White space of any amount may stand before each item; anything after the
// third item is ignored.
#pragma once

#include "terr.h"

// The three values of the site.
struct SiteRecord {
  double TimeZone;  // hours, west of Greenwich positive
  double Longitude; // radians, west positive
  double Latitude;  // radians, north positive
};

// What a read of the site file found.
struct SiteReadResult {
  bool opened;       // the file could be opened
  bool haveTimeZone; // item 1 converted to a finite number
  bool haveLongitude;
  bool haveLatitude;
};

// Reads the site items from text over the values already in *site: each
// field keeps its value unless its item converts in full. Item 1 is one
// floating-point number; a non-finite one ("nan", "inf", "1e999") or one
// of 24 hours or more either way counts as no number. Items 2 and 3 are degrees, exactly one character, and minutes
// (two signed decimal integers in the range of int); an item that converts
// only in part (71W at the end of the text, or a blank between degrees and
// letter that leaves the minutes unread) leaves its field as it was. The
// scan goes on from wherever the previous item stopped, as a stream read
// does. Returns what converted.
SiteReadResult ParseSiteText(const char *text, unsigned long length, SiteRecord *site);

// Reads the site file at path over *site as ParseSiteText does; a missing
// or unreadable file leaves *site alone and reports opened = false. A file
// that is there but cannot be read, or is no regular file (a directory, a
// FIFO: never waited on), also gives "PROGRAM: cannot read PATH: REASON"
// on standard error. Only
// the first 16 MiB of a file are looked at.
SiteReadResult ReadSiteFile(const char *path, SiteRecord *site);

// The clock's site read: Velorin.Dat of the working directory over the
// defaults already in the records (TimeZone into time, Longitude and
// Latitude into terr).
SiteReadResult ReadSiteInto(const char *path, TerrData *terr, TimeData *time);
