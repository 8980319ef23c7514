// Fonts and character strings. Faces come from fontconfig through cairo-ft
// and are kept for the process.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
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

// The glyph of each ASCII character in each scaled font used so far, as
// Cairo converts text (one reference per font, kept for the process):
// converting a string then costs no lookups in the font's character map.
struct AsciiGlyph {
  unsigned long index = 0;
  double dx = 0, dy = 0; // advance (user space)
  bool known = false;
};
struct FontGlyphs {
  cairo_scaled_font_t *font;
  AsciiGlyph glyphs[128];
};
std::vector<std::unique_ptr<FontGlyphs>> gGlyphCache;

// The glyphs of utf8 in cr's scaled font, in a vector of this file's that
// the next call reuses; 0, leaving the text to Cairo, unless it is ASCII
// without NUL.
const std::vector<const AsciiGlyph *> *AsciiRun(cairo_t *cr, const std::string &utf8) {
  static std::vector<const AsciiGlyph *> run;
  if (utf8.empty()) return nullptr;
  for (const char c : utf8)
    if (c <= 0) return nullptr;
  cairo_scaled_font_t *font = cairo_get_scaled_font(cr);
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
      g = AsciiGlyph{one[0].index, te.x_advance, te.y_advance, true};
      cairo_glyph_free(one);
    }
    run.push_back(&g);
  }
  return &run;
}

// The advance of utf8 in cr's font (user space), as cairo_text_extents
// gives it: the end of the last glyph, each placed at the one before plus
// its advance, less the start of the first.
double Advance(cairo_t *cr, const std::string &utf8) {
  if (const auto *run = AsciiRun(cr, utf8)) {
    double x = 0;
    for (const AsciiGlyph *g : *run) x += g->dx;
    return x;
  }
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  return te.x_advance;
}

// Draws utf8 from (x, y) in cr's font with its glyphs where
// cairo_show_text puts them, leaving the current point after it.
void ShowString(cairo_t *cr, const std::string &utf8, double x, double y) {
  static std::vector<cairo_glyph_t> glyphs;
  cairo_move_to(cr, x, y);
  const auto *run = AsciiRun(cr, utf8);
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

// Where a string starts in Cairo's user space (x of its left end, y of its
// baseline, whole pels) when drawn at pel pt with the current alignment,
// with the font set on ps->cr; *advance and *fe give its size.
void PlaceString(PresentationSpace *ps, cairo_font_face_t *face, const POINTL *pt,
                 const std::string &utf8, double *x, double *base, double *advance,
                 cairo_font_extents_t *fe) {
  cairo_t *cr = ps->cr;
  cairo_matrix_t fm = FontMatrix(ps->fontPoints, ps->pelsPerMetreX, ps->pelsPerMetreY);
  cairo_set_font_face(cr, face);
  cairo_set_font_matrix(cr, &fm);
  cairo_set_font_options(cr, TextOptions());
  *advance = Advance(cr, utf8);
  cairo_font_extents(cr, fe);
  // Pel pt spans half a pel either side of ref; the string's ends and the
  // cell's edges are put on those pel edges, its middles on ref itself.
  const CairoPoint ref = PelToCairo(ps, pt->x, pt->y);
  double left = ref.x - 0.5; // TA_LEFT
  if (ps->alignHoriz == TA_CENTER) left = ref.x - *advance / 2;
  if (ps->alignHoriz == TA_RIGHT) left = ref.x + 0.5 - *advance;
  double b = ref.y + 0.5; // TA_BASE: the glyphs stand on pel row pt.y
  if (ps->alignVert == TA_BOTTOM) b = ref.y + 0.5 - fe->descent;
  if (ps->alignVert == TA_TOP) b = ref.y - 0.5 + fe->ascent;
  if (ps->alignVert == TA_HALF) b = ref.y + (fe->ascent - fe->descent) / 2;
  // Whole pels, so that hinted outlines meet the pixel grid.
  *x = std::round(left);
  *base = std::round(b);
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

} // namespace

LONG GpiCharStringAt(HPS hps, const POINTL *pt, LONG count, const char *text) {
  PresentationSpace *ps = Ps(hps);
  if (!ps || !pt || count < 0 || (count > 0 && !text)) return GPI_ERROR;
  ps->position = *pt;
  if (count == 0) return GPI_OK;
  cairo_font_face_t *face = FaceOf(ps->fontFace);
  if (!face) return GPI_ERROR;
  const std::string utf8 = ToUtf8(text, count);
  {
    DrawScope scope(ps);
    double x, base, advance;
    cairo_font_extents_t fe;
    PlaceString(ps, face, pt, utf8, &x, &base, &advance, &fe);
    SetSourceColor(ps, ps->color);
    ShowString(ps->cr, utf8, x, base);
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
