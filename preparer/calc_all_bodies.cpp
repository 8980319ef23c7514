// The ten bodies at one instant, with their report block.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "preparer.h"
#include "terr.h"
#include "theories.h"

namespace {

// One record per body, reused for every epoch; the Sun's is the theories'
// SunRecord and the outer planets' are theirs too.
BodyRecord MoonRecord, MercuryRecord, VenusRecord, MarsRecord, PlutoRecord;

// 31 equals signs.
constexpr const char *kSeparator = "===============================";

// One line of the report; nothing without a report stream.
[[gnu::format(printf, 2, 3)]] void Report(std::FILE *report, const char *format, ...) {
  if (report == nullptr) return;
  std::va_list args;
  va_start(args, format);
  std::vfprintf(report, format, args);
  va_end(args);
}

} // namespace

int CalcAllBodiesTo(double jd, BodyLongitudes out, std::FILE *report, int *table_year,
                    int *last_year) {
  const double T = CenturiesOfJD(jd);
  const double U = TimeU(T);

  // Every theory but the Moon's reads the nutation, and the planets read
  // the Sun of the same instant: this order is fixed.
  MoonPos(T, &MoonRecord);
  Nutation(U);
  SunPos(U, &SunRecord);

  Report(report, "%s\n", kSeparator);
  Report(report, "Moon  %s\n", ZodSecStr(MoonRecord.GeoLong));
  out[kMoon] = MoonRecord.GeoLong;
  Report(report, "Sun  %s\n", ZodSecStr(SunRecord.GeoLong));
  out[kSun] = SunRecord.GeoLong;

  MercuryPos(U, &MercuryRecord);
  Report(report, "Mer  %s\n", ZodSecStr(MercuryRecord.GeoLong));
  out[kMercury] = MercuryRecord.GeoLong;
  VenusPos(U, &VenusRecord);
  Report(report, "Ven  %s\n", ZodSecStr(VenusRecord.GeoLong));
  out[kVenus] = VenusRecord.GeoLong;
  MarsPos(U, &MarsRecord);
  Report(report, "Mar  %s\n", ZodSecStr(MarsRecord.GeoLong));
  out[kMars] = MarsRecord.GeoLong;

  const int status = TryOuterPos(T, table_year, last_year);
  if (status != kTableRead) return status;
  Report(report, "Jup  %s\n", ZodSecStr(JupiterRecord.GeoLong));
  Report(report, "Sat  %s\n", ZodSecStr(SaturnRecord.GeoLong));
  Report(report, "Ura  %s\n", ZodSecStr(UranusRecord.GeoLong));
  Report(report, "Nep  %s\n", ZodSecStr(NeptuneRecord.GeoLong));
  out[kJupiter] = JupiterRecord.GeoLong;
  out[kSaturn] = SaturnRecord.GeoLong;
  out[kUranus] = UranusRecord.GeoLong;
  out[kNeptune] = NeptuneRecord.GeoLong;

  PlutoPos(T, &PlutoRecord);
  Report(report, "Plu  %s \n", ZodSecStr(PlutoRecord.GeoLong));
  out[kPluto] = PlutoRecord.GeoLong;
  return kTableRead;
}

void CalcAllBodies(double jd, BodyLongitudes out) {
  int table_year = 0, last_year = 0;
  const int status = CalcAllBodiesTo(jd, out, stdout, &table_year, &last_year);
  if (status == kTableRead) return;
  PrintOuterTableFailure(status, table_year, last_year);
  std::exit(2);
}
