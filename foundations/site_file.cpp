// Reading the site file. The scan follows a stream read with "%lf" and then
// "%d%c%d" twice, but defines what happens where such a read would leave a
// value undefined: an item that does not convert in full changes nothing.
// Alongside, it tells the user what it read where the text suggests that
// something else was meant.
#include "site_file.h"

#include "input_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/stat.h>

namespace {

// Degrees of a site item in radians: the divisor is the literal of the
// system's site format (the clock's), not 180/pi at full precision.
constexpr double kSiteDegPerRad = kClockDegPerRad;
constexpr unsigned long kMaxSiteText = 1ul << 20; // bytes other than blank runs
constexpr double kLargestZone = 24.0;             // hours, exclusive
// Seconds a file's time may lie ahead of the clock before it counts as
// dated in the future (a file server's clock a little ahead).
constexpr long long kFutureSlack = 60;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The item as the user wrote it, for a notice: up to the next blank, at
// most 40 bytes, with bytes that are no printable text as \xNN (valid UTF-8
// such as a degree sign stays as written).
std::string Shown(const char *p, const char *end) {
  std::string out;
  const char *q = p;
  while (q < end && !IsSpace(*q) && q - p < 40) {
    const auto c = static_cast<unsigned char>(*q);
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (c >= 0xF5) extra = 0;
    bool utf8 = extra > 0 && end - q > extra;
    for (int i = 1; utf8 && i <= extra; ++i)
      utf8 = (static_cast<unsigned char>(q[i]) & 0xC0) == 0x80;
    if (utf8) {
      out.append(q, static_cast<std::size_t>(extra + 1));
      q += extra + 1;
    } else if (c >= 0x20 && c < 0x7F) {
      out += *q++;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      ++q;
    }
  }
  return out;
}

// Whether the text from p up to the next blank holds bytes beyond ASCII.
bool HasNonAscii(const char *p, const char *end) {
  for (; p < end && !IsSpace(*p); ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  return false;
}

// An angle of the site in the file's notation, 71W14: whole degrees and
// minutes, rounded to the minute.
std::string AngleText(double radians, char positive, char negative) {
  double deg = std::fabs(radians) * kSiteDegPerRad;
  if (!std::isfinite(deg) || deg > 1e6) return "?";
  long minutes = std::lround(deg * 60.0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld%c%02ld", minutes / 60, radians < 0 ? negative : positive,
                minutes % 60);
  return buf;
}

std::string HoursText(double hours) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", hours);
  return buf;
}

struct Scanner {
  const char *p;
  const char *end;

  bool AtEnd() const { return p >= end; }
  void SkipSpace() {
    while (p < end && IsSpace(*p)) ++p;
  }

  // A floating-point number after white space ("%lf" syntax, any length:
  // the text ends in a NUL); false when none converts.
  bool Double(double *out) {
    SkipSpace();
    if (AtEnd()) return false;
    char *stop = nullptr;
    errno = 0;
    const double v = std::strtod(p, &stop);
    if (stop == p) return false;
    p = stop < end ? stop : end;
    *out = v;
    return true;
  }

  // A word after white space: everything up to the next blank.
  std::string Word() {
    SkipSpace();
    const char *q = p;
    while (p < end && !IsSpace(*p)) ++p;
    return std::string(q, static_cast<std::size_t>(p - q));
  }

  // A signed decimal integer after white space, within the range of int.
  bool Int(int *out) {
    SkipSpace();
    const char *q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
      negative = *q == '-';
      ++q;
    }
    if (q >= end || *q < '0' || *q > '9') {
      p = q; // a lone sign is consumed, as a stream read does
      return false;
    }
    long long v = 0;
    bool overflow = false;
    while (q < end && *q >= '0' && *q <= '9') {
      if (!overflow) {
        v = v * 10 + (*q - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) overflow = true;
      }
      ++q;
    }
    p = q;
    if (negative) v = -v;
    if (overflow || v > INT_MAX || v < INT_MIN) return false;
    *out = static_cast<int>(v);
    return true;
  }

  // Exactly one character, white space included.
  bool Char(char *out) {
    if (AtEnd()) return false;
    *out = *p++;
    return true;
  }
};

double AngleRadians(int degrees, int minutes) {
  return (minutes / 60.0 + degrees) / kSiteDegPerRad;
}

