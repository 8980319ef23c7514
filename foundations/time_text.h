// Instants between Julian Days and the system clock's seconds, and times as
// text in strftime's formats.
#pragma once
#include <cmath>
#include <ctime>
#include <string>

#include "terr.h"

// The instant of a Julian Day of Universal Time to the nearest second
// (Unix time), and back.
inline std::time_t UnixTimeOfJd(double jd) {
  return static_cast<std::time_t>(std::llround((jd - kUnixEpochJd) * 86400.0));
}
inline double JdOfUnixTime(std::time_t t) { return static_cast<double>(t) / 86400.0 + kUnixEpochJd; }

// The Universal Time of t in strftime's format (a literal of the caller);
// "" when the text would be longer than 63 characters.
inline std::string UtcTimeText(std::time_t t, const char *format) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const std::size_t n = std::strftime(text, sizeof text, format, &tm);
#pragma GCC diagnostic pop
  return std::string(text, n);
}
