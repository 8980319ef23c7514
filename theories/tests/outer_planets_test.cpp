// The outer planets from synthetic tables: block positioning, the
// polynomial, the correction series, and the fatal stops.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "check.h"
#include "table_lbr.h"
#include "terr.h"
#include "theories.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBlockInts = kTableValuesPerBlock;

double TOf(int y, int m, int d, double hours) {
  return (MeeusJD(y, m, d, hours) - 2415020.0) / 36525.0;
}

// Distances from the Sun (AU) that the planets really have, Jupiter to
// Neptune: a table needs them to be read at all.
constexpr std::int32_t kDistanceCounts[4] = {5200000, 9500000, 19200000, 30100000};

// A table under construction: blocks of 84 counts of 1e-6, zero but for
// each planet's constant distance.
struct Table {
  std::vector<std::int32_t> counts;
  explicit Table(int blocks) : counts(static_cast<std::size_t>(blocks) * kBlockInts, 0) {
    for (std::size_t k = 0; k < counts.size(); k += kBlockInts)
      for (int p = 0; p < 4; ++p) counts[k + 21 * static_cast<std::size_t>(p) + 14] = kDistanceCounts[p];
  }
  // Row r, column c of the block of year.
  std::int32_t &at(int year, int row, int col) {
    return counts[static_cast<std::size_t>((year - 1600) / 5) * kBlockInts + 7 * row + col];
  }
  // Writes it little-endian, then extra_bytes of a cut-off block.
  void Write(const fs::path &file, int extra_bytes = 0) const {
    std::ofstream out(file, std::ios::binary);
    for (std::int32_t v : counts) {
      const std::uint32_t u = static_cast<std::uint32_t>(v);
      const char b[4] = {char(u & 0xff), char(u >> 8 & 0xff), char(u >> 16 & 0xff),
                         char(u >> 24 & 0xff)};
      out.write(b, 4);
    }
    for (int i = 0; i < extra_bytes; i++) out.put('\x11');
  }
};

// Each test runs in a fresh working directory of its own.
class OuterPlanets : public ::testing::Test {
protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child shares this directory
    // Any Sun will do for the heliocentric fields; keep it defined.
    Nutation(0.0);
    SunPos(0.0, &SunRecord);
  }
  // Runs fn with standard output captured into printed_; fn's status.
  template <class F> int Run(F fn) {
    testing::internal::CaptureStdout();
    const int status = fn();
    printed_ = testing::internal::GetCapturedStdout();
    return status;
  }
  // What the last Run printed on standard output.
  const std::string &Printed() const { return printed_; }

  std::string printed_;
  test_support::WorkingTempDir dir_;
};

const BodyRecord *Planet(int p) {
  static const BodyRecord *const recs[4] = {&JupiterRecord, &SaturnRecord, &UranusRecord,
                                            &NeptuneRecord};
  return recs[p];
}

// At f = 0 only column 0 counts; each block and row holds its own values,
// so the values show which 336 bytes were read.
TEST_F(OuterPlanets, StartOfBlockGivesColumnZeroOfThatBlock) {
  Table t(90);
  for (int year = 1600; year < 1600 + 5 * 90; year += 5)
    for (int row = 0; row < 12; row++)
      for (int col = 0; col < 7; col++)
        // Distances stay near the planets' own, or the block is no table.
        t.at(year, row, col) =
            row % 3 == 2 ? (col == 0 ? kDistanceCounts[row / 3] : 0) + 100 * (year - 1600) + 10 * row + col
                         : (row % 3 == 1 ? -1 : 1) * (1000000 + 1000 * (year - 1600) + 10 * row + col);
  t.Write("TABLE.LBR");
  ASSERT_EQ(OuterPos(TOf(1995, 1, 1, 0.0)), 0);
  for (int p = 0; p < 4; p++) {
    const BodyRecord *r = Planet(p);
    EXPECT_EQ(r->HelioLong, (1000000 + 1000 * 395 + 10 * (3 * p)) * 1e-06) << "planet " << p;
    EXPECT_EQ(r->HelioLat, -(1000000 + 1000 * 395 + 10 * (3 * p + 1)) * 1e-06) << "planet " << p;
    EXPECT_EQ(r->Radius, (kDistanceCounts[p] + 100 * 395 + 10 * (3 * p + 2)) * 1e-06)
        << "planet " << p;
  }
}

