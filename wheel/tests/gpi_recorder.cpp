// The recording stand-in for the drawing operations the wheel uses.
#include "gpi_recorder.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps drawing calls in one global recording instead of putting anything on a surface. Calls that
// set colour, line width, position or arc parameters only change the current state; lines, arcs,
// images, texts and alignment changes also append an operation holding a snapshot of that state. A
// call with another handle is counted and fails without touching the rest of the recording. Text
// boxes are computed from the current alignment and resolution, not from a font.
constexpr HPS kRecorderPs = 0x52454344u;
Recording gRecording;

bool Ours(HPS hps) {
  if (hps == kRecorderPs) return true;
  ++gRecording.foreignHandles;
  return false;
}

// The position is copied as it stands now, so a call that moves it must take the snapshot first,
// or the start point is lost.
RecordedOp StateOp(RecordedOp::Kind kind) {
  RecordedOp op{};
  op.kind = kind;
  op.color = gRecording.color;
  op.lineWidth = gRecording.lineWidth;
  op.alignH = gRecording.alignH;
  op.alignV = gRecording.alignV;
  op.from = gRecording.position;
  op.arc = gRecording.arc;
  return op;
}
} // namespace

HPS RecorderPs() { return kRecorderPs; }
Recording &Recorded() { return gRecording; }
// Also puts the resolution and the alignment answer back to their defaults, so a test sets those
// after resetting.
void ResetRecording() { gRecording = Recording{}; }

std::vector<RecordedOp> RecordedOfKind(RecordedOp::Kind kind) {
  std::vector<RecordedOp> out;
  for (const RecordedOp &op : gRecording.ops)
    if (op.kind == kind) out.push_back(op);
  return out;
}

BOOL GpiQueryTextAlignment(HPS hps, LONG *horiz, LONG *vert) {
  if (!Ours(hps)) return kFalse;
  *horiz = gRecording.alignH;
  *vert = gRecording.alignV;
  return kTrue;
}

BOOL GpiSetTextAlignment(HPS hps, LONG horiz, LONG vert) {
  if (!Ours(hps)) return kFalse;
  gRecording.alignH = horiz;
  gRecording.alignV = vert;
  // Recorded after the change and whatever the configured result, so the operation holds the new
  // alignment even when the call answers false.
  gRecording.ops.push_back(StateOp(RecordedOp::kSetAlignment));
  return gRecording.setAlignmentResult;
}

BOOL GpiSetColor(HPS hps, LONG color) {
  if (!Ours(hps)) return kFalse;
  gRecording.color = color;
  return kTrue;
}

BOOL GpiSetLineWidth(HPS hps, FIXED width) {
  if (!Ours(hps)) return kFalse;
  gRecording.lineWidth = width;
  return kTrue;
}

BOOL GpiMove(HPS hps, const POINTL *pt) {
  if (!Ours(hps)) return kFalse;
  gRecording.position = *pt;
  return kTrue;
}

LONG GpiLine(HPS hps, const POINTL *pt) {
  if (!Ours(hps)) return 0;
  RecordedOp op = StateOp(RecordedOp::kLine);
  op.to = *pt;
  gRecording.ops.push_back(op);
  gRecording.position = *pt;
  return 1;
}

BOOL GpiSetArcParams(HPS hps, const ARCPARAMS *arc) {
  if (!Ours(hps)) return kFalse;
  gRecording.arc = *arc;
  return kTrue;
}

LONG GpiFullArc(HPS hps, LONG control, FIXED multiplier) {
  if (!Ours(hps)) return 0;
  RecordedOp op = StateOp(RecordedOp::kArc);
  op.arcControl = control;
  op.multiplier = multiplier;
  gRecording.ops.push_back(op);
  return 1;
}

LONG GpiImage(HPS hps, LONG format, const SIZEL *size, LONG length, const BYTE *data) {
  if (!Ours(hps) || format != IMGF_MONO) return 0;
  RecordedOp op = StateOp(RecordedOp::kImage);
  // Only the pointer is kept: the bits must still exist when a test reads them.
  op.image = data;
  op.imageSize = *size;
  op.imageLength = length;
  gRecording.ops.push_back(op);
  return 1;
}

LONG GpiCharStringAt(HPS hps, const POINTL *pt, LONG count, const char *text) {
  if (!Ours(hps)) return 0;
  RecordedOp op = StateOp(RecordedOp::kText);
  op.to = *pt;
  op.text.assign(text, static_cast<size_t>(count));
  gRecording.ops.push_back(op);
  gRecording.position = *pt;
  return 1;
}

// A monospaced cell like that of "10.Courier Bold" (Liberation Mono Bold):
// advance 0.6 em, ascender 0.83 em, descender 0.3 em, one em 10 points at
// the recording's resolution; placed by the alignment as the drawing layer
// places a string.
BOOL GpiQueryTextBox(HPS hps, LONG count, const char *, LONG points, POINTL *box) {
  if (!Ours(hps) || points < 1 || points > TXTBOX_COUNT) return kFalse;
  // At 3780 pels per metre this gives 13.335 pels.
  const double em = 10.0 * gRecording.pelsPerMetre * 0.0254 / 72.0;
  const double advance = 0.6 * em * count, ascent = 0.83 * em, descent = 0.3 * em;
  double left = 0; // TA_LEFT; in pels, right of the point's pel
  // Half a pel centres the cell on the middle of the point's pel: two characters at 3780 advance
  // 16.002, so left is -7.501 and the box spans pels -8 to 8.
  if (gRecording.alignH == TA_CENTER) left = 0.5 - advance / 2;
  if (gRecording.alignH == TA_RIGHT) left = 1 - advance;
  double base = 0; // TA_BASE: rows above the point's lower edge
  if (gRecording.alignV == TA_BOTTOM) base = descent;
  if (gRecording.alignV == TA_TOP) base = 1 - ascent;
  if (gRecording.alignV == TA_HALF) base = 0.5 - (ascent - descent) / 2;
  const LONG x0 = static_cast<LONG>(std::floor(left));
  // The right edge is inclusive, hence the minus one; the maximum keeps an empty string's box one
  // pel wide instead of inverted.
  const LONG x1 = std::max(x0, static_cast<LONG>(std::ceil(left + advance)) - 1);
  const LONG y0 = static_cast<LONG>(std::floor(base - descent));
  const LONG y1 = static_cast<LONG>(std::ceil(base + ascent)) - 1;
  // The order must match the TXTBOX_ indices callers use; a smaller count gets just the first
  // entries.
  const POINTL corners[TXTBOX_COUNT] = {
      {x0, y1}, {x0, y0}, {x1, y1}, {x1, y0}, {static_cast<LONG>(std::lround(advance)), 0}};
  for (LONG i = 0; i < points; ++i) box[i] = corners[i];
  return kTrue;
}
