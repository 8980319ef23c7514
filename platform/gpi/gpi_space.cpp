// Making, checking and ending presentation spaces.
#include <cairo-svg.h>

#include <memory>
#include <vector>

#include "gpi_space.h"

using namespace gpi;

namespace {

constexpr LONG kMaxSide = 16384; // pels, the largest area side taken

// The live presentation spaces (a few at a time). Handles count up and are
// never given twice, so an ended space's handle finds nothing.
std::vector<std::unique_ptr<PresentationSpace>> gSpaces;
// Raised before each use, so the first handle is 1. 0 stands for "no space" and is skipped, as is
// a handle still live should the count come round to it.
HPS gLastHandle = 0;

// Both ends are included: sides of 1 and 16384 pass, 0 and 16385 fail. The resolutions need only
// be positive.
bool SizeOk(LONG width, LONG height, LONG ppmX, LONG ppmY) {
  return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide && ppmX > 0 &&
         ppmY > 0;
}

// A new presentation space over cr (which it references), or 0 when cr is
// unusable.
HPS MakePs(cairo_surface_t *surface, cairo_t *cr, LONG width, LONG height, LONG ppmX, LONG ppmY) {
  // cairo_create returns a context in error rather than null, so this test also catches a surface
  // that could not be made; PsCreateImage relies on it.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return 0;
  while (++gLastHandle == 0 || Ps(gLastHandle)) continue;
  auto ps = std::make_unique<PresentationSpace>();
  *ps = {gLastHandle, surface,      cairo_reference(cr), width,   height,       ppmX,
         ppmY,        CLR_BLACK,    LINEWIDTH_DEFAULT,   {0, 0},  {1, 1, 0, 0}, TA_LEFT,
         TA_BASE,     kDefaultFace, kDefaultPoints,      nullptr, nullptr};
  gSpaces.push_back(std::move(ps));
  return gLastHandle;
}

// A presentation space owning a new surface, erased; on failure the surface
// is released.
HPS PsOverSurface(cairo_surface_t *surface, LONG width, LONG height, LONG ppmX, LONG ppmY) {
  cairo_t *cr = cairo_create(surface);
  const HPS hps = MakePs(surface, cr, width, height, ppmX, ppmY);
  // On success MakePs holds its own reference and the context lives on; on failure this ends it,
  // so the surface release below drops the last reference.
  cairo_destroy(cr);
  if (!hps) cairo_surface_destroy(surface);
  GpiErase(hps);
  return hps;
}

} // namespace

cairo_t *gpi::Cr(const PresentationSpace *ps) {
  // Spaces from MakePs have a context from the start and leave here; only a direct space goes on,
  // and only on first use.
  if (ps->cr) return ps->cr;
  cairo_t *cr = cairo_create(ps->direct.surface);
  // Must precede the clip, whose rectangles are relative to the area: with x = 100, a rectangle at
  // 10 lands on surface column 110.
  cairo_translate(cr, ps->direct.x, ps->direct.y);
  for (const cairo_rectangle_int_t &r : ps->direct.clip) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr); // an empty path clips everything away
  ps->cr = cr;
  return cr;
}

unsigned char *gpi::DirectPels(const PresentationSpace *ps, int *stride, int *width, int *height) {
  cairo_surface_t *s = ps->direct.surface;
  if (!s) return nullptr;
  // Without a context this space has no Cairo drawing pending.
  if (ps->cr) cairo_surface_flush(s);
  *stride = cairo_image_surface_get_stride(s);
  *width = cairo_image_surface_get_width(s);
  *height = cairo_image_surface_get_height(s);
  return cairo_image_surface_get_data(s);
}

void gpi::DirectWritten(const PresentationSpace *ps, int x, int y, int cx, int cy) {
  cairo_surface_mark_dirty_rectangle(ps->direct.surface, x, y, cx, cy);
}

// The pointer stays good until PsDestroy: the vector may move its unique_ptrs as it grows, but not
// the records they own.
PresentationSpace *gpi::Ps(HPS hps) {
  for (const auto &ps : gSpaces)
    if (hps != 0 && ps->handle == hps) return ps.get();
  return nullptr;
}