// 31 December 1994 still belongs to the block of 1990, at f = 1825/2000.
TEST_F(OuterPlanets, LastDayOfABlockUsesThatBlockNearItsLargestFraction) {
  Table t(80);
  t.at(1990, 0, 0) = 500000;  // Jupiter: 0.5 rad
  t.at(1990, 0, 1) = 200000;  // + 0.2 rad per 2000 days
  t.at(1990, 2, 0) = 5000000; // 5 AU
  t.at(1995, 0, 0) = 3000000; // the block after: would give 3 rad
  t.at(1995, 2, 0) = 5000000;
  t.Write("TABLE.LBR");
  ASSERT_EQ(OuterPos(TOf(1994, 12, 31, 0.0)), 0);
  const double want = 0.5 + 0.2 * 0.9125;
  EXPECT_NEAR(JupiterRecord.HelioLong, want, 1e-12)
      << "wanted " << want << " got " << JupiterRecord.HelioLong;
}

TEST_F(OuterPlanets, LongitudeFoldsIntoOneTurnAndLatitudeKeepsItsSign) {
  Table t(80);
  t.at(1995, 0, 0) = 6000000;  // Jupiter 6.0 + 1.0 f: past 2 pi at f = 0.5
  t.at(1995, 0, 1) = 1000000;
  t.at(1995, 1, 0) = -50000;   // latitude -0.05 - 0.02 f
  t.at(1995, 1, 1) = -20000;
  t.at(1995, 2, 0) = 5200000;
  t.at(1995, 3, 0) = 100000;   // Saturn 0.1 - 1.0 f: below 0 at f = 0.5
  t.at(1995, 3, 1) = -1000000;
  t.at(1995, 5, 0) = 9500000;
  t.Write("TABLE.LBR");
  ASSERT_EQ(OuterPos(TOf(1995, 1, 1, 0.0) + 1000.0 / 36525.0), 0); // f = 0.5
  EXPECT_NEAR(JupiterRecord.HelioLong, 6.5 - kTwoPi, 1e-12);
  EXPECT_NEAR(JupiterRecord.HelioLat, -0.06, 1e-12);
  EXPECT_NEAR(SaturnRecord.HelioLong, -0.4 + kTwoPi, 1e-12);
  for (int p = 0; p < 4; p++) {
    EXPECT_GE(Planet(p)->GeoLong, 0.0);
    EXPECT_LT(Planet(p)->GeoLong, kTwoPi);
  }
}

TEST_F(OuterPlanets, ConstantRowsGiveTheSameValuesAllThroughTheBlock) {
  Table t(80);
  t.at(1995, 0, 0) = 1000000; // Jupiter longitude 1.0 rad
  t.at(1995, 2, 0) = 5200000; // Jupiter distance 5.2 AU
  t.Write("TABLE.LBR");
  for (double T : {TOf(1995, 1, 1, 0.0), TOf(1997, 6, 30, 7.0), TOf(1999, 12, 31, 23.0)}) {
    ASSERT_EQ(OuterPos(T), 0);
    EXPECT_EQ(JupiterRecord.HelioLong, 1.0) << "T " << T;
    EXPECT_EQ(JupiterRecord.HelioLat, 0.0) << "T " << T;
    EXPECT_EQ(JupiterRecord.Radius, 5.2) << "T " << T;
  }
}

TEST(OuterCorrect, NeptuneAtJ2000IsItsOneTermAndTheConstant) {
  NutLong = 0.0;
  NeptuneRecord.GeoLong = 1.0;
  OuterCorrect(1.0);
  const double want = 1.0 + 1e-7 * (-198.0 + 993.0 * std::cos(2.725));
  EXPECT_NEAR(NeptuneRecord.GeoLong, want, 1e-15)
      << "difference " << (NeptuneRecord.GeoLong - want) * kArcsecPerRad << "\"";
  // The nutation is then added on top.
  NutLong = 500e-7;
  NeptuneRecord.GeoLong = 1.0;
  OuterCorrect(1.0);
  EXPECT_NEAR(NeptuneRecord.GeoLong, want + 500e-7, 1e-15);
}