// The notices of one read.
struct Notes {
  std::string *out;
  void Add(const std::string &line) { *out += line + "\n"; }

  // An item followed by more text than it took: "5,5" or "71W14'".
  //   rest  the first character not taken; end  the end of the text
  void Partial(const char *item, const std::string &written, const std::string &taken,
               const char *rest, const char *end, const std::string &readAs) {
    std::string line = std::string("the ") + item + " '" + written + "' is read only as far as '" +
                       taken + "', as " + readAs;
    if (end - rest > 1 && rest[0] == ',' && rest[1] >= '0' && rest[1] <= '9')
      line += ": a decimal comma ends the number; write a point";
    else if (HasNonAscii(rest, end))
      line += ": it goes on with characters outside ASCII";
    Add(line + ".");
  }
};

void NoteUnreadAngle(Notes &notes, const char *item, const char *start, const char *end,
                     const std::string &kept, const char *example) {
  const std::string written = Shown(start, end);
  std::string why;
  if (written.find("\xC2\xB0") != std::string::npos)
    why = std::string(" (no degree sign: write degrees, letter and minutes, as ") + example + ")";
  else if (HasNonAscii(start, end))
    why = std::string(" (it holds characters outside ASCII; write degrees, letter and minutes, "
                      "as ") + example + ")";
  else if (written.find(',') != std::string::npos || written.find('.') != std::string::npos)
    why = std::string(" (whole degrees and minutes only, as ") + example + ")";
  else
    why = std::string(" (write degrees, letter and minutes, as ") + example + ")";
  notes.Add("the " + std::string(item) + " '" + written + "' cannot be read" + why +
            ": the default " + kept + " is used.");
}

// Item 2 or 3: reads it over *field, with its notices.
//   east   the letter that makes the value negative ('E' or 'S')
//   limit  the largest sensible value, degrees (180 or 90)
bool ReadAngle(Scanner &s, Notes &notes, const char *item, char east, char west, double limit,
               const char *example, double *field) {
  s.SkipSpace();
  const std::string kept = AngleText(*field, west, east);
  if (s.AtEnd()) {
    notes.Add("the site file has no " + std::string(item) + ": the default " + kept +
              " is used.");
    return false;
  }
  const char *start = s.p;
  const std::string written = Shown(start, s.end);
  int deg = 0, min = 0;
  char letter = 0;
  const bool haveDegrees = s.Int(&deg);
  const char *letterAt = s.p;
  if (!haveDegrees || !s.Char(&letter) || !s.Int(&min)) {
    NoteUnreadAngle(notes, item, start, s.end, kept, example);
    return false;
  }
  double v = AngleRadians(deg, min);
  if (letter == east) v = v * -1.0;
  *field = v;

  const std::string readAs = AngleText(v, west, east);
  const std::string taken = Shown(start, s.p);
  if (!s.AtEnd() && !IsSpace(*s.p))
    notes.Partial(item, written, taken, s.p, s.end, readAs);
  const char lower = static_cast<char>(east - 'A' + 'a');
  if (letter == lower) {
    std::string meant(start, static_cast<std::size_t>(s.p - start));
    meant[static_cast<std::size_t>(letterAt - start)] = east;
    notes.Add("the " + std::string(item) + " '" + taken + "' is read as " + readAs +
              ": only an upper-case " + east + " means " + (east == 'E' ? "east" : "south") +
              "; write " + Shown(meant.data(), meant.data() + meant.size()) +
              " if that is meant.");
  }
  // A minus sign is no hemisphere: "-71W14" is -71 degrees plus 14 minutes,
  // 70 degrees 46 minutes on the other side; kept as read, and told.
  const char *minusAt = std::find(start, s.p, '-');
  if (minusAt != s.p) {
    const std::string digits = std::to_string(std::abs(static_cast<long>(deg)));
    const std::string minutes = (std::abs(static_cast<long>(min)) < 10 ? "0" : "") +
                                std::to_string(std::abs(static_cast<long>(min)));
    notes.Add("the " + std::string(item) + " '" + taken + "' is read as " + readAs +
              ": a minus sign makes only the number after it negative (" + std::to_string(deg) +
              " degrees and " + (min < 0 ? "" : "+") + std::to_string(min) +
              " minutes), it names no side; give the side by the letter alone, as " + digits +
              west + minutes + " or " + digits + east + minutes + ".");
  }
  if (min >= 60)
    notes.Add("the " + std::string(item) + " '" + taken + "' has " + std::to_string(min) +
              " minutes, read as " + readAs + "; minutes run from 0 to 59.");
  const double degrees = std::fabs(v) * kSiteDegPerRad;
  if (degrees > limit + 1e-9) {
    std::string line = "the " + std::string(item) + " '" + taken + "' lies beyond " +
                       std::to_string(static_cast<int>(limit)) + " degrees; it is read as given";
    if (limit == 180.0 && degrees < 360.0)
      line += ", as " + AngleText(v < 0 ? (360.0 - degrees) / kSiteDegPerRad
                                        : -(360.0 - degrees) / kSiteDegPerRad,
                                  west, east) + " would be";
    notes.Add(line + ".");
  }
  return true;
}

