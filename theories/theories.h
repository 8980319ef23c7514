// Planetary theories: the apparent geocentric ecliptic longitude of the ten
// bodies for one epoch. The Sun's record and the nutation of the epoch are
// module state that every later theory of the same epoch reads, so for one
// epoch the calls go: MoonPos, Nutation, SunPos, MercuryPos, VenusPos,
// MarsPos, OuterPos, PlutoPos.
// No time-scale conversion is applied: the Julian Day is taken as given.
#pragma once

#include <string>
#include <vector>

#include "table_lbr.h"

// Result of one body for one epoch.
struct BodyRecord {
  double HelioLong; // heliocentric ecliptic longitude (radians); Sun: geometric geocentric longitude
  double HelioLat;  // heliocentric ecliptic latitude (radians); Sun: 0
  double Radius;    // distance from the Sun (AU); Sun: Earth-Sun distance
  double GeoX;      // geocentric ecliptic rectangular coordinates (AU)
  double GeoY;
  double GeoZ;
  double GeoLong;   // apparent geocentric longitude (radians), [0, 2pi)
};

// Module state of the current epoch.
extern BodyRecord SunRecord; // filled by SunPos, read by HelioToGeo
extern double NutLong;       // nutation in longitude (radians), set by Nutation

// ---- Time arguments and the Sun (sun.cpp, time_args.cpp) ------------------

// U = (T - 1) / 100: ten thousand Julian years from J2000.0.
double TimeU(double T);
// Sets NutLong (radians, at most 898e-7 in magnitude) for U from its two
// largest terms.
void Nutation(double U);
// Fills every field of *rec with the Sun of U (reads NutLong): HelioLong is
// the geometric longitude of the mean equinox of date (radians, not
// reduced), Radius the distance (AU), GeoLong the apparent longitude with
// aberration and NutLong, in [0, 2pi).
void SunPos(double U, BodyRecord *rec);
// General precession in longitude from J2000.0 to T (Julian centuries from
// JD 2415020.0), in radians; negative before J2000.0.
double GenPrecession(double T);
// The five-year table block of T: *year a multiple of five, *frac the time
// since 0h of 1 January of *year in units of 2000 days.
void TableTime(double T, double *frac, int *year);

// ---- The Moon (moon.cpp) ---------------------------------------------------

// Writes rec->GeoLong only: the Moon's geocentric longitude for T (Julian
// centuries from JD 2415020.0), mean equinox of date (no nutation), in
// [0, 2pi).
void MoonPos(double T, BodyRecord *rec);

// ---- Reduction and inner planets (helio_to_geo.cpp, inner_planets.cpp) -----

// Adds SunRecord's geocentric coordinates to the heliocentric position of
// *rec; writes GeoX, GeoY, GeoZ and a geometric GeoLong in (-pi, pi].
void HelioToGeo(BodyRecord *rec);

// One term a cos(nu U + alpha) of a planet's aberration series: a in 1e-7
// radian, nu in radians per ten thousand Julian years, alpha in radians, in
// the order the series are written.
struct AberrationTerm {
  double a, nu, alpha;
};
// The apparent longitude from the geometric one in rec->GeoLong: adds the
// aberration 1e-7 (c0 + the terms in order) and NutLong, folded into
// [0, 2pi). Each term is a cos(RCircMod(nu U) + alpha): the argument reduced
// before alpha is added, as the series were first evaluated, which the
// stored results depend on to the last bit.
void AddAberrationAndNutation(BodyRecord *rec, double c0, const AberrationTerm *terms,
                              int count, double U);
// Each fills every field of *rec for U (ten thousand Julian years from
// J2000.0): HelioLong (radians, not reduced to one turn), HelioLat
// (radians), Radius (AU), the geocentric coordinates, and GeoLong in
// [0, 2pi) with aberration and NutLong. Needs SunPos and Nutation of the
// same epoch.
void MercuryPos(double U, BodyRecord *rec);
void VenusPos(double U, BodyRecord *rec);
void MarsPos(double U, BodyRecord *rec);

// ---- Outer planets from TABLE.LBR (outer_planets.cpp) ----------------------

// Jupiter, Saturn, Uranus, Neptune of the last OuterPos.
extern BodyRecord JupiterRecord, SaturnRecord, UranusRecord, NeptuneRecord;

// The exit status of a program whose table gives no block: 2.
inline constexpr int kTableFailureExit = 2;

// Fills the four outer planets' records for T from the table file
// (FindOuterTable) and returns 0. A table that is missing, unreadable or
// damaged, or a year it does not cover, prints one line
// (PrintOuterTableFailure) and returns kTableFailureExit, the status for
// main to end with (through FinishStandardOutput).
[[nodiscard]] int OuterPos(double T);
// OuterPos without printing: returns kTableRead when the four
// records are filled, else the OuterTableStatus of the read (records left
// alone), with *year the block's first year and *last_year as
// LoadOuterBlock gives it, for PrintOuterTableFailure.
int TryOuterPos(double T, int *year, int *last_year);
// Reads the 84 coefficients of the block of year (a multiple of five) from
// the table file into table (row-major, 12 rows of 7) and returns 0. Any
// failure prints its line (PrintOuterTableFailure) and returns
// kTableFailureExit, so no block is ever computed with unless read whole
// and plausible.
[[nodiscard]] int ReadOuterTable(int year, double *table);
// The line ReadOuterTable prints for a failed read (status, the block's
// first year, the last year the file covers), on standard output, and on
// standard error as well when standard output cannot take it:
//   kTableMissing     "** FATAL ERROR  Table File Not Found **"
//   kTableUnreadable  "** FATAL ERROR  cannot read TABLE.LBR: REASON **"
//                     (REASON from the last read: "Permission denied",
//                     "a FIFO, not a regular file")
//   kTableDamaged     "** FATAL ERROR  TABLE.LBR is damaged: its block for
//                     1990 to 1994 puts Saturn 1000 AU from the Sun **"
//                     (the planet and distance of the last check)
//   kTableNoBlock     the years asked for and the years the file covers
void PrintOuterTableFailure(int status, int year, int last_year);
// "** FATAL ERROR  text **" as PrintOuterTableFailure prints it.
void PrintFatalLine(const char *text);
// The text of that line between "** FATAL ERROR  " and " **" ("cannot read
// TABLE.LBR: Permission denied"), in a static buffer that the next call
// overwrites.
const char *OuterTableFailureText(int status, int year, int last_year);

