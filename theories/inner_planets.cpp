// Mercury, Venus and Mars: heliocentric series in U, reduction to the Earth,
// aberration and nutation.
// Source: Bretagnon and Simon, Planetary Programs and Tables from -4000 to +2800 (1986).
#include <cmath>
#include <cstddef>
#include <iterator>

#include "terr.h"
#include "theories.h"

namespace {

// A polynomial in U: the coefficients of U^0, U^1, ... in order (n of
// them). A zero stands for a missing power.
struct Poly {
  // Must not exceed 8: EvalPoly reads pow[0] to pow[n - 1], and Powers fills just eight entries.
  // Coefficients left out of an initializer are zero, but EvalPoly stops at n, so a new
  // coefficient needs n raised with it.
  int n;
  double c[8];
};

// A term with polynomial coefficients: scale * A(U) * f(Phi(U)), f being sin
// for longitude and latitude, cos for the radius vector.
struct PolyTerm {
  // Unit of A's coefficients, in radians for longitude and latitude and in AU for the radius. With
  // 1e-6, Mercury's leading 409894.2 is an amplitude of 0.4098942 radian at U = 0.
  double scale;
  Poly A;   // amplitude
  Poly Phi; // argument (radians)
};

// A periodic term: 1e-7 * a * f(alpha + nu U); a in 1e-7 radian or 1e-7 AU,
// alpha in radians, nu in radians per ten thousand Julian years.
struct Periodic {
  // The phase comes before the rate here, whereas the rows of the aberration tables below give the
  // rate first. Rows copied from one kind of table to the other need their last two numbers
  // swapped.
  double a, alpha, nu;
};

// The sum of the coefficients times the powers of U (pow[k] = U^k).
double EvalPoly(const Poly &p, const double *pow) {
  // For example, {3, {101, 26, -64}} at U = 0.1 gives 101 + 2.6 - 0.64 = 102.96; the scale is
  // applied by the caller.
  double s = 0.0;
  for (int k = 0; k < p.n; k++) s += p.c[k] * pow[k];
  return s;
}

// ---- Mercury -------------------------------------------------------------

constexpr PolyTerm kMercuryLonPoly[] = {
    {1e-6,
     {6, {409894.2, 2435, -1408, 114, 233, -88}},
     {6, {3.053817, 260878.756773, -0.001093, -0.00093, 0.00043, 0.00014}}},
};
// The loops take their length from the array itself, so a lost or doubled row would go unnoticed
// at run time. The count stops the build instead, and has to change along with the table.
static_assert(std::size(kMercuryLonPoly) == 1);

// The second row has a rate of only 1.62027, so it acts almost as a constant over a few centuries:
// near U = 0 it adds about -0.0405 radian. The constant 4.4429839 in MercuryPos is therefore not
// the whole slowly varying part of the longitude.
constexpr Periodic kMercuryLon[] = {
    {510728.0, 6.0967, 521757.52364},
    {404847.0, 4.72189, 1.62027},
    {91048.0, 2.8946, 782636.2744},
    {30594.0, 4.1535, 521758.627},
    {15769.0, 5.8003, 1043515.073},
    {13726.0, 0.4656, 521756.957},
    {11582.0, 1.0266, 782637.2016},
    {7633.0, 3.517, 521759.335},
    {5247.0, 0.418, 782638.007},
    {4001.0, 3.993, 1043516.352},
    {3299.0, 2.791, 1304393.68},
    {3212.0, 0.209, 1043514.724},
    {1690.0, 2.067, 1304394.627},
    {1482.0, 6.174, 1304395.168},
    {1233.0, 3.606, 782635.409},
    {1152.0, 5.856, 1565272.646},
    {845.0, 2.63, 1043516.88},
    {654.0, 3.4, 1565273.5},
    {359.0, 2.66, 1826151.56},
    {356.0, 3.08, 11094.77},
    {257.0, 6.27, 1826152.2},
    {246.0, 2.89, 5.41},
    {180.0, 5.67, 56613.61},
    {159.0, 4.57, 250285.49},
    {137.0, 6.17, 271973.5},
};
static_assert(std::size(kMercuryLon) == 25);

// The first two rows have nearly the same rate and drift apart by only 0.48932 radian per unit of
// U. Together they behave like one wave of slowly changing amplitude, so neither can be adjusted
// alone.
constexpr Periodic kMercuryLat[] = {
    {680303.0, 3.82625, 260879.17693},
    {538354.0, 3.30009, 260879.66625},
    {176935.0, 3.7407, 0.40005},
    {143323.0, 0.58073, 521757.92658},
    {105214.0, 0.0545, 521758.4488},
    {91011.0, 3.3915, 0.9954},
    {47427.0, 1.9266, 260878.261},
    {41669.0, 3.5084, 782636.7624},
    {19826.0, 3.1539, 782637.481},
    {12963.0, 0.2455, 1043515.661},
    {8233.0, 4.886, 521756.972},
    {6399.0, 0.358, 782637.769},
    {3196.0, 3.253, 1304394.38},
    {1536.0, 4.824, 1043516.451},
    {824.0, 0.04, 1565273.15},
    {819.0, 1.84, 782635.45},
    {324.0, 1.6, 1304395.53},
    {201.0, 2.92, 1826151.86},
};
static_assert(std::size(kMercuryLat) == 18);

// These amplitudes add up to 0.0890834 AU. Around the constant 0.395202 the radius thus stays
// between about 0.306 and 0.484 AU for every U, as no polynomial amplitude takes part.
constexpr Periodic kMercuryRad[] = {
    {780141.0, 6.202782, 260878.753962},
    {78942.0, 2.98062, 521757.5083},
    {12000.0, 6.0391, 782636.264},
    {9839.0, 4.8422, 260879.3808},
    {2355.0, 5.062, 0.734},
    {2019.0, 2.898, 1043514.987},
    {1974.0, 1.588, 521758.14},
    {1859.0, 0.805, 260877.716},
    {426.0, 4.601, 782636.915},
    {397.0, 5.976, 1304393.735},
    {382.0, 3.86, 521756.47},
    {306.0, 1.87, 1043515.34},
    {102.0, 0.62, 782635.28},
    {92.0, 2.6, 1565272.52},
};
static_assert(std::size(kMercuryRad) == 14);

// ---- Venus ---------------------------------------------------------------

constexpr PolyTerm kVenusLonPoly[] = {
    {1e-6,
     {7, {13539.7, -9570, 1987, 927, 230, -51, 10}},
     {7, {0.88074, 102132.84648, 0.24082, 0.1004, 0.0355, -0.0017, -0.0151}}},
    {1e-6,
     {7, {898.9, 112.4, -170, 113, 34, -79, 56}},
     {6, {0.5941, 204267.313, 0.014, 0.123, -0.146, 0.052}}},
};
static_assert(std::size(kVenusLonPoly) == 2);

constexpr Periodic kVenusLon[] = {
    {423015.0, 4.722173, 1.600752},
    {548.0, 5.987, 78604.195},
    {346.0, 4.27, 117906.29},
    {253.0, 2.95, 5.37},
    {237.0, 4.56, 39302.1},
    {181.0, 0.05, 15774.33},
    {153.0, 2.14, 306400.25},
    {144.0, 5.73, 96835.94},
    {99.0, 0.09, 261.08},
    {98.0, 6.18, 306399.5},
    {89.0, 4.34, 15773.85},
    {85.0, 2.86, 94378.51},
    {69.0, 2.85, 5296.67},
    {56.0, 5.71, 1915.95},
    {55.0, 1.23, 264.89},
    {55.0, 2.85, 7756.55},
    {50.0, 5.69, 157208.38},
    {48.0, 4.62, 5296.12},
    {43.0, 5.16, 193671.89},
    {39.0, 0.85, 94377.98},
};
static_assert(std::size(kVenusLon) == 20);

// The first term is the base of the latitude.
constexpr PolyTerm kVenusLatPoly[] = {
    {1e-7,
     {5, {4011, -2713, 490, 290, 90}},
     {6, {2.7182, 204266.568, 0.225, 0, 0.102, 0.035}}}, // no U^3 term
    {1e-7, {3, {101, 26, -64}}, {3, {2.66, 306400.49, 0.45}}},
};
static_assert(std::size(kVenusLatPoly) == 2);

// The first row, 0.059035 radian or about 3.4 degrees, is by far the largest part of the latitude;
// the polynomial terms only add to it.
constexpr Periodic kVenusLat[] = {
    {590350.0, 1.759897, 102133.735253},
    {34737.0, 3.17478, 102133.01934},
    {13104.0, 0.2705, 2.0678},
    {12910.0, 3.7446, 102134.2721},
    {8591.0, 3.7878, 1.5631},
    {7015.0, 3.373, 2.2248},
};
static_assert(std::size(kVenusLat) == 6);

constexpr PolyTerm kVenusRadPoly[] = {
    {1e-7,
     {6, {48982, -34549, 7096, 3360, 890, -210}},
     {7, {4.02152, 102132.84695, 0.242, 0.0994, 0.0351, -0.0013, -0.015}}},
    {1e-7, {3, {166, -234, 131}}, {4, {4.9, 204265.69, 0.48, 0.2}}},
};
static_assert(std::size(kVenusRadPoly) == 2);

constexpr Periodic kVenusRad[] = {
    {2101.0, 2.828, 0.361},
    {163.0, 2.85, 78604.2},
    {138.0, 1.13, 117906.29},
    {50.0, 2.59, 96835.94},
    {37.0, 1.42, 39302.1},
};
static_assert(std::size(kVenusRad) == 5);

// ---- Mars ----------------------------------------------------------------

constexpr PolyTerm kMarsLonPoly[] = {
    {1e-6,
     {6, {186563.7, 18135, -1332, -704, -65, -89}},
     {7, {0.337967, 33405.348759, 0.031676, -0.007354, 0.001143, -0.00029,
          -0.0001}}},
};
static_assert(std::size(kMarsLonPoly) == 1);

// Some rates are negative, so their arguments run backwards as U grows. The sign has to stay with
// its phase, because sin(alpha - nu U) is not sin(alpha + nu U).
constexpr Periodic kMarsLon[] = {
    {424067.0, 4.725053, 1.599646},
    {117053.0, 0.92177, 66810.71641},
    {31286.0, 5.17451, 66811.55202},
    {10248.0, 1.3885, 100216.092},
    {4933.0, 1.4302, 66813.4604},
    {4130.0, 5.4976, 100216.8648},
    {2605.0, 1.382, -33.896},
    {1334.0, 3.104, -34.791},
    {1232.0, 2.42, 28109.218},
    {1180.0, 2.148, 133621.421},
    {959.0, 4.404, 22813.14},
    {827.0, 6.053, 133621.745},
    {778.0, 4.91, 56218.431},
    {692.0, 1.881, 100218.894},
    {667.0, 1.267, -3980.684},
    {416.0, 1.799, 29424.634},
    {354.0, 3.146, 25443.942},
    {341.0, 1.005, 66815.503},
    {339.0, 1.42, 33371.351},
    {310.0, 0.916, -33439.371},
    {294.0, 2.57, 1915.95},
    {260.0, 2.69, -7961.45},
    {245.0, 3.7, 33370.81},
    {242.0, 2.94, 5.41},
    {198.0, 2.78, 5296.69},
    {182.0, 3.09, -33440.09},
    {167.0, 4.28, 17516.29},
    {153.0, 2.72, 61514.6},
    {148.0, 5.27, 22812.71},
    {141.0, 4.51, 21463.18},
    {128.0, 1.06, 100220.45},
    {126.0, 5.19, 50921.57},
    {105.0, 0.77, 5296.06},
    {103.0, 5.26, 89623.78},
    {86.0, 3.97, 29140.97},
    {81.0, 5.38, 1559.53},
    {72.0, 0.9, -37386.05},
    {71.0, 5.23, 10592.2},
    {66.0, 2.06, 31273.21},
    {64.0, 4.49, 84327.58},
    {63.0, 1.43, 167027.36},
    {60.0, 1.77, 133625.34},
    {55.0, 4.02, -7.37},
    {55.0, 6.05, 17482.57},
    {47.0, 4.23, -11942.07},
    {45.0, 1.23, 1914.57},
    {43.0, 6.24, -3981.49},
    {43.0, 2.12, 62829.99},
    {42.0, 2.07, 2131.89},
    {38.0, 4.9, -7962.27},
    {36.0, 0.02, 17514.95},
    {33.0, 2.37, 167026.02},
    {31.0, 4.65, 25443.27},
    {31.0, 2.57, 66776.76},
    {30.0, 1.19, -66844.78},
    {30.0, 6.06, 35321.38},
    {30.0, 4.35, 62546.28},
    {29.0, 5.79, 207.81},
    {28.0, 1.17, 13501.91},
    {28.0, 2.09, -31489.48},
};
static_assert(std::size(kMarsLon) == 60);

// The first term is the base of the latitude.
constexpr PolyTerm kMarsLatPoly[] = {
    {1e-7,
     {8, {319714, -10277, 24272, -2420, -10850, 3880, 5310, -1050}},
     {8, {5.339102, 33407.21879, 0.048, -0.04831, 0.01402, 0.029, -0.0073,
          -0.0112}}},
    {1e-7,
     {8, {29803, 1904, 1865, -60, -950, 0, 220, 270}}, // no U^5 term
     {6, {5.67694, 66812.5668, 0.0803, -0.0536, 0.0147, 0.028}}},
    {1e-7,
     {4, {3137, 472, 111, 70}},
     {5, {6.0173, 100217.928, 0.093, -0.086, 0.037}}},
};
static_assert(std::size(kMarsLatPoly) == 3);

constexpr Periodic kMarsLat[] = {
    {32962.0, 1.67255, 1.77247},
    {9705.0, 3.5531, 0.9198},
    {367.0, 0.353, 133623.307},
    {101.0, 4.74, 133624.11},
    {44.0, 0.94, 33373.21},
    {44.0, 2.83, -33441.23},
    {40.0, 0.42, 167028.67},
};
static_assert(std::size(kMarsLat) == 7);

// Note the scale 1e-6 of both radius terms (1e-7 everywhere else).
constexpr PolyTerm kMarsRadPoly[] = {
    {1e-6,
     {7, {141849.5, 13651.8, -1230, -378, 187, -153, -73}},
     {7, {3.479698, 33405.34956, 0.030669, -0.00909, 0.00223, 0.00083,
          -0.00048}}},
    {1e-6,
     {7, {6607.8, 1272.8, -53, -46, 14, -12, 99}},
     {7, {3.81781, 66810.6991, 0.0613, -0.0182, 0.0044, 0.0012, 0.002}}},
};
static_assert(std::size(kMarsRadPoly) == 2);

constexpr Periodic kMarsRad[] = {
    {27946.0, 4.8846, 0.4677},
    {5147.0, 4.5968, 100216.0535},
    {2196.0, 2.568, 100216.663},
    {811.0, 5.56, 28109.218},
    {749.0, 1.772, 56218.43},
    {559.0, 5.112, 133621.486},
    {503.0, 1.272, 22813.139},
    {332.0, 2.701, 133621.941},
    {258.0, 4.56, 33371.35},
    {248.0, 4.93, 29424.63},
    {236.0, 0.92, -33439.37},
    {231.0, 0.09, 25443.93},
    {186.0, 0.56, 33370.81},
    {138.0, 3.09, -33440.09},
    {117.0, 2.11, 50921.57},
    {110.0, 1.27, -3980.7},
    {99.0, 5.84, 61514.59},
    {90.0, 4.41, 5296.11},
    {90.0, 5.64, 167026.95},
    {81.0, 2.1, 10592.24},
    {80.0, 2.83, -7961.39},
    {74.0, 1.5, 21463.25},
    {73.0, 1.25, 84327.62},
    {71.0, 2.86, 167027.21},
    {69.0, 2.1, 22812.7},
    {69.0, 2.13, 89623.77},
    {63.0, 1.29, 17516.4},
    {57.0, 0.83, 29140.97},
    {53.0, 0.9, -37386.04},
};
static_assert(std::size(kMarsRad) == 29);

// ---- Aberration ----------------------------------------------------------

// Correction to the geometric geocentric longitude:
// 1e-7 * (c0 + sum of a cos(nu U + alpha)) radians.
struct Aberration {
  // In units of 1e-7 radian, like the amplitudes: Mercury's -1261 is -0.0001261 radian, about -26
  // arcseconds.
  double c0;
  // Finish passes the length 3 as a literal, so a change of this size has to be made there too. A
  // row left out would be zero and add nothing.
  AberrationTerm terms[3];
};

// Each row reads amplitude, rate, phase: 1485 * cos(198048.273 U + 2.649).
constexpr Aberration kMercuryAberr = {
    -1261, {{1485, 198048.273, 2.649}, {305, 458927.03, 5.71}, {230, 396096.55, 5.3}}};
constexpr Aberration kVenusAberr = {
    -1304, {{1016, 39302.097, 1.423}, {224, 78604.19, 2.85}, {98, 117906.29, 4.27}}};
constexpr Aberration kMarsAberr = {
    -1052, {{877, 29424.634, 1.834}, {187, 58849.27, 3.67}, {84, 33405.34, 3.49}}};

// ---- Evaluation ----------------------------------------------------------

// Each adds its terms one by one, in table order, to *acc.
template <std::size_t N>
void AddSinPoly(double *acc, const PolyTerm (&terms)[N], const double *pow) {
  // The phase is reduced before the sine because it grows large: Mercury's is about 26090.93
  // radians at U = 0.1, some 4152 turns. Floating-point sums depend on their order, so reordering
  // rows can change the last digits of a result.
  for (const PolyTerm &t : terms)
    *acc += t.scale * EvalPoly(t.A, pow) * std::sin(RCircMod(EvalPoly(t.Phi, pow)));
}

template <std::size_t N>
void AddCosPoly(double *acc, const PolyTerm (&terms)[N], const double *pow) {
  for (const PolyTerm &t : terms)
    *acc += t.scale * EvalPoly(t.A, pow) * std::cos(RCircMod(EvalPoly(t.Phi, pow)));
}

template <std::size_t N>
void AddSin(double *acc, const Periodic (&terms)[N], double U) {
  // Multiplying by 1e-7 turns the table's amplitude into radians, so 510728 becomes 0.0510728. The
  // shift by alpha is added before the reduction, so one call covers the whole argument.
  for (const Periodic &t : terms) *acc += 1e-7 * t.a * std::sin(RCircMod(t.alpha + t.nu * U));
}

template <std::size_t N>
void AddCos(double *acc, const Periodic (&terms)[N], double U) {
  for (const Periodic &t : terms) *acc += 1e-7 * t.a * std::cos(RCircMod(t.alpha + t.nu * U));
}

// U^0 .. U^7 by repeated multiplication.
void Powers(double U, double *pow) {
  // The caller's array needs room for eight values. The last, U^7, is used by the
  // eight-coefficient polynomials of Mars's latitude.
  pow[0] = 1.0;
  for (int k = 1; k < 8; k++) pow[k] = pow[k - 1] * U;
}

// Steps common to the three planets once L, B and R are summed.
void Finish(double L, double B, double R, const Aberration &ab, double U,
            BodyRecord *rec) {
  // HelioToGeo reads these three fields back from the record, so they are stored first.
  rec->HelioLong = L;
  rec->HelioLat = B;
  rec->Radius = R;
  // This sets GeoLong, to which the next call adds its corrections; swapped, the corrections would
  // be overwritten. It adds the global SunRecord, and the next call adds NutLong, so Nutation and
  // SunPos must already have run for the same U.
  HelioToGeo(rec);
  AddAberrationAndNutation(rec, ab.c0, ab.terms, 3, U);
}

} // namespace