// Within an OuterTableReuse a block is read from the file once, and each
// year finds its own block; a block that failed is looked for again; once
// the last one ends, a replaced table is read.
TEST_F(OuterPlanets, ReuseKeepsEachYearsBlockUntilItEnds) {
  const double t1990 = TOf(1992, 1, 1, 0.0), t1995 = TOf(1995, 1, 1, 0.0);
  Table first(80);
  first.at(1990, 0, 0) = 1000000; // Jupiter 1.0 rad in the block of 1990
  first.at(1995, 0, 0) = 2000000; // and 2.0 in that of 1995
  Table second(80);
  second.at(1990, 0, 0) = 3000000;
  second.at(1995, 0, 0) = 4000000;
  {
    const OuterTableReuse outer;
    // The table is missing at first: that failure is not kept.
    int year = 0, last_year = 0;
    EXPECT_EQ(TryOuterPos(t1990, &year, &last_year), kTableMissing);
    first.Write("TABLE.LBR");
    ASSERT_EQ(OuterPos(t1990), 0);
    EXPECT_DOUBLE_EQ(JupiterRecord.HelioLong, 1.0);
    ASSERT_EQ(OuterPos(t1995), 0);
    EXPECT_DOUBLE_EQ(JupiterRecord.HelioLong, 2.0);
    second.Write("TABLE.LBR");
    {
      const OuterTableReuse inner; // a nested one keeps what the outer read
    }
    for (double T : {t1990, t1995, t1990}) {
      ASSERT_EQ(TryOuterPos(T, &year, &last_year), kTableRead);
      EXPECT_EQ(last_year, 1999);
    }
    EXPECT_DOUBLE_EQ(JupiterRecord.HelioLong, 1.0) << "the kept block of 1990";
    fs::remove("TABLE.LBR");
    ASSERT_EQ(OuterPos(t1995), 0) << "kept while the reuse lives";
    EXPECT_DOUBLE_EQ(JupiterRecord.HelioLong, 2.0);
    second.Write("TABLE.LBR");
  }
  ASSERT_EQ(OuterPos(t1990), 0);
  EXPECT_DOUBLE_EQ(JupiterRecord.HelioLong, 3.0) << "the replaced table, read after the reuse";
  const OuterTableReuse next; // the next day's preparation
  ASSERT_EQ(OuterPos(t1995), 0);
  EXPECT_DOUBLE_EQ(JupiterRecord.HelioLong, 4.0) << "no block kept from the last reuse";
}

// ---- Failures ------------------------------------------------------------

TEST_F(OuterPlanets, MissingTableGivesStatusTwo) {
  double table[kBlockInts];
  EXPECT_EQ(Run([&] { return ReadOuterTable(2020, table); }), kTableFailureExit);
  EXPECT_EQ(Printed(), "** FATAL ERROR  Table File Not Found **\n");
  // The same through the run's entry point.
  EXPECT_EQ(Run([&] { return OuterPos(TOf(2024, 5, 1, 4.0)); }), kTableFailureExit);
  EXPECT_EQ(Printed(), "** FATAL ERROR  Table File Not Found **\n");
}

// Years the file does not hold in full give status 2, with a line naming
// them and the years it covers: 80 blocks cover 1600 to 1999.
TEST_F(OuterPlanets, YearsOutsideTheTableGiveStatusTwo) {
  struct Case {
    const char *what;
    int extra_bytes; // of a cut-off last block
    double T;
    const char *want;
  } cases[] = {
      {"before 1600", 0, TOf(1599, 12, 31, 0.0),
       "** FATAL ERROR  TABLE.LBR has no block for 1595 to 1599; it covers 1600 to 1999 **\n"},
      {"past the end", 0, TOf(2000, 1, 1, 0.0),
       "** FATAL ERROR  TABLE.LBR has no block for 2000 to 2004; it covers 1600 to 1999 **\n"},
      {"short last block", 335, TOf(2003, 7, 1, 0.0),
       "** FATAL ERROR  TABLE.LBR has no block for 2000 to 2004; it covers 1600 to 1999 **\n"},
      {"far past the end", 100, TOf(2400, 1, 1, 0.0),
       "** FATAL ERROR  TABLE.LBR has no block for 2400 to 2404; it covers 1600 to 1999 **\n"},
  };
  for (const Case &c : cases) {
    Table(80).Write("TABLE.LBR", c.extra_bytes);
    EXPECT_EQ(Run([&] { return OuterPos(c.T); }), kTableFailureExit)
        << c.what;
    EXPECT_EQ(Printed(), c.want) << c.what;
  }
  // A file too short for any block.
  Table(0).Write("TABLE.LBR", 200);
  EXPECT_EQ(Run([&] { return OuterPos(TOf(1601, 1, 1, 0.0)); }), kTableFailureExit);
  EXPECT_EQ(Printed(),
            "** FATAL ERROR  TABLE.LBR holds no complete block, so no positions for 1600 to 1604 **\n");
}

