// The ten bodies of one epoch, in the order the theories need.
#include "terr.h"
#include "theories.h"

void TheoryLongitudes(double jd, double *lon) {
  const double T = CenturiesOfJD(jd);
  const double U = TimeU(T);
  BodyRecord moon{}, mercury{}, venus{}, mars{}, pluto{};
  MoonPos(T, &moon);
  Nutation(U);
  SunPos(U, &SunRecord);
  MercuryPos(U, &mercury);
  VenusPos(U, &venus);
  MarsPos(U, &mars);
  OuterPos(T);
  PlutoPos(T, &pluto);
  const BodyRecord *recs[10] = {&SunRecord,     &moon,          &mercury,      &venus,
                                &mars,          &JupiterRecord, &SaturnRecord, &UranusRecord,
                                &NeptuneRecord, &pluto};
  for (int b = 0; b < 10; ++b) lon[b] = recs[b]->GeoLong;
}
