// Fault injection against the real cubiprep binary: damaged Cubic.Eph,
// TABLE.LBR and Velorin.Dat, FIFOs, devices and unreadable files in their
// place, dates at and past the ends of the table, a working directory that
// is read-only or full, standard streams closed or full, and signals in
// the middle of the write. Each row names the damage, the date of the run
// (libfaketime, TZ=UTC), the exit status and the line that must tell the
// user what happened. For every row: no signal and no sanitizer report;
// nothing hangs (each run has a time limit, after which its session is
// killed); no temporary file left behind; a run that fails leaves the old
// Cubic.Eph byte for byte as it was, and a run that succeeds leaves a
// complete record stamped with the run's date.
//
// The read-only and full directories are small file systems of their own
// (tmpfs), mounted inside a private mount namespace of this test process,
// so that they vanish with it whatever happens. Where mounting is not
// permitted those tests report themselves skipped.
#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "text_lines.h"
#include "cubic_record.h"
#include "process_run.h"
#include "table_lbr.h"

namespace fs = std::filesystem;

namespace {

const std::string kBinary = CUBIPREP_BINARY;
const std::string kTablePath = CUBIPREP_TABLE_LBR;

// The table the build makes: 160 blocks of 336 bytes, 1600 to 2399.
constexpr std::size_t kTableBytes = kTableBlocks * kTableBlockBytes;

const char *const kNoTable = "** FATAL ERROR  Table File Not Found **";
const char *const kNoBlock1990 =
    "** FATAL ERROR  TABLE.LBR holds no complete block, so no positions for 1990 to 1994 **";
// Days the table does not serve, for a site west of Greenwich: the years
// asked for and which days can be prepared; for a day of the table's own
// years, that a day needs its neighbours.
const char *const kBefore1600 =
    "** FATAL ERROR  TABLE.LBR has no block for 1595 to 1599; it covers 1600 to 2399, and the "
    "first day that can be prepared is 1600-01-02 **";
const char *const kAfter2399 =
    "** FATAL ERROR  TABLE.LBR has no block for 2400 to 2404; it covers 1600 to 2399, and the "
    "last day that can be prepared is 2399-12-29 **";
const char *const kFirstDays =
    "** FATAL ERROR  TABLE.LBR covers 1600 to 2399, and a day needs the day before it and the two "
    "after it: the first day that can be prepared is 1600-01-02 **";
const char *const kLastDays =
    "** FATAL ERROR  TABLE.LBR covers 1600 to 2399, and a day needs the day before it and the two "
    "after it: the last day that can be prepared is 2399-12-29 **";

using test_support::Lines;

std::string Stamp(int month, int day, int year) {
  return {static_cast<char>(month), static_cast<char>(day), static_cast<char>(year & 0xFF),
          static_cast<char>(year >> 8 & 0xFF)};
}

// The run's date as month, day, year from "YYYY-MM-DD hh:mm:ss".
void DateOf(const std::string &when, int *month, int *day, int *year) {
  std::sscanf(when.c_str(), "%d-%d-%d", year, month, day);
}

// What a row expects.
enum class Outcome {
  kWritten,    // status 0, last line "Cubic ready", a new record of the run's date
  kTableStop,  // status 2, the line last on standard output, the old file kept
  kWriteFails, // status 1, the line alone on standard error, the old file kept
};

struct Row {
  const char *what;
  std::function<void(const std::string &dir)> damage; // after the good files are in place
  const char *when; // local date and time of the run
  Outcome outcome;
  std::string line; // kWritten: the first line ("" for "Preparing Cubic"); else the message
  std::string err = ""; // kWritten, kTableStop: all of standard error, lines without ends,
                        // apart from the site file's notices
  // A phrase of the site file's notices on standard error; "": the notice
  // of a missing site file when there is none, else no notice at all.
  std::string siteNotice = "";
};

// What a run without a site file says first, on standard error.
const std::string kNoSiteNotice = "cubiprep: Velorin.Dat not found: the default site is used: "
                                  "time zone 4, longitude 71W14, latitude 42N23.\n";
// What a run says of a site file that stands there but cannot be read.
const std::string kSiteDefaults =
    "; the default site is used: time zone 4, longitude 71W14, latitude 42N23.";

// Standard error without the lines that tell of the site file's items.
std::string WithoutItemNotices(const std::string &err) {
  std::string rest;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(start, end - start);
    bool item = false;
    for (const char *p : {"cubiprep: the site file has no ", "cubiprep: the time zone ",
                          "cubiprep: the longitude ", "cubiprep: the latitude ",
                          "cubiprep: Velorin.Dat was last changed at "})
      item = item || line.rfind(p, 0) == 0;
    if (!item) rest += line;
    start = end;
  }
  return rest;
}

// Runs as this user (nobody), for whom permission bits bind even when the
// test runs as root.
const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=65534",
                                            "--regid=65534", "--clear-groups"};

// What stands at path, without opening it (a FIFO would block an open).
bool IsRegular(const fs::path &path) { return fs::is_regular_file(fs::symlink_status(path)); }

