// A recording stand-in for the drawing layer: every drawing call the wheel
// makes is kept with the state it was made in (colour, line width, text
// alignment, current position), so tests can check the geometry exactly,
// in device pels, without rasterising anything.
#pragma once
#include <string>
#include <vector>

#include "gpi.h"

struct RecordedOp {
  enum Kind { kLine, kArc, kImage, kText, kSetAlignment };
  Kind kind;
  LONG color;       // colour index in force
  FIXED lineWidth;  // line width in force
  LONG alignH, alignV; // text alignment in force (after the call for kSetAlignment)
  POINTL from;      // current position: line start, arc centre, image top-left
  POINTL to;        // line end, text point
  ARCPARAMS arc;    // arc parameters in force (kArc)
  LONG arcControl;  // DRO_* (kArc)
  FIXED multiplier; // (kArc)
  const BYTE *image; // image bits (kImage)
  SIZEL imageSize;
  LONG imageLength;
  std::string text; // (kText)
};

struct Recording {
  std::vector<RecordedOp> ops;
  LONG color = CLR_NEUTRAL;
  FIXED lineWidth = LINEWIDTH_DEFAULT;
  LONG alignH = TA_LEFT, alignV = TA_BASE;
  POINTL position{0, 0};
  ARCPARAMS arc{1, 1, 0, 0};
  BOOL setAlignmentResult = kTrue; // what GpiSetTextAlignment answers
  LONG pelsPerMetre = 3780;        // resolution of GpiQueryTextBox's cells
  int foreignHandles = 0;          // calls made with another handle
};

// The handle the recorder answers to.
HPS RecorderPs();
// The recording so far; ResetRecording starts a fresh one.
Recording &Recorded();
void ResetRecording();
// The recorded operations of one kind, in drawing order.
std::vector<RecordedOp> RecordedOfKind(RecordedOp::Kind kind);
