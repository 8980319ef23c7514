// The ten bodies at one instant, with their report block.
#include <cstdio>

#include "preparer.h"
#include "theories.h"

namespace {

// One record per body, reused for every epoch; the Sun's is the theories'
// SunRecord and the outer planets' are theirs too.
BodyRecord MoonRecord, MercuryRecord, VenusRecord, MarsRecord, PlutoRecord;

// 31 equals signs.
constexpr const char *kSeparator = "===============================";

} // namespace

void CalcAllBodies(double jd, BodyLongitudes out) {
  const double T = (jd - 2415020.0) / 36525.0; // centuries from JD 2415020.0
  const double U = TimeU(T);

  // Every theory but the Moon's reads the nutation, and the planets read
  // the Sun of the same instant: this order is fixed.
  MoonPos(T, &MoonRecord);
  Nutation(U);
  SunPos(U, &SunRecord);

  std::printf("%s\n", kSeparator);
  std::printf("Moon  %s\n", ZodSecStr(MoonRecord.GeoLong));
  out[kMoon] = MoonRecord.GeoLong;
  std::printf("Sun  %s\n", ZodSecStr(SunRecord.GeoLong));
  out[kSun] = SunRecord.GeoLong;

  MercuryPos(U, &MercuryRecord);
  std::printf("Mer  %s\n", ZodSecStr(MercuryRecord.GeoLong));
  out[kMercury] = MercuryRecord.GeoLong;
  VenusPos(U, &VenusRecord);
  std::printf("Ven  %s\n", ZodSecStr(VenusRecord.GeoLong));
  out[kVenus] = VenusRecord.GeoLong;
  MarsPos(U, &MarsRecord);
  std::printf("Mar  %s\n", ZodSecStr(MarsRecord.GeoLong));
  out[kMars] = MarsRecord.GeoLong;

  // Ends the program with status 2 when TABLE.LBR is missing or short.
  OuterPos(T);
  std::printf("Jup  %s\n", ZodSecStr(JupiterRecord.GeoLong));
  std::printf("Sat  %s\n", ZodSecStr(SaturnRecord.GeoLong));
  std::printf("Ura  %s\n", ZodSecStr(UranusRecord.GeoLong));
  std::printf("Nep  %s\n", ZodSecStr(NeptuneRecord.GeoLong));
  out[kJupiter] = JupiterRecord.GeoLong;
  out[kSaturn] = SaturnRecord.GeoLong;
  out[kUranus] = UranusRecord.GeoLong;
  out[kNeptune] = NeptuneRecord.GeoLong;

  PlutoPos(T, &PlutoRecord);
  std::printf("Plu  %s \n", ZodSecStr(PlutoRecord.GeoLong));
  out[kPluto] = PlutoRecord.GeoLong;
}
