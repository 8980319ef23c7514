// Byte layout of Cubic.Eph: explicit little-endian packing, independent of
// the host's byte order and of the struct's padding.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "cubic_record.h"
#include "input_file.h"

// Turns a record into its fixed bytes and back with shifts, and reads a whole file into one.
// Packing and parsing mirror each other over the same offsets, so a change to one needs the same
// change in the other. The file reader parses whatever bytes it got, zeroes non-finite
// coefficients and only then judges the length.
static_assert(std::numeric_limits<double>::is_iec559,
              "Cubic.Eph stores IEEE 754 doubles bit for bit");

namespace {

constexpr std::size_t kCoefOffset = 4; // first coefficient's byte offset

void PutU64(std::uint64_t v, unsigned char *p) {
  for (int b = 0; b < 8; ++b) p[b] = static_cast<unsigned char>(v >> (8 * b));
}

std::uint64_t GetU64(const unsigned char *p) {
  std::uint64_t v = 0;
  // Widened before the shift: a byte promotes to int, where shifting by 32 or more is undefined.
  for (int b = 0; b < 8; ++b) v |= static_cast<std::uint64_t>(p[b]) << (8 * b);
  return v;
}

} // namespace

void SerializeCubicRecord(const CubicRecord *rec, unsigned char *bytes) {
  const auto year = static_cast<std::uint16_t>(rec->Year); // two's complement
  bytes[0] = rec->Month;
  bytes[1] = rec->Day;
  // 1993 is 0x07C9, so C9 goes first, then 07.
  bytes[2] = static_cast<unsigned char>(year & 0xFFu);
  bytes[3] = static_cast<unsigned char>(year >> 8);
  // The last coefficient (i = 9, k = 3) starts at 4 + 288 + 24 = 316 and ends the 324 bytes.
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k)
      PutU64(std::bit_cast<std::uint64_t>(rec->Coef[i][k]),
             bytes + kCoefOffset + 32 * i + 8 * k);
}

void ParseCubicRecord(const unsigned char *bytes, CubicRecord *rec) {
  rec->Month = bytes[0];
  rec->Day = bytes[1];
  // The 16-bit casts bring the sign back: FF FF gives 65535, then -1.
  rec->Year = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8)));
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k)
      rec->Coef[i][k] =
          std::bit_cast<double>(GetU64(bytes + kCoefOffset + 32 * i + 8 * k));
}

CubicFileState ReadCubicFile(const char *path, CubicRecord *rec, const char **reason) {
  // One byte more than a record, so that a longer file is told apart.
  unsigned char bytes[kCubicRecordSize + 1];
  std::memset(bytes, 0, sizeof bytes);
  *rec = CubicRecord{};
  const InputFile in = OpenInputFile(path);
  if (in.state == InputFileState::kMissing) return CubicFileState::kMissing;
  if (in.file == nullptr) {
    if (reason != nullptr) *reason = in.reason;
    return CubicFileState::kUnreadable;
  }
  std::FILE *f = in.file;
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
  // errno is saved before fclose, which may overwrite it.
  const int failed = std::ferror(f) != 0 ? errno : 0;
  std::fclose(f);
  if (failed != 0) {
    // This text belongs to the C library and a later strerror call may change it, so use it soon.
    if (reason != nullptr) *reason = std::strerror(failed);
    return CubicFileState::kUnreadable;
  }
  // Bytes beyond what the file held are still zero.
  ParseCubicRecord(bytes, rec);
  bool all_finite = true;
  for (auto &body : rec->Coef)
    for (double &c : body)
      if (!std::isfinite(c)) {
        c = 0.0;
        all_finite = false;
      }
  // Any longer file gives 325 here. Size outranks content: a short file with a NaN is kWrongSize.
  if (got != kCubicRecordSize) return CubicFileState::kWrongSize;
  return all_finite ? CubicFileState::kValid : CubicFileState::kNotFinite;
}
