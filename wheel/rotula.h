// Rotula: the house-wheel library. It draws a complete house wheel (zodiac
// ring, the four angles and the intermediate house axes, the cusps' signs,
// degrees and minutes, the ten bodies' symbols and the hub) into a
// presentation space, in integer arithmetic only. This header declares the
// record the clock hands over and the library's one exported operation.
#pragma once
#include <cstddef>

#include "pmtypes.h"

// Positions of one chart moment, as the clock keeps them: a packed record of
// 260 bytes, little-endian. Every used field is an ecliptic longitude in
// whole arc-seconds, in [0, 1296000). The library reads only the named
// fields; the reserved bytes may hold anything. The fields are not aligned:
// read and write them by name, never through a LONG pointer to one.
#pragma pack(push, 1)
struct ChartPositions {
  BYTE Reserved0[71];
  LONG BodyPos[10]; // arc-seconds; Sun, Moon, Mercury ... Pluto (BodyIndex order)
  BYTE Reserved1[4];
  LONG AscPos;      // arc-seconds; Ascendant, cusp of house 1
  LONG MCPos;       // arc-seconds; Midheaven, cusp of house 10; the wheel's rotation
  BYTE Reserved2[56];
  LONG CuspPos[4];  // arc-seconds; cusps of houses 11, 12, 2 and 3, in that order
  BYTE Reserved3[65];
};
#pragma pack(pop)

static_assert(sizeof(ChartPositions) == 260, "ChartPositions is a 260-byte record");
static_assert(offsetof(ChartPositions, BodyPos) == 71);
static_assert(offsetof(ChartPositions, AscPos) == 115);
static_assert(offsetof(ChartPositions, MCPos) == 119);
static_assert(offsetof(ChartPositions, CuspPos) == 179);

#define ROTULA_EXPORT __attribute__((visibility("default")))

extern "C" {

// Draws the house wheel of a chart, turned so that the Midheaven points up.
//   hps         presentation space to draw into (device pels, y up)
//   resolution  pels per metre of the device: [0] horizontal, [1] vertical
//   centre      centre of the wheel (device pels)
//   radiusMm    outer radius R (millimetres); the body ring lies at R - 21,
//               so R should be well above 21
//   chart       the positions; read during the call only
// Returns the success flag of restoring the text alignment it found. On
// return the colour is dark blue, the line width the default and the last
// arc parameters stay set. Nothing else is checked; a longitude outside
// [0, 1296000) arc-seconds is first reduced into that range.
ROTULA_EXPORT BOOL UFAGPIHOUSEWHEEL(HPS hps, const LONG resolution[2],
                                    const POINTL *centre, LONG radiusMm,
                                    const ChartPositions *chart);

} // extern "C"
