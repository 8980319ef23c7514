// cubiprep, the ephemeris preparer: once a day, in the clock's working
// directory, it computes the ten geocentric longitudes at local midnight of
// yesterday, today, tomorrow and the day after, prints each set as a report
// block, fits one cubic per body and writes Cubic.Eph (cubic_record.h).
//
// Files: Cubic.Eph (read for its stamp, then replaced) and Velorin.Dat
// (its time zone; the other items only for notices) in the working
// directory; TABLE.LBR (read by the outer-planet theory) in the working
// directory or installed (FindOuterTable, theories.h).
//
// With --precise the bodies come from the Swiss Ephemeris instead
// (swiss_ephemeris.h), and the report begins with a line that names the
// source.
//
// Exit statuses: 0 when the file was already up to date or has been
// written; 1 when Cubic.Eph could not be written (one line on standard
// error, the old file untouched) or standard output failed, or with
// --precise when the Swiss Ephemeris or its files cannot be loaded; 2 when
// TABLE.LBR is missing, unreadable or damaged, or does not cover the date
// (one line, PrintOuterTableFailure).
#pragma once

#include <cstdio>
#include <string>

#include "cubic_record.h"
#include "swiss_ephemeris.h"
#include "site_file.h"
#include "site_zone.h"

// Ten longitudes in BodyIndex order, radians in [0, 2pi): one epoch.
using BodyLongitudes = double[kBodyCount];

inline constexpr const char *kCubicFileName = "Cubic.Eph";
inline constexpr const char *kSiteFileName = "Velorin.Dat";

// Time zone (hours, west of Greenwich positive) used when the site file is
// missing or its first item is no time zone (not a number of less than 24
// hours either way). It is the clock's own default, so that both programs
// agree on local midnight.
inline constexpr double kDefaultTimeZone = 4.0;

// ---- The run (run.cpp) -------------------------------------------------------

// The whole run of cubiprep, from the up-to-date test to "Cubic ready".
// Prints its report on standard output, a write failure on standard error.
// Returns the exit status (0 or 1); a missing table ends the process with
// status 2 from inside the outer-planet theory.
//   precise  the bodies from the Swiss Ephemeris (loaded first: status 1
//            with a line on standard error when it or its files cannot be)
int RunCubiprep(bool precise = false);

// What PrepareCubic did.
enum class PrepareOutcome {
  kWritten,      // Cubic.Eph holds the new record
  kNoTable,      // no TABLE.LBR in any of its places
  kTableNoBlock, // the table does not cover the epochs, or cannot be read,
                 // or is damaged (table_status says which)
  kNotWritten,   // Cubic.Eph could not be replaced (error)
  kNoPosition,   // the Swiss Ephemeris gave no position (precise bodies)
};
struct PrepareResult {
  PrepareOutcome outcome = PrepareOutcome::kNotWritten;
  CubicRecord record{}; // the new record (complete when kWritten)
  int table_year = 0;   // table failures: the first year of the block asked for
  int last_year = 0;    //   and the last year the table covers
  int table_status = 0; //   and the OuterTableStatus, for PrintOuterTableFailure
  int error = 0;        // kNotWritten: errno of the write
  char message[700] = ""; // kNoPosition: the Swiss Ephemeris' failure, its own words
  // kTableNoBlock of a table that covers some years: the day's own year is
  // one of them (only the day before or the two after are not), and which
  // days can be prepared, "the first day that can be prepared is 1600-01-02"
  // or "the last day that can be prepared is 2399-12-29".
  bool day_covered = false;
  char days[64] = "";
};

// The line of a table failure of PrepareCubicRecord, between "** FATAL
// ERROR  " and " **", with the table named name ("TABLE.LBR", or where it
// was found): for a year the table does not hold, the years asked for, the
// years it covers and which days can be prepared; otherwise
// OuterTableFailureText's.
std::string PrepareTableFailureText(const PrepareResult &made, const char *name);

struct PreparerZone;
// The day's ephemeris for the local date month/day/year, as cubiprep makes
// it after its up-to-date test: for the site's zone as the caller read it
// (the file is not read again), the four epochs at local midnight of the
// day before, the day, and the two days after, one cubic per body, the
// stamp, and Cubic.Eph replaced atomically, then Cubic.Src saying what
// made it (WriteCubicSource), all in the working directory. With a
// report stream it prints there what cubiprep prints on standard output
// ("Time Zone", "Preparing Cubic", the blocks, "Cubic ready"), except the
// line of a table failure, which the caller prints; nullptr prints nothing.
// Never ends the program.
PrepareResult PrepareCubic(short month, short day, short year, const PreparerZone &zone,
                           std::FILE *report);
