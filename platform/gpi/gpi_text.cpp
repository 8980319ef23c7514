// Fonts and character strings. Faces come from fontconfig through cairo-ft
// and are kept for the process.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gpi_space.h"

using namespace gpi;

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kPointsPerInch = 72.0;
constexpr LONG kMaxPoints = 500;

// Face names we know, with the fontconfig family and weight that draw them.
struct FaceRow {
  const char *name;
  const char *family;
  int weight;
};
constexpr FaceRow kFaces[] = {
    {"Courier", "Liberation Mono", FC_WEIGHT_REGULAR},
    {"Courier Bold", "Liberation Mono", FC_WEIGHT_BOLD},
    {"Helvetica", "Liberation Sans", FC_WEIGHT_REGULAR},
    {"Helvetica Bold", "Liberation Sans", FC_WEIGHT_BOLD},
    {"Tms Rmn", "Liberation Serif", FC_WEIGHT_REGULAR},
};
constexpr int kFaceCount = sizeof kFaces / sizeof kFaces[0];
static_assert(gpi::kDefaultFace == 2 && gpi::kDefaultPoints == 10, "PS_DEFAULT_FONT");

// Faces resolved so far, one reference each, kept for the process.
cairo_font_face_t *gFaceCache[kFaceCount];

// Parses "size.Face" into a face row and a size in points; false when the
// name is not one we know.
bool ParseFontName(const char *name, int32_t *face, LONG *points) {
  if (!name) return false;
  LONG size = 0;
  const char *p = name;
  while (*p >= '0' && *p <= '9') {
    size = size * 10 + (*p - '0');
    if (size > kMaxPoints) return false;
    ++p;
  }
  if (p == name || *p != '.' || size < 1) return false;
  for (int32_t row = 0; row < kFaceCount; ++row) {
    if (std::strcmp(p + 1, kFaces[row].name) == 0) {
      *face = row;
      *points = size;
      return true;
    }
  }
  return false;
}

// Rendering settings for every string: grey antialiasing, slight (vertical)
// hinting, unhinted metrics so that widths scale exactly with size. Made
// once, kept for the process.
const cairo_font_options_t *TextOptions() {
  static cairo_font_options_t *const options = [] {
    cairo_font_options_t *o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  return options;
}

// The clock's own fontconfig set-up: the system's font directories and
// their caches, without the system's rules (the fifty-odd files of conf.d,
// parsed at every start: about 3 ms of the window's start). The rules pick
// stand-ins for missing families and the desktop's rendering; the clock
// asks for installed families by name and renders by its own settings.
// nullptr when it cannot be made.
FcConfig *FontDirectories() {
  static FcConfig *const config = [] {
    static const char kDirectories[] =
        "<fontconfig><dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
        "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
        "<cachedir>/var/cache/fontconfig</cachedir>"
        "<cachedir prefix=\"xdg\">fontconfig</cachedir><cachedir>~/.fontconfig</cachedir>"
        "</fontconfig>";
    FcConfig *c = FcConfigCreate();
    if (c && FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8 *>(kDirectories),
                                            FcFalse) &&
        FcConfigBuildFonts(c))
      return c;
    if (c) FcConfigDestroy(c);
    return static_cast<FcConfig *>(nullptr);
  }();
  return config;
}

// The best match for a face row under a fontconfig set-up (nullptr: the
// system's), or nullptr; the caller destroys it.
FcPattern *MatchFace(FcConfig *config, int32_t row) {
  FcPattern *want = FcPatternCreate();
  FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8 *>(kFaces[row].family));
  FcPatternAddInteger(want, FC_WEIGHT, kFaces[row].weight);
  FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result;
  FcPattern *match = FcFontMatch(config, want, &result);
  FcPatternDestroy(want);
  return match;
}

// True when match is the face row's family in its weight, which the
// system's rules would choose too.
bool IsTheFace(FcPattern *match, int32_t row) {
  FcChar8 *family = nullptr;
  int weight = -1;
  return FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
         FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8 *>(kFaces[row].family)) == 0 &&
         FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
         weight == kFaces[row].weight;
}

