// All twelve house cusps of a chart and the house each point stands in.
#pragma once

#include "terr.h"

// The cusps of houses 1 to 12 (radians, [0, 2pi)) of the chart in *terr
// (as ClockChart leaves it, for the same house system): cusp 1 the
// Ascendant (the meridian and whole-sign systems their own first cusp),
// 10 the MC (the equal and whole-sign systems their own tenth), 2, 3, 11
// and 12 as computed, and 4 to 9 the points opposite 10, 11, 12, 1, 2
// and 3.
//   cusps  cusps[0] is house 1, cusps[11] house 12
void TwelveCusps(const TerrData *terr, HouseSystem system, double cusps[12]);

// The house (1 to 12) of ecliptic longitude lon (radians, any value): the
// one whose cusp it has passed last, counting along the zodiac, so a point
// exactly on a cusp is in the house that cusp begins. Cusps that do not
// follow each other along the zodiac (a house of zero width) are taken as
// given: the first house, counting from 1, whose arc holds the point.
int HouseOf(double lon, const double cusps[12]);