// PrepareCubic's record for a zone given, in memory: no file is read or
// written, and the report has no "Cubic ready"; kWritten means the record
// is complete.
PrepareResult PrepareCubicRecord(short month, short day, short year, const PreparerZone &zone,
                                 std::FILE *report);

// The source of PrepareCubic's bodies from now on: the Swiss Ephemeris
// (loaded and its files checked by the caller, which keeps it loaded), or
// the built-in theories for nullptr (the default). With the Swiss Ephemeris
// the report begins with a line naming it, the files' directory or its
// analytical theory where the files do not cover the epochs.
void SetPreciseBodies(const SwissEphemeris *swe);
// True while PrepareCubic's bodies come from the Swiss Ephemeris.
bool PreparingPrecisely();

// ---- Precise bodies (precise_bodies.cpp) -------------------------------------

// The report's first line for the precise bodies of the epochs from first
// to last (Julian Days of Universal Time): which source the library used.
void ReportPreciseSource(const SwissEphemeris *swe, double first, double last, std::FILE *report);
// The ten apparent longitudes of date from the Swiss Ephemeris at jd
// (Universal Time; the library's Delta T gives Terrestrial Time). False,
// with the library's failure in error, when it gives no position or one
// that is none.
bool PreciseAllBodies(const SwissEphemeris *swe, double jd, BodyLongitudes out, char *error,
                      std::size_t size);
// Their report block, as CalcAllBodies prints the theories'.
void ReportPreciseBlock(const BodyLongitudes lon, std::FILE *report);

// Computes the ten bodies at one instant in the order the theories need
// (Moon; nutation and Sun; Mercury, Venus, Mars; Jupiter to Neptune; Pluto),
// prints one report block (separator, then Moon, Sun, Mer, Ven, Mar, Jup,
// Sat, Ura, Nep, Plu lines), stores the longitudes and returns 0. A table
// failure prints its line and returns kTableFailureExit.
//   jd   Julian Day (Universal Time, taken as given)
//   out  the ten longitudes (radians, [0, 2pi))
[[nodiscard]] int CalcAllBodies(double jd, BodyLongitudes out);
// CalcAllBodies that prints to report (nothing when nullptr) and returns
// the OuterTableStatus of the outer planets' table: on a
// failure the block stops after Mars, with *table_year and *last_year for
// PrintOuterTableFailure.
int CalcAllBodiesTo(double jd, BodyLongitudes out, std::FILE *report, int *table_year,
                    int *last_year);
// The report block's pieces, shared by both sources of the bodies: the
// separator line that opens a block, and one body's line ("Mer  27Ta17:44").
void ReportBlockStart(std::FILE *report);
void ReportBodyLine(std::FILE *report, int body, double lon);

// ---- The stamp test and the date (cubic_up_to_date.cpp) ----------------------

// The operating system's local date, queried once.
//   month  1 to 12;  day  1 to 31;  year  full year (1993)
void GetToday(short *month, short *day, short *year);

// Whether today's local year fits the 16-bit year of the stamp (and of
// GetToday); *year receives it in full.
bool TodayFitsStamp(int *year);

// 1 if Cubic.Eph in the working directory is the day's for the site zone
// and the mode (precise or not) of this run (CubicIsTheDays, with today's
// date at the site: SiteToday), else 0. A Cubic.Eph that is there but cannot be read (or is
// no regular file) gives a line on standard error, "cubiprep: cannot read
// Cubic.Eph: REASON", and 0.
short CubicUpToDate(const PreparerZone &zone, bool precise);

// ---- What made Cubic.Eph (cubic_source.cpp) ----------------------------------

// Cubic.Src beside Cubic.Eph records the mode and the site's zone that
// made it, bound to the record's bytes; written after each Cubic.Eph.
inline constexpr const char *kCubicSourceName = "Cubic.Src";

enum class CubicSource {
  kThis,      // rec was made in this mode for this zone
  kOtherMode, // for this zone, in the other mode
  kOtherZone, // for another zone
  kUnknown,   // no Cubic.Src, or one that speaks of other bytes than rec's
};
CubicSource CubicSourceOf(const CubicRecord &rec, const PreparerZone &zone, bool precise);
// Writes Cubic.Src with what made rec (an existing one in place, a new one
// atomically); false and *error (errno) when it cannot be written.
bool WriteCubicSource(const CubicRecord &rec, const PreparerZone &zone, bool precise, int *error);

// True when the file at cubic was last modified strictly after the site
// file's version site last changed, in modification or change time (which
// a copy cannot set back); true without a site file. Equal times are not
// newer.
bool CubicNewerThanSite(const char *cubic, const FileIdentity &site);