// ---- Where the table is (table_file.cpp) ------------------------------------

// The places TABLE.LBR is looked for, in order: the working directory
// ("TABLE.LBR"), share/velorin beside the running program's directory
// (bin/../share/velorin, wherever it was installed), the configured data
// directory. After SetOuterTableDirectory(dir): the working directory, then
// dir alone.
std::vector<std::string> OuterTablePlaces();
// The first of the places that holds a regular file, looked up at each
// call; "TABLE.LBR" when none does (its read then reports the table
// missing). Every read of the table goes through it. The text lives until
// the next call.
const char *FindOuterTable();
// Replaces the installed places by dir (nullptr: back to them), for tests.
void SetOuterTableDirectory(const char *dir);

// While one lives, each block of TABLE.LBR is read once: the four epochs of
// a day's preparation (one or two blocks) do not look for, open and read
// the file again. Blocks that failed are not kept. When the last one ends
// the blocks are forgotten, so a program that runs for days (the clock)
// reads a replaced table at its next preparation. Not for threads.
class OuterTableReuse {
public:
  OuterTableReuse();
  ~OuterTableReuse();
  OuterTableReuse(const OuterTableReuse &) = delete;
  OuterTableReuse &operator=(const OuterTableReuse &) = delete;
};

// What LoadOuterBlock found.
enum OuterTableStatus {
  kTableRead = 0,       // the whole block was read into table
  kTableMissing = 1,    // there is no file of that name
  kTableNoBlock = 2,    // year before 1600, or its block not wholly in the file
  kTableUnreadable = 3, // the file is there but cannot be read, or is no
                        // regular file (never waited on: a FIFO is refused)
  kTableDamaged = 4,    // the block holds no planets' positions
                        // (OuterBlockImplausible); never from LoadOuterBlock
};
// The reading step of ReadOuterTable, without printing or ending: the block
// of year (a multiple of five) from the table file at path into table.
// *last_year receives the last year the file's complete blocks cover (1599
// when it holds none; for a file too large for an int to count its years,
// the last such year that is a block's last; left as it was when the file
// cannot be opened or is no regular file); table is left alone unless the
// block was read whole. For kTableUnreadable, *reason (when reason is not
// null) says why, for a message. Returns an OuterTableStatus.
int LoadOuterBlock(const char *path, int year, double *table, int *last_year,
                   const char **reason = nullptr);
// Whether a block read from the table can hold the four planets: each
// planet's distance polynomial (rows 2, 5, 8, 11), evaluated through the
// block's five years, must stay within that planet's range of distances
// from the Sun. Returns -1 for a plausible block, else the first planet
// that leaves its range (0 Jupiter .. 3 Neptune) with *distance the value
// found (AU). An all-zero block fails with Jupiter at 0 AU.
int OuterBlockImplausible(const double *table, double *distance);
// One planet from its three rows (21 values: longitude in radians, latitude
// in radians, distance in AU, each the coefficients of f^0..f^6) and the
// powers f^1..f^6: fills HelioLong in [0, 2pi), HelioLat, Radius, and
// through HelioToGeo the geocentric fields (GeoLong still geometric).
void OuterPlanetPos(const double *rows, BodyRecord *rec, const double *powers);
// Adds the aberration series and NutLong to the four GeoLongs, leaving them
// in [0, 2pi).
//   T  Julian centuries from JD 2415020.0
void OuterCorrect(double T);

// ---- Pluto (pluto.cpp) -----------------------------------------------------

// Fills every field of *rec with Pluto at T (Julian centuries from
// JD 2415020.0): heliocentric series carried to the mean equinox of date,
// reduced to the Earth, plus NutLong; no aberration. The series holds from 1885 to
// 2099; outside it the result is finite but drifts.
void PlutoPos(double T, BodyRecord *rec);

// ---- One epoch (all_bodies.cpp) ---------------------------------------------

// Told of one body as soon as its theory has run.
//   body     0 Sun, 1 Moon, 2 Mercury .. 9 Pluto
//   lon      its apparent geocentric longitude (radians, [0, 2pi))
//   context  the caller's pointer, passed through
using BodyDone = void (*)(int body, double lon, void *context);

// The apparent geocentric longitudes (radians, [0, 2pi)) of the ten bodies
// at jd (Julian Day), into lon[0..9] in the order 0 Sun, 1 Moon, 2 Mercury
// .. 9 Pluto, from the theories called in the order they need: Moon, Sun,
// Mercury, Venus, Mars, Jupiter to Neptune, Pluto. done (may be null) is
// called for each body in that order. Returns kTableRead, or the status of
// TryOuterPos when the table gives no block (with *table_year and
// *last_year for PrintOuterTableFailure); then Jupiter to Pluto are left
// unset and unreported.
int TheoryLongitudesEach(double jd, double *lon, BodyDone done, void *context, int *table_year,
                         int *last_year);
// TheoryLongitudesEach without a callback: 0, or after a table failure's
// line (PrintOuterTableFailure) kTableFailureExit.
[[nodiscard]] int TheoryLongitudes(double jd, double *lon);
