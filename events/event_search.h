// The engine's own tools: positions at any instant, tracks of positions on a
// fixed grid with their cubic interpolation, and root finding. For the
// event finders (ingress_station.cpp, aspect_events.cpp, angle_events.cpp,
// void_of_course.cpp); not for other callers.
#pragma once

#include <functional>
#include <vector>

#include "events.h"

inline constexpr int kEventBodies = 10;

// ---- Positions (event_ephemeris.cpp) ---------------------------------------

// One body's longitude (degrees, [0, 360)) at jd; NaN when there is none.
double BodyLongitudeAt(const EventSource &source, int body, double jd);
// One body's speed in longitude (degrees per day) at jd.
double BodySpeedAt(const EventSource &source, int body, double jd);
// Whether positions can be had from from to to (Julian Days): kSpanOk, or
// an EventSpanStatus with *year the first calendar year that cannot.
int EphemerisSpanStatus(const EventSource &source, double from, double to, int *year);

// The nutation the precise chart needs (radians), none in the default mode.
struct ChartNutation {
  bool have = false;
  NutationData nutation{};
};
ChartNutation NutationAt(const EventSource &source, double jd);
// Midheaven and Ascendant (degrees, [0, 360)) at jd for the site: the
// clock's chart, mean sidereal time and obliquity, or with the nutation
// given, apparent sidereal time and the true obliquity. The Ascendant is the
// zenith rotation's, as in every house system.
void AnglesAt(const EventSite &site, double jd, const ChartNutation &nutation, double *mc,
              double *asc);

// ---- Tracks (event_track.cpp) ----------------------------------------------

// A quantity sampled every step days from t0, unwrapped (no jumps of a
// turn), with its rate: value y (degrees) and rate m (degrees per day). Between
// samples it is the cubic Hermite interpolant of the two ends.
struct Track {
  double t0 = 0.0;   // Julian Day of sample 0
  double step = 0.0; // days
  std::vector<double> y, m;
  int Segments() const { return static_cast<int>(y.size()) - 1; }
  double TimeOf(int k) const { return t0 + step * k; }
  // The interpolant's value and rate at jd (within the samples).
  double ValueAt(double jd) const;
  double RateAt(double jd) const;
};
// Samples on a grid that is the same for every span (multiples of step from
// JD 0), so that an event is found to the same bits whatever span asks.
double GridStart(double from, double step);
// The angle of the difference of two tracks, a - b (sampled on one grid).
Track Difference(const Track &a, const Track &b);
// Unwraps raw longitudes (degrees, [0, 360)) in place: each sample within
// half a turn of the one before.
void Unwrap(std::vector<double> *y);

// One time the track reaches a value.
struct Crossing {
  double jd;     // instant (from the interpolant)
  double value;  // the value reached (unwrapped degrees)
  bool rising;   // the track was increasing
};
// Every time within the samples that track reaches a multiple of 30 degrees
// for which wanted(multiple mod 12) holds, in time order. Each segment is
// split where the interpolant turns, so every monotone piece is searched.
std::vector<Crossing> CrossingsOf(const Track &track, const std::function<bool(int)> &wanted);
// The times the interpolant turns (rate zero), with the segment's end
// rates of opposite sign: where a station is to be looked for.
std::vector<int> TurningSegments(const Track &track);

// ---- Roots (root_find.cpp) -------------------------------------------------

// A root of f in [a, b], where f(a) and f(b) differ in sign (or one is 0),
// by Brent's method, to tol days. Returns NaN when f(a), f(b) do not bracket.
double FindRoot(const std::function<double(double)> &f, double a, double b, double tol);
// The difference of two angles, a - b, folded into [-180, 180) degrees.
double AngleDelta(double a, double b);
// The ephemeris' root is looked for within kPolishSpan of the
// interpolant's, in a bracket of three such spans whose ends are multiples
// of it: the same bracket whatever span was asked, so that the same event
// comes out to the same bits (and the same calendar UID) in every run.
inline constexpr double kPolishSpan = 2.0 / 1440.0; // days
double SnappedBracketStart(double jd);
// The finders' time tolerance: a hundredth of a second (days).
inline constexpr double kRootTolerance = 0.01 / 86400.0;

// ---- The finders ------------------------------------------------------------

// Ingresses (kEventIngress) and stations (kEventStation) of the ten bodies
// over the tracks, into *out.
void FindIngresses(const EventSource &source, const std::vector<Track> &tracks,
                   std::vector<Event> *out);
void FindStations(const EventSource &source, const std::vector<Track> &tracks,
                  std::vector<Event> *out);
// Exact aspects between every two of the ten bodies (kEventAspect).
void FindExactAspects(const EventSource &source, const std::vector<Track> &tracks,
                 std::vector<Event> *out);
// Bodies reaching the four angles at the site from from to to (kEventAngle).
void FindAngles(const EventSource &source, const EventSite &site, const std::vector<Track> &tracks,
                double from, double to, std::vector<Event> *out);
// The Moon's void-of-course phases from its ingresses and aspects (in time
// order, over a span that starts at least one sign's stay earlier).
void FindVoidOfCourse(const std::vector<Event> &ingresses, const std::vector<Event> &aspects,
                      std::vector<Event> *out);
// Sunrises and sunsets (kEventSunrise, kEventSunset) with from <= jd < to,
// in time order: the built-in Sun or the library's rise and set routine.
// False when the library fails.
bool FindSunEvents(const EventSource &source, const EventSite &site, double from, double to,
                   std::vector<Event> *out);
// The planetary hours (kEventHour, with their rulers) of each day and night
// whose sunrise, sunset and next sunrise are in sun (time order).
//   longitudeWest  the site's, radians
void FindPlanetaryHours(const std::vector<Event> &sun, double longitudeWest,
                        std::vector<Event> *out);
// An event with every optional field -1.
Event MakeEvent(double jd, EventKind kind, int body);
