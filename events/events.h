// The events engine: for a span of time at the site, each moment something
// happens in the chart (a body enters a sign, stations, makes an exact
// aspect, reaches an angle; the Moon goes void of course), found to the
// second by bracketing and root finding on the ephemeris itself: the
// built-in theories at any instant in the default mode, the Swiss Ephemeris
// in the precise one. Instants are Julian Days of Universal Time.
#pragma once

#include <cstdint>
#include <vector>

#include "aspects.h"
#include "swiss_ephemeris.h"
#include "terr.h"

// What happened. The names are those of --kinds and the JSON "kind".
enum EventKind : int {
  kEventIngress = 0,   // body enters sign (retrograde: entered backwards)
  kEventStation = 1,   // body's speed in longitude is zero; retrograde: turns retrograde
  kEventAspect = 2,    // body and other stand exactly at one of the five aspects
  kEventAngle = 3,     // body's longitude equals the angle's
  kEventVoidStart = 4, // the Moon's last exact aspect in its sign: void of course
  kEventVoidEnd = 5,   // the Moon enters the next sign: void of course ends
  kEventHour = 6,      // a planetary hour begins (ruler)
  kEventSunrise = 7,   // the Sun's upper limb rises, refraction included
  kEventSunset = 8,
  kEventKindCount = 9,
};

// One bit per kind, for the set asked for.
using EventKinds = std::uint32_t;
inline constexpr EventKinds KindBit(EventKind k) { return 1u << k; }
// Every kind but hours and angles, which come in hundreds a week.
inline constexpr EventKinds kDefaultEventKinds =
    KindBit(kEventIngress) | KindBit(kEventStation) | KindBit(kEventAspect) |
    KindBit(kEventVoidStart) | KindBit(kEventVoidEnd) | KindBit(kEventSunrise) |
    KindBit(kEventSunset);
inline constexpr EventKinds kAllEventKinds = (1u << kEventKindCount) - 1;

// The chart's four angles, in the order of Event::angle.
enum EventAngle : int { kAngleMc = 0, kAngleAsc = 1, kAngleDesc = 2, kAngleIc = 3 };

// One event. Fields that do not apply to its kind are -1.
struct Event {
  double jd;       // instant, Julian Day of Universal Time
  EventKind kind;
  int body;        // BodyIndex (0 Sun .. 9 Pluto); an hour's: its ruler; sunrise, sunset: the Sun
  int other;       // aspect, void start: the second body
  int sign;        // ingress, void end: sign entered; void start: the Moon's sign (0 Aries .. 11 Pisces)
  int aspect;      // aspect, void start: AspectType
  int angle;       // EventAngle
  int ruler;       // hour: the hour's ruler (BodyIndex)
  bool retrograde; // ingress: entered moving backwards; station: turns retrograde
};

// Where positions come from, and the site.
struct EventSite {
  double latitude;  // radians, north positive
  double longitude; // radians, west positive
};
struct EventSource {
  const SwissEphemeris *swe = nullptr; // the precise mode when not null
};

// Why a span cannot be searched.
enum EventSpanStatus : int {
  kSpanOk = 0,
  kSpanNoTable = 1,   // default mode: TABLE.LBR cannot give the outer planets there
  kSpanNoFiles = 2,   // precise mode: outside the years the Swiss Ephemeris files cover
};

// Apparent geocentric longitude (degrees, [0, 360)) and speed in longitude
// (degrees per day) of the ten bodies at jd (Universal Time). Default mode:
// the theories, the speed by a central difference over +-0.001 day; the
// outer planets' TABLE.LBR block is read once and kept. Precise mode: the
// Swiss Ephemeris with its own speeds. False when the ephemeris gives no
// position there (no table block; the library failing).
bool BodiesAt(const EventSource &source, double jd, double *lon, double *speed);

// The events of the kinds asked for with from <= jd < to, in time order
// (ties in the order of their kinds). Void-of-course phases that begin
// before from are found too, since the engine looks back to the Moon's last
// ingress. Returns kSpanOk, or the status of the span with *year the first
// year the ephemeris cannot give (nothing is found then).
int FindEvents(double from, double to, const EventSite &site, const EventSource &source,
               EventKinds kinds, std::vector<Event> *events, int *year);
