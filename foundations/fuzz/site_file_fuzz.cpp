// Fuzz target: the site-file reader that both programs use. Whatever the
// bytes:
// - the three fields stay finite, and a field whose item was not read
//   keeps its value;
// - the file read (blank runs folded, as ReadSiteFile does) and the text
//   parsed from memory give the same values, zone and notices;
// - a first item that the C library's "%lf" converts to a number of less
//   than 24 hours either way is the time zone;
// - a zone name is one of the database; the notices are whole lines of
//   printable text (valid UTF-8), as a message box must show them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "site_file.h"

namespace {

bool PrintableUtf8Lines(const std::string &s) {
  if (!s.empty() && s.back() != '\n') return false;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
      ++i;
      continue;
    }
    const int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
        return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MemoryFile file("Velorin.Dat");
  file.Set(data, size);
  const SiteRecord defaults{4.0, 1.2432, 0.73972};

  SiteRecord fromFile = defaults;
  const SiteReadResult r = ReadSiteFile(file.path(), &fromFile);
  CHECK(r.opened);
  CHECK(std::isfinite(fromFile.TimeZone) && std::isfinite(fromFile.Longitude) &&
        std::isfinite(fromFile.Latitude));
  CHECK(r.haveTimeZone || fromFile.TimeZone == defaults.TimeZone);
  CHECK(r.haveLongitude || fromFile.Longitude == defaults.Longitude);
  CHECK(r.haveLatitude || fromFile.Latitude == defaults.Latitude);
  CHECK(r.zoneName[0] == '\0' || (r.haveTimeZone && ZoneNameKnown(r.zoneName)));
  CHECK(PrintableUtf8Lines(r.notices));

  SiteRecord fromText = defaults;
  const SiteReadResult t = ParseSiteText(reinterpret_cast<const char *>(data), size, &fromText);
  CHECK(std::memcmp(&fromFile, &fromText, sizeof fromFile) == 0);
  CHECK(std::strcmp(r.zoneName, t.zoneName) == 0);
  CHECK(r.notices == t.notices);

  // The C library's own scan of a first item that is a usable number.
  const bool bom = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
  if (!bom && std::memchr(data, 0, size) == nullptr) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    double first = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &first) == 1 && std::fabs(first) < 24.0)
      CHECK(std::memcmp(&fromFile.TimeZone, &first, sizeof first) == 0);
  }
  return 0;
}
