// The SDL2 backend: each top-level frame is one desktop window (X11 or
// Wayland), showing the frame's picture through the window surface.
//
// Supported: everything of backend.h. Window events close, size changed,
// moved, minimized, restored, exposed and focus gained; key presses and
// releases (function, cursor and editing keys as VK_*, printable ASCII as
// characters); mouse motion, the left button and the wheel; SDL_QUIT, which with our hints only a lost
// Wayland connection sends. On X11 a lost connection ends the process
// through the Xlib I/O error handler, and a window that another client
// destroyed is closed as if the desktop had asked.
// Every window's X11 WM_CLASS is the program's file name (SDL's
// SDL_VIDEO_X11_WMCLASS, unless the environment already sets it). The loop sleeps in
// SDL_WaitEventTimeout: only the video subsystem is started, so SDL waits
// on the display connection instead of polling. The display's resolution:
// on X11 the Xft.dpi resource, else the server's; on Wayland at an output
// scale above 1, 96 dpi times the scale (the window's drawable is then
// scale times its size in SDL's units, shown through a renderer's texture);
// elsewhere SDL's, else 96 dpi.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "backend.h"
#include "wayland_seat.h"

namespace pm {

namespace {

constexpr double kMetresPerInch = 0.0254;
// A present shows at most this many rectangles, else their bounding box.
constexpr int kMaxPresentRects = 16;
// The window data naming the SDL surface last presented into.
constexpr const char *kShownSurface = "velorin-shown-surface";
constexpr double kMillimetresPerInch = 25.4;
constexpr LONG kFallbackPelsPerMetre = PS_DEFAULT_PELS_PER_METRE;
// A Wayland output of scale 1 stands for this many dots per inch.
constexpr double kWaylandDpi = 96;
// The largest window, in screens' widths and heights: enough to spread over
// a second screen, while the pictures of a window the desktop made 32767
// pels square would take gigabytes.
constexpr LONG kMaxScreensPerWindow = 2;

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names only
// drivers that show windows on a desktop: x11 and wayland. The others
// (dummy, offscreen, evdev, a console's kmsdrm) show nothing, and the
// clock would run without a window.
bool DesktopDrivers(const char *chosen) {
  std::string list(chosen);
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    if (name != "x11" && name != "wayland") return false;
    start = comma + 1;
  }
  return true;
}

// _MOTIF_WM_HINTS, as window managers read it: five longs, flags first.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
               kMwmDecorMinimize = 32;

// Whether the X server at the other end of a connected socket FD answers
// a connection setup within a second, whatever it answers (accepted,
// refused for want of authority): a server killed a moment ago may leave
// its listening socket open a little longer, but no longer replies.
bool ServerReplies(int fd) {
  // Byte order 'l' (little-endian), protocol 11.0, no authorisation.
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (write(fd, setup, sizeof setup) != static_cast<ssize_t>(sizeof setup)) return false;
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 1000) != 1) return false;
  unsigned char status = 0xff;
  return read(fd, &status, 1) == 1 && status <= 2; // failed, success, authenticate
}