// The cairo face of a face row, resolved through fontconfig on first use:
// among the font directories alone, else (the family or weight is not
// installed there) with the system's rules; borrowed from the cache, or 0
// when no font file is found.
cairo_font_face_t *FaceOf(int32_t row) {
  if (gFaceCache[row]) return gFaceCache[row];
  FcPattern *match = nullptr;
  if (FcConfig *own = FontDirectories()) {
    match = MatchFace(own, row);
    if (match && !IsTheFace(match, row)) {
      FcPatternDestroy(match);
      match = nullptr;
    }
  }
  if (!match) match = MatchFace(nullptr, row);
  if (!match) return nullptr;
  // Only the file of the match: rendering settings are ours (TextOptions),
  // not the desktop's, so that drawings come out alike on every machine.
  FcChar8 *file = nullptr;
  int index = 0;
  FcBool embolden = FcFalse;
  cairo_font_face_t *face = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FcPattern *use = FcPatternCreate();
    FcPatternAddString(use, FC_FILE, file);
    FcPatternAddInteger(use, FC_INDEX, index);
    FcPatternAddBool(use, FC_EMBOLDEN, embolden);
    FcPatternAddBool(use, FC_ANTIALIAS, FcTrue);
    FcPatternAddBool(use, FC_HINTING, FcTrue);
    FcPatternAddInteger(use, FC_HINT_STYLE, FC_HINT_SLIGHT);
    FcPatternAddBool(use, FC_AUTOHINT, FcFalse);
    FcPatternAddInteger(use, FC_RGBA, FC_RGBA_NONE);
    face = cairo_ft_font_face_create_for_pattern(use);
    FcPatternDestroy(use);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      face = nullptr;
    }
  }
  FcPatternDestroy(match);
  gFaceCache[row] = face;
  return face;
}

// Font matrix of a size in points at a resolution in pels per metre: one em
// in pels along x and along y.
cairo_matrix_t FontMatrix(LONG points, LONG ppmX, LONG ppmY) {
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, points * ppmX * kMetresPerInch / kPointsPerInch,
                          points * ppmY * kMetresPerInch / kPointsPerInch);
  return m;
}

// The advance of utf8 in a font name at a resolution (*width, pels) and the
// font's extents; false for an unknown font or resolution.
bool Extents(const char *fontName, LONG ppmX, LONG ppmY, const char *utf8, double *width,
             cairo_font_extents_t *fe) {
  int32_t row;
  LONG points;
  cairo_font_face_t *face;
  if (!ParseFontName(fontName, &row, &points) || ppmX <= 0 || ppmY <= 0 || !(face = FaceOf(row)))
    return false;
  cairo_matrix_t fm = FontMatrix(points, ppmX, ppmY), ctm;
  cairo_matrix_init_identity(&ctm);
  cairo_scaled_font_t *font = cairo_scaled_font_create(face, &fm, &ctm, TextOptions());
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(font, utf8, &te);
  cairo_scaled_font_extents(font, fe);
  const bool ok = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS;
  cairo_scaled_font_destroy(font);
  *width = te.x_advance;
  return ok;
}

