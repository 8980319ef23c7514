// Event instants against the Swiss Ephemeris itself: each reference event is
// found independently, by scanning swe_calc_ut, swe_houses and (for the
// Moon's void of course) the reference aspects and ingresses every hour and
// bisecting each change of sign to a millisecond. The engine must find the
// same events, in both modes, each within its kind's tolerance.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <swephexp.h>

#include "events.h"
#include "theories.h"

namespace {

constexpr double kSecond = 1.0 / 86400.0; // days
const char *const kBody[10] = {"Sun", "Moon", "Mercury", "Venus", "Mars",
                               "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};

double Delta(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d < -180.0) d += 360.0;
  if (d >= 180.0) d -= 360.0;
  return d;
}

double Lon(int body, double jd, double *speed = nullptr) {
  double xx[6] = {};
  char serr[AS_MAXCH];
  swe_calc_ut(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
  if (speed != nullptr) *speed = xx[3];
  return xx[0];
}

// Midheaven and Ascendant from the library's house routine (site in degrees,
// north and east positive).
void Angles(double jd, double lat, double lonEast, double *mc, double *asc) {
  double cusps[13], ascmc[10];
  swe_houses(jd, lat, lonEast, 'P', cusps, ascmc);
  *mc = ascmc[1];
  *asc = ascmc[0];
}

// The instants in [from, to) where g (degrees, continuous but for jumps of
// more than 45) changes sign, by an hourly scan and bisection.
std::vector<double> Roots(const std::function<double(double)> &g, double from, double to,
                          double step = 1.0 / 24.0) {
  std::vector<double> out;
  double a = from, ga = g(a);
  for (double b = from + step; a < to; a = b, b += step) {
    const double gb = g(b);
    if ((ga < 0.0) != (gb < 0.0) && std::fabs(ga) < 45.0 && std::fabs(gb) < 45.0) {
      double lo = a, hi = b, glo = ga;
      while (hi - lo > 1e-3 * kSecond) {
        const double mid = 0.5 * (lo + hi), gm = g(mid);
        if ((gm < 0.0) == (glo < 0.0)) lo = mid, glo = gm;
        else hi = mid;
      }
      if (0.5 * (lo + hi) >= from && 0.5 * (lo + hi) < to) out.push_back(0.5 * (lo + hi));
    }
    ga = gb;
  }
  return out;
}

struct Expected {
  double jd;
  std::string what;
};

// Each expected event must be found once with the same description within
// tol, and nothing else found; prints the largest difference.
void Compare(const std::vector<Expected> &want, const std::vector<Event> &got,
             const std::function<std::string(const Event &)> &describe, double tol,
             const char *label) {
  std::vector<bool> used(got.size(), false);
  double worst = 0.0;
  for (const Expected &w : want) {
    int best = -1;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (!used[i] && describe(got[i]) == w.what &&
          (best < 0 || std::fabs(got[i].jd - w.jd) < std::fabs(got[best].jd - w.jd)))
        best = static_cast<int>(i);
    if (best < 0) {
      ADD_FAILURE() << label << ": not found: " << w.what << " at JD " << std::fixed << w.jd;
      continue;
    }
    used[best] = true;
    const double diff = std::fabs(got[best].jd - w.jd) / kSecond;
    worst = std::fmax(worst, diff);
    EXPECT_LE(diff, tol) << label << ": " << w.what << " wanted JD " << std::fixed << w.jd
                         << " got " << got[best].jd << ", " << diff << " s apart";
  }
  for (std::size_t i = 0; i < got.size(); ++i)
    if (!used[i]) ADD_FAILURE() << label << ": not expected: " << describe(got[i]) << " at JD "
                                << std::fixed << got[i].jd;
  std::printf("%-40s %4zu events, largest difference %8.2f s\n", label, want.size(), worst);
}

struct Mode {
  const char *name;
  bool precise;
};
void PrintTo(const Mode &m, std::ostream *os) { *os << m.name; }

class EventsSwe : public ::testing::TestWithParam<Mode> {
protected:
  static void SetUpTestSuite() {
    swe_set_ephe_path(const_cast<char *>(VELORIN_SWE_EPHE_DIR));
    SetOuterTableDirectory(VELORIN_TABLE_DIR);
    char error[200];
    ASSERT_TRUE(OpenSwissEphemeris(&swe_, error, sizeof error)) << error;
  }
  EventSource Source() const {
    EventSource s;
    if (GetParam().precise) s.swe = &swe_;
    return s;
  }
  // Tolerance (seconds) by kind: precise as promised; default the measured
  // reach of the theories (the Moon's series and the mean sidereal time).
  double Tol(double precise, double theories) const {
    return GetParam().precise ? precise : theories;
  }
  std::vector<Event> Find(double from, double to, EventKinds kinds, double lat = 0.0,
                          double lonWest = 0.0) const {
    std::vector<Event> ev;
    int year = 0;
    EXPECT_EQ(FindEvents(from, to, EventSite{lat * kRadPerDeg, lonWest * kRadPerDeg}, Source(),
                         kinds, &ev, &year),
              kSpanOk);
    return ev;
  }
  static SwissEphemeris swe_;
};
SwissEphemeris EventsSwe::swe_;

std::string IngressText(const Event &e) {
  return std::string(kBody[e.body]) + " enters " + std::to_string(e.sign) +
         (e.retrograde ? " retrograde" : "");
}

// Every body's ingresses, over spans with the Moon's and the Sun's and a
// planet's retrograde entry.
TEST_P(EventsSwe, Ingresses) {
  struct Span {
    double from, to;
    const char *label;
  };
  const Span spans[] = {
      {2461395.5, 2461425.5, "ingresses 2026-12-21 for 30 days"},
      {2461070.5, 2461130.5, "ingresses 2026-01-30 for 60 days"},
      {2451544.5, 2451574.5, "ingresses 2000-01-01 for 30 days"},
  };
  for (const Span &s : spans) {
    std::vector<Expected> want;
    for (int b = 0; b < 10; ++b)
      for (int sign = 0; sign < 12; ++sign)
        for (double jd : Roots([&](double t) { return Delta(Lon(b, t), sign * 30.0); }, s.from,
                               s.to)) {
          double speed = 0.0;
          Lon(b, jd, &speed);
          Event e{jd, kEventIngress, b, -1, speed > 0 ? sign : (sign + 11) % 12, -1, -1, -1,
                  speed < 0};
          want.push_back({jd, IngressText(e)});
        }
    // In the default mode the theories' errors of a few seconds of arc (the
    // Moon's half a minute) move the instants by a minute or two; a slow
    // planet's station by hours.
    const std::vector<Event> got = Find(s.from, s.to, KindBit(kEventIngress));
    std::vector<Expected> fast, slowWant;
    std::vector<Event> gotFast, gotSlow;
    for (const Expected &w : want)
      (w.what.rfind("Moon", 0) == 0 || w.what.rfind("Sun", 0) == 0 ? fast : slowWant).push_back(w);
    for (const Event &e : got) (e.body <= 1 ? gotFast : gotSlow).push_back(e);
    Compare(fast, gotFast, IngressText, Tol(2.0, 150.0),
            (std::string(GetParam().name) + " Sun, Moon " + s.label).c_str());
    Compare(slowWant, gotSlow, IngressText, Tol(2.0, 150.0),
            (std::string(GetParam().name) + " planets " + s.label).c_str());
  }
}

std::string StationText(const Event &e) {
  return std::string(kBody[e.body]) + (e.retrograde ? " turns retrograde" : " turns direct");
}

// Stations of Mercury and Mars (and whatever else turns in those spans).
TEST_P(EventsSwe, Stations) {
  const double spans[][2] = {{2461070.5, 2461160.5},   // 2026-01-30 .. 2026-04-30
                             {2461400.5, 2461560.5}};  // 2026-12-26 .. 2027-06-04
  for (const auto &s : spans) {
    std::vector<Expected> want;
    bool mercury = false, mars = false;
    for (int b = 2; b < 10; ++b)
      for (double jd : Roots([&](double t) { double v; Lon(b, t, &v); return v; }, s[0], s[1],
                             1.0)) {
        double before = 0.0;
        Lon(b, jd - 1.0, &before);
        want.push_back({jd, StationText(Event{jd, kEventStation, b, -1, -1, -1, -1, -1,
                                              before > 0})});
        mercury |= b == 2, mars |= b == 4;
      }
    EXPECT_TRUE(mercury || mars);
    Compare(want, Find(s[0], s[1], KindBit(kEventStation)), StationText, Tol(120.0, 12.0 * 3600.0),
            (std::string(GetParam().name) + " stations").c_str());
  }
}

std::string AspectText(const Event &e) {
  return std::string(kBody[e.body]) + " " + AspectName(AspectType(e.aspect)) + " " + kBody[e.other];
}

// Exact aspects of every pair over a fortnight.
TEST_P(EventsSwe, Aspects) {
  const double from = 2461395.5, to = from + 14.0;
  std::vector<Expected> want, wantMoon;
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b)
      for (int k = 0; k < 5; ++k)
        for (double side : {1.0, -1.0}) {
          if (side < 0 && (k == 0 || k == 4)) continue;
          const double target = side * AspectAngle(AspectType(k));
          for (double jd : Roots([&](double t) { return Delta(Delta(Lon(a, t), Lon(b, t)), target); },
                                 from, to)) {
            Event e{jd, kEventAspect, a, b, -1, k, -1, -1, false};
            (a == 1 ? wantMoon : want).push_back({jd, AspectText(e)});
          }
        }
  std::vector<Event> moon, rest;
  for (const Event &e : Find(from, to, KindBit(kEventAspect))) (e.body == 1 ? moon : rest).push_back(e);
  Compare(wantMoon, moon, AspectText, Tol(2.0, 150.0),
          (std::string(GetParam().name) + " aspects of the Moon").c_str());
  Compare(want, rest, AspectText, Tol(2.0, 200.0),
          (std::string(GetParam().name) + " aspects of the others").c_str());
}

std::string AngleText(const Event &e) {
  static const char *const kAngle[4] = {"MC", "Asc", "Desc", "IC"};
  return std::string(kBody[e.body]) + " on " + kAngle[e.angle];
}

// Bodies on the four angles over two days at a mid-latitude, a southern and
// a polar site.
TEST_P(EventsSwe, Angles) {
  struct Site {
    double lat, lonEast;
    const char *label;
  };
  const Site sites[] = {{42.36, -71.06, "angles at Boston"},
                        {-33.87, 151.21, "angles at Sydney"},
                        {69.65, 18.96, "angles at Tromso"}};
  const double from = 2461395.5, to = from + 2.0;
  for (const Site &s : sites) {
    std::vector<Expected> want;
    for (int b = 0; b < 10; ++b)
      for (int a = 0; a < 4; ++a)
        for (double jd : Roots(
                 [&](double t) {
                   double mc, asc;
                   Angles(t, s.lat, s.lonEast, &mc, &asc);
                   const double angle = a == 0 ? mc : a == 1 ? asc : a == 2 ? asc + 180 : mc + 180;
                   return Delta(angle, Lon(b, t));
                 },
                 from, to, 5.0 / 1440.0)) {
          Event e{jd, kEventAngle, b, -1, -1, -1, a, -1, false};
          want.push_back({jd, AngleText(e)});
        }
    // The default chart's mean sidereal time and obliquity, and the
    // theories' Moon, move the angles' meetings by a few seconds.
    Compare(want, Find(from, to, KindBit(kEventAngle), s.lat, -s.lonEast), AngleText,
            Tol(2.0, 20.0), (std::string(GetParam().name) + " " + s.label).c_str());
  }
}

// A void-of-course day: the void starts at the Moon's last exact aspect in
// its sign (from the reference aspects) and ends at its ingress.
TEST_P(EventsSwe, VoidOfCourse) {
  const double from = 2461395.5, to = from + 7.0;
  std::vector<double> aspects, ingresses;
  for (int b = 0; b < 10; ++b) {
    if (b == 1) continue;
    for (int k = 0; k < 5; ++k)
      for (double side : {1.0, -1.0})
        for (double jd : Roots([&](double t) {
               return Delta(Delta(Lon(1, t), Lon(b, t)), side * AspectAngle(AspectType(k)));
             }, from - 3.0, to))
          aspects.push_back(jd);
  }
  for (int sign = 0; sign < 12; ++sign)
    for (double jd : Roots([&](double t) { return Delta(Lon(1, t), sign * 30.0); }, from - 3.0, to))
      ingresses.push_back(jd);
  std::sort(ingresses.begin(), ingresses.end());
  std::vector<Expected> want;
  for (std::size_t i = 1; i < ingresses.size(); ++i) {
    double last = ingresses[i - 1];
    for (double a : aspects)
      if (a > ingresses[i - 1] && a < ingresses[i]) last = std::fmax(last, a);
    if (last >= from) want.push_back({last, "start"});
    if (ingresses[i] >= from) want.push_back({ingresses[i], "end"});
  }
  ASSERT_GE(want.size(), 4u);
  Compare(want, Find(from, to, KindBit(kEventVoidStart) | KindBit(kEventVoidEnd)),
          [](const Event &e) { return std::string(e.kind == kEventVoidStart ? "start" : "end"); },
          Tol(2.0, 150.0), (std::string(GetParam().name) + " void of course").c_str());
}

// The library's risings and settings of the Sun's upper limb (site in
// degrees, north and east positive) from from to to, in time order.
std::vector<Expected> SunReference(double from, double to, double lat, double lonEast) {
  std::vector<Expected> out;
  double geopos[3] = {lonEast, lat, 0.0};
  for (int rsmi : {SE_CALC_RISE, SE_CALC_SET}) {
    for (double t = from; t < to;) {
      double when = 0.0;
      char serr[AS_MAXCH];
      if (swe_rise_trans(t, SE_SUN, nullptr, SEFLG_SWIEPH, rsmi, geopos, 1013.25, 10.0, &when,
                         serr) != 0) {
        t += 1.0; // none within the library's search: polar day or night
        continue;
      }
      if (when >= to) break;
      out.push_back({when, rsmi == SE_CALC_RISE ? "sunrise" : "sunset"});
      t = when + 1e-3;
    }
  }
  std::sort(out.begin(), out.end(), [](const Expected &a, const Expected &b) { return a.jd < b.jd; });
  return out;
}

// Sunrise and sunset at a mid-latitude site over a month, and at a polar one
// through the start of its polar night and its polar day.
TEST_P(EventsSwe, SunriseAndSunset) {
  struct Case {
    double lat, lonEast, from, to;
    const char *label;
  };
  const Case cases[] = {
      {42.36, -71.06, 2461395.5, 2461425.5, "sun at Boston, December"},
      {-33.87, 151.21, 2461212.5, 2461242.5, "sun at Sydney, June"},
      {69.65, 18.96, 2461360.5, 2461380.5, "sun at Tromso, polar night begins"},
      {69.65, 18.96, 2461170.5, 2461190.5, "sun at Tromso, polar day begins"},
  };
  for (const Case &c : cases) {
    const std::vector<Expected> want = SunReference(c.from, c.to, c.lat, c.lonEast);
    ASSERT_FALSE(want.empty()) << c.label;
    // The built-in Sun and the mean sidereal time move the horizon's
    // crossings by a few seconds, far more where the Sun grazes it.
    Compare(want, Find(c.from, c.to, KindBit(kEventSunrise) | KindBit(kEventSunset), c.lat, -c.lonEast),
            [](const Event &e) { return std::string(e.kind == kEventSunrise ? "sunrise" : "sunset"); },
            Tol(5.0, c.lat > 60 ? 200.0 : 10.0), (std::string(GetParam().name) + " " + c.label).c_str());
  }
}

// The planetary hours of a Monday at Boston (2026-12-21): twelve from
// sunrise to sunset, twelve from sunset to the next sunrise, the first
// ruled by the Moon and each next by the body after it in the order
// Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon.
TEST_P(EventsSwe, PlanetaryHours) {
  const double lat = 42.36, lonEast = -71.06;
  const std::vector<Expected> sun = SunReference(2461395.5, 2461397.5, lat, lonEast);
  ASSERT_GE(sun.size(), 3u);
  ASSERT_EQ(sun[0].what, "sunrise");
  const int chaldean[7] = {6, 5, 4, 0, 3, 2, 1};
  std::vector<Expected> want;
  for (int h = 0; h < 24; ++h) {
    const double jd = h < 12 ? sun[0].jd + (sun[1].jd - sun[0].jd) * h / 12.0
                             : sun[1].jd + (sun[2].jd - sun[1].jd) * (h - 12) / 12.0;
    want.push_back({jd, kBody[chaldean[(6 + h) % 7]]}); // the Moon is sixth in the order
  }
  std::vector<Event> got;
  for (const Event &e : Find(sun[0].jd - 60 * kSecond, sun[2].jd - 60 * kSecond, KindBit(kEventHour), lat, -lonEast))
    got.push_back(e);
  Compare(want, got, [](const Event &e) { return std::string(kBody[e.ruler]); }, Tol(5.0, 30.0),
          (std::string(GetParam().name) + " planetary hours").c_str());
}

INSTANTIATE_TEST_SUITE_P(Modes, EventsSwe,
                         ::testing::Values(Mode{"precise", true}, Mode{"default", false}),
                         [](const auto &p) { return std::string(p.param.name); });

} // namespace