// Whether a local X server still takes connections on display NAME
// (":0", ":0.0", "unix:0"): after our connection broke, that tells a client
// dismissed by the desktop (xkill, XKillClient) from a server that is gone.
// Remote displays are not asked: a connect over the network could hang.
bool LocalServerAnswers(const char *name) {
  if (!name) return false;
  const char *colon = std::strrchr(name, ':');
  if (!colon) return false;
  const std::string host(name, static_cast<std::size_t>(colon - name));
  if (!host.empty() && host != "unix") return false;
  char *end = nullptr;
  const long number = std::strtol(colon + 1, &end, 10);
  if (end == colon + 1 || number < 0 || (*end != '\0' && *end != '.')) return false;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  // The server's socket in the file system, then its abstract twin.
  for (bool abstract : {false, true}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::size_t skip = abstract ? 1 : 0; // sun_path[0] == 0: abstract
    if (path.size() + skip >= sizeof addr.sun_path) {
      close(fd);
      return false;
    }
    std::memcpy(addr.sun_path + skip, path.data(), path.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + skip + path.size());
    const bool ok = connect(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0 &&
                    ServerReplies(fd);
    close(fd);
    if (ok) return true;
  }
  return false;
}

int LostDisplay(Display *display) {
  const bool dismissed = LocalServerAnswers(DisplayString(display));
  DesktopEvent ev{dismissed ? DesktopEvent::Kind::kDismissed : DesktopEvent::Kind::kDisplayLost};
  HandleDesktopEvent(ev); // does not return
  _exit(1);
}

XErrorHandler XlibErrorHandler = nullptr; // the one before ours: Xlib's own
constexpr unsigned char kXSendEvent = 25;  // the core requests' major opcodes
constexpr unsigned char kXTranslateCoords = 40;
constexpr unsigned char kXFreePixmap = 54;
constexpr unsigned char kXFreeGC = 60;

// SDL wakes its waiting event loop by a client message that it sends to
// one of our windows over a second connection of its own. When that loop
// returns with the desktop's close request and the window is destroyed at
// once, the server may meet the destruction first, as the two connections
// are not ordered: the late message then fails with BadWindow, reported
// when SDL closes that connection, and Xlib's own handler would end the
// program with status 1. A message to a window that is gone harms nothing,
// so that error is let pass; every other goes on to Xlib's handler.
//
// A window of ours that another client destroyed (a task list's close, or
// xdotool windowclose) is noted as gone when its DestroyNotify comes (SDL
// passes X events on as SDL_SYSWMEVENT), or when a request of SDL's on it
// fails with BadWindow or BadDrawable first; the loop then closes it, and
// every later error about it is let pass. SDL also asks where a window
// lies (TranslateCoordinates) while it handles events that were queued
// before a destruction; such a question about a window that is gone has no
// effect either (SDL keeps the place it had), so it too is let pass; and
// so is freeing a graphics context or pixmap that SDL asked to make for a
// window already gone, which the server therefore never made.
std::map<::Window, bool> gXWindows; // our X windows, true once gone
int XError(Display *display, XErrorEvent *error) {
  if (error->error_code == BadWindow &&
      (error->request_code == kXSendEvent || error->request_code == kXTranslateCoords))
    return 0;
  if ((error->error_code == BadGC && error->request_code == kXFreeGC) ||
      (error->error_code == BadPixmap && error->request_code == kXFreePixmap))
    return 0;
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    if (auto it = gXWindows.find(error->resourceid); it != gXWindows.end()) {
      it->second = true;
      return 0;
    }
  }
  return XlibErrorHandler ? XlibErrorHandler(display, error) : 0;
}

