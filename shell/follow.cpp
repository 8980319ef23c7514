// velorin --follow: the clock's engine without a window, one reading on
// standard output per tick, for status bars, logs and long runs.
#include <poll.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "standard_streams.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

constexpr long kTickNs = 4000L * 1000000L; // the window's 4-second timer

volatile sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }

timespec Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts;
}

long long Ns(const timespec &ts) { return ts.tv_sec * 1000000000LL + ts.tv_nsec; }

} // namespace

int VelorinFollow() {
  // SIGINT and SIGTERM are held back except while waiting for the next
  // tick, so that one never cuts a reading short; a closed pipe is a write
  // error, not a silent death.
  struct sigaction stop{};
  stop.sa_handler = Stop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);
  sigset_t held, waiting;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigprocmask(SIG_BLOCK, &held, &waiting);
  sigdelset(&waiting, SIGINT);
  sigdelset(&waiting, SIGTERM);

  UfInitVelorin();
  PlanetCounter = 1; // the first reading carries the bodies, then every 30th
  ClockTexts bodies{};
  long long next = Ns(Monotonic());
  while (!g_stop) {
    const SiteNow now = UfSiteNow();
    ClockTexts t;
    UfTick(&now, &t);
    if (t.haveBodies) bodies = t;
    std::memcpy(t.bodies, bodies.bodies, sizeof t.bodies);
    PrintReading(t);
    std::putchar('\n');
    if (!FlushStandardOutput()) return FinishStandardOutput(0); // its line, status 1

    next += kTickNs;
    const long long wait = next - Ns(Monotonic());
    if (wait <= 0) {
      next = Ns(Monotonic()); // late (a suspended machine): on from now
      continue;
    }
    const timespec timeout{static_cast<time_t>(wait / 1000000000LL),
                           static_cast<long>(wait % 1000000000LL)};
    ppoll(nullptr, 0, &timeout, &waiting); // ends early on SIGINT or SIGTERM
  }
  return 0;
}