class CubiprepFaults : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!HaveFakeTime() || kTablePath.empty() || !fs::exists(kTablePath)) return;
    table_ = ReadWholeFile(kTablePath);
    // A good Cubic.Eph of the day before the usual run date, made by the
    // program itself: the file that no failure may lose.
    TempDir dir;
    fs::copy_file(kTablePath, dir / "TABLE.LBR");
    RunOptions o;
    o.dir = dir.path();
    o.fake_time = "1993-05-30 12:00:00";
    const ProcessResult r = RunProgram(kBinary, o);
    if (r.status == 0) good_ = ReadWholeFile(dir / "Cubic.Eph");
  }
  void SetUp() override {
    if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime was not found";
    if (table_.size() != kTableBytes) GTEST_SKIP() << "no TABLE.LBR at '" << kTablePath << "'";
    ASSERT_EQ(good_.size(), kCubicRecordSize) << "the good Cubic.Eph could not be made";
  }

  // The good starting point: the table and yesterday's good Cubic.Eph.
  static void PutGoodFiles(const std::string &dir) {
    WriteWholeFile(dir + "/TABLE.LBR", table_);
    WriteWholeFile(dir + "/Cubic.Eph", good_);
  }

  // Runs one row in dir (already holding the good files and the damage)
  // and checks everything the row and the rules promise.
  static void Check(const Row &row, const std::string &dir,
                    const std::vector<std::string> &prefix = {}) {
    SCOPED_TRACE(row.what);
    const fs::path cubic = fs::path(dir) / "Cubic.Eph";
    const bool was_dir = fs::is_directory(cubic);
    const bool was_special = fs::exists(fs::symlink_status(cubic)) && !IsRegular(cubic);
    const std::string before = was_special ? "" : ReadWholeFile(cubic.string());
    const auto names_before = ListDir(dir);

    RunOptions o;
    o.dir = dir;
    o.fake_time = row.when;
    o.prefix = prefix;
    o.timeout_ms = 20000;
    const ProcessResult r = RunProgram(kBinary, o);
    ASSERT_FALSE(r.timed_out) << "the run hung and was killed\n" << r.out << r.err;
    const auto lines = Lines(r.out);
    const std::string last = lines.empty() ? "<no output>" : lines.back();
    // The row as it came out, for the record of the run.
    const std::string first = lines.empty() ? "<no output>" : lines.front();
    const std::string shown = row.outcome == Outcome::kWriteFails ? r.err
                              : row.outcome == Outcome::kWritten  ? first + " ... " + last + "\n"
                                                                  : last + "\n";
    std::printf("%-58s status %d: %s", row.what, r.status, shown.c_str());

    ASSERT_LT(r.status, 128) << "ended by signal " << r.status - 128 << "\n" << r.out << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;

    int month, day, year;
    DateOf(row.when, &month, &day, &year);
    // The site file's notices come first; the rest is the row's own.
    // The site file's notices first; the rest is the row's own.
    std::string err = r.err;
    if (!row.siteNotice.empty()) {
      EXPECT_NE(err.find(row.siteNotice), std::string::npos) << err;
      err = WithoutItemNotices(err);
    } else if (!fs::exists(fs::symlink_status(fs::path(dir) / "Velorin.Dat"))) {
      EXPECT_EQ(err.substr(0, kNoSiteNotice.size()), kNoSiteNotice);
      if (err.rfind(kNoSiteNotice, 0) == 0) err = err.substr(kNoSiteNotice.size());
    }
    switch (row.outcome) {
    case Outcome::kWritten: {
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_EQ(err, row.err.empty() ? "" : row.err + "\n");
      EXPECT_EQ(first, row.line.empty() ? "Preparing Cubic" : row.line);
      EXPECT_EQ(last, "Cubic ready");
      EXPECT_EQ(lines.size(), row.line.empty() ? 46u : 47u) << r.out;
      CubicRecord rec;
      EXPECT_EQ(ReadCubicFile(cubic.c_str(), &rec), CubicFileState::kValid);
      EXPECT_EQ(ReadWholeFile(cubic.string()).substr(0, 4), Stamp(month, day, year))
          << "the stamp is the run's date";
      break;
    }
    case Outcome::kTableStop:
      EXPECT_EQ(r.status, 2) << r.out << r.err;
      EXPECT_EQ(last, row.line) << r.out;
      EXPECT_EQ(err, row.err.empty() ? "" : row.err + "\n");
      break;
    case Outcome::kWriteFails:
      EXPECT_EQ(r.status, 1) << r.out << r.err;
      EXPECT_EQ(err, row.line + "\n");
      // The whole report came out before the failure was told.
      EXPECT_EQ(lines.size(), 45u) << r.out;
      EXPECT_EQ(r.out.find("Cubic ready"), std::string::npos);
      break;
    }
    if (row.outcome != Outcome::kWritten) {
      EXPECT_EQ(fs::is_directory(cubic), was_dir);
      if (!was_special) {
        EXPECT_TRUE(ReadWholeFile(cubic.string()) == before) << "the old Cubic.Eph changed";
      }
    }
    // Nothing but Cubic.Eph and what made it (Cubic.Src) may have come or
    // gone (no temporary file left).
    auto names_after = ListDir(dir);
    auto names_want = names_before;
    for (const char *made : {"Cubic.Eph", "Cubic.Src"}) {
      if (std::find(names_want.begin(), names_want.end(), made) == names_want.end() &&
          row.outcome == Outcome::kWritten) {
        names_want.push_back(made);
        std::sort(names_want.begin(), names_want.end());
      }
    }
    EXPECT_EQ(names_after, names_want);
  }

  static void RunTable(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
      TempDir dir;
      PutGoodFiles(dir.path());
      row.damage(dir.path());
      Check(row, dir.path());
    }
  }

  static std::string table_; // TABLE.LBR bytes
  static std::string good_;  // a good Cubic.Eph, stamped 1993-05-30
};

