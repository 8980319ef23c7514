// The whole run of cubiprep as a process: a fresh directory with TABLE.LBR
// in place, the real binary started, its report read and its exit awaited.
// Wall time per run, in milliseconds; the directory's preparation and
// removal are not timed.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "process_run.h"

namespace {

const std::string kBinary = CUBIPREP_BINARY;
const std::string kTable = CUBIPREP_TABLE_LBR;

// A run that prepares the file: four epochs, the fit and the write; with
// "--precise" the bodies come from the Swiss Ephemeris and its files.
void BM_CubiprepFreshDirectory(benchmark::State &state, const char *mode) {
  if (kTable.empty() || !std::filesystem::exists(kTable)) {
    state.SkipWithError("no TABLE.LBR");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<TempDir>();
    std::filesystem::copy_file(kTable, *dir / "TABLE.LBR");
    RunOptions o;
    o.dir = dir->path();
    if (mode[0] != '\0') o.args.push_back(mode);
    state.ResumeTiming();
    const ProcessResult r = RunProgram(kBinary, o);
    state.PauseTiming();
    if (r.status != 0) state.SkipWithError("cubiprep failed");
    dir.reset();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CubiprepFreshDirectory, theories, "")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CubiprepFreshDirectory, precise, "--precise")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The second run of a day: only the stamp test.
void BM_CubiprepUpToDate(benchmark::State &state) {
  if (kTable.empty() || !std::filesystem::exists(kTable)) {
    state.SkipWithError("no TABLE.LBR");
    return;
  }
  TempDir dir;
  std::filesystem::copy_file(kTable, dir / "TABLE.LBR");
  RunOptions o;
  o.dir = dir.path();
  if (RunProgram(kBinary, o).status != 0) {
    state.SkipWithError("cubiprep failed");
    return;
  }
  for (auto _ : state) {
    const ProcessResult r = RunProgram(kBinary, o);
    if (r.status != 0) state.SkipWithError("cubiprep failed");
  }
}
BENCHMARK(BM_CubiprepUpToDate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
