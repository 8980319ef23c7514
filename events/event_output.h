// Events for people and programs: one line of text, one JSON object (JSON
// Lines), or an RFC 5545 calendar; the local times in the site's zone.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "events.h"
#include "site_zone.h"

// The site's zone: a zone of the system's database by name, else a fixed
// number of hours (west of Greenwich positive, as the site file counts).
struct EventZone {
  char name[kZoneNameSize] = "";
  double timeZone = 0.0; // hours added to local time to get Universal Time
};

// The kinds' names, as --kinds takes them and JSON's "kind" gives them:
// "ingress", "station", "aspect", "angle", "void-start", "void-end",
// "hour", "sunrise", "sunset".
const char *EventKindName(EventKind kind);
// A comma-separated list of kind names, "void" for both void-of-course
// phases, "all" for every kind, in any case. False with the first unknown
// name in *bad.
bool EventKindsByNames(const char *list, EventKinds *kinds, std::string *bad);
// "Sun" .. "Pluto"; "Aries" .. "Pisces"; "MC", "Asc", "Desc", "IC".
const char *EventBodyName(int body);
const char *EventSignName(int sign);
const char *EventAngleName(int angle);

// The readable summary: "Moon enters Aquarius", "Mercury turns retrograde",
// "Moon square Mars", "Mars on the Ascendant", "Moon void of course (last
// aspect: square Mars)", "Moon void of course ends", "Hour of Venus",
// "Sunrise".
std::string EventSummary(const Event &e);
// "2026-12-21 18:04:05 -05:00": the local date and time with the offset.
std::string EventLocalText(std::time_t ut, const EventZone &zone);

// One line: the local time, two blanks, the summary.
void WriteEventText(std::FILE *out, const Event &e, const EventZone &zone);
// One JSON object on one line: "time" (UT, ISO 8601 with Z), "local" (with
// its offset), "kind", "body", and as they apply "sign", "other",
// "aspect", "direction" ("retrograde" or "direct"), "angle", "ruler".
void WriteEventJson(std::FILE *out, const Event &e, const EventZone &zone);
// What happened and when, as one word: "20261221T222829Z-ingress-moon-gemini";
// the same event gives the same text in every run.
std::string EventUid(const Event &e);
// A whole calendar: one VEVENT per event with a UID made of the instant
// and what happened (the same in every run), DTSTAMP stamp and DTSTART in
// UTC, the summary; CRLF line ends, long lines folded.
void WriteEventsIcs(std::FILE *out, const std::vector<Event> &events, std::time_t stamp);
