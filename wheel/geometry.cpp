// Wheel geometry in integers: millimetres to pels, polar points, arcs
// between longitudes, the rotation that puts the Midheaven up, and the
// spreading of body symbols.
#include "wheel_routines.h"

namespace rotula {

// v times pels per metre over 1000, rounded half away from zero.
static LONG MmToPel(LONG v, LONG pelsPerMetre) {
  const LONG c = v * pelsPerMetre;
  return v < 0 ? (c - 500) / 1000 : (c + 500) / 1000;
}

LONG MmToPelX(LONG v, const LONG resolution[2]) { return MmToPel(v, resolution[0]); }

LONG MmToPelY(LONG v, const LONG resolution[2]) { return MmToPel(v, resolution[1]); }

POINTL PolarPoint(const LONG resolution[2], const POINTL *origin, SHORT a,
                  LONG r, LONG s) {
  return POINTL{origin->x + s * MmToPelX(ICosR(a, r), resolution),
                origin->y + s * MmToPelY(ISinR(a, r), resolution)};
}

LONG ArcSecSep(LONG a, LONG b) {
  LONG d = a > b ? a - b : b - a;
  if (d > kArcSecHalfCircle) d = kArcSecCircle - d;
  return d;
}

LONG ArcLenAt(LONG a, LONG b, LONG r) {
  return ArcSecSep(a, b) / kArcSecDegree * r / kDegreesPerRadian;
}

LONG RotationRef(LONG mc) { return (mc + kArcSecDegree / 2) / kArcSecDegree; }

SHORT ScreenAngle(LONG x, LONG m) {
  return static_cast<SHORT>((x / kArcSecDegree + 270 - m) % 360);
}

void SymbolRadii(const LONG bodyPos[10], LONG R, LONG g, LONG rad[10]) {
  for (int i = 0; i < 10; ++i) {
    rad[i] = R - kBodyRing;
    // Each test sees the radius the earlier ones left, so a body can be
    // pushed in by one neighbour and back out by a later one.
    for (int j = 0; j < i; ++j)
      if (ArcLenAt(bodyPos[i], bodyPos[j], rad[i]) < g) rad[i] = rad[j] - g;
    if (rad[i] < kMinBodyRadius) rad[i] = kMinBodyRadius;
  }
}

} // namespace rotula
