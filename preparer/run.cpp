// The run of cubiprep from the stamp test to "Cubic ready".
#include <cstdio>
#include <cstring>

#include "preparer.h"
#include "theories.h"

int RunCubiprep() {
  if (CubicUpToDate()) {
    std::printf("Cubic is up-to-date\n");
    return 0;
  }

  short month, day, year;
  GetToday(&month, &day, &year);
  const PrepareResult r = PrepareCubic(month, day, year, stdout);
  switch (r.outcome) {
  case PrepareOutcome::kWritten:
    return 0;
  case PrepareOutcome::kNoTable:
    PrintOuterTableFailure(kTableMissing, r.table_year, r.last_year);
    return 2;
  case PrepareOutcome::kTableNoBlock:
    PrintOuterTableFailure(kTableNoBlock, r.table_year, r.last_year);
    return 2;
  case PrepareOutcome::kNotWritten:
    break;
  }
  std::fflush(stdout); // the report first, then the reason it went nowhere
  std::fprintf(stderr, "cubiprep: cannot write %s: %s\n", kCubicFileName, std::strerror(r.error));
  return 1;
}