std::string CubiprepFaults::table_;
std::string CubiprepFaults::good_;

// A Cubic.Eph of the given size that starts with today's stamp where it is
// long enough, so that only its size can tell it is no record.
std::function<void(const std::string &)> CubicOfSize(std::size_t size) {
  return [size](const std::string &dir) {
    std::string bytes = Stamp(5, 31, 1993) + std::string(kCubicRecordSize - 4, '\x11');
    bytes.resize(size, '\x22');
    WriteWholeFile(dir + "/Cubic.Eph", bytes);
  };
}

std::function<void(const std::string &)> TableOf(std::size_t size) {
  return [size](const std::string &dir) {
    std::string bytes = ReadWholeFile(dir + "/TABLE.LBR");
    bytes.resize(size, '\x33');
    WriteWholeFile(dir + "/TABLE.LBR", bytes);
  };
}

std::function<void(const std::string &)> Site(const std::string &text) {
  return [text](const std::string &dir) { WriteWholeFile(dir + "/Velorin.Dat", text); };
}

// A FIFO, with no writer, in place of the named file.
std::function<void(const std::string &)> Fifo(const std::string &name) {
  return [name](const std::string &dir) {
    fs::remove(dir + "/" + name);
    ASSERT_EQ(mkfifo((dir + "/" + name).c_str(), 0644), 0);
  };
}

// The named file made unreadable, for a run as nobody.
std::function<void(const std::string &)> Unreadable(const std::string &name) {
  return [name](const std::string &dir) {
    if (!fs::exists(dir + "/" + name)) WriteWholeFile(dir + "/" + name, "5\n71W14\n42N23\n");
    fs::permissions(dir + "/" + name, fs::perms::none);
  };
}

void Nothing(const std::string &) {}

// Damaged or odd Cubic.Eph files are not today's record: each is replaced.
// A directory in its place cannot be replaced and is reported.
TEST_F(CubiprepFaults, CubicEphFile) {
  std::string nan_record = Stamp(5, 31, 1993) + std::string(kCubicRecordSize - 4, '\0');
  nan_record[4 + 32 + 24 + 6] = '\xF8'; // the Moon's D: 7FF8000000000000, a NaN
  nan_record[4 + 32 + 24 + 7] = '\x7F';
  RunTable({
      {"Cubic.Eph of 0 bytes", CubicOfSize(0), "1993-05-31 12:00:00", Outcome::kWritten, ""},
      {"Cubic.Eph of 3 bytes", CubicOfSize(3), "1993-05-31 12:00:00", Outcome::kWritten, ""},
      {"Cubic.Eph of 4 bytes, today's stamp", CubicOfSize(4), "1993-05-31 12:00:00",
       Outcome::kWritten, ""},
      {"Cubic.Eph of 323 bytes, today's stamp", CubicOfSize(323), "1993-05-31 12:00:00",
       Outcome::kWritten, ""},
      {"Cubic.Eph of 325 bytes, today's stamp", CubicOfSize(325), "1993-05-31 12:00:00",
       Outcome::kWritten, ""},
      {"Cubic.Eph of 100000 bytes, today's stamp", CubicOfSize(100000), "1993-05-31 12:00:00",
       Outcome::kWritten, ""},
      {"Cubic.Eph of 324 bytes, today's stamp, a NaN coefficient",
       [&](const std::string &dir) { WriteWholeFile(dir + "/Cubic.Eph", nan_record); },
       "1993-05-31 12:00:00", Outcome::kWritten, ""},
      {"Cubic.Eph is an empty directory",
       [](const std::string &dir) {
         fs::remove(dir + "/Cubic.Eph");
         fs::create_directory(dir + "/Cubic.Eph");
       },
       "1993-05-31 12:00:00", Outcome::kWriteFails,
       std::string("cubiprep: cannot read Cubic.Eph: a directory, not a regular file\n"
                   "cubiprep: cannot write Cubic.Eph: ") + std::strerror(EISDIR)},
      // Opened plainly, a FIFO without a writer blocks the run for ever.
      {"Cubic.Eph is a FIFO", Fifo("Cubic.Eph"), "1993-05-31 12:00:00", Outcome::kWritten, "",
       "cubiprep: cannot read Cubic.Eph: a FIFO, not a regular file"},
  });
}

