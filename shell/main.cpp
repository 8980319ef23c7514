// velorin: the astrological clock. Without arguments it opens its window;
// --print and --snapshot show one reading of the clock without a display.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pmbackend.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

const char kUsage[] =
    "Usage: velorin [--print | --snapshot FILE.png|FILE.svg [--size WxH]]\n"
    "An astrological clock for the site in Velorin.Dat of the working directory.\n"
    "Run cubiprep there first each day; it writes the day's Cubic.Eph.\n"
    "\n"
    "  (no option)      open the clock window\n"
    "  --print          print one reading of the clock, with the bodies, and exit\n"
    "  --snapshot FILE  draw the window after its first body update into a PNG or\n"
    "                   SVG file, without a display\n"
    "  --size WxH       the snapshot's window size in pels\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

const char *const kBodyLabels[kBodyCount] = {"Sun",     "Moon",   "Mercury", "Venus",
                                             "Mars",    "Jupiter", "Saturn", "Uranus",
                                             "Neptune", "Pluto"};

// One clock reading with the bodies, printed in the window's order.
int PrintOnce() {
  UfInitVelorin();
  DATETIME now{};
  DosGetDateTime(&now);
  ClockTexts t;
  UfComputeClock(&now, true, &t);
  std::printf("%s\n", t.clock);
  const struct {
    const char *label, *value;
  } rows[] = {{"Sid Time", t.sidTime}, {"MC", t.mc},         {"11th House", t.cusp11},
              {"12th House", t.cusp12}, {"Asc", t.asc},       {"2nd House", t.cusp2},
              {"3rd House", t.cusp3}};
  for (const auto &r : rows) std::printf("%s\t%s\n", r.label, r.value);
  for (int i = 0; i < kBodyCount; ++i) std::printf("%s\t%s\n", kBodyLabels[i], t.bodies[i]);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// Runs the messages that are waiting, on the headless backend.
void DrainQueue() {
  QMSG qmsg;
  while (WinGetMsg(habMainTask, &qmsg, 0, 0, 0)) WinDispatchMsg(habMainTask, &qmsg);
}

// The window, headless, after its first body update, into a picture file.
int Snapshot(const char *path, LONG cx, LONG cy) {
  PmSelectBackend(PM_BACKEND_HEADLESS);
  const int early = VelorinStartup();
  if (early >= 0) return early == 0 ? 1 : early;
  if (cx > 0 && cy > 0)
    WinSetWindowPos(hwndFrameMainWindow, 0, 0, 0, cx, cy, SWP_SIZE);
  DrainQueue();
  PmHeadlessAdvance(4000); // the first tick: the bodies
  DrainQueue();
  const bool ok = PmSnapshotFrame(hwndFrameMainWindow, path);
  if (!ok) std::fprintf(stderr, "velorin: cannot write the snapshot %s\n", path);
  VelorinShutdown();
  return ok ? 0 : 1;
}

bool ParseSize(const char *text, LONG *cx, LONG *cy) {
  int w = 0, h = 0;
  char extra;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2) return false;
  if (w < 50 || h < 50 || w > 10000 || h > 10000) return false;
  *cx = w;
  *cy = h;
  return true;
}

int Usage(const char *problem) {
  std::fprintf(stderr, "velorin: %s\n%s", problem, kUsage);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  const char *snapshot = nullptr;
  bool print = false;
  LONG cx = 0, cy = 0;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!std::strcmp(a, "--version")) {
      std::printf("velorin %s\n", VELORIN_VERSION);
      return 0;
    } else if (!std::strcmp(a, "--print")) {
      print = true;
    } else if (!std::strcmp(a, "--snapshot")) {
      if (++i >= argc) return Usage("--snapshot needs a file name");
      snapshot = argv[i];
    } else if (!std::strcmp(a, "--size")) {
      if (++i >= argc || !ParseSize(argv[i], &cx, &cy))
        return Usage("--size needs WIDTHxHEIGHT in pels, e.g. 900x500");
    } else {
      char problem[200];
      std::snprintf(problem, sizeof problem, "unknown argument '%.100s'", a);
      return Usage(problem);
    }
  }
  if (print && snapshot) return Usage("--print and --snapshot do not go together");
  if (print) return PrintOnce();
  if (snapshot) return Snapshot(snapshot, cx, cy);

  const int early = VelorinStartup();
  if (early >= 0) DosExit(EXIT_PROCESS, static_cast<ULONG>(early));
  VelorinMessageLoop();
  DosExit(EXIT_PROCESS, static_cast<ULONG>(VelorinShutdown()));
}