// The Xft.dpi entry of an X resource string ("Xft.dpi:\t192\n..."), 0
// when there is none or it is not a sensible resolution.
double XftDpi(const char *resources) {
  for (const char *line = resources; line && *line;) {
    const char *end = std::strchr(line, '\n');
    const std::string entry(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
    if (entry.compare(0, 8, "Xft.dpi:") == 0) {
      const double dpi = std::strtod(entry.c_str() + 8, nullptr);
      return dpi >= 24 && dpi <= 2400 ? dpi : 0;
    }
    line = end ? end + 1 : nullptr;
  }
  return 0;
}

// The desktop's resolution on X11 (dots per inch, each axis): the Xft.dpi
// resource when it is set, as desktops set it for their scale; else the
// server's screen size in pels and millimetres along its longer side, to
// the nearest whole dpi (the millimetres are rounded, so 96 dpi reads as
// 95.9), for both axes. False when neither is known.
bool X11Dpi(const char *name, double *dpiX, double *dpiY) {
  Display *d = XOpenDisplay(name);
  if (!d) return false;
  bool known = false;
  if (const double xft = XftDpi(XResourceManagerString(d)); xft > 0) {
    *dpiX = *dpiY = xft;
    known = true;
  } else {
    const int s = XDefaultScreen(d);
    const bool wide = XDisplayWidth(d, s) >= XDisplayHeight(d, s);
    const int pels = wide ? XDisplayWidth(d, s) : XDisplayHeight(d, s);
    const int mm = wide ? XDisplayWidthMM(d, s) : XDisplayHeightMM(d, s);
    if (pels > 0 && mm > 0) {
      *dpiX = *dpiY = std::round(pels * kMillimetresPerInch / mm);
      known = true;
    }
  }
  XCloseDisplay(d);
  return known;
}

USHORT Modifiers(Uint16 mod) {
  USHORT f = 0;
  if (mod & KMOD_SHIFT) f |= KC_SHIFT;
  if (mod & KMOD_CTRL) f |= KC_CTRL;
  if (mod & KMOD_ALT) f |= KC_ALT;
  return f;
}

// The virtual key and character of a key (either may be 0).
void KeyOf(const SDL_Keysym &k, USHORT *vk, USHORT *ch) {
  *vk = 0;
  *ch = 0;
  const SDL_Keycode s = k.sym;
  if (s >= SDLK_F1 && s <= SDLK_F12) {
    *vk = static_cast<USHORT>(VK_F1 + (s - SDLK_F1));
    return;
  }
  switch (s) {
  case SDLK_BACKSPACE: *vk = VK_BACKSPACE; return;
  case SDLK_TAB: *vk = (k.mod & KMOD_SHIFT) ? VK_BACKTAB : VK_TAB; return;
  case SDLK_RETURN: *vk = VK_NEWLINE; *ch = '\r'; return;
  case SDLK_KP_ENTER: *vk = VK_ENTER; *ch = '\r'; return;
  case SDLK_ESCAPE: *vk = VK_ESC; *ch = 0x1B; return;
  case SDLK_SPACE: *vk = VK_SPACE; *ch = ' '; return;
  case SDLK_LEFT: *vk = VK_LEFT; return;
  case SDLK_UP: *vk = VK_UP; return;
  case SDLK_RIGHT: *vk = VK_RIGHT; return;
  case SDLK_DOWN: *vk = VK_DOWN; return;
  case SDLK_HOME: *vk = VK_HOME; return;
  case SDLK_END: *vk = VK_END; return;
  case SDLK_PAGEUP: *vk = VK_PAGEUP; return;
  case SDLK_PAGEDOWN: *vk = VK_PAGEDOWN; return;
  case SDLK_INSERT: *vk = VK_INSERT; return;
  case SDLK_DELETE: *vk = VK_DELETE; return;
  default: break;
  }
  if (s > 32 && s < 127) {
    char c = static_cast<char>(s);
    const bool upper = ((k.mod & KMOD_SHIFT) != 0) != ((k.mod & KMOD_CAPS) != 0);
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    *ch = static_cast<USHORT>(c);
  }
}

// The X11 driver shows each window through the display's own framebuffer
// (shared memory): no OpenGL renderer, which would also make SDL recreate
// each window on first use. Read when the driver starts.
bool X11Framebuffer() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

// The Wayland driver has no framebuffer of its own: the window's picture goes
// through a renderer's texture. A compositor without a seat is refused here,
// as SDL would crash on it. *scale: the outputs' scale.
bool WaylandReady(const char *display, std::string *why, int *scale) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  const WaylandProbe probe = ProbeWayland(display);
  *scale = probe.scale;
  if (probe.seat != WaylandSeat::kAbsent) return true;
  *why = "the compositor offers no input seat (keyboard or pointer)";
  return false;
}

class SdlBackend final : public Backend {
public:
  PmBackend Which() const override { return PmBackend::kSdl; }

