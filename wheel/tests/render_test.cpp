// The wheel rendered through the real drawing layer and librotula.so:
// symbol bits on exact pels, axis and ring pixels, the restored text
// alignment, and the command-line tool against a stored reference picture
// and, with the real fonts, the wheel-layout table: no two boxes it draws meet.
#include <cairo.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gpi.h"
#include "gpi_pels.h"
#include "layout_charts.h"
#include "rotula.h"

namespace {

constexpr LONG kRes96[2] = {3780, 3780};
constexpr POINTL kCentre{400, 300};
constexpr ULONG kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

// Symbol images as drawn, '#' a set pel, rows top to bottom.
const char *const kSunArt[16] = {
    ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
    ".#............#.", "#..............#", "#..............#", "#......##......#",
    "#......##......#", "#..............#", "#..............#", ".#............#.",
    ".#............#.", "..#..........#..", "...##......##...", ".....######.....",
};
const char *const kAriesArt[16] = {
    "..###.....###...", ".#...#...#...#..", "#.....#.#.....#.", "#.....#.#.....#.",
    "#...#..#..#...#.", ".#..#..#..#..#..", "..##...#...##...", ".......#........",
    ".......#........", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", ".......#........", "................",
};
const char *const kLibraArt[16] = {
    "......####......", ".....#....#.....", "....#......#....", "...#........#...",
    "...#........#...", "...#........#...", "....#......#....", "#....#....#....#",
    ".#####....#####.", "................", "................", "################",
    "................", "................", "................", "................",
};

LONG Arcsec(double degrees) { return static_cast<LONG>(degrees * 3600.0 + 0.5); }

// An 800 x 600 picture at 96 dpi on white, painted as the clock paints.
class RenderedWheel : public ::testing::Test {
protected:
  void SetUp() override {
    hps_ = PsCreateImage(800, 600, kRes96[0], kRes96[1]);
    ASSERT_NE(hps_, 0u);
    ASSERT_EQ(PsSetFontName(hps_, "10.Courier Bold"), kTrue);
    ASSERT_EQ(gpitest::Paper(hps_, CLR_WHITE), kTrue);
    GpiSetColor(hps_, CLR_DARKBLUE);
  }
  void TearDown() override { PsDestroy(hps_); }

  BOOL Draw(const ChartPositions &chart, LONG R = 70) {
    return UFAGPIHOUSEWHEEL(hps_, kRes96, &kCentre, R, &chart);
  }

  // Compares the 16 x 16 pels whose top-left pel is (x, y) with art, and
  // the one-pel frame around them with white; returns the mismatches.
  std::string CheckSymbol(LONG x, LONG y, const char *const art[16]) {
    std::ostringstream bad;
    for (LONG row = -1; row <= 16; ++row)
      for (LONG col = -1; col <= 16; ++col) {
        const bool inside = row >= 0 && row < 16 && col >= 0 && col < 16;
        const ULONG wanted = inside && art[row][col] == '#' ? kBlack : kWhite;
        const ULONG got = gpitest::PelOf(hps_, x + col, y - row);
        if (got != wanted)
          bad << " pel (" << x + col << ", " << y - row << ") row " << row << " col " << col
              << ": wanted " << std::hex << wanted << " got " << got << std::dec << ";";
      }
    return bad.str();
  }