// True when n bytes at s are well-formed UTF-8 without NUL.
bool IsUtf8(const unsigned char *s, LONG n) {
  static constexpr unsigned kLeast[] = {0, 0x80, 0x800, 0x10000}; // by continuation bytes
  for (LONG i = 0; i < n;) {
    const unsigned c = s[i];
    const int more = c < 0x80             ? 0
                     : (c & 0xE0) == 0xC0 ? 1
                     : (c & 0xF0) == 0xE0 ? 2
                     : (c & 0xF8) == 0xF0 ? 3
                                          : -1;
    if (c == 0 || more < 0 || n - i <= more) return false;
    unsigned code = c & (0x7Fu >> (more ? more + 1 : 0));
    for (int k = 1; k <= more; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// Counted text as the UTF-8 that Cairo takes: itself when it is UTF-8,
// otherwise read as Latin-1 (a NUL byte ends the text).
std::string ToUtf8(const char *text, LONG count) {
  const auto *s = reinterpret_cast<const unsigned char *>(text);
  if (IsUtf8(s, count)) return std::string(text, count);
  std::string out;
  for (LONG i = 0; i < count && s[i]; ++i) {
    if (s[i] < 0x80) {
      out += static_cast<char>(s[i]);
    } else {
      out += static_cast<char>(0xC0 | (s[i] >> 6));
      out += static_cast<char>(0x80 | (s[i] & 0x3F));
    }
  }
  return out;
}

} // namespace

void PsPrepareDefaultFont() {
  cairo_font_face_t *face = FaceOf(kDefaultFace);
  if (!face) return;
  // A scaled font reads the face's file (FreeType), which the face then
  // keeps for every size; this one, at 96 dpi, stays in Cairo's cache.
  cairo_matrix_t fm = FontMatrix(kDefaultPoints, PS_DEFAULT_PELS_PER_METRE,
                                 PS_DEFAULT_PELS_PER_METRE),
                 ctm;
  cairo_matrix_init_identity(&ctm);
  cairo_scaled_font_t *font = cairo_scaled_font_create(face, &fm, &ctm, TextOptions());
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font, &fe);
  cairo_scaled_font_destroy(font);
}

BOOL PsSetFontName(HPS hps, const char *name) {
  PresentationSpace *ps = Ps(hps);
  int32_t row;
  LONG points;
  if (!ps || !ParseFontName(name, &row, &points) || !FaceOf(row)) return kFalse;
  ps->fontFace = row;
  ps->fontPoints = points;
  return kTrue;
}

BOOL GpiQueryTextAlignment(HPS hps, LONG *horiz, LONG *vert) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !horiz || !vert) return kFalse;
  *horiz = ps->alignHoriz;
  *vert = ps->alignVert;
  return kTrue;
}

BOOL GpiSetTextAlignment(HPS hps, LONG horiz, LONG vert) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || horiz < TA_LEFT || horiz > TA_RIGHT || vert < TA_BOTTOM || vert > TA_BASE)
    return kFalse;
  ps->alignHoriz = horiz;
  ps->alignVert = vert;
  return kTrue;
}

namespace {

// Gives a pixman image's reference back.
struct ImageRelease {
  void operator()(pixman_image_t *image) const { pixman_image_unref(image); }
};

// The glyph of each ASCII character in each scaled font used so far, as
// Cairo converts text (one reference per font, kept for the process):
// converting a string then costs no lookups in the font's character map.
struct AsciiGlyph {
  unsigned long index = 0;
  double dx = 0, dy = 0; // advance (user space)
  bool known = false;
  // The glyph's image as Cairo draws it, once asked for: its pels with
  // coverage as a mask (A8, w x h, the top-left pel at (left, top) from
  // the glyph's origin); not usable when it did not fit the box it was
  // drawn in.
  bool imaged = false, usable = false;
  int left = 0, top = 0, w = 0, h = 0;
  std::unique_ptr<pixman_image_t, ImageRelease> image;
  // The pels Cairo takes the glyph to cover from its ink extents, from the
  // glyph's origin: [x0, x1) x [y0, y1).
  int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;

