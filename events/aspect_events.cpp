// Two bodies reaching one of the five major aspects exactly.
#include <cmath>

#include "event_search.h"

namespace {


// The aspect (AspectType) of a separation of k12 x 30 degrees,
// -1 for the multiples of 30 that are none.
int AspectOfTwelfth(int k12) {
  static constexpr int kAspect[12] = {0, -1, 1, 2, 3, -1, 4, -1, 3, 2, 1, -1};
  return kAspect[k12];
}

} // namespace

void FindExactAspects(const EventSource &source, const std::vector<Track> &tracks,
                 std::vector<Event> *out) {
  for (int a = 0; a < kEventBodies; ++a) {
    for (int b = a + 1; b < kEventBodies; ++b) {
      const Track d = Difference(tracks[a], tracks[b]);
      for (const Crossing &c :
           CrossingsOf(d, [](int k12) { return AspectOfTwelfth(k12) >= 0; })) {
        const double target = std::fmod(c.value, 360.0);
        const double jd = FindRoot(
            [&](double t) {
              return AngleDelta(
                  AngleDelta(BodyLongitudeAt(source, a, t), BodyLongitudeAt(source, b, t)), target);
            },
            SnappedBracketStart(c.jd), SnappedBracketStart(c.jd) + 3.0 * kPolishSpan,
            kRootTolerance);
        Event e = MakeEvent(std::isnan(jd) ? c.jd : jd, kEventAspect, a);
        e.other = b;
        const long k = std::lround(c.value / 30.0);
        e.aspect = AspectOfTwelfth(static_cast<int>(((k % 12) + 12) % 12));
        out->push_back(e);
      }
    }
  }
}
