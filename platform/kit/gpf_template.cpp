// Window templates: registering them and building a frame, its client and
// its controls from one, with dialog units converted to pels.
//
// Supported: GpfRegisterTemplate, GpfCreateTemplate (static text and bitmap
// static controls), GpfDestroyTemplate, DialogUnitsToPelsX/Y.
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "gpf_internal.h"
#include "gpi_cairo.h"
#include "win_internal.h"

namespace pm {

namespace {

constexpr const char *kDialogFont = "10.Helvetica";
// Metrics used when the dialog font cannot be found (pels at 96 dpi).
constexpr double kFallbackCharWidth = 7.0;
constexpr double kFallbackCharHeight = 15.0;

std::map<ULONG, const GpfTemplate *> &Templates() {
  static std::map<ULONG, const GpfTemplate *> templates;
  return templates;
}

void DialogFont(double *width, double *height) {
  const KitState &k = Kit();
  if (k.fontWidth > 0 && k.fontHeight > 0) {
    *width = k.fontWidth;
    *height = k.fontHeight;
    return;
  }
  PsFontMetrics m;
  if (PsQueryFontMetrics(kDialogFont, S().ppmX, S().ppmY, &m)) {
    *width = m.aveCharWidth;
    *height = m.maxBaselineExt;
  } else {
    *width = kFallbackCharWidth;
    *height = kFallbackCharHeight;
  }
}

// Presentation parameters of a template item: font, foreground and
// background colour indices, those that are given.
struct PresList {
  LONG fg = 0, bg = 0;
  PRESPARAM items[3];
  PRESPARAMS list{0, items};

  PresList(const char *font, LONG foreground, LONG background) : fg(foreground), bg(background) {
    if (font && *font)
      items[list.count++] =
          PRESPARAM{PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font};
    if (fg != GPF_NOCOLOR) items[list.count++] = PRESPARAM{PP_FOREGROUNDCOLORINDEX, sizeof fg, &fg};
    if (bg != GPF_NOCOLOR) items[list.count++] = PRESPARAM{PP_BACKGROUNDCOLORINDEX, sizeof bg, &bg};
  }
  PresList(const PresList &) = delete;
  PresList &operator=(const PresList &) = delete;
};

} // namespace

LONG DialogUnitsToPelsX(LONG units) {
  double w, h;
  DialogFont(&w, &h);
  return static_cast<LONG>(std::lround(units * w / 4.0));
}

LONG DialogUnitsToPelsY(LONG units) {
  double w, h;
  DialogFont(&w, &h);
  return static_cast<LONG>(std::lround(units * h / 8.0));
}

} // namespace pm

using namespace pm;

BOOL GpfRegisterTemplate(ULONG id, const GpfTemplate *tmpl) {
  if (!tmpl || !tmpl->clientClass || !*tmpl->clientClass ||
      (tmpl->controlCount > 0 && !tmpl->controls) || tmpl->cx < 0 || tmpl->cy < 0)
    return kFalse;
  for (ULONG i = 0; i < tmpl->controlCount; ++i)
    if (tmpl->controls[i].cx < 0 || tmpl->controls[i].cy < 0) return kFalse;
  Templates()[id] = tmpl;
  return kTrue;
}

HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner,
                       PVOID pCreateParams, ULONG ulReserved1, ULONG ulReserved2) {
  (void)ulReserved1;
  (void)ulReserved2;
  if (!Running()) return 0;
  auto found = Templates().find(idTemplate);
  if (hmod != 0 || found == Templates().end()) return 0;
  const GpfTemplate &t = *found->second;
  if (!S().classes.count(t.clientClass)) return 0;
  PaintBatch batch;
  ULONG fcf = t.frameFlags;
  const HWND frame =
      WinCreateWindow(hwndParent, WC_FRAME, t.title ? t.title : "", t.frameStyle & ~WS_VISIBLE, 0,
                      0, 0, 0, hwndOwner, HWND_TOP, t.frameId, &fcf, nullptr);
  if (!frame) return 0;
  PresList clientPres(t.clientFont, t.clientForeground, t.clientBackground);
  const HWND client = WinCreateWindow(frame, t.clientClass, "", t.clientStyle & ~WS_VISIBLE, 0, 0,
                                      0, 0, frame, HWND_TOP, FID_CLIENT, nullptr, &clientPres.list);
  if (!client) {
    if (W(frame)) WinDestroyWindow(frame);
    return 0;
  }
  HWND first = 0;
  for (const GpfControl &c : std::span(t.controls, t.controlCount)) {
    if (!W(client)) return 0;
    const bool bitmap = c.kind == GpfControlKind::kStaticBitmap;
    const std::string text = bitmap ? "#" + std::to_string(c.bitmapId) : c.text ? c.text : "";
    PresList pres(c.font, c.foreground, c.background);
    const HWND h = WinCreateWindow(
        client, WC_STATIC, text.c_str(), (c.style & ~0xFFu) | (bitmap ? SS_BITMAP : SS_TEXT),
        DialogUnitsToPelsX(c.x), DialogUnitsToPelsY(c.y), DialogUnitsToPelsX(c.cx),
        DialogUnitsToPelsY(c.cy), client, HWND_TOP, c.id, nullptr, &pres.list);
    if (!first) first = h;
  }
  if (!W(frame)) return 0;
  WinSetWindowPos(frame, 0, DialogUnitsToPelsX(t.x), DialogUnitsToPelsY(t.y),
                  DialogUnitsToPelsX(t.cx), DialogUnitsToPelsY(t.cy), SWP_MOVE | SWP_SIZE);
  if (!W(client)) return W(frame) ? frame : 0;
  if (!Send(client, WM_INITDLG, MPFROMHWND(first), reinterpret_cast<MPARAM>(pCreateParams)) &&
      W(first))
    SetFocusTo(first);
  return W(frame) ? frame : 0;
}

BOOL GpfDestroyTemplate(HWND hwnd) {
  Kit().layouts.erase(hwnd);
  return kTrue;
}
