// wheel-render: draws a house wheel for positions given in degrees into a
// PNG or SVG file, the way the clock's wheel window paints it: erase, dark
// blue, then UFAGPIHOUSEWHEEL at the centre of the picture.
//
//   wheel-render [--asc DEG] [--mc DEG] [--cusps C11,C12,C2,C3]
//                [--bodies SUN,MOON,...,PLUTO] [--size WxH] [--res PPM[,PPM]]
//                [--radius MM] [--font NAME] [--boxes FILE] -o FILE.png|FILE.svg
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpi.h"
#include "rotula.h"

namespace {

constexpr LONG kArcSecCircle = 1296000; // arc-seconds in a circle
constexpr LONG kMinRadiusMm = 40;       // smallest wheel the clock draws
constexpr LONG kMarginMm = 5;           // margin inside the smaller side

// Printed to standard output by --help. A new option has to be added here, in TakesValue and in
// the chain of tests in main.
const char kUsage[] =
    "usage: wheel-render [options] -o FILE.png|FILE.svg\n"
    "Draws the house wheel of a chart, Midheaven up, as the clock shows it.\n"
    "Longitudes are ecliptic degrees; missing ones are 0 (Aries 0).\n"
    "  --asc DEG              Ascendant\n"
    "  --mc DEG               Midheaven\n"
    "  --cusps C11,C12,C2,C3  cusps of houses 11, 12, 2 and 3\n"
    "  --bodies S,Mo,Me,V,Ma,J,Sa,U,N,P\n"
    "                         Sun, Moon, Mercury ... Pluto (ten values)\n"
    "  --size WxH             picture in pels (default 800x600)\n"
    "  --res PPM[,PPM]        pels per metre, horizontal[,vertical] (default 3780)\n"
    "  --radius MM            outer radius in millimetres (default: half the\n"
    "                         smaller side less 5 mm, at least 40 mm)\n"
    "  --font NAME            font of the cusp texts (default \"10.Courier Bold\")\n"
    "  -o FILE                output; .png draws pixels, .svg records vectors\n"
    "  --boxes FILE           also write the boxes drawn, one a line, to FILE\n"
    "                         (- for standard output): \"text X0 Y0 X1 Y1 TEXT\"\n"
    "                         for a string's character cell, \"image X0 Y0 X1 Y1\"\n"
    "                         for a symbol's ink at the size drawn; pels from the\n"
    "                         lower-left corner, y up, both corners included\n"
    "  --help                 this text\n";

// Exits with status 2, where failures to draw or write return 1 from main. std::exit does not
// unwind main's locals, so whatever needs releasing must be released before the call.
[[noreturn]] void UsageError(const std::string &message) {
  std::fprintf(stderr, "wheel-render: %s\n(try wheel-render --help)\n", message.c_str());
  std::exit(2);
}

// Splits a comma-separated list.
std::vector<std::string> Split(const std::string &text) {
  // Empty items are kept: "1,,2" gives three parts and an empty text gives one empty part. The
  // result therefore has at least one element, which --res relies on when it reads parts[0].
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // At the last item comma is npos, and the huge count that results is cut by substr to the rest
    // of the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// A longitude in degrees (any finite value) as whole arc-seconds in
// [0, 1296000), rounded to the nearest arc-second.
LONG ParseLongitude(const std::string &text, const char *what) {
  char *end = nullptr;
  errno = 0;
  const double deg = std::strtod(text.c_str(), &end);
  // strtod accepts an empty string by leaving end at its terminator, so emptiness is tested by
  // itself. Trailing characters, a range error, infinity and NaN are refused too.
  if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(deg))
    UsageError(std::string(what) + ": not a number of degrees: \"" + text + "\"");
  // Reducing before scaling keeps the argument of lround below 1296000 in size, however large the
  // input. fmod keeps the sign, so -30 stays -30 here and becomes 1188000 at the end.
  const double reduced = std::fmod(deg, 360.0);
  // Rounding can reach the full circle: 359.9999 degrees is 1295999.64 arc-seconds, which rounds
  // to 1296000, and the remainder turns that into 0.
  LONG arcsec = static_cast<LONG>(std::lround(reduced * 3600.0)) % kArcSecCircle;
  if (arcsec < 0) arcsec += kArcSecCircle;
  return arcsec;
}

void ParseLongitudes(const std::string &text, const char *what, size_t count, LONG *out) {
  const std::vector<std::string> parts = Split(text);
  if (parts.size() != count)
    UsageError(std::string(what) + ": wanted " + std::to_string(count) + " values, got " +
               std::to_string(parts.size()));
  for (size_t i = 0; i < count; ++i) out[i] = ParseLongitude(parts[i], what);
}

// Accepts 1 to 1000000. The upper limit keeps width * 1000 in main at no more than 1e9, which fits
// in 32 bits. "800.5" is refused because parsing stops at the point.
LONG ParsePositive(const std::string &text, const char *what) {
  char *end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v < 1 || v > 1000000)
    UsageError(std::string(what) + ": not a positive whole number: \"" + text + "\"");
  return static_cast<LONG>(v);
}

