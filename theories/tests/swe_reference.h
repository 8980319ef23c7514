// The Swiss Ephemeris as the outside reference, and the TABLE.LBR that the
// build makes, for the tests that compare with it.
#pragma once

#include <gtest/gtest.h>
#include <swephexp.h>

#include <filesystem>
#include <string>

// Runs each test in the build directory, where TABLE.LBR is, with the
// Swiss Ephemeris files opened.
class WithEphemeris : public ::testing::Test {
protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(VELORIN_TABLE_DIR);
    ASSERT_TRUE(std::filesystem::exists("TABLE.LBR"))
        << "TABLE.LBR missing in " << VELORIN_TABLE_DIR << " (target table_lbr)";
    std::string dir = VELORIN_SWE_EPHE_DIR;
    swe_set_ephe_path(dir.data());
  }
  void TearDown() override {
    swe_close();
    std::filesystem::current_path(old_);
  }

  // swe_calc at jd (taken as TT) that must come from the ephemeris files,
  // or from the analytical ephemeris when analytic is set.
  static void Calc(double jd, int body, int flags, double *xx, bool analytic = false) {
    char serr[AS_MAXCH] = "";
    const int got = swe_calc(jd, body, flags | (analytic ? SEFLG_MOSEPH : SEFLG_SWIEPH), xx, serr);
    ASSERT_GE(got, 0) << serr;
    if (!analytic) {
      ASSERT_TRUE(got & SEFLG_SWIEPH) << "JD " << jd << " not in the files: " << serr;
    }
  }

private:
  std::filesystem::path old_;
};