// TABLE.LBR damaged, and runs whose four days reach before 1600 or past
// 2399. A run needs the day before and the two days after its date, so the
// first date that runs through is 2 January 1600 and the last 29 December
// 2399 (the site's zone here is the default, 4 hours west).
TEST_F(CubiprepFaults, TableFile) {
  RunTable({
      {"TABLE.LBR missing", [](const std::string &dir) { fs::remove(dir + "/TABLE.LBR"); },
       "1993-05-31 12:00:00", Outcome::kTableStop, kNoTable},
      {"TABLE.LBR is a directory",
       [](const std::string &dir) {
         fs::remove(dir + "/TABLE.LBR");
         fs::create_directory(dir + "/TABLE.LBR");
       },
       "1993-05-31 12:00:00", Outcome::kTableStop,
       "** FATAL ERROR  cannot read TABLE.LBR: a directory, not a regular file **"},
      {"TABLE.LBR is a FIFO", Fifo("TABLE.LBR"), "1993-05-31 12:00:00", Outcome::kTableStop,
       "** FATAL ERROR  cannot read TABLE.LBR: a FIFO, not a regular file **"},
      {"TABLE.LBR is a link to a device",
       [](const std::string &dir) {
         fs::remove(dir + "/TABLE.LBR");
         fs::create_symlink("/dev/zero", dir + "/TABLE.LBR");
       },
       "1993-05-31 12:00:00", Outcome::kTableStop,
       "** FATAL ERROR  cannot read TABLE.LBR: a device, not a regular file **"},
      // The size of the real table, nothing but zeros: no planet at all.
      {"TABLE.LBR of 53760 zero bytes",
       [](const std::string &dir) { WriteWholeFile(dir + "/TABLE.LBR", std::string(kTableBytes, '\0')); },
       "1993-05-31 12:00:00", Outcome::kTableStop,
       "** FATAL ERROR  TABLE.LBR is damaged: its block for 1990 to 1994 puts Jupiter 0 AU from "
       "the Sun **"},
      // One count changed in the block of the run: Saturn 1000 AU out.
      {"TABLE.LBR with an absurd distance in one block",
       [](const std::string &dir) {
         std::string bytes = ReadWholeFile(dir + "/TABLE.LBR");
         const std::size_t at = 78 * kTableBlockBytes + 4 * (21 + 14); // block of 1990, Saturn's distance
         const std::uint32_t count = 1000000000;           // 1000 AU
         for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(count >> (8 * b) & 0xFF);
         WriteWholeFile(dir + "/TABLE.LBR", bytes);
       },
       "1993-05-31 12:00:00", Outcome::kTableStop,
       "** FATAL ERROR  TABLE.LBR is damaged: its block for 1990 to 1994 puts Saturn 1000 AU "
       "from the Sun **"},
      {"TABLE.LBR empty", TableOf(0), "1993-05-31 12:00:00", Outcome::kTableStop, kNoBlock1990},
      {"TABLE.LBR one byte short of a block", TableOf(335), "1993-05-31 12:00:00",
       Outcome::kTableStop, kNoBlock1990},
      {"TABLE.LBR one byte short, a run in its cut last block", TableOf(kTableBytes - 1),
       "2397-06-15 12:00:00", Outcome::kTableStop,
       "** FATAL ERROR  TABLE.LBR has no block for 2395 to 2399; it covers 1600 to 2394, and the "
       "last day that can be prepared is 2394-12-29 **"},
      {"TABLE.LBR one byte short, a run in a whole block", TableOf(kTableBytes - 1),
       "1993-05-31 12:00:00", Outcome::kWritten, ""},
      {"TABLE.LBR of the wrong size, a block and a half", TableOf(504), "1993-05-31 12:00:00",
       Outcome::kTableStop,
       "** FATAL ERROR  TABLE.LBR has no block for 1990 to 1994; it covers 1600 to 1604, and the "
       "last day that can be prepared is 1604-12-29 **"},
      {"TABLE.LBR of the wrong size, 100 bytes too many", TableOf(kTableBytes + 100),
       "2397-06-15 12:00:00", Outcome::kWritten, ""},
      {"year 1595, before the table", Nothing, "1597-06-15 12:00:00", Outcome::kTableStop,
       kBefore1600},
      {"1 January 1600, the day before is 1599", Nothing, "1600-01-01 12:00:00",
       Outcome::kTableStop, kFirstDays},
      {"2 January 1600, the first date that runs", Nothing, "1600-01-02 00:00:01",
       Outcome::kWritten, ""},
      {"year 2395, the last block", Nothing, "2397-06-15 12:00:00", Outcome::kWritten, ""},
      {"29 December 2399, the last date that runs", Nothing, "2399-12-29 23:59:59",
       Outcome::kWritten, ""},
      {"30 December 2399, the day after next is 2400", Nothing, "2399-12-30 00:00:01",
       Outcome::kTableStop, kLastDays},
      {"31 December 2399, the next day is 2400", Nothing, "2399-12-31 12:00:00",
       Outcome::kTableStop, kLastDays},
      // Ten hours east of Greenwich local midnight comes ten hours earlier:
      // 2 January 1600 begins on 1 January's Universal Time, and 30 December
      // 2399 is served.
      {"2 January 1600 ten hours east", Site("-10\n151E13\n33S52\n"), "1600-01-02 12:00:00",
       Outcome::kTableStop,
       "** FATAL ERROR  TABLE.LBR covers 1600 to 2399, and a day needs the day before it and the "
       "two after it: the first day that can be prepared is 1600-01-03 **"},
      {"30 December 2399 ten hours east", Site("-10\n151E13\n33S52\n"), "2399-12-30 12:00:00",
       Outcome::kWritten, "Time Zone: -10.000000"},
      {"year 2400, past the table", Nothing, "2400-06-15 12:00:00", Outcome::kTableStop,
       kAfter2399},
      // Past the 16 bits of the stamp's year: the real year is named.
      {"year 33239, past the stamp's years", Nothing, "33239-06-15 12:00:00",
       Outcome::kTableStop,
       "** FATAL ERROR  TABLE.LBR has no block for 33235 to 33239; it covers 1600 to 2399 **"},
  });
}

