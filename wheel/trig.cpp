// Integer trigonometry on a table of sines: whole degrees in, 10000 sin
// or a rounded r sin out.
#include "wheel_routines.h"

namespace rotula {

// 10000 sin(k degrees), k = 0 to 90, ten entries a row: the integer part,
// truncated toward zero (entry 1 is 174, not 175), with sin 30 taken as
// exactly one half.
const SHORT SineTable[91] = {
        0,   174,   348,   523,   697,   871,  1045,  1218,  1391,  1564,  // 0-9
     1736,  1908,  2079,  2249,  2419,  2588,  2756,  2923,  3090,  3255,  // 10-19
     3420,  3583,  3746,  3907,  4067,  4226,  4383,  4539,  4694,  4848,  // 20-29
     5000,  5150,  5299,  5446,  5591,  5735,  5877,  6018,  6156,  6293,  // 30-39
     6427,  6560,  6691,  6819,  6946,  7071,  7193,  7313,  7431,  7547,  // 40-49
     7660,  7771,  7880,  7986,  8090,  8191,  8290,  8386,  8480,  8571,  // 50-59
     8660,  8746,  8829,  8910,  8987,  9063,  9135,  9205,  9271,  9335,  // 60-69
     9396,  9455,  9510,  9563,  9612,  9659,  9702,  9743,  9781,  9816,  // 70-79
     9848,  9876,  9902,  9925,  9945,  9961,  9975,  9986,  9993,  9998,  // 80-89
    10000,  // 90
};

LONG ISin(SHORT a) {
  LONG deg = a;
  while (deg < 0) deg += 360;
  deg %= 360;
  const LONG quadrant = deg / 90;
  const LONG rest = deg % 90;
  if (rest == 0) {
    if (quadrant == 1) return kSineScale;
    if (quadrant == 3) return -kSineScale;
    return 0;
  }
  switch (quadrant) {
  case 0: return SineTable[rest];
  case 1: return SineTable[90 - rest];
  case 2: return -SineTable[rest];
  default: return -SineTable[90 - rest];
  }
}

// Rounds c / 10000 half away from zero, truncating division.
static LONG RoundScaled(LONG c) {
  return c < 0 ? (c - kSineScale / 2) / kSineScale : (c + kSineScale / 2) / kSineScale;
}

LONG ISinR(SHORT a, LONG r) { return RoundScaled(ISin(a) * r); }

LONG ICosR(SHORT a, LONG r) {
  return RoundScaled(ISin(static_cast<SHORT>((90 - LONG{a}) % 360)) * r);
}

} // namespace rotula