// Item 1: a number of hours or a zone name.
bool ReadZone(Scanner &s, Notes &notes, SiteRecord *site, char *zoneName) {
  s.SkipSpace();
  const std::string kept = HoursText(site->TimeZone);
  if (s.AtEnd()) {
    notes.Add("the site file has no time zone: the default " + kept + " is used.");
    return false;
  }
  const char *start = s.p;
  const std::string written = Shown(start, s.end);
  double tz;
  if (s.Double(&tz)) {
    if (!std::isfinite(tz) || std::fabs(tz) >= kLargestZone) {
      notes.Add("the time zone '" + written + "' is no number of hours under 24 either way: "
                "the default " + kept + " is used.");
      return false;
    }
    site->TimeZone = tz;
    if (!s.AtEnd() && !IsSpace(*s.p))
      notes.Partial("time zone", written, Shown(start, s.p), s.p, s.end,
                    HoursText(tz) + " hours");
    return true;
  }
  const std::string word = s.Word();
  if (word.find('\0') == std::string::npos && ZoneNameKnown(word.c_str())) {
    std::snprintf(zoneName, kZoneNameSize, "%s", word.c_str());
    return true;
  }
  std::string why;
  if (HasNonAscii(start, s.end)) why = " (it holds characters outside ASCII)";
  else if (word.find('\0') == std::string::npos && ZoneCountsLeapSeconds(word.c_str()))
    why = " (its clock counts leap seconds, which no civil clock shows)";
  // A misspelled zone name (a word of a zone's characters with a "/", as
  // Europe/Pariss) means a zone with daylight saving time more often than
  // not: the system's zone is nearer than a fixed number.
  const bool zoneLike = why.empty() && word.find('/') != std::string::npos &&
                        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                               "0123456789/_+-.") == std::string::npos;
  char systemZone[kZoneNameSize];
  if (zoneLike && SystemZoneName(systemZone)) {
    const std::string system = systemZone;
    notes.Add("the time zone '" + written + "' is neither a number of hours nor a zone of the "
              "system's zone database" + why + ": the system's zone " + system +
              " is used (the names are those under /usr/share/zoneinfo, as Europe/Paris).");
    std::snprintf(zoneName, kZoneNameSize, "%s", system.c_str());
    return true;
  }
  notes.Add("the time zone '" + written + "' is neither a number of hours nor a zone of the "
            "system's zone database" + why + ": the default " + kept + " is used.");
  return false;
}

FileIdentity IdOfStat(const struct stat &st) {
  FileIdentity id;
  id.exists = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtimeSec = st.st_mtim.tv_sec;
  id.mtimeNsec = st.st_mtim.tv_nsec;
  id.ctimeSec = st.st_ctim.tv_sec;
  id.ctimeNsec = st.st_ctim.tv_nsec;
  return id;
}

} // namespace

SiteReadResult ParseSiteText(const char *text, unsigned long length, SiteRecord *site) {
  SiteReadResult r{true, false, false, false, {}, {}, false, {}};
  // A NUL after the text lets strtod run over a number of any length.
  const std::string copy(text, length);
  Scanner s{copy.c_str(), copy.c_str() + copy.size()};
  if (copy.compare(0, 3, "\xEF\xBB\xBF") == 0) s.p += 3; // byte-order mark
  Notes notes{&r.notices};
  r.haveTimeZone = ReadZone(s, notes, site, r.zoneName);
  r.haveLongitude = ReadAngle(s, notes, "longitude", 'E', 'W', 180.0, "71W14", &site->Longitude);
  r.haveLatitude = ReadAngle(s, notes, "latitude", 'S', 'N', 90.0, "42N23", &site->Latitude);
  return r;
}