  bool Open(std::string *error) override {
    // Before SDL's X11 driver starts: it saves the handler it finds and
    // puts it back before it closes its connections, which is when a late
    // error comes in (XError).
    XlibErrorHandler = XSetErrorHandler(XError);
    // SDL's X11 driver reads its class from the environment when it starts.
    setenv("SDL_VIDEO_X11_WMCLASS", program_invocation_short_name, 0);
    // The clock reads keys, not text: Xlib's input method and xkbcommon
    // need no Compose table (the locale's has thousands of lines, parsed at
    // start) unless the user names one.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // SDL's input-method support asks for the session bus at start. Outside
    // a desktop session (no address in the environment) libdbus would start
    // a bus daemon of its own through dbus-launch, about 20 ms, and leave it
    // running after the clock ends: the user's bus where systemd keeps it,
    // or none, is asked for instead.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
      const char *runtime = std::getenv("XDG_RUNTIME_DIR");
      const std::string bus = runtime && *runtime ? std::string("unix:path=") + runtime + "/bus"
                                                  : std::string("unix:path=/run/user/") +
                                                        std::to_string(getuid()) + "/bus";
      setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const char *chosen = std::getenv("SDL_VIDEODRIVER");
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    bool ok = false;
    std::string why;
    int waylandScale = 1;
    if (chosen && *chosen && !DesktopDrivers(chosen)) {
      *error = std::string("the video driver SDL_VIDEODRIVER=") + chosen +
               " shows no window; use x11 or wayland, or leave it unset";
      return false;
    }
    if (chosen && *chosen) {
      if (std::strncmp(chosen, "wayland", 7) == 0)
        ok = WaylandReady(wayland, &why, &waylandScale) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      else
        ok = X11Framebuffer() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      if (!ok && why.empty()) why = SDL_GetError();
    } else {
      // X11, then Wayland, each only where the environment names a display;
      // never a console driver that would take over a terminal.
      if (x11 && *x11) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        ok = X11Framebuffer() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!ok) why = std::string("X11 display ") + x11 + ": " + SDL_GetError();
      }
      if (!ok && wayland && *wayland) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        std::string whyNot;
        ok = WaylandReady(wayland, &whyNot, &waylandScale) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!ok) why += (why.empty() ? "" : "; ") + std::string("Wayland display ") + wayland +
                        ": " + (whyNot.empty() ? SDL_GetError() : whyNot);
      }
      if (!ok && why.empty()) why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    if (!ok) {
      *error = "cannot open the display (" + why + ")";
      SDL_Quit();
      return false;
    }
    SDL_StopTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const char *driver = SDL_GetCurrentVideoDriver();
    x11_ = driver && std::string(driver) == "x11";
    // At an output scale above 1 each window's drawable is scale times its
    // size in SDL's (logical) units: our pels are the drawable's.
    scale_ = driver && std::string(driver) == "wayland" ? waylandScale : 1;
    if (x11_) XSetIOErrorHandler(LostDisplay);
    return true;
  }

  void Close() override {
    for (auto &c : cursors_) SDL_FreeCursor(c.second);
    cursors_.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  SIZEL DesktopSize() override {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0) return SIZEL{Pels(r.w), Pels(r.h)};
    return SIZEL{1280, 1024};
  }

  void Resolution(LONG *x, LONG *y) override {
    double dx = 0, dy = 0;
    if (x11_ && X11Dpi(std::getenv("DISPLAY"), &dx, &dy)) {
      *x = static_cast<LONG>(std::lround(dx / kMetresPerInch));
      *y = static_cast<LONG>(std::lround(dy / kMetresPerInch));
      return;
    }
    if (scale_ > 1) {
      *x = *y = static_cast<LONG>(std::lround(kWaylandDpi * scale_ / kMetresPerInch));
      return;
    }
    float h = 0, v = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &h, &v) == 0 && h > 0 && v > 0) {
      *x = static_cast<LONG>(std::lround(h / kMetresPerInch));
      *y = static_cast<LONG>(std::lround(v / kMetresPerInch));
    } else {
      *x = *y = kFallbackPelsPerMetre;
    }
  }

  uint64_t NowMs() override { return SDL_GetTicks64(); }

  bool CreateFrame(FrameView *w, std::string *error) override {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((w->style & FS_SIZEBORDER) || (w->frameFlags & FCF_SIZEBORDER)) flags |= SDL_WINDOW_RESIZABLE;
    if (!(w->frameFlags & FCF_TITLEBAR)) flags |= SDL_WINDOW_BORDERLESS;
    if (scale_ > 1) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window *win = SDL_CreateWindow(w->text.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                       SDL_WINDOWPOS_UNDEFINED, Units(std::max<LONG>(1, w->cx)),
                                       Units(std::max<LONG>(1, w->cy)), flags);
    if (!win) {
      const char *why = SDL_GetError();
      *error = std::string("SDL_CreateWindow: ") + (why && *why ? why : "no reason given");
      return false;
    }
    const SIZEL most = MaxFrameSize();
    SDL_SetWindowMaximumSize(win, Units(most.cx), Units(most.cy)); // asks the window manager
    w->native = win;
    frames_[SDL_GetWindowID(win)] = w->hwnd;
    if (w->frameFlags & FCF_TITLEBAR) SetMotifHints(win, w);
    if (const ::Window x = XWindowOf(win)) gXWindows[x] = false;
    return true;
  }

  void DestroyFrame(FrameView *w) override {
    if (auto *win = static_cast<SDL_Window *>(w->native)) {
      if (!Gone(win)) gXWindows.erase(XWindowOf(win)); // a gone one's late errors still pass
      frames_.erase(SDL_GetWindowID(win));
      fitted_.erase(SDL_GetWindowID(win));
      if (auto it = scaled_.find(win); it != scaled_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        SDL_DestroyRenderer(it->second.renderer);
        scaled_.erase(it);
      }
      SDL_DestroyWindow(win);
    }
    w->native = nullptr;
  }

  void ShowFrame(FrameView *w, bool show) override {
    // A window another program destroyed is made anew when shown again.
    if (auto *win = static_cast<SDL_Window *>(w->native); win && show && Gone(win)) {
      DestroyFrame(w);
      std::string ignored;
      if (CreateFrame(w, &ignored)) {
        PlaceFrame(w);
        SetMinimumSize(w);
      }
    }
    if (auto *win = static_cast<SDL_Window *>(w->native)) {
      if (show) {
        SDL_ShowWindow(win);
        // Shown, the window has its decorations: only now can the whole
        // frame be fitted into the work area.
        FitFrame(win, w);
      } else {
        SDL_HideWindow(win);
      }
    }
  }

  void PlaceFrame(FrameView *w) override {
    auto *win = static_cast<SDL_Window *>(w->native);
    if (!win) return;
    const SIZEL desk = DesktopSize();
    const SIZEL most = MaxFrameSize();
    SDL_SetWindowSize(win, Units(std::clamp<LONG>(w->cx, 1, most.cx)),
                      Units(std::clamp<LONG>(w->cy, 1, most.cy)));
    SDL_SetWindowPosition(win, Units(w->x), Units(FlipY(desk.cy, w->y, w->cy)));
    if (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN) FitFrame(win, w);
  }

  void RaiseFrame(FrameView *w) override {
    if (auto *win = static_cast<SDL_Window *>(w->native)) SDL_RaiseWindow(win);
  }

  void SetTitle(FrameView *w, const char *title) override {
    if (auto *win = static_cast<SDL_Window *>(w->native)) SDL_SetWindowTitle(win, title);
  }

  void SetMinimumSize(FrameView *w) override {
    if (auto *win = static_cast<SDL_Window *>(w->native))
      SDL_SetWindowMinimumSize(win, Units(std::max<LONG>(1, w->minCx)),
                               Units(std::max<LONG>(1, w->minCy)));
  }

  void Present(FrameView *w) override {
    auto *win = static_cast<SDL_Window *>(w->native);
    if (!win || !w->surface) return;
    if (scale_ > 1 && PresentScaled(win, w)) return;
    SDL_Surface *screen = SDL_GetWindowSurface(win);
    if (!screen) return;
    cairo_surface_flush(w->surface);
    const int cw = std::min(screen->w, static_cast<int>(w->cx));
    const int ch = std::min(screen->h, static_cast<int>(w->cy));
    if (cw <= 0 || ch <= 0) {
      SDL_UpdateWindowSurface(win);
      return;
    }
    // Only what was painted since the last present, unless SDL gave the
    // window a new surface (its first, or after a change of size).
    const bool fresh = SDL_GetWindowData(win, kShownSurface) != screen;
    SDL_SetWindowData(win, kShownSurface, screen);
    const cairo_rectangle_int_t all{0, 0, cw, ch};
    cairo_region_t *area = cairo_region_create_rectangle(&all);
    if (w->changed && !fresh) cairo_region_intersect(area, w->changed);
    int n = cairo_region_num_rectangles(area);
    if (n > kMaxPresentRects) { // many small pieces: their bounding box
      cairo_rectangle_int_t box;
      cairo_region_get_extents(area, &box);
      cairo_region_destroy(area);
      area = cairo_region_create_rectangle(&box);
      n = 1;
    }
    SDL_Rect rects[kMaxPresentRects];
    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
    const unsigned char *from = cairo_image_surface_get_data(w->surface);
    const int stride = cairo_image_surface_get_stride(w->surface);
    const int bytes = screen->format->BytesPerPixel;
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(area, i, &r);
      rects[i] = SDL_Rect{r.x, r.y, r.width, r.height};
      // Cairo's RGB24 is a native 32-bit 0x00RRGGBB, SDL's RGB888.
      SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGB888,
                        from + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4,
                        stride, screen->format->format,
                        static_cast<unsigned char *>(screen->pixels) +
                            static_cast<size_t>(r.y) * screen->pitch +
                            static_cast<size_t>(r.x) * bytes,
                        screen->pitch);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    cairo_region_destroy(area);
    if (n > 0) SDL_UpdateWindowSurfaceRects(win, rects, n);
  }

  void Pump() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    CloseGoneWindows();
  }

  bool Wait(int64_t timeoutMs) override {
    SDL_Event e;
    int got;
    if (timeoutMs < 0)
      got = SDL_WaitEvent(&e);
    else
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(timeoutMs, INT_MAX)));
    if (got) Translate(e);
    CloseGoneWindows();
    return true;
  }

  // SDL's own boxes need X core fonts or zenity, which a bare X server
  // lacks: the window manager draws its own.
  bool MessageBox(const char *, const char *, ULONG, FrameView *) override { return false; }

  void SetPointer(LONG sptr) override {
    const SDL_SystemCursor id = sptr == SPTR_WAIT ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW;
    SDL_Cursor *&c = cursors_[id];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
  }