// Builds L, B and R from a starting value plus the series, then hands them to Finish. Mercury
// alone has no polynomial terms in latitude and radius.
void MercuryPos(double U, BodyRecord *rec) {
  double pow[8];
  Powers(U, pow);
  // The fast linear part is reduced before the constant is added. At U = 0.01 it is 2608.8147
  // radians; without its 415 whole turns 1.2928 remains, and the sum is 5.7358.
  double L = RCircMod(260881.4701279 * U) + 4.4429839;
  AddSinPoly(&L, kMercuryLonPoly, pow);
  AddSin(&L, kMercuryLon, U);
  double B = 0.0;
  AddSin(&B, kMercuryLat, U);
  double R = 0.395202;
  AddCos(&R, kMercuryRad, U);
  Finish(L, B, R, kMercuryAberr, U, rec);
}

// Follows the same path as MercuryPos, but latitude and radius also take polynomial terms, so pow
// serves all three coordinates.
void VenusPos(double U, BodyRecord *rec) {
  double pow[8];
  Powers(U, pow);
  double L = RCircMod(102135.2937764 * U) + 3.2184413;
  AddSinPoly(&L, kVenusLonPoly, pow);
  AddSin(&L, kVenusLon, U);
  double B = 0.0; // the first polynomial term is the base
  AddSinPoly(&B, kVenusLatPoly, pow);
  AddSin(&B, kVenusLat, U);
  double R = 0.7235481;
  AddCosPoly(&R, kVenusRadPoly, pow);
  AddCos(&R, kVenusRad, U);
  Finish(L, B, R, kVenusAberr, U, rec);
}

void MarsPos(double U, BodyRecord *rec) {
  double pow[8];
  Powers(U, pow);
  // L is not reduced again after the constant and the series, so HelioLong can lie outside one
  // turn. HelioToGeo uses only its sine and cosine, which whole turns do not change; code that
  // compares HelioLong values must reduce them first.
  double L = RCircMod(33408.5620646 * U) + 6.2458611;
  AddSinPoly(&L, kMarsLonPoly, pow);
  AddSin(&L, kMarsLon, U);
  double B = 0.0; // the first polynomial term is the base
  AddSinPoly(&B, kMarsLatPoly, pow);
  AddSin(&B, kMarsLat, U);
  // The leading polynomial term swings the radius by 0.1418495 AU at U = 0 around this value,
  // which holds only with that table's scale of 1e-6.
  double R = 1.529856;
  AddCosPoly(&R, kMarsRadPoly, pow);
  AddCos(&R, kMarsRad, U);
  Finish(L, B, R, kMarsAberr, U, rec);
}