// Whatever the site file holds, the run completes: its first item is the
// time zone when it is a finite number or a zone, the system's zone when it
// is a misspelled zone name, else the default of 4 hours west.
TEST_F(CubiprepFaults, SiteFile) {
  std::string garbage = "\x7f" "ELF\x02\x01\x01";
  for (unsigned i = 0, x = 12345; i < 4096; ++i) {
    x = x * 1103515245u + 12345u; // fixed pseudo-random bytes
    garbage += static_cast<char>(x >> 16);
  }
  std::string lines;
  while (lines.size() < 10u << 20) lines += "71W14\n";
  const char *const kDefault = "Time Zone: 4.000000";
  RunTable({
      {"site file empty", Site(""), "1993-05-31 12:00:00", Outcome::kWritten, kDefault, "",
       "cubiprep: the site file has no time zone: the default 4 is used.\n"},
      {"site file of binary garbage", Site(garbage), "1993-05-31 12:00:00", Outcome::kWritten,
       kDefault, "", "is neither a number of hours nor a zone"},
      {"site file with only the time zone", Site("5\n"), "1993-05-31 12:00:00",
       Outcome::kWritten, "Time Zone: 5.000000", "",
       "cubiprep: the site file has no longitude: the default 71W14 is used.\n"},
      {"site file with nan items", Site("nan\nnan\nnan\n"), "1993-05-31 12:00:00",
       Outcome::kWritten, kDefault, "", "the time zone 'nan' is no number of hours"},
      {"site file with inf items", Site("inf\n71W14\n42N23\n"), "1993-05-31 12:00:00",
       Outcome::kWritten, kDefault, "", "the time zone 'inf' is no number of hours"},
      {"site file with 1e400 items", Site("1e400\n1e400\n1e400\n"), "1993-05-31 12:00:00",
       Outcome::kWritten, kDefault, "", "the time zone '1e400' is no number of hours"},
      {"site file with a time zone of 1e300 hours", Site("1e300\n71W14\n42N23\n"),
       "1993-05-31 12:00:00", Outcome::kWritten, kDefault, "",
       "the time zone '1e300' is no number of hours"},
      // A zone that counts leap seconds keeps no civil clock.
      {"site file in a leap-second zone", Site("right/UTC\n71W14\n42N23\n"),
       "1993-05-31 12:00:00", Outcome::kWritten, kDefault, "",
       "the time zone 'right/UTC' is neither a number of hours nor a zone of the system's zone "
       "database (its clock counts leap seconds, which no civil clock shows)"},
      // A misspelled zone name: the system's zone (UTC in these runs).
      {"site file with a misspelled zone", Site("Europe/Pariss\n2E20\n48N52\n"),
       "1993-05-31 12:00:00", Outcome::kWritten, "Time Zone: 0.000000 (UTC)", "",
       "cubiprep: the time zone 'Europe/Pariss' is neither a number of hours nor a zone of the "
       "system's zone database: the system's zone UTC is used (the names are those under "
       "/usr/share/zoneinfo, as Europe/Paris).\n"},
      {"site file with a word for a zone", Site("Paris\n2E20\n48N52\n"), "1993-05-31 12:00:00",
       Outcome::kWritten, kDefault, "", "the time zone 'Paris' is neither a number of hours"},
      {"site file with minus signs", Site("5\n71W-14\n-42N23\n"), "1993-05-31 12:00:00",
       Outcome::kWritten, "Time Zone: 5.000000", "",
       "cubiprep: the longitude '71W-14' is read as 70W46: a minus sign makes only the number "
       "after it negative (71 degrees and -14 minutes), it names no side; give the side by the "
       "letter alone, as 71W14 or 71E14.\n"},
      // Dated a day after the present moment: told, and the day prepared.
      {"site file dated in the future",
       [](const std::string &dir) {
         WriteWholeFile(dir + "/Velorin.Dat", "5\n71W14\n42N23\n");
         const timespec t[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 86400, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/Velorin.Dat").c_str(), t, 0), 0);
       },
       "1993-05-31 12:00:00", Outcome::kWritten, "Time Zone: 5.000000", "",
       " UT, after the present moment: the system clock or the file's time stamp is wrong, and "
       "its time no longer tells whether Cubic.Eph is newer.\n"},
      {"site file with CR-LF line ends", Site("-1.5\r\n71E14\r\n42N23\r\n"),
       "1993-05-31 12:00:00", Outcome::kWritten, "Time Zone: -1.500000"},
      {"site file of 10 MB after the time zone", Site("5\n" + lines), "1993-05-31 12:00:00",
       Outcome::kWritten, "Time Zone: 5.000000"},
      {"site file of 10 MB of digits", Site(std::string(10u << 20, '7')), "1993-05-31 12:00:00",
       Outcome::kWritten, kDefault, "", "is no number of hours"},
      {"site file is a directory",
       [](const std::string &dir) { fs::create_directory(dir + "/Velorin.Dat"); },
       "1993-05-31 12:00:00", Outcome::kWritten, "",
       "cubiprep: cannot read Velorin.Dat: a directory, not a regular file" + kSiteDefaults},
      {"site file is a FIFO", Fifo("Velorin.Dat"), "1993-05-31 12:00:00", Outcome::kWritten, "",
       "cubiprep: cannot read Velorin.Dat: a FIFO, not a regular file" + kSiteDefaults},
  });
}

// Files that are there but that the user may not read, as nobody (in a
// directory nobody may write to, so that the run can replace Cubic.Eph).
// The messages name the file and the system's reason; a file that is really
// missing keeps its own words (the rows above).
TEST_F(CubiprepFaults, UnreadableFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as nobody";
  if (!fs::exists(kAsNobody[0])) GTEST_SKIP() << "no setpriv";
  const std::string denied = std::strerror(EACCES);
  const Row rows[] = {
      {"all readable, run as nobody", Nothing, "1993-05-31 12:00:00", Outcome::kWritten, ""},
      {"TABLE.LBR unreadable", Unreadable("TABLE.LBR"), "1993-05-31 12:00:00",
       Outcome::kTableStop, "** FATAL ERROR  cannot read TABLE.LBR: " + denied + " **"},
      {"Cubic.Eph unreadable", Unreadable("Cubic.Eph"), "1993-05-31 12:00:00", Outcome::kWritten,
       "", "cubiprep: cannot read Cubic.Eph: " + denied},
      {"site file unreadable", Unreadable("Velorin.Dat"), "1993-05-31 12:00:00",
       Outcome::kWritten, "", "cubiprep: cannot read Velorin.Dat: " + denied + kSiteDefaults},
  };
  for (const Row &row : rows) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    PutGoodFiles(dir.path());
    row.damage(dir.path());
    Check(row, dir.path(), kAsNobody);
  }
}