private:
  // The largest size of a frame: kMaxScreensPerWindow screens each way.
  // Under a window manager, moves and, where it is larger, shrinks a shown
  // window so that its whole frame, the decorations included
  // (_NET_FRAME_EXTENTS), lies inside the desktop's work area
  // (_NET_WORKAREA, as SDL reads them), as near to the layout's place as
  // that allows; the size hint then names the place as the program's, not
  // the user's. Without one, nothing changes.
  void FitFrame(SDL_Window *win, const FrameView *w) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(win, &top, &left, &bottom, &right) != 0)
      top = left = bottom = right = 0;
    fitted_[SDL_GetWindowID(win)] = {top, left, bottom, right};
    // No decorations and a work area that is the whole screen: no window
    // manager (or none that changes anything), and the place stays the
    // layout's as it is.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) == 0 && !top && !left && !bottom && !right &&
        SDL_RectEquals(&screen, &area))
      return;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(win, &cw, &ch);
    const int roomW = std::max(1, area.w - left - right);
    const int roomH = std::max(1, area.h - top - bottom);
    if (cw > roomW || ch > roomH) {
      // Smaller than its least size, if need be: a frame that cannot be
      // seen whole is worse than one whose texts are cut.
      int minW = 0, minH = 0;
      SDL_GetWindowMinimumSize(win, &minW, &minH);
      SDL_SetWindowMinimumSize(win, std::min(minW, roomW), std::min(minH, roomH));
      cw = std::min(cw, roomW);
      ch = std::min(ch, roomH);
      SDL_SetWindowSize(win, cw, ch);
    }
    const SIZEL desk = DesktopSize();
    int x = Units(w->x), y = Units(FlipY(desk.cy, w->y, w->cy));
    x = std::max(area.x + left, std::min(x, area.x + area.w - right - cw));
    y = std::max(area.y + top, std::min(y, area.y + area.h - bottom - ch));
    SDL_SetWindowPosition(win, x, y);
    ProgramPosition(win, x - left, y - top);
  }

  // A window manager names a window's decorations (_NET_FRAME_EXTENTS)
  // some time after it is shown: the frame is fitted again when they
  // change.
  void RefitOnNewDecorations(Uint32 id, HWND frame) {
    SDL_Window *win = SDL_GetWindowFromID(id);
    const FrameView *w = TopFrameView(frame);
    if (!win || !w || !(SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN)) return;
    std::array<int, 4> borders{};
    if (SDL_GetWindowBordersSize(win, &borders[0], &borders[1], &borders[2], &borders[3]) != 0)
      return;
    const auto it = fitted_.find(id);
    if (it != fitted_.end() && it->second == borders) return;
    FitFrame(win, w);
  }

  // X11: the size hint's place is the program's (PPosition), not one the
  // user chose (USPosition), which SDL claims for every window it makes.
  void ProgramPosition(SDL_Window *win, int x, int y) {
    Display *display;
    const ::Window window = XWindowOf(win, &display);
    if (!window) return;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied)) hints.flags = 0;
    hints.flags = (hints.flags & ~USPosition) | PPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(display, window, &hints);
  }

  // X11: the decorations and functions of a titled frame as its frame
  // flags have them; no frame of ours has a maximise button.
  void SetMotifHints(SDL_Window *win, const FrameView *w) {
    Display *display;
    const ::Window window = XWindowOf(win, &display);
    if (!window) return;
    const bool sizable = (w->style & FS_SIZEBORDER) || (w->frameFlags & FCF_SIZEBORDER);
    long functions = kMwmFuncMove | kMwmFuncClose | (sizable ? kMwmFuncResize : 0);
    long decorations = kMwmDecorBorder | kMwmDecorTitle | (sizable ? kMwmDecorResizeH : 0);
    if (w->frameFlags & FCF_SYSMENU) decorations |= kMwmDecorMenu;
    if (w->frameFlags & FCF_MINBUTTON) {
      functions |= kMwmFuncMinimize;
      decorations |= kMwmDecorMinimize;
    }
    const long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
           reinterpret_cast<const unsigned char *>(hints), 5);
  }

  SIZEL MaxFrameSize() {
    const SIZEL desk = DesktopSize();
    return SIZEL{std::max<LONG>(1, desk.cx) * kMaxScreensPerWindow,
                 std::max<LONG>(1, desk.cy) * kMaxScreensPerWindow};
  }

  // Between our pels and SDL's window units, which are scale_ pels each way;
  // a size of an odd number of pels takes the unit that holds its last pel.
  int Units(LONG pels) const { return static_cast<int>((pels + scale_ - 1) / scale_); }
  LONG Pels(int units) const { return static_cast<LONG>(units) * scale_; }

  // SDL 2's window surface has the window's size in its own units, which
  // the compositor would enlarge: at a scale above 1 the picture goes, pel
  // for pel, through a texture of a renderer whose output is the drawable.
  // False where no renderer starts (then the window surface shows it).
  bool PresentScaled(SDL_Window *win, FrameView *w) {
    Scaled &s = scaled_[win];
    if (!s.renderer) s.renderer = SDL_CreateRenderer(win, -1, 0);
    if (!s.renderer) {
      scaled_.erase(win);
      return false;
    }
    const int cw = static_cast<int>(w->cx), ch = static_cast<int>(w->cy);
    if (cw <= 0 || ch <= 0) return true;
    if (!s.texture || s.cx != cw || s.cy != ch) {
      if (s.texture) SDL_DestroyTexture(s.texture);
      s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, cw, ch);
      s.cx = cw;
      s.cy = ch;
      if (!s.texture) return true;
    }
    cairo_surface_flush(w->surface);
    SDL_UpdateTexture(s.texture, nullptr, cairo_image_surface_get_data(w->surface),
                      cairo_image_surface_get_stride(w->surface));
    // The texture at the drawable's top left, one pel to a pel.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    const SDL_Rect at{0, 0, std::min(cw, ow), std::min(ch, oh)};
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, &at, &at);
    SDL_RenderPresent(s.renderer);
    return true;
  }

  // The X11 window of an SDL window (and its display, when asked), 0 on
  // another driver.
  ::Window XWindowOf(SDL_Window *win, Display **display = nullptr) const {
    if (!x11_) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    if (display) *display = info.info.x11.display;
    return info.info.x11.window;
  }

  bool Gone(SDL_Window *win) const {
    auto it = gXWindows.find(XWindowOf(win));
    return it != gXWindows.end() && it->second;
  }

  // Closes, as the desktop's close request would, each frame whose X window
  // another client destroyed (XError), once.
  void CloseGoneWindows() {
    for (auto &[id, hwnd] : frames_) {
      SDL_Window *win = SDL_GetWindowFromID(id);
      const ::Window x = win ? XWindowOf(win) : 0;
      auto it = gXWindows.find(x);
      if (it == gXWindows.end() || !it->second || closed_.count(x)) continue;
      closed_.insert(x);
      DesktopEvent ev{DesktopEvent::Kind::kGone};
      ev.frame = hwnd;
      HandleDesktopEvent(ev);
      return; // the close may have changed frames_
    }
  }

  HWND FrameOf(Uint32 windowId) const {
    auto it = frames_.find(windowId);
    return it == frames_.end() ? 0 : it->second;
  }

  void Translate(const SDL_Event &e) {
    using K = DesktopEvent::Kind;
    DesktopEvent ev{K::kExpose};
    switch (e.type) {
    case SDL_QUIT: ev.kind = K::kDisplayLost; break;
    case SDL_SYSWMEVENT:
      if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
          e.syswm.msg->msg.x11.event.type == DestroyNotify) {
        const ::Window x = e.syswm.msg->msg.x11.event.xdestroywindow.window;
        if (auto it = gXWindows.find(x); it != gXWindows.end()) it->second = true;
      }
      return;
    case SDL_WINDOWEVENT:
      ev.frame = FrameOf(e.window.windowID);
      RefitOnNewDecorations(e.window.windowID, ev.frame);
      switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: ev.kind = K::kClose; break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        ev.kind = K::kResize;
        // Without a window manager (or with one that ignores the maximum
        // size) the window is made smaller again, before any picture of
        // the larger size is made.
        const SIZEL most = MaxFrameSize();
        ev.cx = std::min<LONG>(Pels(e.window.data1), most.cx);
        ev.cy = std::min<LONG>(Pels(e.window.data2), most.cy);
        if (ev.cx != Pels(e.window.data1) || ev.cy != Pels(e.window.data2)) {
          if (SDL_Window *win = SDL_GetWindowFromID(e.window.windowID))
            SDL_SetWindowSize(win, Units(ev.cx), Units(ev.cy));
        }
        break;
      }
      case SDL_WINDOWEVENT_MOVED: {
        const FrameView *w = TopFrameView(ev.frame);
        if (!w) return;
        ev.kind = K::kMove;
        ev.x = Pels(e.window.data1);
        ev.y = FlipY(DesktopSize().cy, Pels(e.window.data2), w->cy);
        break;
      }
      case SDL_WINDOWEVENT_MINIMIZED: ev.kind = K::kMinimize; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: ev.kind = K::kRestore; break;
      case SDL_WINDOWEVENT_EXPOSED: ev.kind = K::kExpose; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: ev.kind = K::kFocus; break;
      default: return;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev.kind = K::kKey;
      ev.frame = FrameOf(e.key.windowID);
      KeyOf(e.key.keysym, &ev.vk, &ev.ch);
      if (!ev.vk && !ev.ch) return;
      ev.flags = Modifiers(e.key.keysym.mod);
      if (e.type == SDL_KEYUP) ev.flags |= KC_KEYUP;
      ev.scan = static_cast<USHORT>(e.key.keysym.scancode & 0xFF);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return;
      ev.kind = K::kButton;
      ev.frame = FrameOf(e.button.windowID);
      const FrameView *w = TopFrameView(ev.frame);
      if (!w) return;
      ev.x = Pels(e.button.x);
      ev.y = FlipY(w->cy, Pels(e.button.y), 1);
      ev.flags = e.type == SDL_MOUSEBUTTONUP ? KC_KEYUP : 0;
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.y == 0) return;
      ev.kind = K::kWheel;
      ev.frame = FrameOf(e.wheel.windowID);
      const FrameView *w = TopFrameView(ev.frame);
      if (!w) return;
      ev.x = Pels(e.wheel.mouseX);
      ev.y = FlipY(w->cy, Pels(e.wheel.mouseY), 1);
      ev.cy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    }
    case SDL_MOUSEMOTION: {
      ev.kind = K::kMouseMove;
      ev.frame = FrameOf(e.motion.windowID);
      const FrameView *w = TopFrameView(ev.frame);
      if (!w) return;
      ev.x = Pels(e.motion.x);
      ev.y = FlipY(w->cy, Pels(e.motion.y), 1);
      break;
    }
    default: return;
    }
    HandleDesktopEvent(ev);
  }

  bool x11_ = false;
  int scale_ = 1;
  struct Scaled {
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    int cx = 0, cy = 0;
  };
  std::map<SDL_Window *, Scaled> scaled_;
  std::map<Uint32, HWND> frames_;
  std::map<Uint32, std::array<int, 4>> fitted_; // decorations of the last FitFrame
  std::set<::Window> closed_; // gone X windows already closed
  std::map<SDL_SystemCursor, SDL_Cursor *> cursors_;
};

} // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

} // namespace pm