  HPS hps_ = 0;
};

// Midheaven 0 Aries, Sun at 90 degrees (straight left), the other bodies on
// the right half, no axis near any of the three symbols checked.
ChartPositions PlainChart() {
  ChartPositions chart;
  std::memset(&chart, 0, sizeof chart);
  chart.MCPos = 0;
  chart.AscPos = Arcsec(120);
  const double cusps[4] = {30, 60, 130, 155}; // labels far enough apart not to be moved
  for (int i = 0; i < 4; ++i) chart.CuspPos[i] = Arcsec(cusps[i]);
  chart.BodyPos[0] = Arcsec(90);
  for (int i = 1; i < 10; ++i) chart.BodyPos[i] = Arcsec(185 + 15 * i);
  return chart;
}

TEST_F(RenderedWheel, SymbolBitsLandOnExactPels) {
  Draw(PlainChart());
  // Symbol origin (392, 308). Sun at screen angle 0, 49 mm = 185 pels left;
  // Aries (the Midheaven's sign) 63 mm = 238 pels up, Libra as far down.
  EXPECT_EQ(CheckSymbol(392 - 185, 308, kSunArt), "") << "Sun";
  EXPECT_EQ(CheckSymbol(392, 308 + 238, kAriesArt), "") << "Aries at the Midheaven";
  EXPECT_EQ(CheckSymbol(392, 308 - 238, kLibraArt), "") << "Libra at the Imum Coeli";
}

TEST_F(RenderedWheel, RedMidheavenColumnRingAndClearHub) {
  Draw(PlainChart());
  // The axis runs along pel column 400 from the hub (17 mm, 64 pels) to the
  // inner circle (56 mm, 212 pels), up and down.
  for (LONG y : {300 + 70, 300 + 140, 300 + 205, 300 - 70, 300 - 140, 300 - 205}) {
    EXPECT_EQ(gpitest::PelOf(hps_, 400, y), kRed) << "axis pel at y " << y;
    EXPECT_EQ(gpitest::PelOf(hps_, 399, y), kWhite) << "left of the axis at y " << y;
    EXPECT_EQ(gpitest::PelOf(hps_, 401, y), kWhite) << "right of the axis at y " << y;
  }
  // Inside the hub the axes are covered by the background (the system
  // window colour, not the white page).
  const ULONG background = GpiColorRgb(CLR_BACKGROUND);
  for (LONG d : {0, 20, 50}) {
    EXPECT_EQ(gpitest::PelOf(hps_, 400, 300 + d), background) << "hub at +" << d;
    EXPECT_EQ(gpitest::PelOf(hps_, 400 - d, 300), background) << "hub at -" << d;
  }
  // The thick dark-blue ring on the horizontal through the centre: outer
  // circle 265 pels out, inner 212 pels (antialiased, so nearly dark blue).
  for (LONG x : {400 + 265, 400 - 265, 400 + 212, 400 - 212}) {
    const ULONG pel = gpitest::PelOf(hps_, x, 300);
    const int r = pel >> 16, g = (pel >> 8) & 0xFF, b = pel & 0xFF;
    EXPECT_TRUE(r < 40 && g < 40 && b > 90 && b < 170) << "ring pel at x " << x << ": "
                                                       << std::hex << pel;
  }
}

TEST_F(RenderedWheel, TextAlignmentIsTheSameAfterwards) {
  ASSERT_EQ(GpiSetTextAlignment(hps_, TA_RIGHT, TA_TOP), kTrue);
  EXPECT_EQ(Draw(PlainChart()), kTrue) << "the flag of restoring the alignment";
  LONG h = 0, v = 0;
  ASSERT_EQ(GpiQueryTextAlignment(hps_, &h, &v), kTrue);
  EXPECT_EQ(h, TA_RIGHT);
  EXPECT_EQ(v, TA_TOP);
}

// ---- The command-line tool --------------------------------------------------------

// A temporary directory, removed with everything in it.
class ToolRun : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/wheel-render-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the tool with arguments in the temporary directory; returns its
  // exit status, its output and error text in out_ and err_.
  int Run(const std::string &args) {
    const std::string out = dir_ + "/stdout", err = dir_ + "/stderr";
    const std::string cmd = "cd '" + dir_ + "' && '" + WHEEL_RENDER + "' " + args + " >'" +
                            out + "' 2>'" + err + "'";
    const int status = std::system(cmd.c_str());
    out_ = Slurp(out);
    err_ = Slurp(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  std::string dir_, out_, err_;
};

// The sample chart with Mercury and Venus pulled into the Sun's degrees, so
// that the picture shows a stack of three.
const char kReferenceArgs[] =
    "--asc 276.5 --mc 211.2 --cusps 235,256,317,359 "
    "--bodies 280.4,223.3,281.2,282.0,328.0,25.3,40.4,314.8,303.2,251.5 "
    "--size 800x600 --radius 70";

TEST_F(ToolRun, RenderMatchesTheReferencePicture) {
  const std::string png = dir_ + "/wheel.png";
  ASSERT_EQ(Run(std::string(kReferenceArgs) + " -o '" + png + "'"), 0) << err_;
  const std::string refPath = std::string(WHEEL_REFERENCE_DIR) + "/wheel_800x600.png";
  cairo_surface_t *got = cairo_image_surface_create_from_png(png.c_str());
  cairo_surface_t *ref = cairo_image_surface_create_from_png(refPath.c_str());
  ASSERT_EQ(cairo_surface_status(got), CAIRO_STATUS_SUCCESS) << png;
  ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS) << refPath;
  const int w = cairo_image_surface_get_width(ref), h = cairo_image_surface_get_height(ref);
  ASSERT_EQ(cairo_image_surface_get_width(got), w);
  ASSERT_EQ(cairo_image_surface_get_height(got), h);
  cairo_surface_flush(got);
  cairo_surface_flush(ref);
  // A pel differs when a channel moves by more than a quarter of its range.
  // The cusp texts all lie in the zodiac ring, between the circles 56 and
  // 70 mm (212 and 265 pels) from the centre: there another version of the
  // font may move a few per cent of the pels. Everywhere else (axes, body
  // symbols, hub, the circles themselves) the picture must stay as it is
  // but for a few antialiased edge pels.
  constexpr int kChannelTolerance = 64;
  constexpr double kRingFrom = 216, kRingTo = 261; // pels from the centre
  constexpr double kRingAllowed = 0.05;            // fraction of the ring's pels
  constexpr long kElsewhereAllowed = 30;           // pels
  long ringPels = 0, ringDiffering = 0, elsewhereDiffering = 0;
  for (int y = 0; y < h; ++y) {
    const auto *a = reinterpret_cast<const uint32_t *>(cairo_image_surface_get_data(got) +
                                                       y * cairo_image_surface_get_stride(got));
    const auto *b = reinterpret_cast<const uint32_t *>(cairo_image_surface_get_data(ref) +
                                                       y * cairo_image_surface_get_stride(ref));
    for (int x = 0; x < w; ++x) {
      // Cairo's rows run downward; the wheel's centre is (w / 2, h / 2) in
      // either direction within a pel.
      const double r = std::hypot(x - w / 2, y - h / 2);
      const bool inRing = r >= kRingFrom && r <= kRingTo;
      ringPels += inRing;
      bool differs = false;
      for (int shift : {0, 8, 16})
        differs |= std::abs(int((a[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)) >
                   kChannelTolerance;
      if (differs) ++(inRing ? ringDiffering : elsewhereDiffering);
    }
  }
  const double ringFraction = double(ringDiffering) / double(ringPels);
  EXPECT_LE(elsewhereDiffering, kElsewhereAllowed)
      << "differing pels outside the ring: wanted at most " << kElsewhereAllowed << ", got "
      << elsewhereDiffering;
  EXPECT_LE(ringFraction, kRingAllowed)
      << "differing pels in the ring (texts): wanted at most " << kRingAllowed * 100
      << " %, got " << ringFraction * 100 << " % (" << ringDiffering << " of " << ringPels << ")";
  if (elsewhereDiffering > kElsewhereAllowed || ringFraction > kRingAllowed) {
    const std::string keep = std::filesystem::current_path().string() + "/wheel_render_failed.png";
    std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << "the rendering is kept as " << keep;
  }
  cairo_surface_destroy(got);
  cairo_surface_destroy(ref);
}

TEST_F(ToolRun, WritesAnSvgPicture) {
  const std::string svg = dir_ + "/wheel.svg";
  ASSERT_EQ(Run(std::string(kReferenceArgs) + " -o '" + svg + "'"), 0) << err_;
  const std::string text = Slurp(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("width=\"800"), std::string::npos) << text.substr(0, 300);
  EXPECT_GT(text.size(), 10000u) << "a wheel's worth of paths";
}

TEST_F(ToolRun, HelpAndUsageErrors) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(out_.find("usage: wheel-render"), std::string::npos) << out_;
  const struct { const char *args, *message; } rows[] = {
      {"--asc 10", "no output file"},
      {"--cusps 1,2,3 -o x.png", "--cusps: wanted 4 values, got 3"},
      {"--bodies 1,2 -o x.png", "--bodies: wanted 10 values, got 2"},
      {"--mc abc -o x.png", "--mc: not a number of degrees"},
      {"--size 800 -o x.png", "--size: wanted WIDTHxHEIGHT"},
      {"-o x.bmp", "must end in .png or .svg"},
      {"--frobnicate 1", "unknown option"},
      {"--asc", "--asc wants a value"},
      {"--font 9.Comic -o x.png", "unknown font"},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(Run(row.args), 2) << row.args;
    EXPECT_NE(err_.find(row.message), std::string::npos) << row.args << ": " << err_;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/x.png"));
}

// A box that wheel-render writes with --boxes.
struct DrawnBox {
  long x0, y0, x1, y1;
  std::string line;
};

std::vector<DrawnBox> ParseBoxes(const std::string &text) {
  std::vector<DrawnBox> boxes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    DrawnBox b{0, 0, 0, 0, line};
    in >> kind >> b.x0 >> b.y0 >> b.x1 >> b.y1;
    if (in && (kind == "text" || kind == "image") && b.x0 <= b.x1 && b.y0 <= b.y1)
      boxes.push_back(b);
    else
      ADD_FAILURE() << "not a box: \"" << line << "\"";
  }
  return boxes;
}

std::string Degrees(const double *v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s;
}

TEST_F(ToolRun, NoTwoBoxesDrawnWithTheRealFontsMeet) {
  // Every chart of the wheel-layout table through the tool, its texts in
  // Liberation Mono Bold, at 96, 144 and 192 dpi on the smallest wheel and
  // a roomy one: the drawing layer tells each string's cell and each
  // symbol's ink as drawn, and no two of them may share a pel.
  const std::string png = dir_ + "/wheel.png", list = dir_ + "/boxes.txt";
  for (const wheel_charts::Chart &chart : wheel_charts::kCharts)
    for (long ppm : {3780, 5669, 7559})
      for (long R : {40, 70}) {
        const long side = 2 * (R + 5) * ppm / 1000 + 2;
        const std::string args =
            "--mc " + std::to_string(chart.mc) + " --asc " + std::to_string(chart.asc) +
            " --cusps " + Degrees(chart.cusp, 4) + " --bodies " + Degrees(chart.body, 10) +
            " --res " + std::to_string(ppm) + " --radius " + std::to_string(R) + " --size " +
            std::to_string(side) + "x" + std::to_string(side);
        SCOPED_TRACE(std::string(chart.name) + ": wheel-render " + args);
        ASSERT_EQ(Run(args + " -o '" + png + "' --boxes '" + list + "'"), 0) << err_;
        const std::vector<DrawnBox> boxes = ParseBoxes(Slurp(list));
        size_t texts = 0;
        for (const DrawnBox &b : boxes) texts += b.line.compare(0, 5, "text ") == 0;
        ASSERT_EQ(texts, 24u) << "a degree and a minute at each side of six cusps";
        ASSERT_EQ(boxes.size() - texts, 22u) << "twelve signs and ten bodies";
        for (size_t i = 0; i < boxes.size(); ++i)
          for (size_t j = i + 1; j < boxes.size(); ++j) {
            const DrawnBox &a = boxes[i], &b = boxes[j];
            EXPECT_FALSE(a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1)
                << "\"" << a.line << "\" meets \"" << b.line << "\"";
          }
      }
}

TEST_F(ToolRun, BoxesOfAPlainChartAreWhereTheyAreDrawn) {
  // The Sun alone on the left of a 96-dpi wheel of 70 mm: its ink, the
  // 16 x 16 bits drawn pel for pel with its top-left pel at (207, 308) as
  // the rendering test above finds it, is the image box written.
  ASSERT_EQ(Run("--mc 0 --asc 120 --cusps 30,60,130,155 "
                "--bodies 90,200,215,230,245,260,275,290,305,320 --radius 70 -o '" + dir_ +
                "/w.png' --boxes -"),
            0)
      << err_;
  EXPECT_NE(out_.find("image 207 293 222 308\n"), std::string::npos) << out_;
  EXPECT_EQ(Run("-o '" + dir_ + "/w.png' --boxes '" + dir_ + "/no/such/dir/b.txt'"), 1);
  EXPECT_NE(err_.find("cannot write"), std::string::npos) << err_;
}

TEST_F(ToolRun, UnwritableOutputFails) {
  // A directory where the file should be cannot be replaced, even as root.
  std::filesystem::create_directory(dir_ + "/taken.png");
  EXPECT_EQ(Run("-o '" + dir_ + "/taken.png'"), 1);
  EXPECT_NE(err_.find("cannot write"), std::string::npos) << err_;
}

} // namespace
