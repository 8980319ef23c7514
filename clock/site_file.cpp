// Reading the site file. The scan follows a stream read with "%lf" and then
// "%d%c%d" twice, but defines what happens where such a read would leave a
// value undefined: an item that does not convert in full changes nothing.
#include "site_file.h"

#include "input_file.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Degrees of a site item in radians: the divisor is the literal of the
// system's site format, not 180/pi at full precision.
constexpr double kSiteDegPerRad = 57.29578;
constexpr unsigned long kMaxSiteBytes = 16ul << 20;

struct Scanner {
  const char *p;
  const char *end;

  bool AtEnd() const { return p >= end; }
  void SkipSpace() {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' ||
                       *p == '\v' || *p == '\f'))
      ++p;
  }

  // A floating-point number after white space; false when none converts.
  bool Double(double *out) {
    SkipSpace();
    if (AtEnd()) return false;
    // strtod needs a terminated string; a number is short, so copy a window.
    char buf[512];
    unsigned long n = static_cast<unsigned long>(end - p);
    if (n > sizeof buf - 1) n = sizeof buf - 1;
    for (unsigned long i = 0; i < n; ++i) buf[i] = p[i];
    buf[n] = '\0';
    char *stop = nullptr;
    errno = 0;
    const double v = std::strtod(buf, &stop);
    if (stop == buf) return false;
    p += stop - buf;
    *out = v;
    return true;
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

  // Degrees, letter, minutes; false unless all three convert.
  bool Angle(int *degrees, char *letter, int *minutes) {
    return Int(degrees) && Char(letter) && Int(minutes);
  }
};

double AngleRadians(int degrees, int minutes) {
  return (minutes / 60.0 + degrees) / kSiteDegPerRad;
}

} // namespace

SiteReadResult ParseSiteText(const char *text, unsigned long length, SiteRecord *site) {
  SiteReadResult r{true, false, false, false};
  Scanner s{text, text + length};
  double tz;
  // A zone a day or more from Greenwich is no time zone (the preparer
  // reads it the same way, so both agree on local midnight).
  if (s.Double(&tz) && std::isfinite(tz) && std::fabs(tz) < 24.0) {
    site->TimeZone = tz;
    r.haveTimeZone = true;
  }
  int deg, min;
  char letter;
  if (s.Angle(&deg, &letter, &min)) {
    double v = AngleRadians(deg, min);
    if (letter == 'E') v = v * -1.0;
    site->Longitude = v;
    r.haveLongitude = true;
  }
  if (s.Angle(&deg, &letter, &min)) {
    double v = AngleRadians(deg, min);
    if (letter == 'S') v = v * -1.0;
    site->Latitude = v;
    r.haveLatitude = true;
  }
  return r;
}

SiteReadResult ReadSiteFile(const char *path, SiteRecord *site) {
  // A site file that is there but unusable (unreadable, a FIFO) is told.
  std::FILE *f = OpenInputFileOrWarn(path).file;
  if (!f) return SiteReadResult{false, false, false, false};
  std::string text;
  char buf[65536];
  size_t n;
  while (text.size() < kMaxSiteBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    text.append(buf, n);
  std::fclose(f);
  if (text.size() > kMaxSiteBytes) text.resize(kMaxSiteBytes);
  return ParseSiteText(text.data(), text.size(), site);
}

SiteReadResult ReadSiteInto(const char *path, TerrData *terr, TimeData *time) {
  SiteRecord site{time->TimeZone, terr->Longitude, terr->Latitude};
  const SiteReadResult r = ReadSiteFile(path, &site);
  time->TimeZone = site.TimeZone;
  terr->Longitude = site.Longitude;
  terr->Latitude = site.Latitude;
  return r;
}
