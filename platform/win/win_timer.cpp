// Timers: WM_TIMER through the queue at a fixed interval.
//
// Supported: WinStartTimer, WinStopTimer. A timer that falls due while its
// last WM_TIMER still waits in the queue is not queued twice; intervals
// missed while the program was busy are skipped, so a late timer comes
// once and then keeps its rhythm from the original start.
#include <algorithm>

#include "win_internal.h"

namespace pm {

namespace {

constexpr ULONG kMaxTimerId = 0x7FFF;

// The first due time after now, keeping the rhythm of interval from due.
uint64_t NextDue(uint64_t due, ULONG interval, uint64_t now) {
  if (due > now) return due;
  return due + (static_cast<uint64_t>((now - due) / interval) + 1) * interval;
}

void RemoveQueued(HWND hwnd, ULONG id, bool allOfWindow) {
  State &s = S();
  auto &q = s.queue;
  q.erase(std::remove_if(q.begin(), q.end(),
                         [&](const QMSG &m) {
                           return m.hwnd == hwnd && m.msg == WM_TIMER &&
                                  (allOfWindow || USHORT1FROMMP(m.mp1) == id);
                         }),
          q.end());
}

} // namespace

void PostDueTimers(uint64_t now) {
  State &s = S();
  for (Timer &t : s.timers) {
    if (t.due > now) continue;
    if (!t.pending) {
      // A full queue leaves the timer due, to be tried on the next fetch.
      if (!Post(t.hwnd, WM_TIMER, MPFROMSHORT(static_cast<int>(t.id)), 0)) continue;
      t.pending = true;
    }
    t.due = NextDue(t.due, t.interval, now);
  }
}

int64_t NextTimerDelay(uint64_t now) {
  int64_t best = -1;
  for (const Timer &t : S().timers) {
    const int64_t d = t.due > now ? static_cast<int64_t>(t.due - now) : 0;
    if (best < 0 || d < best) best = d;
  }
  return best;
}

void TimerFetched(HWND hwnd, ULONG id) {
  for (Timer &t : S().timers)
    if (t.hwnd == hwnd && t.id == id) t.pending = false;
}

void StopTimersOf(HWND hwnd) {
  auto &v = S().timers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer &t) { return t.hwnd == hwnd; }),
          v.end());
  RemoveQueued(hwnd, 0, true);
}

} // namespace pm

using namespace pm;

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  if (!HabOk(hab) || !W(hwnd)) return 0;
  if (idTimer == 0 || idTimer > kMaxTimerId) return 0;
  State &s = S();
  const ULONG interval = std::max<ULONG>(1, dtTimeout);
  const uint64_t due = s.backend->NowMs() + interval;
  for (Timer &t : s.timers)
    if (t.hwnd == hwnd && t.id == idTimer) {
      t.interval = interval;
      t.due = due;
      return idTimer;
    }
  s.timers.push_back(Timer{hwnd, idTimer, interval, due, false});
  return idTimer;
}

BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
  if (!HabOk(hab) || !W(hwnd)) return kFalse;
  auto &v = S().timers;
  auto it = std::find_if(v.begin(), v.end(),
                         [&](const Timer &t) { return t.hwnd == hwnd && t.id == idTimer; });
  if (it == v.end()) return kFalse;
  v.erase(it);
  RemoveQueued(hwnd, idTimer, false);
  return kTrue;
}