// Also decides which options exist, since main rejects a name not listed here. A name added here
// but not tested in main would fall into the last branch and be taken for the output file.
bool TakesValue(const std::string &opt) {
  for (const char *known : {"--asc", "--mc", "--cusps", "--bodies", "--size", "--res",
                            "--radius", "--font", "--boxes", "-o"})
    if (opt == known) return true;
  return false;
}

// Keeps each box the wheel draws as a line of text.
void KeepBox(void *context, const PsDrawnBox *box) {
  std::string &lines = *static_cast<std::string *>(context);
  // Four 32-bit numbers need at most 11 characters each, which with four spaces and the terminator
  // makes 49.
  char corners[64];
  std::snprintf(corners, sizeof corners, " %d %d %d %d", static_cast<int>(box->x0),
                static_cast<int>(box->y0), static_cast<int>(box->x1), static_cast<int>(box->y1));
  lines += box->kind == PsDrawnBox::kText ? "text" : "image";
  lines += corners;
  // The string is built from the count given with the box, so it does not depend on a terminator.
  if (box->kind == PsDrawnBox::kText) lines += " " + std::string(box->text, box->count);
  lines += "\n";
}

bool EndsWith(const std::string &s, const char *suffix) {
  // The length is compared first so that the subtraction cannot wrap for a short name. Case
  // matters: "wheel.PNG" does not match ".png".
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

} // namespace