  // The coverage of the mask's pel (x, y).
  unsigned char At(int x, int y) const {
    const auto *pels = reinterpret_cast<const unsigned char *>(pixman_image_get_data(image.get()));
    return pels[y * pixman_image_get_stride(image.get()) + x];
  }
};
struct FontGlyphs {
  cairo_scaled_font_t *font;
  AsciiGlyph glyphs[128];
};
std::vector<std::unique_ptr<FontGlyphs>> gGlyphCache;

// The glyphs of utf8 in a scaled font, in a vector of this file's that the
// next call reuses; 0, leaving the text to Cairo, unless it is ASCII
// without NUL.
const std::vector<AsciiGlyph *> *AsciiRun(cairo_scaled_font_t *font, const std::string &utf8) {
  static std::vector<AsciiGlyph *> run;
  if (utf8.empty()) return nullptr;
  for (const char c : utf8)
    if (c <= 0) return nullptr;
  FontGlyphs *cache = nullptr;
  for (auto &f : gGlyphCache)
    if (f->font == font) cache = f.get();
  if (!cache) {
    gGlyphCache.push_back(std::make_unique<FontGlyphs>());
    cache = gGlyphCache.back().get();
    cache->font = cairo_scaled_font_reference(font);
  }
  run.clear();
  for (const char c : utf8) {
    AsciiGlyph &g = cache->glyphs[static_cast<unsigned char>(c)];
    if (!g.known) {
      cairo_glyph_t *one = nullptr;
      int n = 0;
      if (cairo_scaled_font_text_to_glyphs(font, 0, 0, &c, 1, &one, &n, nullptr, nullptr,
                                           nullptr) != CAIRO_STATUS_SUCCESS ||
          n != 1) {
        cairo_glyph_free(one);
        return nullptr;
      }
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(font, one, 1, &te);
      g.index = one[0].index;
      g.dx = te.x_advance;
      g.dy = te.y_advance;
      g.known = true;
      cairo_glyph_free(one);
    }
    run.push_back(&g);
  }
  return &run;
}

// The advance of a run of glyphs (user space), as cairo_text_extents
// gives it: the end of the last glyph, each placed at the one before plus
// its advance, less the start of the first.
double RunAdvance(const std::vector<AsciiGlyph *> &run) {
  double x = 0;
  for (const AsciiGlyph *g : run) x += g->dx;
  return x;
}

// The advance of utf8 in cr's font (user space), as RunAdvance.
double Advance(cairo_t *cr, const std::string &utf8) {
  if (const auto *run = AsciiRun(cairo_get_scaled_font(cr), utf8)) return RunAdvance(*run);
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  return te.x_advance;
}

// Draws utf8 from (x, y) in cr's font with its glyphs where
// cairo_show_text puts them, leaving the current point after it.
void ShowString(cairo_t *cr, const std::string &utf8, double x, double y) {
  static std::vector<cairo_glyph_t> glyphs;
  cairo_move_to(cr, x, y);
  const auto *run = AsciiRun(cairo_get_scaled_font(cr), utf8);
  if (!run) {
    cairo_show_text(cr, utf8.c_str());
    return;
  }
  glyphs.clear();
  for (const AsciiGlyph *g : *run) {
    glyphs.push_back(cairo_glyph_t{g->index, x, y});
    x += g->dx;
    y += g->dy;
  }
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_move_to(cr, x, y);
}

// Where a string of an advance and font extents starts in Cairo's user
// space (x of its left end, y of its baseline, whole pels) when drawn at
// pel pt with the current alignment.
void Align(const PresentationSpace *ps, const POINTL *pt, double advance,
           const cairo_font_extents_t &fe, double *x, double *base) {
  // Pel pt spans half a pel either side of ref; the string's ends and the
  // cell's edges are put on those pel edges, its middles on ref itself.
  const CairoPoint ref = PelToCairo(ps, pt->x, pt->y);
  double left = ref.x - 0.5; // TA_LEFT
  if (ps->alignHoriz == TA_CENTER) left = ref.x - advance / 2;
  if (ps->alignHoriz == TA_RIGHT) left = ref.x + 0.5 - advance;
  double b = ref.y + 0.5; // TA_BASE: the glyphs stand on pel row pt.y
  if (ps->alignVert == TA_BOTTOM) b = ref.y + 0.5 - fe.descent;
  if (ps->alignVert == TA_TOP) b = ref.y - 0.5 + fe.ascent;
  if (ps->alignVert == TA_HALF) b = ref.y + (fe.ascent - fe.descent) / 2;
  // Whole pels, so that hinted outlines meet the pixel grid.
  *x = std::round(left);
  *base = std::round(b);
}

// Sets the font on Cr(ps) and places a string as Align does; *advance and
// *fe give its size.
void PlaceString(PresentationSpace *ps, cairo_font_face_t *face, const POINTL *pt,
                 const std::string &utf8, double *x, double *base, double *advance,
                 cairo_font_extents_t *fe) {
  cairo_t *cr = Cr(ps);
  cairo_matrix_t fm = FontMatrix(ps->fontPoints, ps->pelsPerMetreX, ps->pelsPerMetreY);
  cairo_set_font_face(cr, face);
  cairo_set_font_matrix(cr, &fm);
  cairo_set_font_options(cr, TextOptions());
  *advance = Advance(cr, utf8);
  cairo_font_extents(cr, fe);
  Align(ps, pt, *advance, *fe, x, base);
}

// The scaled font a context on an image surface draws ps's font with (the
// very one: Cairo keeps one per face, matrix and options), kept for the
// process; 0 when Cairo cannot make it.
cairo_scaled_font_t *ImageFont(const PresentationSpace *ps, cairo_font_face_t *face) {
  struct Made {
    int32_t row;
    LONG points, ppmX, ppmY;
    cairo_scaled_font_t *font;
  };
  static std::vector<Made> made;
  for (const Made &m : made)
    if (m.row == ps->fontFace && m.points == ps->fontPoints && m.ppmX == ps->pelsPerMetreX &&
        m.ppmY == ps->pelsPerMetreY)
      return m.font;
  static cairo_surface_t *const probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t *cr = cairo_create(probe);
  cairo_matrix_t fm = FontMatrix(ps->fontPoints, ps->pelsPerMetreX, ps->pelsPerMetreY);
  cairo_set_font_face(cr, face);
  cairo_set_font_matrix(cr, &fm);
  cairo_set_font_options(cr, TextOptions());
  cairo_scaled_font_t *font = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
  cairo_destroy(cr);
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(font);
    return nullptr;
  }
  made.push_back(Made{ps->fontFace, ps->fontPoints, ps->pelsPerMetreX, ps->pelsPerMetreY, font});
  return font;
}

