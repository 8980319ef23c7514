// tablegen: writes TABLE.LBR, the outer planets' element table, from the
// Swiss Ephemeris.
//
//   tablegen [-v] [-j THREADS] OUTPUT EPHE_DIR
//
//   -v          also print the largest residual of every block
//   -j THREADS  blocks fitted in parallel (default: one per processor)
//
// For every five-year block from 1600 through 2395 (up to the end of 2399)
// and for Jupiter, Saturn, Uranus and Neptune, it samples the heliocentric
// geometric longitude, latitude and distance, referred to the mean ecliptic
// and equinox of date (the theory adds the nutation itself), and fits each
// of the twelve rows by least squares with a polynomial of degree 6 in f,
// the time since 0h of 1 January of the block's first year in units of
// 2000 days (the longitude unwrapped first). Coefficients are written as
// little-endian int32 counts of 1e-6 radian or AU, 12 rows of 7 per block,
// blocks in time order, no header.
//
// Dates the ephemeris files of EPHE_DIR cover are taken from them (DE431);
// earlier dates from the library's analytical ephemeris. The output depends
// only on the ephemeris: each block is computed on its own, whatever the
// number of threads, and the same input gives the same bytes.
#include <swephexp.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "block_fit.h"
#include "table_lbr.h"
#include "terr.h"

namespace {

constexpr int kFirstYear = kTableFirstYear;
constexpr int kLastBlockYear = kTableLastBlockYear;
constexpr int kBlocks = kTableBlocks;
constexpr int kSamples = 288; // per block
constexpr int kPlanets = 4;
constexpr int kPlanetId[kPlanets] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE};
constexpr const char *kPlanetName[kPlanets] = {"Jupiter", "Saturn", "Uranus", "Neptune"};
constexpr const char *kRowName[3] = {"longitude", "latitude", "distance"};
constexpr int32 kFlags = SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT | SEFLG_RADIANS;
constexpr long double kPiL = 3.141592653589793238462643383280L;
constexpr long double kTwoPiL = 2 * kPiL;

struct Block {
  std::int32_t count[kTableRows][kTableColumns];
  RowFit fit[kTableRows];
  int analytic_samples; // samples taken from the analytical ephemeris
  bool ok;
  std::string error;
};

struct Ephemeris {
  std::string dir;
  double file_start, file_end; // JD range of the planetary file
};

// Samples and fits one block into *out.
void FitBlock(const Ephemeris &eph, int index, Block *out) {
  const int year = kFirstYear + kTableYearsPerBlock * index;
  const double jd0 = MeeusJD(year, 1, 1, 0.0);
  const double jd1 = MeeusJD(year + kTableYearsPerBlock, 1, 1, 0.0);
  const long double f_end = (static_cast<long double>(jd1) - jd0) / 2000.0L;
  std::vector<long double> x(kSamples);
  std::vector<long double> y[kTableRows];
  for (auto &v : y) v.resize(kSamples);
  out->analytic_samples = 0;
  for (int i = 0; i < kSamples; i++) {
    // Chebyshev nodes over the block: least squares on them comes close to
    // the smallest largest error, where evenly spread samples would leave
    // about twice as much at the block's ends.
    x[i] = (1.0L - std::cos(kPiL * (i + 0.5L) / kSamples)) / 2;
    const double jd = jd0 + static_cast<double>(x[i] * (static_cast<long double>(jd1) - jd0));
    x[i] = (static_cast<long double>(jd) - jd0) / (static_cast<long double>(jd1) - jd0);
    const bool in_file = jd >= eph.file_start && jd <= eph.file_end;
    const int32 flags = kFlags | (in_file ? SEFLG_SWIEPH : SEFLG_MOSEPH);
    if (!in_file) out->analytic_samples++;
    for (int p = 0; p < kPlanets; p++) {
      double xx[6];
      char serr[AS_MAXCH] = "";
      const int32 got = swe_calc(jd, kPlanetId[p], flags, xx, serr);
      if (got < 0 || (in_file && !(got & SEFLG_SWIEPH))) {
        out->ok = false;
        out->error = std::string(kPlanetName[p]) + " at JD " + std::to_string(jd) +
                     ": " + (serr[0] ? serr : "not from the ephemeris files");
        return;
      }
      y[3 * p][i] = xx[0];
      y[3 * p + 1][i] = xx[1];
      y[3 * p + 2][i] = xx[2];
    }
  }
  // Unwrap the longitudes: steps between samples are far below half a turn.
  for (int p = 0; p < kPlanets; p++) {
    std::vector<long double> &l = y[3 * p];
    for (int i = 1; i < kSamples; i++) {
      while (l[i] - l[i - 1] > kTwoPiL / 2) l[i] -= kTwoPiL;
      while (l[i] - l[i - 1] < -kTwoPiL / 2) l[i] += kTwoPiL;
    }
  }
  for (int r = 0; r < kTableRows; r++) {
    if (!FitRow(f_end, x, y[r], &out->fit[r])) {
      out->ok = false;
      out->error = std::string("block ") + std::to_string(year) + ", " +
                   kPlanetName[r / 3] + " " + kRowName[r % 3] +
                   ": fit out of range or badly conditioned";
      return;
    }
    for (int c = 0; c < kTableColumns; c++) out->count[r][c] = out->fit[r].count[c];
  }
  out->ok = true;
}

