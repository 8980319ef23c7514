// velorin --follow: the clock's engine without a window, one reading on
// standard output per tick, for status bars, logs and long runs.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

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

enum class Written { kAll, kStopped, kClosed, kFailed };

// Writes all of text to standard output, which is non-blocking: when the
// reader is slow the wait for room is a ppoll with SIGINT and SIGTERM let
// through (waiting), so a signal ends even a wait for a reader that has
// stopped reading. *error: errno of a failure.
Written WriteAll(const std::string &text, const sigset_t *waiting, int *error) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ppoll(&out, 1, nullptr, waiting); // POLLERR too: the next write says which
      if (g_stop) return Written::kStopped;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) return Written::kClosed;
    *error = n < 0 ? errno : EIO;
    return Written::kFailed;
  }
  return Written::kAll;
}

// Standard output made non-blocking for the run, and its flags put back as
// it ends: the descriptor may be a terminal that the shell shares.
class NonBlockingOutput {
public:
  NonBlockingOutput() : flags_(fcntl(STDOUT_FILENO, F_GETFL)) {
    if (flags_ >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags_ | O_NONBLOCK);
  }
  ~NonBlockingOutput() {
    if (flags_ >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags_);
  }
  NonBlockingOutput(const NonBlockingOutput &) = delete;
  NonBlockingOutput &operator=(const NonBlockingOutput &) = delete;

private:
  int flags_;
};

} // namespace

int FollowTicks(const std::function<std::string(const SiteNow &, const ClockTexts &)> &write) {
  // SIGINT and SIGTERM are held back except while waiting for the next
  // tick or for room in standard output, so that one never cuts a reading
  // short; a closed pipe is a write error (EPIPE), not a silent death.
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
  if (UfPreciseFailed()) return 1; // its notice given
  if (!FlushStandardOutput()) return FinishStandardOutput(0);
  const NonBlockingOutput nonBlocking;
  PlanetCounter = 1; // the first reading carries the bodies, then every 30th
  ClockTexts bodies{};
  long long next = Ns(Monotonic());
  while (!g_stop) {
    const SiteNow now = UfTickInstant(); // the site followed first
    ClockTexts t;
    UfTick(&now, &t);
    if (UfPreciseFailed()) return 1; // its notice given; the reading is not written
    NotifyTick(timeData.JD);
    if (t.haveBodies) bodies = t;
    std::memcpy(t.bodies, bodies.bodies, sizeof t.bodies);
    int error = 0;
    switch (WriteAll(write(now, t), &waiting, &error)) {
    case Written::kAll: break;
    case Written::kStopped:
    case Written::kClosed: return 0; // as `yes | head` ends
    case Written::kFailed:
      std::fprintf(stderr, "velorin: cannot write standard output: %s\n", std::strerror(error));
      return 1;
    }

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

int VelorinFollow(bool json) {
  return FollowTicks([json](const SiteNow &, const ClockTexts &t) {
    return json ? ChartJsonLine() : ReadingText(t) + "\n";
  });
}