// Whether rec, read from Cubic.Eph with state, is the day's: complete,
// stamped month/day/year, and made in this mode for this zone (Cubic.Src).
// A record Cubic.Src does not speak of (written by another program) counts
// as classic: the day's for a classic run when newer than the site file
// the zone was read from (zone.file), never for a precise one.
bool CubicIsTheDays(CubicFileState state, const CubicRecord &rec, short month, short day,
                    short year, const PreparerZone &zone, bool precise);

// 1 if the file at path holds exactly 324 bytes whose stamp is the given
// date, else 0 (also for a missing or unreadable file).
short CubicFileIsCurrent(const char *path, short month, short day, short year);

// ---- The time zone (site_time_zone.cpp) --------------------------------------

// The time-zone item of the site file, read through the site-file reader
// that the clock uses (site_file.h): a number of hours or a zone name.
struct PreparerZone {
  bool opened;               // the site file could be read
  double hours;              // a number item, else the default given
  char name[kZoneNameSize];  // a zone name item, else ""
  FileIdentity file{};         // the version of the site file read
};

// Reads the site file at path; the reader's notices go to notices (each
// line after "cubiprep: "), when it is not null.
//   defaultHours  the zone kept when item 1 is neither number nor zone
PreparerZone ReadPreparerZone(const char *path, double defaultHours, std::FILE *notices);

// The local day the preparer works for.
struct SiteDay {
  short month, day, year; // today's date at the site
  double timeZone;        // hours added to the local time of its midnight to get UT
};

// Today at the site: for a zone name the zone's date now and the offset of
// the local midnight that began it; for a number the system's local date
// and that number.
SiteDay SiteToday(const PreparerZone &zone);

// The hours of the site's zone for the local date month/day/year: for a
// name the offset of the local midnight that begins that date (where the
// clocks jump over midnight, of the first moment of the date), so that its
// epochs fall at whole days from it; for a number the number.
double SiteZoneHours(const PreparerZone &zone, short month, short day, short year);

// The report line "Time Zone: %lf", with the zone's name after it for a
// name: "Time Zone: 5.000000 (America/New_York)".
void PrintTimeZoneLine(const PreparerZone &zone, double hours, std::FILE *out);

// Reads the time zone from Velorin.Dat in the working directory and prints
// "Time Zone: %lf" with the resulting value on standard output, when the
// file opens.
//   tz  in: the default (hours); out: the file's first item when it is a
//       number ("%lf" syntax) of less than 24 hours either way, the hours
//       of today's local midnight for a zone name, otherwise unchanged
//       (also for a NaN or an infinity)
void ReadTimeZone(double *tz);

// ReadTimeZone on any file and output stream, without the notices.
//   path  the site file;  tz  as for ReadTimeZone;  out  where the line goes
//         (nullptr: nowhere)
// Returns 1 if the file opened (and the line was printed), else 0.
int ReadTimeZoneFile(const char *path, double *tz, std::FILE *out);

// ---- Report text (zod_sec_str.cpp) -------------------------------------------

// Zodiac text of a longitude to the arc-second: degrees within the sign
// right-aligned in two places, the sign abbreviation, minutes and seconds:
// 1.0 rad gives "27Ta17:44", 0.05 rad " 2Ar51:53". The count of arc-seconds
// is truncated (x 57.2957795130823 x 3600); a count of a full circle or more
// reads modulo the circle (2pi itself is " 0Ar00:00"). Outside [0, 2pi):
// a negative or very large finite longitude reads as the same direction
// reduced into the circle, then truncated (-1 rad gives " 2Aq42:15"); a NaN
// or infinite longitude, or one whose arc-second count overflows a double,
// gives the text "invalid". Never converts out of range.
//   x  longitude (radians)
// Returns a static buffer that the next call overwrites.
const char *ZodSecStr(double x);

// ---- Writing Cubic.Eph (cubic_writer.cpp) ------------------------------------

// Replaces the file at path with the 324 bytes of *rec, atomically: the
// bytes go to a new temporary file in the same directory (path + ".XXXXXX"),
// which is flushed to the disk and then renamed over path. On any failure
// the temporary file is removed, path is left as it was, and *error holds
// the errno of the failing step. A program calling it ignores SIGXFSZ (both
// do, in main), so that a file-size limit fails the write with EFBIG, as a
// full disk would, instead of ending the process in the middle of it.
//   path   target file, e.g. "Cubic.Eph"
//   rec    record to write
//   error  output: errno of the failure (untouched on success)
// Returns true when path now holds the new record.
bool WriteCubicFile(const char *path, const CubicRecord *rec, int *error);
// The same for any bytes: path replaced atomically by size bytes. With
// durable false neither the file nor the rename is synced to the disk, for a
// file whose loss in a crash costs nothing but a second look.
bool WriteFileAtomically(const char *path, const unsigned char *bytes, std::size_t size,
                         int *error, bool durable = true);
