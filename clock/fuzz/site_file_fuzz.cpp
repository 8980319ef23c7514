// Fuzz target: the clock's site-file reader. Whatever the bytes, the three
// fields stay finite and the reader never reads out of bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "site_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  SiteRecord site{4.0, 1.2432, 0.73972};
  ParseSiteText(reinterpret_cast<const char *>(data), size, &site);
  if (!std::isfinite(site.TimeZone) || !std::isfinite(site.Longitude) ||
      !std::isfinite(site.Latitude))
    std::abort();
  return 0;
}