// Standard streams closed, or standard output full (the kernel's
// always-full device): no notice goes astray into a file of ours, and a
// report that went nowhere is said on standard error with status 1 (a run
// that fails already keeps its own status and line).
TEST_F(CubiprepFaults, StandardStreams) {
  const std::string full = "cubiprep: cannot write standard output: " +
                           std::string(std::strerror(ENOSPC)) + "\n";
  struct StreamRow {
    const char *what;
    const char *when;
    std::vector<std::string> args;
    std::string stdout_file;
    int closed_fd;
    bool table;
    int status;
    std::string err;
    bool written; // a new record of the run's date; else the old file kept
  } rows[] = {
      {"standard output full", "1993-05-31 12:00:00", {}, "/dev/full", -1, true, 1, full, true},
      {"standard output full, Cubic.Eph up to date", "1993-05-30 12:00:00", {}, "/dev/full", -1,
       true, 1, full, false},
      {"standard output full, TABLE.LBR missing", "1993-05-31 12:00:00", {}, "/dev/full", -1,
       false, 2, std::string(kNoTable) + "\n" + full, false},
      {"standard output full, --help", "1993-05-31 12:00:00", {"--help"}, "/dev/full", -1, true,
       1, full, false},
      {"standard input closed", "1993-05-31 12:00:00", {}, "", 0, true, 0, "", true},
      {"standard output closed", "1993-05-31 12:00:00", {}, "", 1, true, 0, "", true},
      {"standard error closed, TABLE.LBR missing", "1993-05-31 12:00:00", {}, "", 2, false, 2,
       "", false},
  };
  for (const StreamRow &row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    PutGoodFiles(dir.path());
    // A complete site, so that standard error holds only the row's own lines;
    // the ephemeris made after it.
    WriteWholeFile(dir / "Velorin.Dat", "4\n71W14\n42N23\n");
    const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 2, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "Cubic.Eph").c_str(), later, 0), 0);
    if (!row.table) fs::remove(dir / "TABLE.LBR");
    auto names_before = ListDir(dir.path());
    if (row.written) {
      names_before.push_back("Cubic.Src"); // what made the new Cubic.Eph
      std::sort(names_before.begin(), names_before.end());
    }
    RunOptions o;
    o.dir = dir.path();
    o.fake_time = row.when;
    o.args = row.args;
    o.stdout_file = row.stdout_file;
    o.closed_fd = row.closed_fd;
    o.timeout_ms = 20000;
    const ProcessResult r = RunProgram(kBinary, o);
    std::printf("%-58s status %d: %s", row.what, r.status, r.err.empty() ? "\n" : r.err.c_str());
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, row.status) << r.out << r.err;
    EXPECT_EQ(r.err, row.err);
    if (row.closed_fd == 2) {
      EXPECT_NE(r.out.find(kNoTable), std::string::npos) << r.out;
    }
    const std::string cubic = ReadWholeFile(dir / "Cubic.Eph");
    if (row.written) {
      int month, day, year;
      DateOf(row.when, &month, &day, &year);
      CubicRecord rec;
      EXPECT_EQ(ReadCubicFile((dir / "Cubic.Eph").c_str(), &rec), CubicFileState::kValid);
      EXPECT_EQ(cubic.substr(0, 4), Stamp(month, day, year));
    } else {
      EXPECT_TRUE(cubic == good_) << "the old Cubic.Eph changed";
    }
    EXPECT_EQ(ListDir(dir.path()), names_before) << "a file came or went";
  }
}

// ---- Signals and temporary files -----------------------------------------

// Starts argv (absolute program path first) in dir, in a session of its
// own, with standard output and error on /dev/null; returns its pid.
pid_t Spawn(const std::vector<std::string> &argv, const std::string &dir) {
  std::vector<char *> cargv;
  for (const std::string &a : argv) cargv.push_back(const_cast<char *>(a.c_str()));
  cargv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  return pid;
}

// Waits for pid at most timeout_ms; kills its session when it does not end.
// Returns its wait status, or -1 after a kill.
int WaitFor(pid_t pid, int timeout_ms) {
  for (int waited = 0;; waited += 10) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (waited >= timeout_ms) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(10000);
  }
}

