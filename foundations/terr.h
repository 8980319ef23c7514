// Terr: angle arithmetic, calendar, sidereal time, chart angles and house
// systems. Plain records passed by pointer; no routine allocates or keeps
// state. Every angle is a double; the unit follows the routine's name.
#pragma once

// Circle constants. These are the decimal literals the whole system is
// defined by (not the nearest doubles to pi and its multiples); the report
// texts and the clock's truncations to arc-seconds depend on them.
inline constexpr double kPi = 3.14159265358979;          // radians
inline constexpr double kTwoPi = 6.28318530717959;       // radians
inline constexpr double kHalfPi = 1.5707963267949;       // radians
inline constexpr double kDegPerRad = 57.2957795130823;   // degrees per radian
inline constexpr double kRadPerDeg = 0.0174532925199433; // radians per degree
// Degrees per radian of the clock engine and the site file: this shorter
// literal, not kDegPerRad, is what their texts and readings are made with.
inline constexpr double kClockDegPerRad = 57.29578;
// Whole arc-seconds in a circle and in a zodiac sign, as the wheel's
// positions and the zodiac texts count them.
inline constexpr long kArcSecPerCircle = 1296000;
inline constexpr long kArcSecPerSign = 108000;

// The epoch of the theories' time T, JD 2415020.0 (1900 January 0.5 ET), and
// the days of a Julian century: T = (JD - kEpochJD) / kDaysPerCentury.
inline constexpr double kEpochJD = 2415020.0;
inline constexpr double kDaysPerCentury = 36525.0;
// Julian centuries from JD 2415020.0 to jd, and the Julian Day of T.
inline double CenturiesOfJD(double jd) { return (jd - kEpochJD) / kDaysPerCentury; }
inline double JDOfCenturies(double T) { return T * kDaysPerCentury + kEpochJD; }

