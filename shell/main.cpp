// velorin: the astrological clock. Without arguments it opens its window;
// --print and --snapshot show one reading of the clock without a display,
// --follow one every tick.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "command_line.h"
#include "data_dirs.h"
#include "event_output.h"
#include "settings.h"
#include "standard_streams.h"
#include "theories.h"
#include "velorin.h"
#include "velorin_uf.h"
#include "zone_place.h"

namespace {

// Printed through "%s" or fputs, so a percent sign in it needs no doubling. The house names, the
// event kinds and the defaults for --dpi and --template are written out by hand here. A change to
// kHouseSystems, to the kinds, to the 96 at the end of main or to kDefaultBarTemplate has to be
// carried over to this text as well.
const char kUsage[] =
    "Usage: velorin [--precise] [--houses NAME] [--site FILE | --place NAME]\n"
    "               [--details] [--aspect-lines] [--at DATETIME]\n"
    "               [--print [--json] | --follow [--json] |\n"
    "               --snapshot FILE [--size WxH] [--dpi N] |\n"
    "               --follow --format waybar|i3bar [--template TEXT] |\n"
    "               --follow [--notify] | [--notify] |\n"
    "               --events FROM TO [--kinds LIST] [--format text|json|ics]]\n"
    "       velorin --set-site [--site FILE] [--place NAME] [--lat L] [--lon L]\n"
    "An astrological clock for the site in Velorin.Dat of the working directory.\n"
    "It reads the day's Cubic.Eph there; when that is not the day's (at start,\n"
    "at midnight, or when Velorin.Dat changes), it prepares it itself as cubiprep\n"
    "does, with TABLE.LBR (below). An edited Velorin.Dat is followed at once.\n"
    "\n"
    "  (no option)      open the clock window\n"
    "  --print          print one reading of the clock, with the bodies, and exit\n"
    "  --follow         print a reading every 4 seconds, each followed by an empty\n"
    "                   line, until interrupted or the reader closes the pipe;\n"
    "                   no display needed\n"
    "  --json           with --print or --follow: the chart as JSON, one object a\n"
    "                   line (bodies with speed and house, aspects, twelve cusps,\n"
    "                   planetary hour; fields in velorin(1))\n"
    "  --details        open the details view at start (key D)\n"
    "  --aspect-lines   draw the aspects in the wheel's hub (key A)\n"
    "  --snapshot FILE  draw the window after its first body update into a PNG or\n"
    "                   SVG file, without a display\n"
    "  --size WxH       the snapshot's window size in pels\n"
    "  --events FROM TO list what happens between two local dates (2026-12-21)\n"
    "                   or date-times (2026-12-21T18:00) of the site, to the\n"
    "                   second; a date alone as TO takes in that whole day\n"
    "  --kinds LIST     the events listed, separated by commas: ingress, station,\n"
    "                   aspect, angle, void (void-start, void-end), hour,\n"
    "                   sunrise, sunset, all (default: all but angle and hour)\n"
    "  --format NAME    of --events: text (default), json (JSON Lines) or ics\n"
    "                   (an iCalendar file); of --follow: text (default), json\n"
    "                   (as --json), or waybar or i3bar, one line a tick for a\n"
    "                   status bar\n"
    "  --notify         desktop notifications of what happens (ingresses,\n"
    "                   stations, the Moon's exact aspects, void of course), in\n"
    "                   the window and with --follow; kinds and lead time from\n"
    "                   the settings file\n"
    "  --template TEXT  what the status bar shows, with {asc} {mc} {sun} .. {pluto}\n"
    "                   {hour} {day} {retro} {void} {next} {time} {sidtime}\n"
    "                   replaced (default: \"Asc {asc}  Moon {moon}  Hour {hour}\")\n"
    "  --dpi N          the snapshot's resolution in dots per inch (default 96)\n"
    "  --precise        apparent sidereal time, true obliquity and converged cusps\n"
    "                   (needs the Swiss Ephemeris: libswe and its files)\n"
    "  --houses NAME    house system of the cusps: placidus (the default), koch,\n"
    "                   meridian, campanus, regiomontanus, porphyry, equal (from\n"
    "                   the Ascendant), whole-sign or topocentric\n"
    "  --at DATETIME    show that moment, standing still, instead of now (the\n"
    "                   window, --print, --snapshot): 2026-12-25T10:00 or\n"
    "                   \"2026-12-25 10:00:30\" in the site's zone, with Z or an\n"
    "                   offset (+01:00) in Universal Time; years 1600 to 2399;\n"
    "                   the day's bodies are prepared in memory\n"
    "  --site FILE      the site from FILE instead of Velorin.Dat\n"
    "  --place NAME     the site is a city or zone of the zone table (Berlin,\n"
    "                   Europe/Berlin, any case) with its zone, not Velorin.Dat\n"
    "                   (with --site or --place the day's bodies are prepared\n"
    "                   in memory; Cubic.Eph is left alone)\n"
    "  --set-site       write Velorin.Dat (or the --site FILE) from --place,\n"
    "                   --lat and --lon, or from answers on the terminal; the\n"
    "                   old file is kept when the new site is refused\n"
    "  --lat L, --lon L with --set-site: latitude and longitude in degrees,\n"
    "                   north and east positive (52.52, 13.40), or as in the\n"
    "                   site file (52N31, 13E24)\n"
    "  --notice-box     show the start's notices in a message box as well, once\n"
    "                   the window is up (velorin-start passes it when standard\n"
    "                   error is no terminal)\n"
    "  --help           show this text\n"
    "Settings: $XDG_CONFIG_HOME/velorin/velorin.conf (~/.config/velorin/velorin.conf)\n"
    "holds houses, mode, details, aspect-lines and the orbs; options win over it.\n"
    "  --version        show the version\n"
    "An option's value follows a blank or an equals sign (--houses koch or\n"
    "--houses=koch); house names may be written in any case.\n";

// Takes a whole number from 24 to 960, both ends included. The %c after the number catches
// anything left over: "192" converts one item and passes, "192dpi" converts two and is refused,
// and so is "192" with a blank after it. *dpi is written only on success. As 0 is never accepted,
// main can use 0 for "not given".
bool ParseDpi(const char *text, LONG *dpi) {
  int n = 0;
  char extra;
  if (std::sscanf(text, "%d%c", &n, &extra) != 1 || n < 24 || n > 960) return false;
  *dpi = n;
  return true;
}

// Reads WIDTHxHEIGHT with a small x; each side must be from 50 to 10000. "900x500" converts two
// items and passes, "900x" converts one and "900x500pt" three, so both are refused. *cx and *cy
// are set together or not at all.
bool ParseSize(const char *text, LONG *cx, LONG *cy) {
  int w = 0, h = 0;
  char extra;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2) return false;
  if (w < 50 || h < 50 || w > 10000 || h > 10000) return false;
  *cx = w;
  *cy = h;
  return true;
}

