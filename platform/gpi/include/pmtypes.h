// Basic types and handles of our window and graphics layer, named after the
// old desktop API the programs were designed against; our own definitions.
#pragma once
#include <cstdint>

using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using BYTE = uint8_t;
using BOOL = int32_t;      // kTrue 1, kFalse 0
using FIXED = int32_t;     // 16.16 fixed point
using MPARAM = uintptr_t;  // message parameter
using MRESULT = uintptr_t; // message result

inline constexpr BOOL kTrue = 1;
inline constexpr BOOL kFalse = 0;

// 16.16 fixed point from an integer and a fraction in 1/65536.
constexpr FIXED MAKEFIXED(int whole, int frac) { return (whole << 16) | frac; }

// Device pels, y up.
struct POINTL {
  LONG x, y;
};
// Device pels, y up; the rectangle holds pels xLeft to xRight - 1 and
// yBottom to yTop - 1.
struct RECTL {
  LONG xLeft, yBottom, xRight, yTop;
};
struct SIZEL {
  LONG cx, cy;
};

// A presentation space: 0 never valid, an ended one's stays invalid.
using HPS = ULONG;
