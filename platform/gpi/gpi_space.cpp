// Making, checking and ending presentation spaces.
//
// Supported: PsCreateImage, PsCreateSvg, PsCreateForCairo, PsSetCairo,
// PsDestroy, PsCairo, PsSavePng, PsQueryPel, PsSetDrawnHook, and the handle
// check Ps.
#include <cairo-svg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "gpi_cairo.h"
#include "gpi_space.h"

using namespace gpi;

namespace {

constexpr LONG kMaxSide = 16384; // pels, the largest area side taken

// The live presentation spaces. A handle is kHandleFlag, a 15-bit
// generation and a 16-bit slot: a slot's generation moves on when its space
// ends, so the old handle never finds the next space made in it.
constexpr ULONG kHandleFlag = 0x80000000u;
struct Slot {
  // Held by pointer, so the address that Ps returns stays good when the slot vector grows and
  // moves its slots.
  std::unique_ptr<PresentationSpace> ps;
  uint16_t generation = 0;
};
std::vector<Slot> &Slots() {
  static std::vector<Slot> slots(1); // [0] unused: handle 0 is never valid
  return slots;
}
// Slot 1 in generation 1 gives 0x80000000 | 0x10000 | 1 = 0x80010001.
ULONG HandleOf(size_t index) {
  return kHandleFlag | (static_cast<ULONG>(Slots()[index].generation) << 16) |
         static_cast<ULONG>(index);
}

bool SizeOk(LONG width, LONG height, LONG ppmX, LONG ppmY) {
  return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide && ppmX > 0 &&
         ppmY > 0;
}

// A new record over cr (which it references), or 0 when cr is unusable.
HPS MakePs(PsTarget target, cairo_surface_t *surface, cairo_t *cr, LONG width, LONG height,
           LONG ppmX, LONG ppmY) {
  // Cairo reports a failed cairo_create through the status of the context it returns, not through
  // a null pointer, so this test also catches a surface that could not be made.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return 0;
  std::vector<Slot> &slots = Slots();
  size_t index = 1;
  while (index < slots.size() && slots[index].ps) ++index;
  // The index has to fit the low 16 bits of the handle, which limits the live spaces to 65535.
  if (index > 0xFFFF) return 0;
  if (index == slots.size()) slots.emplace_back();
  Slot &slot = slots[index];
  // Advanced before the handle is built, so a fresh slot starts at generation 1. The mask keeps
  // the count out of the flag bit: 0x7FFF is followed by 0.
  slot.generation = static_cast<uint16_t>((slot.generation + 1) & 0x7FFF);
  slot.ps = std::make_unique<PresentationSpace>();
  PsInitState(slot.ps.get(), target, surface, cr, width, height, ppmX, ppmY);
  return HandleOf(index);
}

} // namespace