int main(int argc, char **argv) {
  ChartPositions chart;
  std::memset(&chart, 0, sizeof chart);
  LONG width = 800, height = 600;
  LONG res[2] = {PS_DEFAULT_PELS_PER_METRE, PS_DEFAULT_PELS_PER_METRE};
  LONG radius = 0; // 0: the clock's rule
  std::string font = "10.Courier Bold";
  std::string output, boxesPath;

  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!TakesValue(opt)) UsageError("unknown option \"" + opt + "\"");
    if (i + 1 >= argc) UsageError(opt + " wants a value");
    // The next argument is taken whatever it looks like, so "--asc -30" works as a negative
    // longitude. A repeated option replaces the earlier value.
    const std::string value = argv[++i];
    if (opt == "--asc") {
      chart.AscPos = ParseLongitude(value, "--asc");
    } else if (opt == "--mc") {
      chart.MCPos = ParseLongitude(value, "--mc");
    } else if (opt == "--cusps") {
      // The record is packed: its fields are filled one by one, never
      // through a pointer that may be misaligned.
      LONG cusps[4];
      ParseLongitudes(value, "--cusps", 4, cusps);
      for (int k = 0; k < 4; ++k) chart.CuspPos[k] = cusps[k];
    } else if (opt == "--bodies") {
      LONG bodies[10];
      ParseLongitudes(value, "--bodies", 10, bodies);
      for (int k = 0; k < 10; ++k) chart.BodyPos[k] = bodies[k];
    } else if (opt == "--size") {
      // Splits at the first x. In "800x600x2" the second part is "600x2", which ParsePositive
      // refuses.
      const size_t x = value.find('x');
      if (x == std::string::npos) UsageError("--size: wanted WIDTHxHEIGHT, got \"" + value + "\"");
      width = ParsePositive(value.substr(0, x), "--size");
      height = ParsePositive(value.substr(x + 1), "--size");
    } else if (opt == "--res") {
      const std::vector<std::string> parts = Split(value);
      if (parts.size() > 2) UsageError("--res: wanted PPM or PPM,PPM, got \"" + value + "\"");
      res[0] = ParsePositive(parts[0], "--res");
      res[1] = parts.size() == 2 ? ParsePositive(parts[1], "--res") : res[0];
    } else if (opt == "--radius") {
      radius = ParsePositive(value, "--radius");
    } else if (opt == "--font") {
      font = value;
    } else if (opt == "--boxes") {
      boxesPath = value;
    } else {
      output = value;
    }
  }
  if (output.empty()) UsageError("no output file (-o FILE.png or -o FILE.svg)");
  const bool svg = EndsWith(output, ".svg");
  if (!svg && !EndsWith(output, ".png")) UsageError("the output must end in .png or .svg");

  // Zero can only mean that --radius was absent, because ParsePositive refuses 0. The 40 mm
  // minimum applies to the computed radius and not to one given.
  if (radius == 0) {
    // As the clock: half the smaller side in millimetres less the margin.
    const LONG wMm = width * 1000 / res[0], hMm = height * 1000 / res[1];
    radius = (wMm < hMm ? wMm : hMm) / 2 - kMarginMm;
    if (radius < kMinRadiusMm) radius = kMinRadiusMm;
  }

  // The SVG space needs the file name from the start, while the image is drawn first and saved by
  // PsSavePng afterwards.
  HPS hps = svg ? PsCreateSvg(output.c_str(), width, height, res[0], res[1])
                : PsCreateImage(width, height, res[0], res[1]);
  if (!hps) {
    std::fprintf(stderr, "wheel-render: cannot draw a %dx%d picture into %s\n",
                 static_cast<int>(width), static_cast<int>(height), output.c_str());
    return 1;
  }
  if (!PsSetFontName(hps, font.c_str())) {
    // Released here because UsageError does not return.
    PsDestroy(hps);
    UsageError("--font: unknown font \"" + font + "\"");
  }
  const POINTL centre{width / 2, height / 2};
  GpiErase(hps);
  GpiSetColor(hps, CLR_DARKBLUE);
  std::string boxes;
  // The hook keeps a pointer to boxes, so the string must outlive it; the hook is removed once the
  // wheel is drawn.
  if (!boxesPath.empty()) PsSetDrawnHook(hps, KeepBox, &boxes);
  UFAGPIHOUSEWHEEL(hps, res, &centre, radius, &chart);
  PsSetDrawnHook(hps, nullptr, nullptr);

  // An SVG presentation space writes its file when it ends.
  const bool ok = svg || PsSavePng(hps, output.c_str()) == kTrue;
  // Comes before the test of ok, so the space is released when saving fails as well.
  PsDestroy(hps);
  if (!ok) {
    std::fprintf(stderr, "wheel-render: cannot write %s\n", output.c_str());
    return 1;
  }
  // The picture is already finished by now, so a failure here returns 1 but leaves it in place.
  if (!boxesPath.empty()) {
    FILE *f = boxesPath == "-" ? stdout : std::fopen(boxesPath.c_str(), "w");
    const bool written = f && std::fwrite(boxes.data(), 1, boxes.size(), f) == boxes.size();
    // Evaluated even after a short write, so an opened file is still closed. Buffered data may
    // fail only at this point, which is why the result counts. Standard output is flushed and left
    // open.
    const bool closed = f && (f == stdout ? std::fflush(f) == 0 : std::fclose(f) == 0);
    if (!written || !closed) {
      std::fprintf(stderr, "wheel-render: cannot write %s\n", boxesPath.c_str());
      return 1;
    }
  }
  return 0;
}
