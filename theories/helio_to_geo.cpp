// Heliocentric ecliptic position to geocentric rectangular coordinates,
// geometric geocentric longitude, and from it the apparent one.
#include <cmath>

#include "terr.h"
#include "theories.h"

void HelioToGeo(BodyRecord *rec) {
  const double L = rec->HelioLong;
  const double B = rec->HelioLat;
  const double R = rec->Radius;
  const double x = R * std::cos(B) * std::cos(L);
  const double y = R * std::cos(B) * std::sin(L);
  const double z = R * std::sin(B);
  // SunRecord holds the Sun seen from the Earth, i.e. minus the Earth seen
  // from the Sun, so adding it moves the origin to the Earth.
  rec->GeoX = x + SunRecord.GeoX;
  rec->GeoY = y + SunRecord.GeoY;
  rec->GeoZ = z + SunRecord.GeoZ;
  rec->GeoLong = std::atan2(rec->GeoY, rec->GeoX);
}

void AddAberrationAndNutation(BodyRecord *rec, double c0, const AberrationTerm *terms,
                              int count, double U) {
  double s = c0;
  for (int i = 0; i < count; i++)
    s = s + terms[i].a * std::cos(RCircMod(terms[i].nu * U) + terms[i].alpha);
  rec->GeoLong = rec->GeoLong + 1e-7 * s;
  rec->GeoLong = RCircAdd(RCircMod(rec->GeoLong + NutLong));
}
