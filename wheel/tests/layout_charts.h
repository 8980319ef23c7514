// The wheel-layout table: cusp and body configurations where labels and
// symbols crowd one another. The recorded drawing and the command-line
// tool with the real fonts both draw every row.
#pragma once

namespace wheel_charts {

struct Chart {
  const char *name;
  double mc, asc, cusp[4]; // degrees: Midheaven, Ascendant, houses 11, 12, 2, 3
  double body[10];         // degrees, Sun to Pluto
};

// Bodies far from one another, for charts about the cusps.
#define APART {15, 51, 87, 123, 159, 195, 231, 267, 303, 339}

inline constexpr Chart kCharts[] = {
    // Mid-latitude cusps 15 to 20 degrees apart, minutes that ran together.
    {"cusps 15 to 20 degrees apart", 186.6, 254.6, {203.1, 221.5, 286.3, 303.0}, APART},
    {"cusps 15 degrees apart at 6 36", 6.6, 81.0, {21.6, 36.6, 111.0, 126.0}, APART},
    // Inside a polar circle the cusps come close together, or far apart.
    {"polar: every cusp within 10 degrees", 100.0, 104.0, {101.0, 102.5, 106.0, 108.5}, APART},
    {"polar: Ascendant beside the Midheaven", 270.2, 272.9, {271.0, 271.8, 280.0, 300.0}, APART},
    // Bodies close together.
    {"Moon at 10, Venus at 12 (pushed back)", 0, 90, {30, 60, 120, 150},
     {200, 10, 220, 12, 250, 270, 290, 300, 320, 340}},
    {"Moon and Uranus 1.7 degrees apart", 0, 90, {30, 60, 120, 150},
     {200, 40.0, 220, 240, 250, 270, 290, 41.7, 320, 340}},
    {"Moon and Uranus 0.5 degrees apart", 0, 90, {30, 60, 120, 150},
     {200, 40.0, 220, 240, 250, 270, 290, 40.5, 320, 340}},
    {"six bodies 6.6 degrees apart", 0, 90, {30, 60, 120, 150},
     {100, 106.6, 113.2, 119.8, 126.4, 133.0, 250, 280, 310, 340}},
    {"stellium of six within 4 degrees", 211.2, 276.5, {235, 256, 317, 359},
     {280.4, 281.0, 282.2, 279.5, 283.1, 280.9, 40.4, 314.8, 303.2, 251.5}},
    {"all ten in one degree", 0, 90, {30, 60, 120, 150},
     {90.0, 90.1, 90.2, 90.3, 90.4, 90.5, 90.6, 90.7, 90.8, 90.9}},
    {"bodies on the cusp lines", 186.6, 254.6, {203.1, 221.5, 286.3, 303.0},
     {186.6, 254.6, 203.1, 221.5, 286.3, 303.0, 6.6, 74.6, 23.1, 41.5}},
};

#undef APART

} // namespace wheel_charts
