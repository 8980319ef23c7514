// The daily cubic ephemeris Cubic.Eph: one cubic polynomial per body whose
// value is the body's geocentric ecliptic longitude in radians, written once
// a day by cubiprep and read once at start by the clock. This module is the
// one reading of the format that both programs share: the record, its
// byte layout, the fit on the writing side and the evaluation on the
// reading side.
//
// File layout (exactly 324 bytes, little-endian, no header or padding):
//   offset 0   Month  unsigned 8-bit, 1 to 12
//   offset 1   Day    unsigned 8-bit, 1 to 31
//   offset 2   Year   signed 16-bit, the full year (1993)
//   offset 4   Coef   10 x 4 IEEE 754 doubles, Coef[i][k] at 4 + 32 i + 8 k
// Bodies in the order 0 Sun, 1 Moon, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter,
// 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto; per body A, B, C, D of
// p(t) = ((A t + B) t + C) t + D, highest power first. t is in days from
// local midnight at the start of the stamped date; the cubic passes through
// the body's longitudes at t = -1, 0, 1 and 2, so D is the longitude at that
// midnight. p is not reduced: it may leave [0, 2pi) within the interval.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kBodyCount = 10;                // bodies in every table
inline constexpr std::size_t kCubicRecordSize = 324; // bytes of Cubic.Eph

// Body slots, the fixed order of every table and record.
enum BodyIndex : int {
  kSun = 0,
  kMoon = 1,
  kMercury = 2,
  kVenus = 3,
  kMars = 4,
  kJupiter = 5,
  kSaturn = 6,
  kUranus = 7,
  kNeptune = 8,
  kPluto = 9,
};

// The whole content of Cubic.Eph, in memory. The host's layout of this
// struct does not matter: the file is only ever written and read through
// SerializeCubicRecord and ParseCubicRecord.
struct CubicRecord {
  std::uint8_t Month;              // month of the stamped date, 1 to 12
  std::uint8_t Day;                // day of the month, 1 to 31
  std::int16_t Year;               // full year, e.g. 1993
  double Coef[kBodyCount][4];      // A, B, C, D per body; value in radians
};

// ---- Byte layout (cubic_record.cpp) ----------------------------------------

// Writes the 324 bytes of Cubic.Eph for *rec into bytes, little-endian
// whatever the host's byte order.
//   rec    record to write
//   bytes  output, kCubicRecordSize bytes
void SerializeCubicRecord(const CubicRecord *rec, unsigned char *bytes);

// Fills *rec from the 324 bytes of Cubic.Eph. The doubles are taken bit for
// bit; nothing is checked (a NaN coefficient stays a NaN): ReadCubicFile is
// the reader for files from outside.
//   bytes  input, kCubicRecordSize bytes
//   rec    record filled
void ParseCubicRecord(const unsigned char *bytes, CubicRecord *rec);

// What ReadCubicFile found.
enum class CubicFileState {
  kMissing,    // there is no file of that name
  kUnreadable, // there is one, but it cannot be read, or it is no regular
               // file (a directory, a FIFO: never waited on)
  kWrongSize, // the file holds some number of bytes other than 324
  kValid,     // the file holds exactly 324 bytes, every coefficient finite
  kNotFinite, // 324 bytes, but some coefficient is a NaN or infinite
};

// Reads the file at path whole. *rec is first cleared to zero and then
// filled from the file's first bytes as far as they reach (up to 324), so a
// short file leaves the rest zero and a missing file leaves all of it zero.
// A coefficient that is not a finite number reads as 0, in a file of any
// size, so every value that leaves the reader is finite. Only kValid is a
// complete record; the date stamp is not examined.
//   path    file name, e.g. "Cubic.Eph" in the working directory
//   rec     record filled
//   reason  when not null and the result is kUnreadable: why, for a
//           message ("Permission denied", "a FIFO, not a regular file")
CubicFileState ReadCubicFile(const char *path, CubicRecord *rec, const char **reason = nullptr);

// ---- Fit and evaluation (cubic_fit.cpp) ------------------------------------

// Folds an angle difference once toward [-pi, pi] (literal pi, kPi): above
// pi one full circle is taken off, then below -pi one is added. Enough for
// the difference of two longitudes in [0, 2pi), which lies in (-2pi, 2pi).
//   x  difference (radians)
// Returns the folded difference (radians).
double RCircDiff(double x);

// The cubic through (-1, y0), (0, y1), (1, y2), (2, y3).
//   y0..y3  values at t = -1, 0, 1, 2 (radians, already unwrapped)
//   coef    output: A, B, C, D (radians per day^3, ^2, ^1, radians)
void FitCubic(double y0, double y1, double y2, double y3, double *coef);

// Unwraps one body's four longitudes into a continuous run (each step
// through RCircDiff, so the body must move less than half a circle per
// day) and fits its cubic with FitCubic.
//   epochs  four sets of kBodyCount longitudes (radians, [0, 2pi)), for
//           t = -1, 0, 1, 2
//   body    the body's index in each set (BodyIndex)
//   coef    output: the body's A, B, C, D
void FitBodyCubic(const double (*epochs)[kBodyCount], int body, double *coef);

// The body's longitude at t: p(t) = ((A t + B) t + C) t + D in this nested
// order, reduced into [0, 2pi) by RCircAdd (fmod by the full circle, plus
// one circle when negative). As with RCircAdd, a tiny negative p returns
// the full-circle literal itself. A p that is no finite number (a NaN or
// infinite coefficient, or coefficients so large that the sum overflows)
// gives 0, the direction a missing file gives.
//   t     days since local midnight of the stamped date (the clock uses
//         0 <= t < 1)
//   coef  the body's A, B, C, D
// Returns the longitude (radians).
double EvaluateCubicY(double t, const double *coef);