SiteReadResult ReadSiteFile(const char *path, SiteRecord *site) {
  // what: the file's trouble, as the notice begins
  const auto defaults = [&](const std::string &what) {
    SiteReadResult r{false, false, false, false, {}, {}, false, {}};
    r.notices = what + (what.back() == ';' ? " " : ": ") + "the default site is used: time zone " +
                HoursText(site->TimeZone) + ", longitude " +
                AngleText(site->Longitude, 'W', 'E') + ", latitude " +
                AngleText(site->Latitude, 'N', 'S') + ".\n";
    return r;
  };
  // Never waits on a FIFO or a device in the file's place.
  const InputFile in = OpenInputFile(path);
  if (in.state == InputFileState::kMissing) {
    SiteReadResult first;
    ZonePlace place;
    if (!FirstSite(site, &first, &place)) return defaults(std::string(path) + " not found");
    first.notices = std::string(path) + " not found: the site is " + place.city +
                    ", the principal place of the system's time zone " + place.zone +
                    " (longitude " + AngleText(site->Longitude, 'W', 'E') + ", latitude " +
                    AngleText(site->Latitude, 'N', 'S') +
                    "). Set your own with velorin-start --set-site, or write " + path +
                    " (see velorin(1)).\n";
    return first;
  }
  if (in.file == nullptr)
    return defaults(std::string("cannot read ") + path + ": " + in.reason + ";");
  std::FILE *f = in.file;
  struct stat st{};
  const FileIdentity id = fstat(fileno(f), &st) == 0 ? IdOfStat(st) : FileIdentity{};
  // Runs of white space are kept as their first character: the scan treats
  // any run as one, and a file of blanks then costs no memory.
  std::string text;
  char buf[65536];
  std::size_t n;
  bool blank = false;
  while (text.size() < kMaxSiteText && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    for (std::size_t i = 0; i < n && text.size() < kMaxSiteText; ++i) {
      const bool space = IsSpace(buf[i]);
      if (!(space && blank)) text += buf[i];
      blank = space;
    }
  }
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed)
    return defaults(std::string("cannot read ") + path + ": " + std::strerror(error) + ";");
  SiteReadResult r = ParseSiteText(text.data(), text.size(), site);
  r.file = id;
  const long long changed = std::max(id.mtimeSec, id.ctimeSec);
  if (id.exists && changed > static_cast<long long>(std::time(nullptr)) + kFutureSlack) {
    char when[40];
    const std::time_t t = static_cast<std::time_t>(changed);
    std::tm ut{};
    gmtime_r(&t, &ut);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &ut);
    r.notices += std::string(path) + " was last changed at " + when +
                 " UT, after the present moment: the system clock or the file's time stamp is "
                 "wrong, and its time no longer tells whether Cubic.Eph is newer.\n";
  }
  return r;
}

FileIdentity FileIdentityOf(const char *path) {
  struct stat st{};
  return stat(path, &st) == 0 ? IdOfStat(st) : FileIdentity{};
}

bool FirstSite(SiteRecord *site, SiteReadResult *result, ZonePlace *place) {
  char zone[kZoneNameSize];
  if (!SystemZoneName(zone) || !FindZonePlace(zone, place)) return false;
  // Read as the site file velorin-start writes for it, so that the clock
  // without the file and with it are the same to the bit.
  const std::string text = ZonePlaceSiteText(*place);
  SiteRecord parsed = *site;
  SiteReadResult r = ParseSiteText(text.data(), text.size(), &parsed);
  if (!r.haveTimeZone || !r.haveLongitude || !r.haveLatitude) return false;
  *site = parsed;
  r.opened = false;
  r.firstSite = true;
  r.notices.clear();
  *result = r;
  return true;
}

SiteReadResult ReadSiteInto(const char *path, TerrData *terr, TimeData *time) {
  SiteRecord site{time->TimeZone, terr->Longitude, terr->Latitude};
  SiteReadResult r = ReadSiteFile(path, &site);
  time->TimeZone = site.TimeZone;
  terr->Longitude = site.Longitude;
  terr->Latitude = site.Latitude;
  return r;
}
