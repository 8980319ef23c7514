// The five major aspects between points of the chart: which pairs stand in
// one, how far from exact (the orb in use), and whether the aspect is
// applying or separating.
#pragma once

enum AspectType { kConjunction, kSextile, kSquare, kTrine, kOpposition };
inline constexpr int kAspectKinds = 5;

// The exact separation of each kind (degrees) and its name ("conjunction",
// "sextile", "square", "trine", "opposition").
double AspectAngle(AspectType kind);
const char *AspectName(AspectType kind);
// The kind of a name as AspectName gives it; false for any other text.
bool AspectByName(const char *name, AspectType *kind);

// The largest orbs (degrees): an aspect holds while the separation is
// within its orb of the exact angle. An aspect to the MC or the Ascendant
// takes `angles` whatever its kind.
struct AspectOrbs {
  double orb[kAspectKinds] = {8.0, 6.0, 7.0, 8.0, 8.0}; // by AspectType
  double angles = 5.0;
};

// One point of the chart: a body or an angle.
struct ChartPoint {
  double longitude; // ecliptic longitude (degrees, any value; folded)
  double speed;     // degrees per day
  bool angle;       // the MC or the Ascendant: its own orb, and no aspect
                    // to the other angle
};

// One aspect between points a and b (indices into the points given).
struct Aspect {
  int a, b;        // a < b
  AspectType kind;
  double orb;      // |separation - exact angle| (degrees)
  bool applying;   // the orb is shrinking at the points' present speeds
};

// The aspects among count points, every pair at most once (the closest
// kind when orbs overlap), written to out (at most max; the rest are
// dropped) and sorted applying first, then by orb. Returns how many.
// The separation is the shorter arc between the two longitudes (0 to 180
// degrees); it is applying when it moves toward the exact angle, from the
// difference of the speeds. Two angles are never paired.
int FindAspects(const ChartPoint *points, int count, const AspectOrbs &orbs, Aspect *out,
                int max);

// The shorter arc between two longitudes (degrees, 0 to 180).
double Separation(double a, double b);
