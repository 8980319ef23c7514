// The day's ephemeris across the clock's run: Cubic.Eph read at start, at
// each new local date and each new site, prepared by the clock itself when
// it is not the day's, and re-read whenever another program replaces it.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "preparer.h"
#include "theories.h"
#include "velorin_uf.h"

namespace {

const char *const kCubicFile = kCubicFileName;
const char *const kSiteFile = kSiteFileName;

// The cubics span local midnight of the day before their date (t = -1) to
// that of the day after the next (t = 2); outside, they would extrapolate.
constexpr double kFirstT = -1.0;
constexpr double kLastT = 2.0;

long g_date = 0;      // local date of the last check, yyyymmdd; 0: none yet
FileIdentity g_cubicId; // the Cubic.Eph that cubicRecord came from
unsigned g_siteVersion; // the site (UfSiteVersion) cubicRecord was made for
double g_dayOffset;   // days from the record's stamp to the local date
std::string g_notice; // what the last notice was about; empty: all well
bool g_inMemory;      // cubicRecord was prepared in memory, not Cubic.Eph's
bool g_memoryFailed;  // and that preparation failed (the bodies at 0 Aries)

long DateKey(const DATETIME &d) { return d.year * 10000L + d.month * 100L + d.day; }

bool StampIsDate(const CubicRecord &r) {
  return r.Month >= 1 && r.Month <= 12 && r.Day >= 1 && r.Day <= 31;
}

// Whole days from the record's stamp to the local date of now.
double DaysSinceStamp(const CubicRecord &r, const DATETIME &now) {
  if (!StampIsDate(r)) return 0.0;
  return std::round(MeeusJD(now.year, now.month, now.day, 0.0) -
                    MeeusJD(r.Year, r.Month, r.Day, 0.0));
}

// The date d days after the record's stamp, as text.
std::string StampPlus(const CubicRecord &r, double days) {
  int y = 0, m = 0, d = 0;
  MeeusCalDate(MeeusJD(r.Year, r.Month, r.Day, 0.0) + days + 0.5, &y, &m, &d);
  char text[40]; // room for any three ints
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

std::string TablePlacesText() {
  const std::vector<std::string> places = OuterTablePlaces();
  std::string text = "the working directory";
  for (std::size_t i = 1; i < places.size(); ++i) {
    const std::string &p = places[i];
    text += (i + 1 == places.size() ? " or " : ", ") + p.substr(0, p.rfind('/'));
  }
  return text;
}

// Says once on standard error what keeps the bodies from being the day's:
// what Cubic.Eph is, why the clock could not make it, what the bodies show
// meanwhile and what to do. The same situation on a later day is not told
// again; key names it.
void Notice(const std::string &key, const std::string &line) {
  if (key == g_notice) return;
  g_notice = key;
  UfNotice("%s", line.c_str());
}

// What mends a Cubic.Eph that cannot be written, by the system's reason.
std::string WriteAdvice(int error) {
  switch (error) {
  case ENOSPC:
  case EDQUOT:
    return "free some space on this directory's file system";
  case EISDIR:
  case ENOTEMPTY:
  case EEXIST:
    return std::string("remove or rename the directory ") + kCubicFile + " that stands in its place";
  case EROFS:
    return "run the clock in a directory on a writable file system";
  default:
    return "make this directory writable";
  }
}

// Why PrepareCubic could not make the day's record, and what mends it.
void WhyNotMade(const PrepareResult &made, std::string *why, std::string *todo) {
  if (made.outcome == PrepareOutcome::kNoTable) {
    *why = "TABLE.LBR is in none of " + TablePlacesText();
    *todo = "put TABLE.LBR in this directory or install Velorin again";
  } else if (made.outcome == PrepareOutcome::kTableNoBlock &&
             made.table_status != kTableNoBlock) {
    // Unreadable or damaged.
    *why = OuterTableFailureText(made.table_status, made.table_year, made.last_year);
    *todo = "put a sound TABLE.LBR in this directory or install Velorin again";
  } else if (made.outcome == PrepareOutcome::kTableNoBlock) {
    *why = PrepareTableFailureText(made, FindOuterTable());
    *todo = "use a TABLE.LBR that covers the date";
  } else {
    *why = std::string("it cannot be written: ") + std::strerror(made.error);
    *todo = WriteAdvice(made.error);
  }
}

void TellNotMade(CubicFileState state, const char *reason, const CubicRecord &rec, bool older,
                 const PrepareResult &made) {
  char what[160];
  std::string key;
  if (state == CubicFileState::kUnreadable) {
    std::snprintf(what, sizeof what, "cannot read %s: %s", kCubicFile, reason);
    key = "unreadable";
  } else if (state == CubicFileState::kMissing) {
    std::snprintf(what, sizeof what, "%s not found", kCubicFile);
    key = "missing";
  } else if (state == CubicFileState::kWrongSize) {
    std::snprintf(what, sizeof what, "%s is not a complete ephemeris (not %zu bytes)", kCubicFile,
                  kCubicRecordSize);
    key = "size";
  } else if (state == CubicFileState::kNotFinite) {
    std::snprintf(what, sizeof what, "%s holds coefficients that are no numbers", kCubicFile);
    key = "nan";
  } else if (older && g_dayOffset == 0.0) {
    std::snprintf(what, sizeof what, "%s was not made for %s as it is now, in this mode",
                  kCubicFile, kSiteFile);
    key = "older";
  } else {
    std::snprintf(what, sizeof what, "%s is for %04d-%02d-%02d, not today", kCubicFile, rec.Year,
                  rec.Month, rec.Day);
    key = g_dayOffset + 1.0 <= kLastT && g_dayOffset >= kFirstT ? "stale" : "beyond";
  }

  std::string why, todo;
  WhyNotMade(made, &why, &todo);
  key += "/" + why;

  std::string shows;
  if (state == CubicFileState::kMissing || state == CubicFileState::kUnreadable) {
    shows = "the bodies stand at 0 Aries";
  } else if (state == CubicFileState::kNotFinite) {
    shows = "those bodies stand at 0 Aries";
  } else if (state == CubicFileState::kWrongSize) {
    shows = "the bodies are wrong";
  } else if (key.rfind("older", 0) == 0) {
    shows = "the bodies are those of that file";
  } else if (key.rfind("stale", 0) == 0) {
    shows = "the bodies come from that day's cubics, right until the end of " +
            StampPlus(rec, 1.0);
  } else if (g_dayOffset > 0.0) {
    shows = "its cubics end as " + StampPlus(rec, kLastT) +
            " begins, and the bodies stand still at their positions then";
  } else {
    shows = "its cubics begin as " + StampPlus(rec, kFirstT) +
            " begins, and the bodies stand still at their positions then";
  }
  Notice(key, std::string(what) + ", and the clock cannot make the day's: " + why + "; " +
                  shows + ". To mend: " + todo + ", then run cubiprep in this directory.");
}

} // namespace

bool UfEnsureEphemeris(const DATETIME *now) {
  const long date = DateKey(*now);
  const bool newDate = date != g_date || (g_inMemory && UfSiteIsWorkingDirectory() &&
                                          !UfMomentShown());
  const bool newSite = UfSiteVersion() != g_siteVersion;
  if (!UfSiteIsWorkingDirectory() || UfMomentShown()) {
    // Another site than the working directory's, or another moment than
    // now: the cubics in memory, Cubic.Eph left alone.
    if (!newDate && !newSite && g_inMemory) return false;
    g_date = date;
    g_inMemory = true;
    g_siteVersion = UfSiteVersion();
    const PrepareResult made =
        PrepareCubicRecord(static_cast<short>(now->month), static_cast<short>(now->day),
                           static_cast<short>(now->year), UfSitePreparerZone(), nullptr);
    g_dayOffset = 0.0;
    g_memoryFailed = made.outcome != PrepareOutcome::kWritten;
    if (!g_memoryFailed) {
      cubicRecord = made.record;
      g_notice.clear();
      return true;
    }
    cubicRecord = CubicRecord{};
    if (made.outcome == PrepareOutcome::kNoPosition) {
      UfPreciseFails(made.message);
      return true;
    }
    std::string why, todo;
    WhyNotMade(made, &why, &todo);
    char day[32];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", now->year, now->month, now->day);
    Notice("memory/" + why, std::string("the bodies of ") + day + " cannot be prepared: " + why +
                                "; the bodies stand at 0 Aries. To mend: " + todo + ".");
    return true;
  }
  const FileIdentity id = FileIdentityOf(kCubicFile); // the file about to be read, if it is
  if (!newDate && !newSite && id == g_cubicId) return false;
  g_date = date;
  g_inMemory = false;
  g_siteVersion = UfSiteVersion();

  CubicRecord rec{};
  const char *reason = "";
  const CubicFileState state = ReadCubicFile(kCubicFile, &rec, &reason);
  const short month = static_cast<short>(now->month), day = static_cast<short>(now->day),
              year = static_cast<short>(now->year);
  const PreparerZone zone = UfSitePreparerZone();
  const bool precise = PreparingPrecisely();
  const bool dated = state == CubicFileState::kValid && rec.Month == now->month &&
                     rec.Day == now->day && rec.Year == static_cast<int>(now->year);
  if (CubicIsTheDays(state, rec, month, day, year, zone, precise)) {
    cubicRecord = rec;
    g_cubicId = id;
    g_dayOffset = 0.0;
    g_notice.clear();
    return true;
  }
  // The day's file for this site in the other mode belongs to a clock or a
  // cubiprep of that mode: this clock's bodies are prepared in memory, and
  // the two never rewrite the file in turn.
  if (dated && CubicSourceOf(rec, zone, precise) == CubicSource::kOtherMode) {
    const PrepareResult mine = PrepareCubicRecord(month, day, year, zone, nullptr);
    if (mine.outcome == PrepareOutcome::kWritten) {
      cubicRecord = mine.record;
      g_cubicId = id;
      g_dayOffset = 0.0;
      g_notice.clear();
      return true;
    }
  }
  const bool older = dated;

  const PrepareResult made = PrepareCubic(month, day, year, zone, nullptr);
  if (made.outcome == PrepareOutcome::kWritten) {
    cubicRecord = made.record;
    g_cubicId = FileIdentityOf(kCubicFile);
    g_dayOffset = 0.0;
    g_notice.clear();
    return true;
  }
  // Keep the file there is, evaluated at its own date's distance.
  cubicRecord = rec;
  g_cubicId = id;
  g_dayOffset = DaysSinceStamp(rec, *now);
  if (made.outcome == PrepareOutcome::kNoPosition) {
    UfPreciseFails(made.message); // the precise mode shows no other bodies
    return true;
  }
  TellNotMade(state, reason, rec, older, made);
  return true;
}

double UfCubicTime(double dayFraction) {
  return std::clamp(dayFraction + g_dayOffset, kFirstT, kLastT);
}

bool UfMemoryEphemerisFailed() { return g_inMemory && g_memoryFailed; }

bool UfCheckShownMoment(std::string *why) {
  UfReadSite(false);
  const SiteNow now = UfSiteNow();
  const PreparerZone zone = UfSitePreparerZone();
  const auto prepare = [&](int y, int m, int d) {
    return PrepareCubicRecord(static_cast<short>(m), static_cast<short>(d), static_cast<short>(y),
                              zone, nullptr);
  };
  const PrepareResult made = prepare(now.local.year, now.local.month, now.local.day);
  if (made.outcome == PrepareOutcome::kWritten) return true;
  std::string reason, todo;
  WhyNotMade(made, &reason, &todo);
  char line[400];
  std::snprintf(line, sizeof line, "the bodies of %04d-%02d-%02d cannot be prepared at the site: %s",
                now.local.year, now.local.month, now.local.day, reason.c_str());
  *why = line;
  // The first and the last date the table serves at this site's zone.
  const auto dateText = [](double jd) {
    int y = 0, m = 0, d = 0;
    MeeusCalDate(jd + 0.5, &y, &m, &d);
    char text[40]; // room for any three ints
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return std::string(text);
  };
  const auto serves = [&](double jd) {
    int y = 0, m = 0, d = 0;
    MeeusCalDate(jd + 0.5, &y, &m, &d);
    return prepare(y, m, d).outcome == PrepareOutcome::kWritten;
  };
  const double first = MeeusJD(kFirstMomentYear, 1, 1, 0.0);
  const double last = MeeusJD(kLastMomentYear, 12, 31, 0.0);
  double from = first, to = last;
  while (from < first + 8 && !serves(from)) from += 1.0;
  while (to > last - 8 && !serves(to)) to -= 1.0;
  if (from < first + 8 && to > last - 8)
    *why += "; moments from " + dateText(from) + " to the end of " + dateText(to) +
            " can be shown here";
  else
    *why += "; to mend: " + todo;
  return false;
}

void UfForgetEphemeris() {
  g_inMemory = false;
  g_date = 0;
  g_cubicId = FileIdentity{};
  g_siteVersion = 0;
  g_dayOffset = 0.0;
  g_notice.clear();
  cubicRecord = CubicRecord{};
}