// The first child of pid, 0 while there is none.
pid_t ChildOf(pid_t pid) {
  const std::string children =
      ReadWholeFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  return static_cast<pid_t>(std::atol(children.c_str()));
}

// The file of dir that process pid is writing, "" while there is none: a
// temporary file with a name (Cubic.Eph.XXXXXX), or one without (the
// kernel shows "#INODE (deleted)"), open among its descriptors.
std::string FileBeingWrittenIn(pid_t pid, const std::string &dir) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto &e : fs::directory_iterator(fds, ec)) {
    const fs::path target = fs::read_symlink(e.path(), ec);
    if (ec || target.parent_path() != fs::path(dir)) continue;
    const std::string name = target.filename().string();
    if (name.rfind("Cubic.Eph.", 0) == 0 || name.rfind("#", 0) == 0) return name;
  }
  return "";
}

// Swiss Ephemeris files damaged where today's date lies: bytes 37 to 39 %
// of the Moon's file overwritten with fixed pseudo-random bytes, in a copy
// of the installed files in dir.
void DamagedMoonFiles(const fs::path &dir) {
  for (const auto &e : fs::directory_iterator(SWE_EPHE_DIR))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
  std::string moon = ReadWholeFile((dir / "semo_18.se1").string());
  unsigned x = 12345;
  for (std::size_t i = moon.size() * 37 / 100; i < moon.size() * 39 / 100; ++i) {
    x = x * 1103515245u + 12345u;
    moon[i] = static_cast<char>(x >> 16);
  }
  WriteWholeFile((dir / "semo_18.se1").string(), moon);
}

// The precise mode without the Swiss Ephemeris files, or with one that
// fails or lies: status 1 with the failure in the library's own words (or,
// for a value that is none, what it gave); no quiet fall back on the
// built-in theories, no report and no "Cubic ready", and the old Cubic.Eph
// kept.
TEST_F(CubiprepFaults, PreciseWithoutAWorkingSwissEphemeris) {
  TempDir damaged, empty;
  DamagedMoonFiles(damaged.path());
  const struct {
    const char *what;
    std::vector<std::pair<std::string, std::string>> env;
    std::string err; // a phrase of standard error
  } rows[] = {
      {"no files", {{"SE_EPHE_PATH", empty.path()}},
       "cubiprep: the Swiss Ephemeris files are not in " + empty.path()},
      {"a library whose every value is NaN", {{"LD_LIBRARY_PATH", LYING_SWE_DIR}},
       "cubiprep: the Swiss Ephemeris gives the Sun a longitude of nan degrees for 2000-01-01, "
       "which is none (the library libswe.so.2 does not work as it should); --precise does not "
       "fall back on the built-in theories.\n"},
      // The Sun needs the Moon's file too (the Earth is the barycentre's).
      {"the Moon's file damaged at today's date", {{"SE_EPHE_PATH", damaged.path()}},
       "cubiprep: the Swiss Ephemeris gives no position of the Sun for 2026-12-18: error in "
       "ephemeris file " + damaged.path() + "/semo_18.se1: 32 coefficients instead of 29; "
       "--precise does not fall back on the built-in theories.\n"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    PutGoodFiles(dir.path());
    WriteWholeFile(dir / "Velorin.Dat", "4\n71W14\n42N23\n");
    const std::string before = ReadWholeFile(dir / "Cubic.Eph");
    RunOptions o;
    o.dir = dir.path();
    o.fake_time = "2026-12-21 12:00:00";
    o.args = {"--precise"};
    o.env = row.env;
    o.timeout_ms = 20000;
    const ProcessResult r = RunProgram(kBinary, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("do not cover"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Cubic ready"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Moon "), std::string::npos) << "a report was printed: " << r.out;
    EXPECT_EQ(ReadWholeFile(dir / "Cubic.Eph"), before);
  }
}

// SIGINT, SIGTERM and SIGHUP while the temporary file exists: the run ends
// by that signal, the file is gone and the old Cubic.Eph stays. strace
// holds the run in its fsync of the temporary file for a second, so
// that the signal always falls inside that window.
TEST_F(CubiprepFaults, SignalDuringTheWriteRemovesTheTemporaryFile) {
  const std::string strace = "/usr/bin/strace";
  TempDir probe;
  if (!fs::exists(strace) ||
      WaitFor(Spawn({strace, "-qq", "-o", "/dev/null", "/bin/true"}, probe.path()), 10000) != 0)
    GTEST_SKIP() << "strace cannot trace here";
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    PutGoodFiles(dir.path());
    const pid_t tracer =
        Spawn({strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
               "inject=fsync:delay_enter=1s", kBinary},
              dir.path());
    // The fsync is held back a second: the signal comes while the new
    // file is written.
    std::string temp;
    pid_t run = 0;
    for (int i = 0; i < 1000 && temp.empty(); ++i) {
      usleep(10000);
      run = ChildOf(tracer);
      if (run > 0) temp = FileBeingWrittenIn(run, dir.path());
    }
    ASSERT_NE(temp, "") << "no file was written";
    kill(run, sig);
    const int status = WaitFor(tracer, 20000);
    ASSERT_NE(status, -1) << "the run did not end";
    // strace ends as its program did: by the same signal.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig))
        << "wait status " << status;
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"Cubic.Eph", "TABLE.LBR"}));
    EXPECT_TRUE(ReadWholeFile(dir / "Cubic.Eph") == good_) << "the old Cubic.Eph changed";
  }
}