// Draws g's image as Cairo draws a glyph (its coverage into an A8 surface
// at a whole-pel origin) and keeps its pels that have coverage; the box
// drawn in is the glyph's ink extents and a margin, and an image reaching
// the margin's edge is not usable.
void MakeImage(cairo_scaled_font_t *font, AsciiGlyph *g) {
  constexpr int kMargin = 4;
  g->imaged = true;
  cairo_glyph_t one{g->index, 0, 0};
  cairo_text_extents_t te;
  cairo_scaled_font_glyph_extents(font, &one, 1, &te);
  // Cairo keeps the extents in 24.8 fixed point and rounds them outward.
  auto fixed = [](double v) { return std::lround(v * 256); };
  auto floor256 = [](long f) { return static_cast<int>(f >= 0 ? f / 256 : -((-f + 255) / 256)); };
  auto ceil256 = [&](long f) { return -floor256(-f); };
  g->inkX0 = floor256(fixed(te.x_bearing));
  g->inkY0 = floor256(fixed(te.y_bearing));
  g->inkX1 = ceil256(fixed(te.x_bearing + te.width));
  g->inkY1 = ceil256(fixed(te.y_bearing + te.height));
  if (te.width <= 0 || te.height <= 0) { // nothing drawn (a blank)
    g->usable = true;
    return;
  }
  const int left = static_cast<int>(std::floor(te.x_bearing)) - kMargin;
  const int top = static_cast<int>(std::floor(te.y_bearing)) - kMargin;
  const int w = static_cast<int>(std::ceil(te.x_bearing + te.width)) + kMargin - left;
  const int h = static_cast<int>(std::ceil(te.y_bearing + te.height)) + kMargin - top;
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t *cr = cairo_create(s);
  cairo_set_scaled_font(cr, font);
  one.x = -left;
  one.y = -top;
  cairo_show_glyphs(cr, &one, 1);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char *pels = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1; // the pels with coverage
  for (int y = 0; pels && y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pels[y * stride + x]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  g->usable = pels && (x1 < 0 || (x0 > 0 && y0 > 0 && x1 < w - 1 && y1 < h - 1));
  if (g->usable && x1 >= 0) {
    g->left = left + x0;
    g->top = top + y0;
    g->w = x1 - x0 + 1;
    g->h = y1 - y0 + 1;
    // The pels with coverage as pixman's mask image, kept for the process.
    g->image.reset(pixman_image_create_bits(PIXMAN_a8, g->w, g->h, nullptr, 0));
    if (uint32_t *to = g->image ? pixman_image_get_data(g->image.get()) : nullptr) {
      const int step = pixman_image_get_stride(g->image.get());
      for (int y = 0; y < g->h; ++y)
        std::memcpy(reinterpret_cast<unsigned char *>(to) + y * step,
                    pels + (y0 + y) * stride + x0, static_cast<size_t>(g->w));
    }
    g->usable = g->image && pixman_image_get_data(g->image.get());
  }
  cairo_surface_destroy(s);
}

// pixman's image of an RGB24 picture's pels: the last one made, kept while
// pictures of the same pels and size come.
pixman_image_t *PelsImage(unsigned char *pels, int cx, int cy, int stride) {
  static pixman_image_t *image = nullptr;
  static const unsigned char *of = nullptr;
  if (image && of == pels && pixman_image_get_width(image) == cx &&
      pixman_image_get_height(image) == cy && pixman_image_get_stride(image) == stride)
    return image;
  if (image) pixman_image_unref(image);
  image = pixman_image_create_bits(PIXMAN_x8r8g8b8, cx, cy, reinterpret_cast<uint32_t *>(pels),
                                   stride);
  of = pels;
  return image;
}

// pixman's solid source of an opaque colour 0xRRGGBB, as Cairo makes it
// (16 bits a channel); one per colour, kept for the process.
pixman_image_t *SolidImage(ULONG rgb) {
  static std::vector<std::pair<ULONG, std::unique_ptr<pixman_image_t, ImageRelease>>> made;
  for (const auto &m : made)
    if (m.first == rgb) return m.second.get();
  const pixman_color_t color{static_cast<uint16_t>(((rgb >> 16) & 0xFF) * 257),
                             static_cast<uint16_t>(((rgb >> 8) & 0xFF) * 257),
                             static_cast<uint16_t>((rgb & 0xFF) * 257), 0xFFFF};
  made.emplace_back(rgb, pixman_image_create_solid_fill(&color));
  return made.back().second.get();
}

// Draws the glyphs of run from (x, base) (user space) straight into a
// direct space's pels in the current colour, as Cairo's image backend
// draws them: each glyph's origin rounded to the nearest pel, its image
// composited over the pels within the clip. Where glyphs come close,
// Cairo composites them through one mask the size of their ink extents,
// which cuts off what of an image lies outside them; so false, drawing
// nothing, when a glyph's image is not usable, two images meet or an
// image reaches outside the string's ink extents.
bool ShowDirect(const PresentationSpace *ps, cairo_scaled_font_t *font,
                const std::vector<AsciiGlyph *> &run, double x, double base) {
  struct Placed {
    int x, y; // the glyph's origin, surface pels
  };
  static std::vector<Placed> placed;
  static std::vector<const AsciiGlyph *> of;
  placed.clear();
  of.clear();
  const int ox = static_cast<int>(ps->direct.x), oy = static_cast<int>(ps->direct.y);
  int bx0 = INT_MAX, by0 = INT_MAX, bx1 = INT_MIN, by1 = INT_MIN; // the images' box
  int ix0 = INT_MAX, iy0 = INT_MAX, ix1 = INT_MIN, iy1 = INT_MIN; // the ink extents
  double y = base;
  for (AsciiGlyph *g : run) {
    if (!g->imaged) MakeImage(font, g);
    if (!g->usable) return false;
    const int gx = static_cast<int>(std::floor(x + 0.5)) + ox;
    const int gy = static_cast<int>(std::floor(y + 0.5)) + oy;
    if (g->w > 0) {
      placed.push_back(Placed{gx, gy});
      of.push_back(g);
      bx0 = std::min(bx0, gx + g->left), by0 = std::min(by0, gy + g->top);
      bx1 = std::max(bx1, gx + g->left + g->w), by1 = std::max(by1, gy + g->top + g->h);
    }
    if (g->inkX1 > g->inkX0 && g->inkY1 > g->inkY0) {
      ix0 = std::min(ix0, gx + g->inkX0), iy0 = std::min(iy0, gy + g->inkY0);
      ix1 = std::max(ix1, gx + g->inkX1), iy1 = std::max(iy1, gy + g->inkY1);
    }
    x += g->dx;
    y += g->dy;
  }
  if (placed.empty()) return true;
  if (bx0 < ix0 || by0 < iy0 || bx1 > ix1 || by1 > iy1) return false;
  // No pel with coverage from two images.
  for (size_t a = 0; a < placed.size(); ++a)
    for (size_t b = a + 1; b < placed.size(); ++b) {
      const AsciiGlyph &ga = *of[a], &gb = *of[b];
      const int ax = placed[a].x + ga.left, ay = placed[a].y + ga.top;
      const int bx = placed[b].x + gb.left, by = placed[b].y + gb.top;
      const int l = std::max(ax, bx), r = std::min(ax + ga.w, bx + gb.w);
      const int t = std::max(ay, by), btm = std::min(ay + ga.h, by + gb.h);
      for (int row = t; row < btm; ++row)
        for (int col = l; col < r; ++col)
          if (ga.At(col - ax, row - ay) && gb.At(col - bx, row - by)) return false;
    }
  int stride, cx, cy;
  unsigned char *pels = DirectPels(ps, &stride, &cx, &cy);
  static std::vector<pixman_box32_t> boxes;
  boxes.clear();
  for (const cairo_rectangle_int_t &c : ps->direct.clip) {
    const int l = std::max({bx0, c.x + ox, 0}), r = std::min({bx1, c.x + c.width + ox, cx});
    const int t = std::max({by0, c.y + oy, 0}), b = std::min({by1, c.y + c.height + oy, cy});
    if (l < r && t < b) boxes.push_back(pixman_box32_t{l, t, r, b});
  }
  if (boxes.empty()) return true;
  // Each glyph image composited as Cairo composites glyphs that do not
  // meet (pixman's, with the same images), into the pels within the clip.
  pixman_image_t *dest = PelsImage(pels, cx, cy, stride);
  pixman_region32_t clip;
  pixman_region32_init_rects(&clip, boxes.data(), static_cast<int>(boxes.size()));
  pixman_image_set_clip_region32(dest, &clip);
  pixman_image_t *source = SolidImage(GpiColorRgb(ps->color));
  for (size_t i = 0; i < placed.size(); ++i) {
    const AsciiGlyph &g = *of[i];
    pixman_image_composite32(PIXMAN_OP_OVER, source, g.image.get(), dest, 0, 0, 0, 0,
                             placed[i].x + g.left, placed[i].y + g.top, g.w, g.h);
  }
  pixman_image_set_clip_region32(dest, nullptr);
  pixman_region32_fini(&clip);
  for (const pixman_box32_t &b : boxes) DirectWritten(ps, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
  return true;
}

// The pels of the character cell of a string placed by PlaceString:
// Cairo's column c is our pel x = c, its row r our pel y = height - 1 - r
// (PelToCairo); the cell's edges are rounded outward to whole pels.
PsDrawnBox CellPels(const PresentationSpace *ps, double x, double base, double advance,
                    const cairo_font_extents_t &fe) {
  const LONG h = ps->height;
  const LONG left = static_cast<LONG>(std::floor(x));
  const LONG right = std::max(left, static_cast<LONG>(std::ceil(x + advance)) - 1);
  const LONG top = h - 1 - static_cast<LONG>(std::floor(base - fe.ascent));
  const LONG bottom = h - 1 - (static_cast<LONG>(std::ceil(base + fe.descent)) - 1);
  return PsDrawnBox{PsDrawnBox::kText, left, bottom, right, top, nullptr, 0};
}

// Draws an ASCII string at pel pt straight into a direct space (ShowDirect)
// and tells the drawn-box hook; false, drawing nothing, when ps is not
// direct, the text is not ASCII or ShowDirect refuses it.
bool DrawDirect(PresentationSpace *ps, cairo_font_face_t *face, const POINTL *pt,
                const std::string &utf8, const char *text, LONG count) {
  if (!ps->direct.surface) return false;
  cairo_scaled_font_t *font = ImageFont(ps, face);
  const std::vector<AsciiGlyph *> *run = font ? AsciiRun(font, utf8) : nullptr;
  if (!run) return false;
  const double advance = RunAdvance(*run);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font, &fe);
  double x, base;
  Align(ps, pt, advance, fe, &x, &base);
  if (!ShowDirect(ps, font, *run, x, base)) return false;
  if (ps->drawnHook) {
    PsDrawnBox cell = CellPels(ps, x, base, advance, fe);
    cell.text = text;
    cell.count = count;
    TellDrawn(ps, cell);
  }
  return true;
}

} // namespace