// Cr runs before the save, so a direct context made here has its translation and clip in the state
// the destructor returns to.
DrawScope::DrawScope(const PresentationSpace *ps) : cr_(Cr(ps)) {
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

DrawScope::~DrawScope() {
  // The path is not part of what cairo_save keeps, so it is cleared by hand at both ends.
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

HPS PsCreateImage(LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (!SizeOk(width, height, pelsPerMetreX, pelsPerMetreY)) return 0;
  return PsOverSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), width, height,
                       pelsPerMetreX, pelsPerMetreY);
}

HPS PsCreateSvg(const char *path, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (!path || !SizeOk(width, height, pelsPerMetreX, pelsPerMetreY)) return 0;
  cairo_surface_t *surface = cairo_svg_surface_create(path, width, height);
  // A failed surface is still an object with a reference to release.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return 0;
  }
  // One pel one SVG px, so viewers show the drawing at its pel size.
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  return PsOverSurface(surface, width, height, pelsPerMetreX, pelsPerMetreY);
}

HPS PsCreateForCairo(cairo_t *cr, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (!cr || !SizeOk(width, height, pelsPerMetreX, pelsPerMetreY)) return 0;
  // The null surface marks the target as the caller's: PsDestroy then drops only the context
  // reference. Nothing is erased, so what is already drawn there stays.
  return MakePs(nullptr, cr, width, height, pelsPerMetreX, pelsPerMetreY);
}

HPS PsCreateForImage(cairo_surface_t *surface, LONG x, LONG y, const cairo_rectangle_int_t *clip,
                     int count, LONG width, LONG height, LONG pelsPerMetreX, LONG pelsPerMetreY) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 || count < 0 ||
      (count > 0 && !clip) || !SizeOk(width, height, pelsPerMetreX, pelsPerMetreY))
    return 0;
  while (++gLastHandle == 0 || Ps(gLastHandle)) continue;
  auto ps = std::make_unique<PresentationSpace>();
  *ps = {gLastHandle, nullptr,      nullptr,        width,   height,       pelsPerMetreX,
         pelsPerMetreY, CLR_BLACK,  LINEWIDTH_DEFAULT, {0, 0}, {1, 1, 0, 0}, TA_LEFT,
         TA_BASE,     kDefaultFace, kDefaultPoints, nullptr, nullptr};
  // Holding a reference lets the caller release its own while the space lives.
  ps->direct.surface = cairo_surface_reference(surface);
  ps->direct.x = x;
  ps->direct.y = y;
  // Copied, so the caller's array may go afterwards. A count of 0 leaves an empty clip, and
  // nothing is drawn.
  ps->direct.clip.assign(clip, clip + count);
  gSpaces.push_back(std::move(ps));
  return gLastHandle;
}

void PsDestroy(HPS hps) {
  for (auto it = gSpaces.begin(); it != gSpaces.end(); ++it) {
    PresentationSpace *ps = it->get();
    if (ps->handle != hps) continue;
    // The context goes before the surface it draws on is finished.
    if (ps->cr) cairo_destroy(ps->cr);
    if (ps->direct.surface) cairo_surface_destroy(ps->direct.surface);
    if (ps->surface) {
      cairo_surface_finish(ps->surface); // writes an SVG file
      cairo_surface_destroy(ps->surface);
    }
    // Erasing frees the record and invalidates the iterator, hence the immediate return.
    gSpaces.erase(it);
    return;
  }
}

BOOL PsSetDrawnHook(HPS hps, PsDrawnHook hook, void *context) {
  PresentationSpace *ps = Ps(hps);
  if (!ps) return kFalse;
  ps->drawnHook = hook;
  ps->drawnContext = hook ? context : nullptr;
  return kTrue;
}

// The context is borrowed: the space keeps the reference, and PsDestroy drops it.
cairo_t *PsCairo(HPS hps) {
  PresentationSpace *ps = Ps(hps);
  return ps ? Cr(ps) : nullptr;
}

BOOL PsSavePng(HPS hps, const char *path) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !path) return kFalse;
  // For a direct space this is the whole image surface, not just the space's area.
  cairo_surface_t *target = cairo_get_target(Cr(ps));
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return kFalse;
  cairo_surface_flush(target);
  return cairo_surface_write_to_png(target, path) == CAIRO_STATUS_SUCCESS ? kTrue : kFalse;
}