namespace gpi {

// Comparing the whole handle is what turns away stale ones: once slot 1 is reused, its handle is
// 0x80020001 and 0x80010001 no longer matches. The pointer is borrowed and dangles after
// PsDestroy.
PresentationSpace *Ps(HPS hps) {
  if (!(hps & kHandleFlag)) return nullptr;
  const size_t index = hps & 0xFFFF;
  const std::vector<Slot> &slots = Slots();
  if (index == 0 || index >= slots.size() || !slots[index].ps) return nullptr;
  return HandleOf(index) == hps ? slots[index].ps.get() : nullptr;
}

DrawScope::DrawScope(const PresentationSpace *ps) : cr_(ps->cr) {
  cairo_save(cr_);
  // cairo_save does not cover the current path, so a path left by the caller would otherwise join
  // the next fill or stroke. The destructor clears it again for the same reason.
  cairo_new_path(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

DrawScope::~DrawScope() {
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

bool CairoOk(const PresentationSpace *ps) {
  return cairo_status(ps->cr) == CAIRO_STATUS_SUCCESS;
}

// Meant for a fresh record only: it overwrites the cr, surface and font pointers without releasing
// them. It takes its own reference to cr, but takes over the caller's reference to surface, which
// PsDestroy later drops.
void PsInitState(PresentationSpace *ps, PsTarget target, cairo_surface_t *surface,
                 cairo_t *cr, LONG width, LONG height, LONG ppmX, LONG ppmY) {
  ps->target = target;
  ps->surface = surface;
  ps->cr = cairo_reference(cr);
  ps->width = width;
  ps->height = height;
  ps->pelsPerMetreX = ppmX;
  ps->pelsPerMetreY = ppmY;
  ps->color = CLR_BLACK;
  ps->backColor = SYSCLR_WINDOW;
  ps->lineWidth = LINEWIDTH_DEFAULT;
  ps->position = {0, 0};
  ps->arc = {1, 1, 0, 0};
  ps->alignHoriz = TA_LEFT;
  ps->alignVert = TA_BASE;
  DefaultFont(&ps->fontFace, &ps->fontPoints);
  ps->font = nullptr;
  ps->drawnHook = nullptr;
  ps->drawnContext = nullptr;
}

} // namespace gpi

namespace {

// A presentation space owning surface (a new image or SVG surface), erased
// to its background; on failure the surface is released.
HPS PsOverSurface(PsTarget target, cairo_surface_t *surface, LONG width, LONG height,
                  LONG pelsPerMetreX, LONG pelsPerMetreY) {
  cairo_t *cr = cairo_create(surface);
  HPS hps = MakePs(target, surface, cr, width, height, pelsPerMetreX, pelsPerMetreY);
  // The space holds its own reference by now, so this drops only the local one. When MakePs failed
  // it frees the context, and the surface is released next.
  cairo_destroy(cr);
  if (!hps) {
    cairo_surface_destroy(surface);
    return 0;
  }
  // A new RGB24 image starts out black, so the background has to be painted; this relies on the
  // backColor that PsInitState has set.
  GpiErase(hps);
  return hps;
}

} // namespace

HPS PsCreateImage(LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (!SizeOk(width, height, pelsPerMetreX, pelsPerMetreY)) return 0;
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  return PsOverSurface(PsTarget::kImage, surface, width, height, pelsPerMetreX, pelsPerMetreY);
}

HPS PsCreateSvg(const char *path, LONG width, LONG height, LONG pelsPerMetreX,
                LONG pelsPerMetreY) {
  if (!path || !SizeOk(width, height, pelsPerMetreX, pelsPerMetreY)) return 0;
  cairo_surface_t *surface = cairo_svg_surface_create(path, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return 0;
  }
  // One pel one SVG px, so viewers show the drawing at its pel size.
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  return PsOverSurface(PsTarget::kSvg, surface, width, height, pelsPerMetreX, pelsPerMetreY);
}

// Passes no surface, so PsDestroy will drop the context reference but not finish the caller's
// surface. Nothing is erased either: what the context already shows stays.
HPS PsCreateForCairo(cairo_t *cr, LONG width, LONG height, LONG pelsPerMetreX,
                     LONG pelsPerMetreY) {
  if (!cr || !SizeOk(width, height, pelsPerMetreX, pelsPerMetreY)) return 0;
  return MakePs(PsTarget::kCairo, nullptr, cr, width, height, pelsPerMetreX, pelsPerMetreY);
}

BOOL PsSetCairo(HPS hps, cairo_t *cr, LONG width, LONG height) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || ps->target != PsTarget::kCairo || !cr ||
      cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
      !SizeOk(width, height, ps->pelsPerMetreX, ps->pelsPerMetreY))
    return kFalse;
  // Reference the new context before dropping the old one: both may be the same, and the space may
  // hold its last reference. Colours, font, position and resolution carry over to the new context.
  cairo_reference(cr);
  cairo_destroy(ps->cr);
  ps->cr = cr;
  ps->width = width;
  ps->height = height;
  return kTrue;
}

// Ends the space in dependency order: font and context first, then the surface, and the record
// last because the steps before read it. An unknown or already ended handle is ignored.
void PsDestroy(HPS hps) {
  PresentationSpace *ps = Ps(hps);
  if (!ps) return;
  PsReleaseFont(ps);
  cairo_destroy(ps->cr);
  if (ps->surface) {
    // Finishing explicitly completes the output now, even if someone else still holds a reference
    // to the surface.
    cairo_surface_finish(ps->surface); // writes an SVG file
    cairo_surface_destroy(ps->surface);
  }
  // Only the record goes; the slot keeps its generation, which MakePs advances when it reuses the
  // slot.
  Slots()[hps & 0xFFFF].ps.reset();
}

BOOL PsSetDrawnHook(HPS hps, PsDrawnHook hook, void *context) {
  PresentationSpace *ps = Ps(hps);
  if (!ps) return kFalse;
  ps->drawnHook = hook;
  ps->drawnContext = hook ? context : nullptr;
  return kTrue;
}

cairo_t *PsCairo(HPS hps) {
  PresentationSpace *ps = Ps(hps);
  return ps ? ps->cr : nullptr;
}

BOOL PsSavePng(HPS hps, const char *path) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !path) return kFalse;
  cairo_surface_t *target = cairo_get_target(ps->cr);
  // Tests the real target and not ps->target, so a space over a caller's context works too when
  // that context draws on an image. The target is borrowed and must not be destroyed here.
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return kFalse;
  cairo_surface_flush(target);
  return cairo_surface_write_to_png(target, path) == CAIRO_STATUS_SUCCESS ? kTrue : kFalse;
}

ULONG PsQueryPel(HPS hps, LONG x, LONG y) {
  PresentationSpace *ps = Ps(hps);
  if (!ps) return GPI_NO_RGB;
  cairo_surface_t *target = cairo_get_target(ps->cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return GPI_NO_RGB;
  cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return GPI_NO_RGB;
  if (x < 0 || x >= ps->width || y < 0 || y >= ps->height) return GPI_NO_RGB;
  // Pel (3, 0) of a space 100 high maps to (3.5, 99.5), the middle of column 3 in the bottom row,
  // 99.
  CairoPoint p = PelToCairo(ps, x, y);
  // A caller's context may carry a transformation; at a scale of 2 the point above becomes (7,
  // 199).
  cairo_user_to_device(ps->cr, &p.x, &p.y);
  const long col = std::lround(std::floor(p.x)), row = std::lround(std::floor(p.y));
  // The earlier check covers the area in pels; this one covers the image itself, which a
  // transformed point can miss.
  if (col < 0 || col >= cairo_image_surface_get_width(target) || row < 0 ||
      row >= cairo_image_surface_get_height(target))
    return GPI_NO_RGB;
  // Pending drawing must reach the image's memory before its bytes are read directly.
  cairo_surface_flush(target);
  const unsigned char *data = cairo_image_surface_get_data(target);
  uint32_t pixel;
  // Rows lie a stride apart, which may exceed 4 bytes times the width. Each pixel is a
  // native-endian 32-bit word, and the mask removes its top byte, which is alpha in ARGB32 and
  // undefined in RGB24.
  std::memcpy(&pixel, data + row * cairo_image_surface_get_stride(target) + col * 4, 4);
  return pixel & 0xFFFFFFu; // premultiplied for ARGB32: exact for opaque pels
}