LONG GpiCharStringAt(HPS hps, const POINTL *pt, LONG count, const char *text) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !pt || count < 0 || (count > 0 && !text)) return GPI_ERROR;
  ps->position = *pt;
  if (count == 0) return GPI_OK;
  cairo_font_face_t *face = FaceOf(ps->fontFace);
  if (!face) return GPI_ERROR;
  const std::string utf8 = ToUtf8(text, count);
  if (DrawDirect(ps, face, pt, utf8, text, count)) return Result(ps);
  {
    DrawScope scope(ps);
    double x, base, advance;
    cairo_font_extents_t fe;
    PlaceString(ps, face, pt, utf8, &x, &base, &advance, &fe);
    SetSourceColor(ps, ps->color);
    ShowString(Cr(ps), utf8, x, base);
    if (ps->drawnHook) {
      PsDrawnBox cell = CellPels(ps, x, base, advance, fe);
      cell.text = text;
      cell.count = count;
      TellDrawn(ps, cell);
    }
  }
  return Result(ps);
}

BOOL GpiQueryTextBox(HPS hps, LONG count, const char *text, LONG points, POINTL *box) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || count < 0 || (count > 0 && !text) || points < 1 || points > TXTBOX_COUNT || !box)
    return kFalse;
  cairo_font_face_t *face = FaceOf(ps->fontFace);
  if (!face) return kFalse;
  const std::string utf8 = ToUtf8(text, count);
  double x, base, advance;
  cairo_font_extents_t fe;
  {
    DrawScope scope(ps);
    const POINTL origin{0, 0};
    PlaceString(ps, face, &origin, utf8, &x, &base, &advance, &fe);
  }
  // Placed at pel (0, 0), so the corners are relative to the drawing point.
  const PsDrawnBox cell = CellPels(ps, x, base, advance, fe);
  const POINTL corners[TXTBOX_COUNT] = {{cell.x0, cell.y1},
                                        {cell.x0, cell.y0},
                                        {cell.x1, cell.y1},
                                        {cell.x1, cell.y0},
                                        {static_cast<LONG>(std::lround(advance)), 0}};
  for (LONG i = 0; i < points; ++i) box[i] = corners[i];
  return kTrue;
}

BOOL PsQueryFontMetrics(const char *fontName, LONG pelsPerMetreX, LONG pelsPerMetreY,
                        PsFontMetrics *metrics) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  double width;
  cairo_font_extents_t fe;
  if (!metrics || !Extents(fontName, pelsPerMetreX, pelsPerMetreY, kLetters, &width, &fe))
    return kFalse;
  *metrics = {width / (sizeof kLetters - 1), fe.ascent + fe.descent, fe.ascent, fe.descent};
  return kTrue;
}

BOOL PsQueryTextExtent(const char *fontName, LONG pelsPerMetreX, LONG pelsPerMetreY, LONG count,
                       const char *text, double *width, double *height) {
  cairo_font_extents_t fe;
  if (count < 0 || (count > 0 && !text) || !width || !height ||
      !Extents(fontName, pelsPerMetreX, pelsPerMetreY,
               (count ? ToUtf8(text, count) : std::string()).c_str(), width, &fe))
    return kFalse;
  *height = fe.ascent + fe.descent;
  return kTrue;
}