// The picture type of a snapshot comes from the file name's ending, in any
// case: .png or .svg.
bool SnapshotTypeKnown(const char *path) {
  // The length test comes first because path + len - 4 would point before the start of a shorter
  // name. It also asks for at least one character before the ending: "a.PNG" has length 5 and
  // passes, ".png" alone has 4 and fails.
  const std::size_t len = std::strlen(path);
  return len > 4 && (strcasecmp(path + len - 4, ".png") == 0 || strcasecmp(path + len - 4, ".svg") == 0);
}

// Writes the problem and then the whole usage text to standard error, whereas --help writes that
// text to standard output. It returns the exit status 2, so that a caller can end main with
// "return Usage(...)".
int Usage(const char *problem) {
  std::fprintf(stderr, "velorin: %s\n%s", problem, kUsage);
  return 2;
}

} // namespace

// Reads the arguments, checks how they combine, lays the settings file under them, and then hands
// over to one of the commands or to the window. The order matters: the loop only collects values
// and checks those that can be judged alone, and the rules between options wait until all
// arguments are known, so options may come in any order. A refused command line, site, place or
// moment ends with status 2, and a precise mode that cannot be opened with 1.
int main(int argc, char **argv) {
  OpenStandardStreams();
  // A file-size limit fails the write of the day's Cubic.Eph (EFBIG)
  // instead of ending the clock in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  // A null pointer means that the option was not given; the checks after the loop rely on this.
  const char *snapshot = nullptr;
  const char *eventsFrom = nullptr, *eventsTo = nullptr, *format = nullptr, *tmpl = nullptr;
  EventKinds kinds = kDefaultEventKinds;
  // kinds already holds the default set, so a list that was given can't be told from it by value;
  // kindsGiven keeps that fact for the check that --kinds goes with --events.
  bool kindsGiven = false, notify = false;
  const char *lat = nullptr, *lon = nullptr, *at = nullptr;
  bool print = false, follow = false, noticeBox = false, setSite = false, json = false;
  bool housesGiven = false, preciseGiven = false, details = false, aspectLines = false;
  // Zero stands for "not given" in all three, as ParseSize and ParseDpi accept no zero.
  LONG cx = 0, cy = 0, dpi = 0;
  CommandLine args(argc, argv);
  while (args.Next()) {
    // Fresh for each argument, so that a value from an earlier option can't pass for this one's.
    // An option matched without a value leaves it null, which is why the branches test v before
    // using it.
    const char *v = nullptr;
    // Answered at once, in the middle of the loop: arguments after it are not looked at, but a bad
    // one before it has already ended the program with a usage error.
    if (args.Flag("--help") || args.Flag("-h")) {
      std::fputs(kUsage, stdout);
      const std::vector<std::string> places = OuterTablePlaces();
      std::printf("\nTABLE.LBR is looked for in this order:\n  %s in the working directory\n",
                  places.front().c_str());
      // Starts at 1 because the first place, the one in the working directory, was printed above
      // with its own wording.
      for (std::size_t k = 1; k < places.size(); ++k) std::printf("  %s\n", places[k].c_str());
      return FinishStandardOutput(0);
    } else if (args.Flag("--version")) {
      std::printf("velorin %s\n", VELORIN_VERSION);
      return FinishStandardOutput(0);
    } else if (args.Flag("--notice-box")) {
      noticeBox = true;
    } else if (args.Flag("--print")) {
      print = true;
    } else if (args.Flag("--follow")) {
      follow = true;
    } else if (args.Flag("--json")) {
      json = true;
    } else if (args.Flag("--details")) {
      details = true;
    } else if (args.Flag("--aspect-lines")) {
      aspectLines = true;
    } else if (args.Valued("--snapshot", &v)) {
      // The second test refuses an empty name, which is a value but not a usable one.
      if (!v || !*v) return Usage("--snapshot needs a file name");
      snapshot = v;
      if (!SnapshotTypeKnown(snapshot))
        return Usage("--snapshot needs a file name ending in .png or .svg");
    } else if (args.Valued("--events", &v)) {
      eventsFrom = v;
      // The only option with two values: Valued hands over FROM, and the argument after it is
      // taken here as TO, so the loop does not see it as an option of its own.
      eventsTo = args.TakeNext();
      if (!eventsFrom || !eventsTo)
        return Usage("--events needs two dates, FROM and TO, e.g. 2026-12-21 2026-12-28");
    } else if (args.Valued("--kinds", &v)) {
      std::string bad;
      if (!v || !EventKindsByNames(v, &kinds, &bad)) {
        char problem[200];
        // With a value, the ending names the part that was not understood, as in "all (not
        // 'foo')"; without one, the last three strings are empty. The part is cut to 40
        // characters, which keeps the message within the buffer.
        std::snprintf(problem, sizeof problem,
                      "--kinds needs a list of: ingress station aspect angle void void-start "
                      "void-end hour sunrise sunset all%s%.40s%s",
                      v ? " (not '" : "", v ? bad.c_str() : "", v ? "')" : "");
        return Usage(problem);
      }
      kindsGiven = true;
    } else if (args.Valued("--format", &v)) {
      if (!v) return Usage("--format needs a name: text, json, ics, waybar or i3bar");
      format = v;
    } else if (args.Valued("--at", &v)) {
      if (!v) return Usage("--at needs a date and time, e.g. 2026-12-25T10:00");
      // Kept as text for now; it is parsed after the loop, once it is known that --at fits the
      // other options.
      at = v;
    } else if (args.Valued("--site", &v)) {
      if (!v || !v[0]) return Usage("--site needs a file name");
      // Whether the file exists is not asked here, because with --set-site it is the file to be
      // written and may be new.
      clockMode.siteFile = v;
    } else if (args.Valued("--place", &v)) {
      if (!v || !v[0]) return Usage("--place needs a city or zone name, e.g. Berlin");
      clockMode.place = v;
    } else if (args.Flag("--set-site")) {
      setSite = true;
    } else if (args.Valued("--lat", &v)) {
      if (!v) return Usage("--lat needs a latitude, e.g. 52.52 or 52N31");
      // Latitude and longitude stay text, in either of their two forms, and are passed on like
      // that to VelorinSetSite.
      lat = v;
    } else if (args.Valued("--lon", &v)) {
      if (!v) return Usage("--lon needs a longitude, e.g. 13.40 or 13E24");
      lon = v;
    } else if (args.Flag("--notify")) {
      notify = true;
    } else if (args.Valued("--template", &v)) {
      if (!v) return Usage("--template needs a text, e.g. \"Asc {asc}  Moon {moon}\"");
      tmpl = v;
    } else if (args.Flag("--precise")) {
      clockMode.precise = true;
      // Remembers that the mode came from the command line, so that the settings file does not
      // replace it below.
      preciseGiven = true;
    } else if (args.Valued("--houses", &v)) {
      housesGiven = true;
      if (!v || !HouseSystemByName(v, &clockMode.houses)) {
        char problem[200] = "--houses needs one of:";
        // The list is built from kHouseSystems, so a system added there shows up in this message
        // by itself. The bound given to strncat is the room left less one for the closing zero; a
        // list too long for the buffer is cut, not written past its end.
        for (HouseSystem system : kHouseSystems) {
          std::strncat(problem, " ", sizeof problem - std::strlen(problem) - 1);
          std::strncat(problem, HouseSystemName(system), sizeof problem - std::strlen(problem) - 1);
        }
        return Usage(problem);
      }
    } else if (args.Valued("--dpi", &v)) {
      if (!v || !ParseDpi(v, &dpi))
        return Usage("--dpi needs dots per inch from 24 to 960, e.g. 192");
    } else if (args.Valued("--size", &v)) {
      if (!v || !ParseSize(v, &cx, &cy))
        return Usage("--size needs WIDTHxHEIGHT in pels, e.g. 900x500");
    } else {
      char problem[200];
      // The argument is cut to 100 characters, so that the closing quote still fits in the buffer.
      std::snprintf(problem, sizeof problem, "unknown argument '%.100s'", args.Current());
      return Usage(problem);
    }
  }
  // Stands after the loop, so errors in single options are reported before it, while the checks
  // below are reached only if it returns. --snapshot is not among the tests, so a snapshot run
  // makes this call too. It is given the raw argv, not the options parsed above.
  if (!print && !follow && !eventsFrom && !setSite) RunWindowProgram(argv);
  // Counts how many of the three were given: none or one is fine, two or more are refused.
  if ((print ? 1 : 0) + (follow ? 1 : 0) + (snapshot ? 1 : 0) > 1)
    return Usage("--print, --follow and --snapshot do not go together");
  if (dpi && !snapshot) return Usage("--dpi goes with --snapshot");
  if (json && !print && !follow) return Usage("--json goes with --print or --follow");

  // The settings file, under the options given.
  VelorinSettings settings;
  // Read only now, after the loop, because the settings must fill in just what the options left
  // open. Each notice goes to standard error and is also gathered in settingsNotices, one a line.
  const SettingsResult read = ReadVelorinSettings(&settings);
  for (const std::string &notice : read.notices) {
    std::fprintf(stderr, "velorin: %s\n", notice.c_str());
    settingsNotices += notice + "\n";
  }
  // clockMode holds a value whether or not an option set it, so the two "given" flags decide here.
  // Without them a --houses koch would be lost to the settings file.
  if (!housesGiven) clockMode.houses = settings.houses;
  if (!preciseGiven) clockMode.precise = settings.precise;
  // There is no option for the orbs, so the settings' values are taken as they are.
  clockMode.orbs = settings.orbs;
  // These two are joined with "or": either the option or the setting turns the view or the lines
  // on, and no option turns off what the settings file asks for.
  detailsAtStart = details || settings.details;
  aspectLinesAtStart = aspectLines || settings.aspectLines;
  if (eventsFrom && (print || follow || snapshot))
    return Usage("--events goes with none of --print, --follow and --snapshot");
  if (kindsGiven && !eventsFrom) return Usage("--kinds goes with --events");
  if (format && !eventsFrom && !follow) return Usage("--format goes with --events or --follow");
  // strcasecmp gives zero for a match, so the condition holds only when the name differs from all
  // three.
  if (format && eventsFrom && strcasecmp(format, "text") && strcasecmp(format, "json") &&
      strcasecmp(format, "ics"))
    return Usage("--format of --events needs text, json or ics");
  // Must stay ahead of the checks on --site and --place below. Here the two may go together,
  // --site naming the file to write and --place the source of its contents, and the file need not
  // exist yet.
  if (setSite) {
    if (print || follow || snapshot) return Usage("--set-site goes alone with --site, --place, --lat and --lon");
    return VelorinSetSite(clockMode.siteFile ? clockMode.siteFile : "Velorin.Dat", clockMode.place,
                          lat, lon);
  }
  // Reached only without --set-site, since that branch has returned.
  if (lat || lon) return Usage("--lat and --lon go with --set-site");
  if (at && (follow || eventsFrom)) return Usage("--at goes with --print, --snapshot or the window");
  MomentText moment{};
  std::string why;
  // Only the text is checked here; the moment takes effect further down, after the site options
  // have been checked and the precise mode opened.
  if (at && !ParseMomentText(at, &moment, &why)) {
    std::fprintf(stderr, "velorin: --at %s: %s\n", at, why.c_str());
    return 2;
  }
  if (clockMode.siteFile && clockMode.place) return Usage("--site and --place do not go together");
  if (clockMode.siteFile && access(clockMode.siteFile, F_OK) != 0) {
    std::fprintf(stderr, "velorin: --site %s: %s\n", clockMode.siteFile, std::strerror(errno));
    return 2;
  }
  ZonePlace place;
  // Looked up here so that an unknown name is refused before any output or window. main does not
  // use the entry found; the name stays in clockMode.place.
  if (clockMode.place && !FindZonePlace(clockMode.place, &place)) {
    std::fprintf(stderr, "velorin: --place %s: no such city or zone in %s\n", clockMode.place,
                 ZoneTablePath().c_str());
    return 2;
  }
  // True only together with --follow, so the later tests of bar need not ask for it again.
  const bool bar = follow && format && (!strcasecmp(format, "waybar") || !strcasecmp(format, "i3bar"));
  // Turns the format into the same flag that --json sets, which VelorinFollow receives below. What
  // is neither json, a bar format nor text falls through to the refusal.
  if (follow && format && !strcasecmp(format, "json")) json = true; // as --json
  else if (follow && format && !bar && strcasecmp(format, "text"))
    return Usage("--format of --follow needs text, json, waybar or i3bar");
  if (tmpl && !bar) return Usage("--template goes with --follow --format waybar or i3bar");
  // A notify setting, unlike the option, is no error with these modes: the condition below simply
  // leaves it without effect there.
  if (notify && (print || snapshot || eventsFrom))
    return Usage("--notify goes with the window or --follow");
  // The setting turns notices on for the window, the option for --follow too.
  if (notify || (settings.notify && !print && !follow && !snapshot && !eventsFrom && !setSite))
    NotifyStart(settings.alerts);

  // Comes before the moment is shown and before every command below, so that they start with the
  // mode settled. The status is 1, not 2, as the command line itself was in order.
  if (clockMode.precise && !UfOpenPrecise()) return 1;
  if (at) {
    UfShowMoment(moment);
    // A second check, apart from the parsing: a text in the right form can still name a moment
    // that is refused here, with the reason in why.
    if (!UfCheckShownMoment(&why)) {
      std::fprintf(stderr, "velorin: --at %s: %s.\n", at, why.c_str());
      return 2;
    }
  }
  if (print) return FinishStandardOutput(VelorinPrint(json));
  if (eventsFrom) return VelorinEvents(eventsFrom, eventsTo, kinds, format ? format : "text");
  // Tested before the plain --follow, which is also set for a status bar and would otherwise take
  // over the run.
  if (bar) return VelorinFollowBar(format, tmpl ? tmpl : kDefaultBarTemplate);
  if (follow) return VelorinFollow(json);
  // Without --snapshot the first argument is null. A dpi of 0, meaning not given, becomes 96,
  // while cx and cy are passed on as 0 when no --size was given.
  return RunVelorinWindow(snapshot, cx, cy, dpi ? dpi : 96, noticeBox);
}