// The reading step itself: the status, the covered years, and a table left
// untouched unless a whole block was read.
TEST_F(OuterPlanets, LoadOuterBlockReportsWhatItFound) {
  Table t(3);
  t.at(1610, 11, 6) = -7;
  t.Write("short.lbr", 300);
  struct Case {
    const char *path;
    int year;
    int want_status;
    int want_last_year;
  } cases[] = {
      {"short.lbr", 1610, kTableRead, 1614},
      {"short.lbr", 1600, kTableRead, 1614},
      {"short.lbr", 1615, kTableNoBlock, 1614}, // the cut-off block
      {"short.lbr", 1595, kTableNoBlock, 1614},
      {"short.lbr", 1000000000, kTableNoBlock, 1614},
      {"absent.lbr", 1610, kTableMissing, -1},
      {"dir.lbr", 1610, kTableUnreadable, -1}, // a directory opens, but is no table
      {"fifo.lbr", 1610, kTableUnreadable, -1}, // refused without waiting for a writer
      // 2^40 bytes of zeros, more blocks than an int can count years of:
      // the years stay defined, and a block far out is still read.
      {"huge.lbr", 1000000000, kTableRead, 2147483644},
  };
  fs::create_directory("dir.lbr");
  ASSERT_EQ(mkfifo("fifo.lbr", 0644), 0);
  std::error_code ec;
  { std::ofstream("huge.lbr").close(); }
  fs::resize_file("huge.lbr", std::uintmax_t{1} << 40, ec); // sparse: no space taken
  if (ec) std::printf("no sparse file of 2^40 bytes here (%s): row left out\n", ec.message().c_str());
  for (const Case &c : cases) {
    if (ec && std::string(c.path) == "huge.lbr") continue;
    double table[kBlockInts];
    for (double &v : table) v = 99.0;
    int last_year = -1;
    EXPECT_EQ(LoadOuterBlock(c.path, c.year, table, &last_year), c.want_status)
        << c.path << " " << c.year;
    EXPECT_EQ(last_year, c.want_last_year) << c.path << " " << c.year;
    if (c.want_status == kTableRead)
      EXPECT_EQ(table[83], c.year == 1610 ? -7e-06 : 0.0) << c.path << " " << c.year;
    else
      for (double v : table) ASSERT_EQ(v, 99.0) << c.path << " " << c.year;
  }
}

// A block whose distances cannot be the planets' ends the program like a
// missing one, naming the block's years and what is wrong with it; a table
// that is no regular file names the reason.
TEST_F(OuterPlanets, DamagedOrUnreadableTableEndsTheProgramWithStatusTwo) {
  struct Case {
    const char *what;
    std::function<void()> make;
    const char *want;
  } cases[] = {
      {"all-zero block",
       [] { std::ofstream("TABLE.LBR", std::ios::binary) << std::string(80 * kTableBlockBytes, '\0'); },
       "** FATAL ERROR  TABLE.LBR is damaged: its block for 1990 to 1994 puts Jupiter 0 AU from "
       "the Sun **\n"},
      {"Saturn 1000 AU away",
       [] {
         Table t(80);
         t.at(1990, 5, 0) = 1000000000;
         t.Write("TABLE.LBR");
       },
       "** FATAL ERROR  TABLE.LBR is damaged: its block for 1990 to 1994 puts Saturn 1000 AU "
       "from the Sun **\n"},
      {"Neptune leaving its range late in the block",
       [] {
         Table t(80);
         t.at(1990, 11, 6) = 2000000; // + 2 f^6 AU: 31.2 AU at the block's end
         t.Write("TABLE.LBR");
       },
       nullptr},
      {"a directory",
       [] { fs::create_directory("TABLE.LBR"); },
       "** FATAL ERROR  cannot read TABLE.LBR: a directory, not a regular file **\n"},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("TABLE.LBR", 0644), 0); },
       "** FATAL ERROR  cannot read TABLE.LBR: a FIFO, not a regular file **\n"},
  };
  for (const Case &c : cases) {
    fs::remove_all("TABLE.LBR");
    c.make();
    EXPECT_EQ(Run([&] { return OuterPos(TOf(1993, 5, 31, 4.0)); }), kTableFailureExit)
        << c.what;
    if (c.want != nullptr) {
      EXPECT_EQ(Printed(), c.want) << c.what;
    } else {
      EXPECT_NE(Printed().find("its block for 1990 to 1994 puts Neptune 3"), std::string::npos)
          << c.what << ": " << Printed();
    }
  }
}

} // namespace
