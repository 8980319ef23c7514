// Byte layout of Cubic.Eph and the whole-file reader.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cubic_record.h"
#include "process_run.h"

namespace {

std::string Hex(const unsigned char *p, std::size_t n) {
  std::string s;
  char b[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02X ", p[i]);
    s += b;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

// Stamp bytes: month, day, then the year as a little-endian signed 16-bit
// value (1993 = 0x07C9, 2000 = 0x07D0, -1 = 0xFFFF).
TEST(CubicRecordLayout, StampBytes) {
  struct Case {
    std::uint8_t month, day;
    std::int16_t year;
    const char *bytes;
  } cases[] = {
      {5, 31, 1993, "05 1F C9 07"},
      {1, 1, 2000, "01 01 D0 07"},
      {12, 9, 2024, "0C 09 E8 07"},
      {2, 29, -1, "02 1D FF FF"},
  };
  for (const Case &c : cases) {
    CubicRecord rec{};
    rec.Month = c.month;
    rec.Day = c.day;
    rec.Year = c.year;
    unsigned char bytes[kCubicRecordSize];
    SerializeCubicRecord(&rec, bytes);
    EXPECT_EQ(Hex(bytes, 4), c.bytes)
        << "date " << int(c.year) << "-" << int(c.month) << "-" << int(c.day);
  }
}

// Coef[i][k] at offset 4 + 32 i + 8 k, each an IEEE 754 double stored
// least significant byte first (1.0 = 0x3FF0000000000000,
// -2.0 = 0xC000000000000000, 0.1 = 0x3FB999999999999A).
TEST(CubicRecordLayout, CoefficientOffsetsAndByteOrder) {
  struct Case {
    int body, k;
    double value;
    std::size_t offset;
    const char *bytes;
  } cases[] = {
      {0, 0, 1.0, 4, "00 00 00 00 00 00 F0 3F"},
      {1, 2, 0.1, 52, "9A 99 99 99 99 99 B9 3F"},
      {9, 3, -2.0, 316, "00 00 00 00 00 00 00 C0"},
  };
  for (const Case &c : cases) {
    CubicRecord rec{};
    rec.Coef[c.body][c.k] = c.value;
    unsigned char bytes[kCubicRecordSize];
    SerializeCubicRecord(&rec, bytes);
    EXPECT_EQ(Hex(bytes + c.offset, 8), c.bytes)
        << "Coef[" << c.body << "][" << c.k << "]";
    // Every other byte of the record stays zero.
    for (std::size_t b = 0; b < kCubicRecordSize; ++b) {
      if (b < c.offset || b >= c.offset + 8) {
        ASSERT_EQ(bytes[b], 0) << "byte " << b;
      }
    }
  }
}

// Parsing what was serialised gives back every field bit for bit, also a
// negative zero, a NaN payload and a subnormal.
TEST(CubicRecordLayout, RoundTripIsBitExact) {
  CubicRecord rec{};
  rec.Month = 12;
  rec.Day = 31;
  rec.Year = -32768;
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k) rec.Coef[i][k] = (i + 1) * 0.7 - k * 1.3e-5;
  rec.Coef[3][1] = -0.0;
  rec.Coef[4][2] = std::nan("0x5a5a");
  rec.Coef[8][0] = 4.9e-324;
  unsigned char bytes[kCubicRecordSize];
  SerializeCubicRecord(&rec, bytes);
  CubicRecord back;
  std::memset(&back, 0xAB, sizeof back);
  ParseCubicRecord(bytes, &back);
  EXPECT_EQ(back.Month, rec.Month);
  EXPECT_EQ(back.Day, rec.Day);
  EXPECT_EQ(back.Year, rec.Year);
  for (int i = 0; i < kBodyCount; ++i)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(std::memcmp(&back.Coef[i][k], &rec.Coef[i][k], 8), 0)
          << "Coef[" << i << "][" << k << "]";
}

// Only a file of exactly 324 bytes is a record; shorter files fill the
// record as far as they reach and leave the rest zero.
TEST(CubicRecordFile, SizeDecidesValidity) {
  struct Case {
    long size; // -1: no file
    CubicFileState state;
  } cases[] = {
      {-1, CubicFileState::kMissing},  {0, CubicFileState::kWrongSize},
      {4, CubicFileState::kWrongSize}, {12, CubicFileState::kWrongSize},
      {323, CubicFileState::kWrongSize}, {324, CubicFileState::kValid},
      {325, CubicFileState::kWrongSize}, {648, CubicFileState::kWrongSize},
  };
  // A full record's bytes: stamp 1993-05-31, Coef[0][0] = 1.0, and
  // Coef[9][3] = -2.0 in the last eight bytes; beyond 324 more bytes 0x77.
  std::string full(kCubicRecordSize, '\0');
  const unsigned char stamp[4] = {0x05, 0x1F, 0xC9, 0x07};
  std::memcpy(full.data(), stamp, 4);
  full[4 + 6] = '\xF0';
  full[4 + 7] = '\x3F';
  full[323] = '\xC0';
  for (const Case &c : cases) {
    TempDir dir;
    const std::string path = dir / "Cubic.Eph";
    if (c.size >= 0) {
      std::string bytes = full;
      bytes.resize(static_cast<std::size_t>(c.size), '\x77');
      WriteWholeFile(path, bytes);
    }
    CubicRecord rec;
    std::memset(&rec, 0xAB, sizeof rec);
    EXPECT_EQ(ReadCubicFile(path.c_str(), &rec), c.state) << "size " << c.size;
    const bool has_stamp = c.size >= 4;
    EXPECT_EQ(rec.Month, has_stamp ? 5 : 0) << "size " << c.size;
    EXPECT_EQ(rec.Day, has_stamp ? 31 : 0) << "size " << c.size;
    EXPECT_EQ(rec.Year, has_stamp ? 1993 : 0) << "size " << c.size;
    EXPECT_EQ(rec.Coef[0][0], c.size >= 12 ? 1.0 : 0.0) << "size " << c.size;
    EXPECT_EQ(rec.Coef[9][3], c.size >= 324 ? -2.0 : 0.0) << "size " << c.size;
  }
}

// Coefficients that are no finite number never leave the reader: they read
// as 0, and a record of the right size that held one is not valid. Bytes
// are IEEE 754 little-endian: 7FF8000000000000 a quiet NaN, 7FF0000000000000
// +infinity, FFF0000000000000 -infinity, 3FF0000000000000 1.0.
TEST(CubicRecordFile, NonFiniteCoefficientsReadAsZero) {
  auto put = [](std::string &bytes, int body, int k, std::uint64_t bits) {
    for (int b = 0; b < 8; ++b)
      bytes[4 + 32 * body + 8 * k + b] = static_cast<char>(bits >> (8 * b));
  };
  constexpr std::uint64_t kNaN = 0x7FF8000000000000u, kInf = 0x7FF0000000000000u,
                          kMinusInf = 0xFFF0000000000000u, kOne = 0x3FF0000000000000u;
  struct Case {
    const char *what;
    std::size_t size;
    CubicFileState state;
  } cases[] = {
      {"complete record", 324, CubicFileState::kNotFinite},
      {"file cut after body 3", 4 + 32 * 4, CubicFileState::kWrongSize},
  };
  for (const auto &c : cases) {
    std::string bytes(kCubicRecordSize, '\0');
    bytes[0] = 5;
    bytes[1] = 31;
    bytes[2] = '\xC9';
    bytes[3] = 7;
    put(bytes, 0, 0, kOne);
    put(bytes, 1, 3, kNaN);
    put(bytes, 2, 0, kInf);
    put(bytes, 3, 2, kMinusInf);
    put(bytes, 9, 3, kNaN);
    bytes.resize(c.size);
    TempDir dir;
    const std::string path = dir / "Cubic.Eph";
    WriteWholeFile(path, bytes);
    CubicRecord rec;
    EXPECT_EQ(ReadCubicFile(path.c_str(), &rec), c.state) << c.what;
    EXPECT_EQ(rec.Year, 1993) << c.what;
    EXPECT_EQ(rec.Coef[0][0], 1.0) << c.what;
    for (int i = 0; i < kBodyCount; ++i)
      for (int k = 0; k < 4; ++k) {
        if (i == 0 && k == 0) continue;
        EXPECT_EQ(rec.Coef[i][k], 0.0) << c.what << ": Coef[" << i << "][" << k << "]";
      }
  }
}

// A directory or a FIFO where the file should be cannot be read, and says
// so; a FIFO is refused at once, not waited on for a writer.
TEST(CubicRecordFile, DirectoryOrFifoIsUnreadable) {
  TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  alarm(20); // a blocking open ends the test by the signal instead of hanging it
  for (const auto &[path, want] : {std::pair<std::string, std::string>{dir.path(), "a directory, not a regular file"},
                                   {fifo, "a FIFO, not a regular file"}}) {
    CubicRecord rec;
    rec.Year = 77;
    const char *reason = "";
    EXPECT_EQ(ReadCubicFile(path.c_str(), &rec, &reason), CubicFileState::kUnreadable) << path;
    EXPECT_EQ(std::string(reason), want);
    EXPECT_EQ(rec.Year, 0);
  }
  alarm(0);
}

} // namespace
