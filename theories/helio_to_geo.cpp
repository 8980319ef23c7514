// Heliocentric ecliptic position to geocentric rectangular coordinates and
// geometric geocentric longitude.
#include <cmath>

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
