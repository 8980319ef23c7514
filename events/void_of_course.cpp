// The Moon void of course: from its last exact major aspect to another body
// while in a sign, to its entry into the next sign.
#include "event_search.h"

void FindVoidOfCourse(const std::vector<Event> &ingresses, const std::vector<Event> &aspects,
                      std::vector<Event> *out) {
  const Event *previous = nullptr;
  std::size_t next = 0; // first aspect not yet passed
  for (const Event &in : ingresses) {
    if (in.kind != kEventIngress || in.body != 1) continue;
    const Event *last = nullptr;
    for (; next < aspects.size() && aspects[next].jd < in.jd; ++next) {
      const Event &a = aspects[next];
      if (a.kind == kEventAspect && (a.body == 1 || a.other == 1) &&
          (previous == nullptr || a.jd > previous->jd))
        last = &a;
    }
    if (previous != nullptr) {
      // No aspect at all in the sign: void from the ingress itself.
      Event start = MakeEvent(last != nullptr ? last->jd : previous->jd, kEventVoidStart, 1);
      start.sign = previous->sign;
      if (last != nullptr) {
        start.other = last->body == 1 ? last->other : last->body;
        start.aspect = last->aspect;
      }
      Event end = MakeEvent(in.jd, kEventVoidEnd, 1);
      end.sign = in.sign;
      out->push_back(start);
      out->push_back(end);
    }
    previous = &in;
  }
}
