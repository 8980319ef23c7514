// The ten bodies of one epoch, in the order the theories need.
#include "terr.h"
#include "theories.h"

int TheoryLongitudesEach(double jd, double *lon, BodyDone done, void *context, int *table_year,
                         int *last_year) {
  const double T = CenturiesOfJD(jd);
  const double U = TimeU(T);
  BodyRecord moon{}, mercury{}, venus{}, mars{}, pluto{};
  const auto take = [&](int body, const BodyRecord &rec) {
    lon[body] = rec.GeoLong;
    if (done != nullptr) done(body, rec.GeoLong, context);
  };

  // Every theory but the Moon's reads the nutation, and the planets read
  // the Sun of the same instant: this order is fixed.
  MoonPos(T, &moon);
  Nutation(U);
  SunPos(U, &SunRecord);
  take(1, moon);
  take(0, SunRecord);
  MercuryPos(U, &mercury);
  take(2, mercury);
  VenusPos(U, &venus);
  take(3, venus);
  MarsPos(U, &mars);
  take(4, mars);
  const int status = TryOuterPos(T, table_year, last_year);
  if (status != kTableRead) return status;
  take(5, JupiterRecord);
  take(6, SaturnRecord);
  take(7, UranusRecord);
  take(8, NeptuneRecord);
  PlutoPos(T, &pluto);
  take(9, pluto);
  return kTableRead;
}

int TheoryLongitudes(double jd, double *lon) {
  int table_year = 0, last_year = 0;
  const int status = TheoryLongitudesEach(jd, lon, nullptr, nullptr, &table_year, &last_year);
  if (status == kTableRead) return 0;
  PrintOuterTableFailure(status, table_year, last_year);
  return kTableFailureExit;
}