// The signs' two-letter abbreviations in the texts of both programs, from
// Aries (0) to Pisces (11).
inline constexpr const char *kSignAbbreviations[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                                       "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};

// ---- Angle arithmetic (angles.cpp) ----------------------------------------

// Reduces an angle in degrees: fmod(a, 360), in (-360, 360), sign of a.
double DCircMod(double a);
// Reduces an angle in radians: fmod(a, 2pi), sign of a.
double RCircMod(double a);
// Reduces an angle in degrees to [0, 360); a tiny negative remainder returns
// 360 itself, and a negative multiple of 360 returns a negative zero.
double CircAdd(double a);
// Reduces an angle in radians to [0, 2pi); a tiny negative remainder returns
// the full circle itself, not 0.
//   a  angle (radians, any sign)
double RCircAdd(double a);
// Sine and cosine of an angle in degrees (converted with kRadPerDeg).
double dsin(double a);
double dcos(double a);
// Rectangular to polar: writes the direction in [0, 2pi) and the length of
// (x, y). An x of zero (either sign) gives kHalfPi whatever y is.
void pol_rect(double x, double y, double *angle, double *radius);
// Polar to rectangular: x = cos(a) r, y = sin(a) r, after RCircMod(a).
void rect_pol(double angle, double radius, double *x, double *y);

// ---- Julian Day and calendar (calendar.cpp) -------------------------------

// Julian Day of 1970-01-01 0h UT, where the system clock's seconds begin.
inline constexpr double kUnixEpochJd = 2440587.5;

// Julian Day of a date (astronomical years; Julian calendar before
// 15 October 1582) plus hours, which are simply added as hours/24.
double MeeusJD(int year, int month, int day, double hours);
// Calendar date of a Julian Day (jd >= 0); the day's fraction is dropped.
// Outside that range the three numbers are no date, but always defined.
void MeeusCalDate(double jd, int *year, int *month, int *day);

// ---- Chart angles (chart.cpp) ---------------------------------------------

// Site and chart angles; all radians.
struct TerrData {
  double Obliquity;    // mean obliquity of the ecliptic
  double TanLatTanObl; // tan(Latitude) * tan(Obliquity)
  double Latitude;     // north positive
  double Longitude;    // west positive
  double Ramc;         // local sidereal time as an angle, [0, 2pi)
  double Mc;           // Midheaven, [0, 2pi)
  double Asc;          // cusp of house 1, [0, 2pi)
  double Cusp11;       // [0, 2pi)
  double Cusp12;       // [0, 2pi)
  double Cusp2;        // [0, 2pi)
  double Cusp3;        // [0, 2pi)
};

struct TimeData {
  double TimeZone; // hours added to local time to get Universal Time
  double JD;       // Julian Day of the moment, Universal Time
  double T;        // Julian centuries from JD 2415020.0 to 0h UT of JD's day
};

// House systems, as taken by FindHouse, FindAsc and ChartAngles.
enum HouseSystem : short {
  kSemiArc = 0,       // IterCusp
  kKoch = 1,          // Koch
  kMeridian = 2,      // MerHS
  kCampanus = 3,      // Campanus
  kRegiomontanus = 4, // Regiomontanus
  kPorphyry = 5,      // Porphyry
  kEqual = 6,         // EqualHouse: 30-degree houses from the Ascendant
  kWholeSign = 7,     // WholeSign: the signs, the first the Ascendant's
  kTopocentric = 8,   // Topocentric
};
// The number of house systems, 0 to kHouseSystemCount - 1, and all of them
// in that order.
inline constexpr short kHouseSystemCount = 9;
inline constexpr HouseSystem kHouseSystems[kHouseSystemCount] = {
    kSemiArc,  kKoch,  kMeridian,  kCampanus,  kRegiomontanus,
    kPorphyry, kEqual, kWholeSign, kTopocentric};

// Places the default site: latitude 0.73972 rad north, longitude 71.233333
// degrees west, time zone 4.0. Other fields are left alone. Returns 1.
short InitTerr(TerrData *terr, TimeData *time);
// Sets T from 0h UT of JD's day and Ramc from Greenwich sidereal time.
void FindTerrData(TerrData *terr, TimeData *time);
// Ecliptic longitude in [0, 2pi) of the ecliptic point with right
// ascension ra (radians); reads only Obliquity.
double EcLong(double ra, const TerrData *terr);
// Writes Asc for the house system; any other value leaves Asc unchanged.
// For systems 0 and 5 to 8 it is the rising intersection of ecliptic and
// horizon: inside a polar circle (|Latitude| > 90 degrees - Obliquity),
// where the zenith rotation gives the setting one at some sidereal times,
// the one in the half of the ecliptic that follows the Midheaven.
void FindAsc(TerrData *terr, HouseSystem system);
// Mean obliquity of the ecliptic (radians) for T centuries from JD
// 2415020.0: 23.45229444 degrees less 0.0130125 degrees a century.
double MeanObliquity(double t);
// Obliquity, TanLatTanObl, Mc, Asc and cusps 11, 12, 2, 3, in that order.
void ChartAngles(TerrData *terr, TimeData *time, HouseSystem system);
// One chart computation of the clock: JD from the date and Universal Time
// hours (any value; added as hours/24), sidereal time, angles and the
// semi-arc cusps. Returns 1.
short CalcPlanets(short month, short day, short year, double hours,
                  TerrData *terr, TimeData *time);

// Nutation of one moment, for the precise chart (radians).
struct NutationData {
  double Longitude;     // nutation in longitude
  double TrueObliquity; // mean obliquity plus the nutation in obliquity
};

// The chart of the clock at time->JD (Universal Time): T, sidereal time,
// obliquity, Mc, the Ascendant by the zenith rotation (whatever the house
// system) and cusps 11, 12, 2 and 3 of the house system.
//   nutation  null: mean sidereal time and mean obliquity, as CalcPlanets;
//             otherwise the precise chart: apparent sidereal time (ApparentGst),
//             the true obliquity, and semi-arc cusps iterated to convergence.
void ClockChart(TerrData *terr, TimeData *time, HouseSystem system, const NutationData *nutation);

// Greenwich apparent sidereal time of a Julian Day of Universal Time, as an
// angle in [0, 2pi): the mean sidereal time of the Earth rotation angle and
// the IAU 2006 polynomial, plus the equation of the equinoxes (the nutation
// in longitude times the cosine of the true obliquity, with its two small
// complementary terms).
double ApparentGst(double jd, const NutationData *nutation);

// ---- House systems (houses.cpp) -------------------------------------------
// Each returns the ecliptic longitude of a cusp in [0, 2pi) for the cusp
// number (1 to 12; the sets each method is defined for are 1, 2, 3, 10, 11,
// 12, with IterCusp 2, 3, 11, 12 and Porphyry 1, 2, 3, 4, 11, 12). Inside
// the polar circles, where the semi-arcs of IterCusp and Koch do not exist,
// the arcsine's argument is clamped to [-1, 1], so every finite input still
// gives a finite longitude.

double Campanus(int cusp, const TerrData *terr);
double Regiomontanus(int cusp, const TerrData *terr);
double Koch(int cusp, const TerrData *terr);
double MerHS(int cusp, const TerrData *terr);
double IterCusp(int cusp, const TerrData *terr);
// The semi-arc cusp iterated until the right ascension no longer changes
// (at most 200 passes; each pass shrinks the error by a third or more).
double SemiArcCusp(int cusp, const TerrData *terr);
double Porphyry(int cusp, const TerrData *terr);
// Equal houses from the Ascendant: Asc + (cusp - 1) x 30 degrees; reads Asc.
double EqualHouse(int cusp, const TerrData *terr);
// Whole signs: the start of the Ascendant's sign + (cusp - 1) x 30 degrees;
// reads Asc.
double WholeSign(int cusp, const TerrData *terr);
// The topocentric method (Polich and Page): the cusp at oblique ascension
// Ramc + H (H = (cusp + 2) x 30 degrees) under a pole whose tangent is the
// latitude's times 1/3 (cusps 11, 3), 2/3 (12, 2) or 1 (1, 10 the meridian
// at pole 0). Defined at every latitude short of the poles.
double Topocentric(int cusp, const TerrData *terr);
// Dispatches on the house system; 0.0 for a system outside 0 to 8.
double FindHouse(const TerrData *terr, HouseSystem system, short cusp);

// The house systems by the names users give them: "placidus", "koch",
// "meridian", "campanus", "regiomontanus", "porphyry", "equal",
// "whole-sign", "topocentric" (values 0 to 8), in any case. Writes the
// system and returns true for one of these names.
bool HouseSystemByName(const char *name, HouseSystem *system);
// The user's name of a house system 0 to 8; "" for any other value.
const char *HouseSystemName(HouseSystem system);
// True for the systems whose cusps exist at every latitude short of the
// poles (all but two); the semi-arcs of the semi-arc system and Koch do
// not exist inside the polar circles.
bool HouseSystemDefinedAtPoles(HouseSystem system);
