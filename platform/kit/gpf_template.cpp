// Window templates: registering them and building a frame, its client and
// its static controls from one, with dialog units converted to pels.
#include <cmath>
#include <cstring>
#include <span>

#include "gpf_internal.h"
#include "gpi_cairo.h"
#include "win_internal.h"

namespace pm {

namespace {

// Builds windows from registered template records. An id is looked up in one map that keeps the
// templates' addresses, then a hidden frame, its client and a static child for each control are
// created, and the frame is placed last. Places and sizes go from dialog units to pels through the
// dialog font, looked up anew at each conversion. Creating windows and sending messages runs the
// program's window procedures, so the builder asks W() again whether a window still exists before
// it goes on.
std::map<ULONG, const GpfTemplate *> &Templates() {
  static std::map<ULONG, const GpfTemplate *> templates;
  return templates;
}

// The dialog font's average character width and height (pels), or those of
// a 96-dpi Helvetica when the font cannot be found.
void DialogFont(double *width, double *height) {
  PsFontMetrics m{7.0, 15.0, 0, 0};
  // Both values must be positive to count; one set alone is ignored.
  if (Kit().fontWidth > 0 && Kit().fontHeight > 0)
    m.aveCharWidth = Kit().fontWidth, m.maxBaselineExt = Kit().fontHeight;
  else
    PsQueryFontMetrics("10.Helvetica", S().ppmX, S().ppmY, &m);
  *width = m.aveCharWidth;
  *height = m.maxBaselineExt;
}

// The presentation parameters of a template item that are given.
struct PresList {
  // The items hold the addresses of these two members, so the object must outlive the call that
  // reads the list.
  LONG fg, bg;
  PRESPARAM items[3];
  PRESPARAMS list{0, items};

  PresList(const char *font, LONG foreground, LONG background) : fg(foreground), bg(background) {
    // The size counts the closing null: "10.Helvetica" gives 13.
    if (font)
      items[list.count++] =
          PRESPARAM{PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font};
    if (fg != GPF_NOCOLOR) items[list.count++] = PRESPARAM{PP_FOREGROUNDCOLORINDEX, sizeof fg, &fg};
    if (bg != GPF_NOCOLOR) items[list.count++] = PRESPARAM{PP_BACKGROUNDCOLORINDEX, sizeof bg, &bg};
  }
  // A copy's pointers would still lead into the object it was copied from.
  PresList(const PresList &) = delete;
  PresList &operator=(const PresList &) = delete;
};

} // namespace

// With an average width of 7 pels, 10 units are 17.5 and give 18; halves round away from zero.
LONG DialogUnitsToPelsX(LONG units) {
  double w, h;
  DialogFont(&w, &h);
  return static_cast<LONG>(std::lround(units * w / 4.0));
}

// With a height of 15 pels, 10 units are 18.75 and give 19.
LONG DialogUnitsToPelsY(LONG units) {
  double w, h;
  DialogFont(&w, &h);
  return static_cast<LONG>(std::lround(units * h / 8.0));
}

} // namespace pm

using namespace pm;

// An id registered again takes the new template.
void GpfRegisterTemplate(ULONG id, const GpfTemplate *tmpl) { Templates()[id] = tmpl; }

HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner,
                       PVOID pCreateParams, ULONG, ULONG) {
  auto found = Templates().find(idTemplate);
  if (!Running() || hmod != 0 || found == Templates().end()) return 0;
  const GpfTemplate &t = *found->second;
  if (!S().classes.count(t.clientClass)) return 0;
  PaintBatch batch;
  ULONG fcf = t.frameFlags;
  const HWND frame =
      WinCreateWindow(hwndParent, WC_FRAME, t.title ? t.title : "", t.frameStyle & ~WS_VISIBLE, 0,
                      0, 0, 0, hwndOwner, HWND_TOP, t.frameId, &fcf, nullptr);
  if (!frame) return 0;
  PresList clientPres(t.clientFont, t.clientForeground, t.clientBackground);
  const HWND client = WinCreateWindow(frame, t.clientClass, "", 0, 0, 0, 0, 0, frame, HWND_TOP,
                                      FID_CLIENT, nullptr, &clientPres.list);
  if (!client) {
    if (W(frame)) WinDestroyWindow(frame);
    return 0;
  }
  HWND first = 0;
  for (const GpfControl &c : std::span(t.controls, t.controlCount)) {
    // A handler run by the creation of an earlier control may have destroyed the client.
    if (!W(client)) return 0;
    PresList pres(c.font, c.foreground, c.background);
    const HWND h = WinCreateWindow(
        client, WC_STATIC, c.text ? c.text : "", c.style | (c.style & SS_BITMAP ? 0 : SS_TEXT),
        DialogUnitsToPelsX(c.x), DialogUnitsToPelsY(c.y), DialogUnitsToPelsX(c.cx),
        DialogUnitsToPelsY(c.cy), client, HWND_TOP, c.id, nullptr, &pres.list);
    if (!first) first = h;
  }
  if (!W(frame)) return 0;
  // The controls already have their places, and the client grows from 0 x 0, which
  // GpfAdjustControlSize treats as a first sizing that moves nothing.
  WinSetWindowPos(frame, 0, DialogUnitsToPelsX(t.x), DialogUnitsToPelsY(t.y),
                  DialogUnitsToPelsX(t.cx), DialogUnitsToPelsY(t.cy), SWP_MOVE | SWP_SIZE);
  if (!W(client)) return W(frame) ? frame : 0;
  // A nonzero answer means the client has settled the focus itself.
  if (!Send(client, WM_INITDLG, MPFROMHWND(first), reinterpret_cast<MPARAM>(pCreateParams)) &&
      W(first))
    SetFocusTo(first);
  return W(frame) ? frame : 0;
}
