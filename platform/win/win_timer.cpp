// Timers: WM_TIMER through the queue, never two of a timer waiting; a late
// timer comes once and keeps the rhythm of its start.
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

// Stops hwnd's timer id (0: all its timers), and takes their WM_TIMER out
// of the queue; false when none ran.
bool Stop(HWND hwnd, ULONG id) {
  auto mine = [&](HWND h, ULONG i) { return h == hwnd && (!id || i == id); };
  auto &v = S().timers;
  const size_t before = v.size();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer &t) { return mine(t.hwnd, t.id); }),
          v.end());
  auto &q = S().queue;
  q.erase(std::remove_if(q.begin(), q.end(),
                         [&](const QMSG &m) {
                           return m.msg == WM_TIMER && mine(m.hwnd, USHORT1FROMMP(m.mp1));
                         }),
          q.end());
  return v.size() < before;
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

void StopTimersOf(HWND hwnd) { Stop(hwnd, 0); }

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
  return HabOk(hab) && W(hwnd) && idTimer && Stop(hwnd, idTimer) ? kTrue : kFalse;
}
