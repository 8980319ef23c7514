// The recording stand-in for the drawing operations the wheel uses.
#include "gpi_recorder.h"

struct PresentationSpace {
  int magic;
};

namespace {
PresentationSpace gRecorderPs{0x52454344};
Recording gRecording;

bool Ours(HPS hps) {
  if (hps == &gRecorderPs) return true;
  ++gRecording.foreignHandles;
  return false;
}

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

HPS RecorderPs() { return &gRecorderPs; }
Recording &Recorded() { return gRecording; }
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