// Temporary files a killed run left (SIGKILL gives no chance to remove
// them) go once they are ten minutes old; a younger one may be a concurrent
// run's and stays, and so does anything not of the writer's pattern.
TEST_F(CubiprepFaults, LeftTemporaryFilesAreRemovedWhenStale) {
  TempDir dir;
  PutGoodFiles(dir.path());
  const char *when = "1993-05-31 12:00:00";
  std::tm tm{};
  strptime(when, "%Y-%m-%d %H:%M:%S", &tm);
  const std::time_t now = timegm(&tm);
  struct Left {
    const char *name;
    bool directory;
    std::time_t age; // seconds before the run
    bool stays;
  } left[] = {
      {"Cubic.Eph.Ab3xY9", false, 3600, false},
      {"Cubic.Eph.q7Rt0Z", false, 11 * 60, false},
      {"Cubic.Eph.Fr3sh1", false, 60, true},      // a concurrent run's
      {"Cubic.Eph.future", false, -3600, true},   // a clock set back
      {"Cubic.Eph.notes", false, 3600, true},     // five letters
      {"Cubic.Eph.backup1", false, 3600, true},   // seven
      {"Cubic.Eph.my-one", false, 3600, true},    // not letters and digits
      {"Cubic.Eph.Dir123", true, 3600, true},     // no regular file
      {"Velorin.Dat.Ab3xY9", false, 3600, true},  // another file's name
  };
  std::vector<std::string> want = {"Cubic.Eph", "Cubic.Src", "TABLE.LBR"};
  for (const Left &l : left) {
    const std::string path = dir / l.name;
    if (l.directory)
      fs::create_directory(path);
    else
      WriteWholeFile(path, "partial");
    const timespec times[2] = {{now - l.age, 0}, {now - l.age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << l.name;
    if (l.stays) want.push_back(l.name);
  }
  std::sort(want.begin(), want.end());
  RunOptions o;
  o.dir = dir.path();
  o.fake_time = when;
  const ProcessResult r = RunProgram(kBinary, o);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ListDir(dir.path()), want);
}

// ---- A working directory of its own file system --------------------------

// A tmpfs mounted on a fresh directory, in this process's own mount
// namespace; unmounted and removed when the object goes.
class SmallFileSystem {
public:
  // options as for mount -o, e.g. "size=64k"
  explicit SmallFileSystem(const std::string &options) {
    if (mount("velorin-test", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
      error_ = std::string("mount tmpfs: ") + std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (error_.empty()) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  const std::string &error() const { return error_; }
  const std::string &path() const { return dir_.path(); }
  // Makes the file system read-only; returns an error text or "".
  std::string MakeReadOnly() {
    if (mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("remount read-only: ") + std::strerror(errno);
    return "";
  }
  // Fills every free byte with one file; returns an error text or "".
  std::string Fill() {
    std::FILE *f = std::fopen((dir_.path() + "/filler").c_str(), "wb");
    if (f == nullptr) return std::string("filler: ") + std::strerror(errno);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string chunk(4096, '\0');
    while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) {
    }
    while (std::fputc(0, f) != EOF) {
    }
    const int err = errno;
    std::fclose(f);
    return err == ENOSPC ? "" : std::string("filler: ") + std::strerror(err);
  }

private:
  TempDir dir_;
  std::string error_;
};

// Mounts need a mount namespace of this process's own, so that they cannot
// outlive it; an empty text when there is one.
std::string PrivateMounts() {
  static const std::string error = [] {
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    // Nothing mounted here may reach the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("private /: ") + std::strerror(errno);
    return std::string();
  }();
  return error;
}

// The working directory cannot take the new file: read-only, out of space,
// out of inodes. Each run reports it and keeps the old file.
TEST_F(CubiprepFaults, WorkingDirectoryReadOnlyOrFull) {
  const std::string error = PrivateMounts();
  if (!error.empty())
    GTEST_SKIP() << "mounting is not permitted here (" << error
                 << "): the read-only and full directories are not tested";
  struct MountRow {
    Row row;
    std::string options;
    bool read_only, fill;
  } rows[] = {
      {{"working directory read-only", Nothing, "1993-05-31 12:00:00", Outcome::kWriteFails,
        std::string("cubiprep: cannot write Cubic.Eph: ") + std::strerror(EROFS)},
       "size=1m", true, false},
      {{"working directory on a full file system", Nothing, "1993-05-31 12:00:00",
        Outcome::kWriteFails, std::string("cubiprep: cannot write Cubic.Eph: ") + std::strerror(ENOSPC)},
       "size=256k", false, true},
      // The root, TABLE.LBR and Cubic.Eph take the only three inodes.
      {{"working directory without a free inode", Nothing, "1993-05-31 12:00:00",
        Outcome::kWriteFails, std::string("cubiprep: cannot write Cubic.Eph: ") + std::strerror(ENOSPC)},
       "size=1m,nr_inodes=3", false, false},
  };
  for (MountRow &m : rows) {
    SmallFileSystem fsys(m.options);
    ASSERT_EQ(fsys.error(), "") << m.row.what;
    PutGoodFiles(fsys.path());
    if (m.fill) {
      ASSERT_EQ(fsys.Fill(), "") << m.row.what;
    }
    if (m.read_only) {
      ASSERT_EQ(fsys.MakeReadOnly(), "") << m.row.what;
    }
    Check(m.row, fsys.path());
  }
}

} // namespace
