// The ten bodies at one instant, with their report block.
#include <cstdio>

#include "preparer.h"
#include "terr.h"
#include "theories.h"

namespace {

// 31 equals signs.
constexpr const char *kSeparator = "===============================";

// The report's name of each body, by BodyIndex; a line is the name, two
// blanks and the zodiac text, and Pluto's line ends in a blank.
constexpr const char *kReportName[kBodyCount] = {"Sun", "Moon", "Mer", "Ven", "Mar",
                                                 "Jup", "Sat",  "Ura", "Nep", "Plu"};

// One report line per body, in the order the theories give them.
void ReportBody(int body, double lon, void *report) {
  ReportBodyLine(static_cast<std::FILE *>(report), body, lon);
}

} // namespace

void ReportBlockStart(std::FILE *report) { std::fprintf(report, "%s\n", kSeparator); }

void ReportBodyLine(std::FILE *report, int body, double lon) {
  std::fprintf(report, "%s  %s%s\n", kReportName[body], ZodSecStr(lon), body == kBodyCount - 1 ? " " : "");
}

int CalcAllBodiesTo(double jd, BodyLongitudes out, std::FILE *report, int *table_year,
                    int *last_year) {
  if (report != nullptr) ReportBlockStart(report);
  return TheoryLongitudesEach(jd, out, report != nullptr ? ReportBody : nullptr, report,
                              table_year, last_year);
}

int CalcAllBodies(double jd, BodyLongitudes out) {
  int table_year = 0, last_year = 0;
  const int status = CalcAllBodiesTo(jd, out, stdout, &table_year, &last_year);
  if (status == kTableRead) return 0;
  PrintOuterTableFailure(status, table_year, last_year);
  return kTableFailureExit;
}
