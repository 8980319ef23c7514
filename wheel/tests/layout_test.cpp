// The wheel's labels and symbols never cover one another: charts with close
// cusps, stelliums and polar cusps, drawn at 96, 144 and 192 dpi, with the
// boxes worked out from what the wheel drew (recorded call by call): each
// text's cell from its point and alignment, each symbol's ink from its bits
// at the size the device draws it.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "angle_diff.h"
#include "gpi_recorder.h"
#include "layout_charts.h"
#include "rotula.h"

namespace {

using wheel_charts::Chart;
using wheel_charts::kCharts;

struct Box {
  LONG x0, y0, x1, y1; // pels, both corners included
  std::string what;
};

bool Meet(const Box &a, const Box &b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The ink of a 16 x 16 image drawn with its top-left pel at p, grown about
// its centre to the side the device gives it.
Box ImageBox(const RecordedOp &op, LONG ppmX, LONG ppmY) {
  LONG c0 = 16, c1 = -1, r0 = 16, r1 = -1;
  for (LONG row = 0; row < 16; ++row)
    for (LONG col = 0; col < 16; ++col)
      if ((op.image[row * 2 + col / 8] >> (7 - col % 8)) & 1) {
        c0 = std::min(c0, col), c1 = std::max(c1, col);
        r0 = std::min(r0, row), r1 = std::max(r1, row);
      }
  const double sx = GpiImageDrawnSide(16, ppmX) / 16.0, sy = GpiImageDrawnSide(16, ppmY) / 16.0;
  // Centre of the image: half-way across pels p.x .. p.x + 15.
  const double cx = op.from.x + 7.5, cy = op.from.y - 7.5;
  return Box{static_cast<LONG>(std::floor(cx + (c0 - 8) * sx + 0.5)),
             static_cast<LONG>(std::floor(cy - (r1 + 1 - 8) * sy + 0.5)),
             static_cast<LONG>(std::ceil(cx + (c1 + 1 - 8) * sx - 0.5)),
             static_cast<LONG>(std::ceil(cy - (r0 - 8) * sy - 0.5)), "image"};
}

Box TextBoxOf(const RecordedOp &op) {
  // Asked of the recorder with the alignment the text was drawn with.
  const LONG keptH = Recorded().alignH, keptV = Recorded().alignV;
  Recorded().alignH = op.alignH, Recorded().alignV = op.alignV;
  POINTL c[TXTBOX_COUNT];
  GpiQueryTextBox(RecorderPs(), static_cast<LONG>(op.text.size()), op.text.c_str(),
                  TXTBOX_COUNT, c);
  Recorded().alignH = keptH, Recorded().alignV = keptV;
  return Box{op.to.x + c[TXTBOX_BOTTOMLEFT].x, op.to.y + c[TXTBOX_BOTTOMLEFT].y,
             op.to.x + c[TXTBOX_TOPRIGHT].x, op.to.y + c[TXTBOX_TOPRIGHT].y,
             "text \"" + op.text + "\""};
}

ChartPositions Positions(const Chart &c) {
  ChartPositions p;
  std::memset(&p, 0, sizeof p);
  auto arcsec = [](double deg) { return static_cast<LONG>(std::lround(deg * 3600.0)); };
  p.MCPos = arcsec(c.mc);
  p.AscPos = arcsec(c.asc);
  for (int i = 0; i < 4; ++i) p.CuspPos[i] = arcsec(c.cusp[i]);
  for (int i = 0; i < 10; ++i) p.BodyPos[i] = arcsec(c.body[i]);
  return p;
}

TEST(WheelLayout, NoTwoLabelsOrSymbolsMeetAtAnyResolution) {
  const LONG resolutions[] = {3780, 5669, 7559}; // 96, 144, 192 dpi
  for (const Chart &chart : kCharts) {
    for (LONG ppm : resolutions) {
      // The smallest wheel the clock draws, and a roomy one; the wheel's
      // millimetres are the same at every resolution.
      for (LONG R : {40, 70}) {
        SCOPED_TRACE(std::string(chart.name) + " at " + std::to_string(ppm) +
                     " pels per metre, R " + std::to_string(R) + " mm");
        const LONG res[2] = {ppm, ppm};
        const LONG side = 2 * (R + 5) * ppm / 1000 + 2;
        const POINTL centre{side / 2, side / 2};
        const ChartPositions positions = Positions(chart);
        ResetRecording();
        Recorded().pelsPerMetre = ppm;
        UFAGPIHOUSEWHEEL(RecorderPs(), res, &centre, R, &positions);
        std::vector<Box> boxes;
        int images = 0;
        for (const RecordedOp &op : Recorded().ops) {
          if (op.kind == RecordedOp::kText) boxes.push_back(TextBoxOf(op));
          if (op.kind != RecordedOp::kImage) continue;
          Box b = ImageBox(op, ppm, ppm);
          b.what = images < 12 ? "sign " + std::to_string(images)
                               : "body " + std::to_string(images - 12);
          ++images;
          boxes.push_back(b);
        }
        ASSERT_EQ(boxes.size(), 46u) << "24 texts, 12 signs and 10 bodies";
        for (size_t i = 0; i < boxes.size(); ++i)
          for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Meet(boxes[i], boxes[j]))
                << boxes[i].what << " (" << boxes[i].x0 << "," << boxes[i].y0 << ")-("
                << boxes[i].x1 << "," << boxes[i].y1 << ") meets " << boxes[j].what << " ("
                << boxes[j].x0 << "," << boxes[j].y0 << ")-(" << boxes[j].x1 << ","
                << boxes[j].y1 << ")";
      }
    }
  }
}

// Direction of p seen from c, in degrees counterclockwise from straight up.
double FromUp(POINTL p, POINTL c) {
  const double deg = std::atan2(double(c.x - p.x), double(p.y - c.y)) * 180.0 / M_PI;
  return deg < 0 ? deg + 360.0 : deg;
}

TEST(WheelLayout, ASymbolMovedFarAlongItsRingHasATickToItsLongitude) {
  // Ten bodies in one degree on the smallest wheel: one ring at 20 mm, so
  // they spread along it; those moved more than half a symbol get a black
  // tick that starts on the inner circle (R - 14) at their own longitude.
  const Chart &chart = kCharts[9];
  const LONG res[2] = {3780, 3780};
  const POINTL centre{400, 300};
  const ChartPositions positions = Positions(chart);
  ResetRecording();
  UFAGPIHOUSEWHEEL(RecorderPs(), res, &centre, 40, &positions);
  std::vector<RecordedOp> images, ticks;
  for (const RecordedOp &op : Recorded().ops) {
    if (op.kind == RecordedOp::kImage) images.push_back(op);
    if (op.kind == RecordedOp::kLine && op.color == CLR_BLACK) ticks.push_back(op);
  }
  ASSERT_EQ(images.size(), 22u);
  size_t moved = 0;
  for (int i = 0; i < 10; ++i) {
    const POINTL c{images[12 + i].from.x + 8, images[12 + i].from.y - 8};
    const double off = AngleDiffDeg(FromUp(c, centre), chart.body[i]);
    // 8 pels at 20 mm (75.6 pels) are 6 degrees.
    if (std::fabs(off) > 7.0) ++moved;
  }
  EXPECT_GE(moved, 4u) << "ten symbols in one degree must spread along the ring";
  EXPECT_GE(ticks.size(), moved);
  for (const RecordedOp &t : ticks) {
    // 26 mm = 98 pels from the centre, at one of the bodies' degree.
    EXPECT_NEAR(std::hypot(double(t.from.x - centre.x), double(t.from.y - centre.y)), 98.3, 2.0);
    EXPECT_NEAR(AngleDiffDeg(FromUp(t.from, centre), 90.0), 0.0, 2.5);
    EXPECT_GT(std::fabs(AngleDiffDeg(FromUp(t.to, centre), 90.0)), 3.0) << "ends at a moved symbol";
  }
}

} // namespace