void Worker(const Ephemeris &eph, std::atomic<int> *next, std::vector<Block> *blocks) {
  // The library keeps its state per thread: each opens its own files.
  std::vector<char> dir(eph.dir.begin(), eph.dir.end());
  dir.push_back('\0');
  swe_set_ephe_path(dir.data());
  for (int k; (k = next->fetch_add(1)) < kBlocks;) FitBlock(eph, k, &(*blocks)[k]);
  swe_close();
}

// The JD range of the planetary file in dir; false when there is none.
bool FindFileRange(const std::string &dir, Ephemeris *eph) {
  std::vector<char> d(dir.begin(), dir.end());
  d.push_back('\0');
  swe_set_ephe_path(d.data());
  double xx[6];
  char serr[AS_MAXCH] = "";
  const double j2000 = 2451545.0;
  const int32 got = swe_calc(j2000, SE_JUPITER, kFlags | SEFLG_SWIEPH, xx, serr);
  int denum = 0;
  const char *name = swe_get_current_file_data(0, &eph->file_start, &eph->file_end, &denum);
  const bool ok = got >= 0 && (got & SEFLG_SWIEPH) && name != nullptr;
  if (!ok) std::fprintf(stderr, "tablegen: no planetary file in %s: %s\n", dir.c_str(), serr);
  swe_close();
  eph->dir = dir;
  return ok;
}

void PutInt32LE(std::int32_t v, unsigned char *p) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

int Usage() {
  std::fprintf(stderr, "usage: tablegen [-v] [-j THREADS] OUTPUT EPHE_DIR\n");
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  unsigned threads = std::thread::hardware_concurrency();
  bool verbose = false;
  int argi = 1;
  for (;;) {
    if (argi < argc && std::strcmp(argv[argi], "-v") == 0) {
      verbose = true;
      argi += 1;
    } else if (argi + 1 < argc && std::strcmp(argv[argi], "-j") == 0) {
      threads = static_cast<unsigned>(std::atoi(argv[argi + 1]));
      argi += 2;
    } else {
      break;
    }
  }
  if (argc - argi != 2) return Usage();
  const std::string output = argv[argi];
  if (threads < 1) threads = 1;
  if (threads > 16) threads = 16;

  Ephemeris eph;
  if (!FindFileRange(argv[argi + 1], &eph)) return 1;

  std::vector<Block> blocks(kBlocks);
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; t++) pool.emplace_back(Worker, std::cref(eph), &next, &blocks);
  for (auto &t : pool) t.join();

  long double worst[kTableRows] = {};
  int analytic = 0;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(kBlocks) * kTableBlockBytes);
  for (int k = 0; k < kBlocks; k++) {
    const Block &b = blocks[k];
    if (!b.ok) {
      std::fprintf(stderr, "tablegen: %s\n", b.error.c_str());
      return 1;
    }
    analytic += b.analytic_samples;
    if (verbose) {
      std::printf("%d", kFirstYear + kTableYearsPerBlock * k);
      for (int r = 0; r < kTableRows; r++)
        std::printf(r % 3 == 2 ? " %8.2Le" : " %6.3Lf", b.fit[r].max_resid * (r % 3 == 2 ? 1.0L : 206264.806L));
      std::printf("  cond %.2Le\n", b.fit[0].max_cond);
    }
    for (int r = 0; r < kTableRows; r++) {
      if (b.fit[r].max_resid > worst[r]) worst[r] = b.fit[r].max_resid;
      for (int c = 0; c < kTableColumns; c++)
        PutInt32LE(b.count[r][c], &bytes[k * kTableBlockBytes + 4 * (kTableColumns * r + c)]);
    }
  }

  const std::string tmp = output + ".tmp";
  std::FILE *fp = std::fopen(tmp.c_str(), "wb");
  if (fp == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), fp) != bytes.size() ||
      std::fclose(fp) != 0 || std::rename(tmp.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "tablegen: cannot write %s\n", output.c_str());
    std::remove(tmp.c_str());
    return 1;
  }

  std::printf("tablegen: %s, %d blocks %d-%d, %d samples each, %d of them from the "
              "analytical ephemeris\n",
              output.c_str(), kBlocks, kFirstYear, kLastBlockYear + 4, kSamples, analytic);
  const long double arcsec = 180.0L * 3600.0L / (kTwoPiL / 2);
  for (int p = 0; p < kPlanets; p++)
    std::printf("tablegen: largest residual at the samples, %-7s  longitude %.3Lf\"  "
                "latitude %.3Lf\"  distance %.2Le AU\n",
                kPlanetName[p], worst[3 * p] * arcsec, worst[3 * p + 1] * arcsec,
                worst[3 * p + 2]);
  return 0;
}
