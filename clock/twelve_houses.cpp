// Twelve cusps and the house of a point.
#include "twelve_houses.h"

void TwelveCusps(const TerrData *terr, HouseSystem system, double cusps[12]) {
  // The systems whose first cusp is not the Ascendant, or whose tenth is
  // not the MC, have their own.
  const bool own1 = system == kMeridian || system == kWholeSign;
  const bool own10 = system == kEqual || system == kWholeSign;
  const double first = own1 ? FindHouse(terr, system, 1) : terr->Asc;
  const double tenth = own10 ? FindHouse(terr, system, 10) : terr->Mc;
  const double eastern[6] = {tenth, terr->Cusp11, terr->Cusp12, first, terr->Cusp2, terr->Cusp3};
  for (int k = 0; k < 6; ++k) {
    // Houses 10, 11, 12, 1, 2, 3 and their opposites 4, 5, 6, 7, 8, 9.
    const int house = (9 + k) % 12;
    cusps[house] = eastern[k];
    cusps[(house + 6) % 12] = RCircAdd(eastern[k] + kPi);
  }
}

int HouseOf(double lon, const double cusps[12]) {
  const double x = RCircAdd(lon);
  for (int h = 0; h < 12; ++h) {
    const double start = cusps[h], end = cusps[(h + 1) % 12];
    const double width = RCircAdd(end - start), into = RCircAdd(x - start);
    if (into < width || (into >= kTwoPi && width >= kTwoPi)) return h + 1;
  }
  return 1;
}
