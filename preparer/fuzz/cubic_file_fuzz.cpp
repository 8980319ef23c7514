// Fuzz target: the Cubic.Eph reader, the preparer's up-to-date test and the
// evaluation of what was read. Whatever the file holds: the state follows
// its size, every coefficient that leaves the reader is finite, a valid
// record gives back its own bytes, the stamp test accepts only a valid
// record with its own stamp, and every evaluation is a longitude in
// [0, 2pi].
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "cubic_record.h"
#include "preparer.h"

namespace {

constexpr double kTwoPiLiteral = 6.28318530717959;


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MemoryFile file("Cubic.Eph");
  file.Set(data, size);

  CubicRecord rec;
  std::memset(&rec, 0xAB, sizeof rec);
  const CubicFileState state = ReadCubicFile(file.path(), &rec);
  CHECK(state != CubicFileState::kMissing);
  CHECK((size == kCubicRecordSize) == (state != CubicFileState::kWrongSize));

  // The file's first 324 bytes, zero beyond its end: what the record is
  // read from, a coefficient cut by the end included.
  uint8_t padded[kCubicRecordSize] = {};
  std::memcpy(padded, data, size < kCubicRecordSize ? size : kCubicRecordSize);
  bool file_finite = true;
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k) {
      const double c = rec.Coef[i][k];
      CHECK(std::isfinite(c));
      double in;
      std::memcpy(&in, padded + 4 + 32 * i + 8 * k, 8); // this host is little-endian
      if (std::isfinite(in)) {
        CHECK(std::memcmp(&in, &c, 8) == 0);
      } else {
        CHECK(c == 0.0);
        file_finite = false;
      }
    }
  if (size == kCubicRecordSize)
    CHECK((state == CubicFileState::kValid) == file_finite);

  const uint8_t stamp[4] = {size > 0 ? data[0] : uint8_t{0}, size > 1 ? data[1] : uint8_t{0},
                            size > 2 ? data[2] : uint8_t{0}, size > 3 ? data[3] : uint8_t{0}};
  CHECK(rec.Month == stamp[0] && rec.Day == stamp[1]);
  CHECK(rec.Year == static_cast<int16_t>(stamp[2] | stamp[3] << 8));

  if (state == CubicFileState::kValid) {
    unsigned char back[kCubicRecordSize];
    SerializeCubicRecord(&rec, back);
    CHECK(std::memcmp(back, data, kCubicRecordSize) == 0);
  }

  // Current only when valid and stamped with the day asked for.
  const short current = CubicFileIsCurrent(file.path(), rec.Month, rec.Day, rec.Year);
  CHECK(current == (state == CubicFileState::kValid ? 1 : 0));
  CHECK(CubicFileIsCurrent(file.path(), static_cast<short>(rec.Month + 1), rec.Day,
                           rec.Year) == 0);

  for (int i = 0; i < kBodyCount; ++i)
    for (double t : {0.0, 0.25, 0.5, 0.999988, -1.0, 2.0}) {
      const double y = EvaluateCubicY(t, rec.Coef[i]);
      CHECK(y >= 0.0 && y <= kTwoPiLiteral);
    }
  return 0;
}
