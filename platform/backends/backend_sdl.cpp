// The SDL2 backend: each top-level frame is one desktop window (X11 or
// Wayland) whose window surface holds the frame's picture (on X11 drawn
// into it straight where its size and format allow, else copied), or at a
// Wayland output scale above 1 shows it pel for pel through a renderer's
// texture.
// Only the video subsystem starts, so SDL_WaitEventTimeout waits on the
// display connection instead of polling. On X11 a lost connection ends the
// process through the Xlib I/O error handler, and a window that another
// client destroyed is closed as if the desktop had asked. Every window's
// X11 WM_CLASS is the program's file name (SDL_VIDEO_X11_WMCLASS, unless
// the environment sets it).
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
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "backend.h"
#include "wayland_seat.h"

namespace pm {

namespace {

constexpr double kMetresPerInch = 0.0254;
// A present shows at most this many rectangles, else their bounding box.
constexpr int kMaxPresentRects = 16;
// The window data naming the SDL surface last presented into.
constexpr const char *kShownSurface = "velorin-shown-surface";
// A Wayland output of scale 1 stands for this many dots per inch.
constexpr double kWaylandDpi = 96;
// The largest window, in screens' widths and heights: enough to spread over
// a second screen, while the pictures of a window the desktop made 32767
// pels square would take gigabytes.
constexpr LONG kMaxScreensPerWindow = 2;

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names only
// x11 and wayland: the others (dummy, offscreen, evdev, kmsdrm) show no
// window, and the clock would run unseen.
bool DesktopDrivers(std::string_view list) {
  for (;;) {
    const std::string_view name = list.substr(0, list.find(','));
    if (name != "x11" && name != "wayland") return false;
    if (name.size() == list.size()) return true;
    list.remove_prefix(name.size() + 1);
  }
}

// _MOTIF_WM_HINTS, as window managers read it: five longs, flags first.
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorResizeH = 4, kMwmDecorTitle = 8, kMwmDecorMenu = 16,
               kMwmDecorMinimize = 32;

// Whether a local X server still takes connections on display NAME
// (":0", ":0.0", "unix:0"): after our connection broke, that tells a client
// dismissed by the desktop (xkill) from a server that is gone. The server
// must answer a connection setup within a second, whatever it answers: one
// killed a moment ago may leave its socket open a little longer, but no
// longer replies. Remote displays are not asked: a connect could hang.
bool LocalServerAnswers(const char *name) {
  const char *colon = name ? std::strrchr(name, ':') : nullptr;
  if (!colon || (colon != name && std::string_view(name, colon - name) != "unix")) return false;
  char *end = nullptr;
  const long number = std::strtol(colon + 1, &end, 10);
  if (end == colon + 1 || number < 0 || (*end != '\0' && *end != '.')) return false;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  // The server's socket in the file system, then its abstract twin.
  for (std::size_t skip : {0, 1}) { // sun_path[0] == 0: abstract
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + skip, path.data(), path.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + skip + path.size());
    // Byte order 'l' (little-endian), protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0};
    unsigned char status = 0xff; // failed, success, authenticate: 0, 1, 2
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    pollfd p{fd, POLLIN, 0};
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0 &&
                    write(fd, setup, sizeof setup) == static_cast<ssize_t>(sizeof setup) &&
                    poll(&p, 1, 1000) == 1 && read(fd, &status, 1) == 1 && status <= 2;
    if (fd >= 0) close(fd);
    if (ok) return true;
  }
  return false;
}

int LostDisplay(Display *display) {
  const bool dismissed = LocalServerAnswers(DisplayString(display));
  HandleDesktopEvent(
      DesktopEvent{dismissed ? DesktopEvent::Kind::kDismissed : DesktopEvent::Kind::kDisplayLost});
  _exit(1); // not reached: both end the process
}

// Errors about a window of ours that is gone harm nothing and are let pass;
// every other goes on to Xlib's handler, which ends the program. They come
// when another client destroyed the window (a task list's close, xdotool
// windowclose) and SDL goes on using it, and when a window goes while SDL
// still speaks of it over its second connection (the client message that
// wakes its waiting loop), which the server may see after the destruction.
// Freeing a graphics context or pixmap that SDL asked to make for a window
// already gone, which the server therefore never made, passes too.
XErrorHandler XlibErrorHandler = nullptr; // the one before ours: Xlib's own
std::set<::Window> gXWindows;             // every X window of ours, gone ones too
constexpr unsigned char kXFreePixmap = 54, kXFreeGC = 60; // major opcodes
int XError(Display *display, XErrorEvent *error) {
  const int code = error->error_code;
  if ((code == BadWindow || code == BadDrawable) && gXWindows.count(error->resourceid)) return 0;
  if ((code == BadGC && error->request_code == kXFreeGC) ||
      (code == BadPixmap && error->request_code == kXFreePixmap))
    return 0;
  return XlibErrorHandler ? XlibErrorHandler(display, error) : 0;
}

// The desktop's resolution on X11 (dots per inch): the Xft.dpi resource,
// as desktops set it for their scale; else the server's screen size in
// pels and millimetres along its longer side, to the nearest whole dpi
// (the millimetres are rounded: 96 dpi reads as 95.9). 0 when neither.
double X11Dpi(const char *name) {
  Display *d = XOpenDisplay(name);
  if (!d) return 0;
  const char *xft = XGetDefault(d, "Xft", "dpi");
  double dpi = xft ? std::strtod(xft, nullptr) : 0;
  if (dpi < 24 || dpi > 2400) {
    const int s = XDefaultScreen(d);
    const bool wide = XDisplayWidth(d, s) >= XDisplayHeight(d, s);
    const int pels = wide ? XDisplayWidth(d, s) : XDisplayHeight(d, s);
    const int mm = wide ? XDisplayWidthMM(d, s) : XDisplayHeightMM(d, s);
    dpi = pels > 0 && mm > 0 ? std::round(pels * 25.4 / mm) : 0;
  }
  XCloseDisplay(d);
  return dpi;
}

USHORT Modifiers(Uint16 mod) {
  USHORT f = 0;
  if (mod & KMOD_SHIFT) f |= KC_SHIFT;
  if (mod & KMOD_CTRL) f |= KC_CTRL;
  if (mod & KMOD_ALT) f |= KC_ALT;
  return f;
}

// The keys that have a virtual key, with the character some of them type.
constexpr struct {
  SDL_Keycode sym;
  USHORT vk, ch;
} kKeys[] = {{SDLK_BACKSPACE, VK_BACKSPACE, 0}, {SDLK_TAB, VK_TAB, 0},
             {SDLK_RETURN, VK_NEWLINE, '\r'},  {SDLK_KP_ENTER, VK_ENTER, '\r'},
             {SDLK_ESCAPE, VK_ESC, 0x1B},       {SDLK_SPACE, VK_SPACE, ' '},
             {SDLK_LEFT, VK_LEFT, 0},           {SDLK_UP, VK_UP, 0},
             {SDLK_RIGHT, VK_RIGHT, 0},         {SDLK_DOWN, VK_DOWN, 0},
             {SDLK_HOME, VK_HOME, 0},           {SDLK_END, VK_END, 0},
             {SDLK_PAGEUP, VK_PAGEUP, 0},       {SDLK_PAGEDOWN, VK_PAGEDOWN, 0},
             {SDLK_INSERT, VK_INSERT, 0},       {SDLK_DELETE, VK_DELETE, 0}};

// The virtual key and character of a key (either may be 0): function keys,
// those of kKeys (Shift+Tab is the back tab), printable ASCII.
void KeyOf(const SDL_Keysym &k, USHORT *vk, USHORT *ch) {
  const SDL_Keycode s = k.sym;
  *vk = s >= SDLK_F1 && s <= SDLK_F12 ? static_cast<USHORT>(VK_F1 + (s - SDLK_F1)) : 0;
  *ch = 0;
  for (const auto &key : kKeys) {
    if (key.sym != s) continue;
    *vk = s == SDLK_TAB && (k.mod & KMOD_SHIFT) ? VK_BACKTAB : key.vk;
    *ch = key.ch;
  }
  if (s > 32 && s < 127) {
    char c = static_cast<char>(s);
    const bool upper = ((k.mod & KMOD_SHIFT) != 0) != ((k.mod & KMOD_CAPS) != 0);
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    *ch = static_cast<USHORT>(c);
  }
}

class SdlBackend final : public Backend {
public:
  PmBackend Which() const override { return PmBackend::kSdl; }

  bool Open(std::string *error) override {
    // Before any other Xlib call: the resolution is asked on a thread of
    // its own (below).
    const bool threadsSafe = XInitThreads() != 0;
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
    if (chosen && *chosen && !DesktopDrivers(chosen)) {
      *error = std::string("the video driver SDL_VIDEODRIVER=") + chosen +
               " shows no window; use x11 or wayland, or leave it unset";
      return false;
    }
    std::string why;
    int waylandScale = 1;
    // X11 draws through the display's own framebuffer (shared memory): no
    // OpenGL renderer, which would also make SDL recreate each window on
    // first use. Wayland has none: there the picture goes through a
    // renderer's texture.
    auto start = [&](bool wayland, const char *display) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, wayland ? "1" : "0");
      if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland" : "x11");
      std::string whyNot;
      if (wayland && !ProbeWayland(display, &waylandScale))
        whyNot = "the compositor offers no input seat (keyboard or pointer)";
      else if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
      else
        whyNot = SDL_GetError();
      why += (why.empty() ? "" : "; ") + std::string(wayland ? "Wayland" : "X11") + " display " +
             (display ? display : "(default)") + ": " + whyNot;
      return false;
    };
    // X11, then Wayland, each only where the environment names a display;
    // never a console driver that would take over a terminal.
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    // The X11 resolution is asked over a connection of its own while SDL
    // opens its two: SDL's start waits on the server for about a hundred
    // replies, one at a time, and this question needs no answer before
    // the windows are laid out.
    if (threadsSafe && x11 && *x11 &&
        (!chosen || !*chosen || std::strncmp(chosen, "wayland", 7) != 0)) {
      try {
        x11Dpi_ = std::async(std::launch::async, X11Dpi, x11);
      } catch (const std::system_error &) {
        // No thread: Resolution asks when it is called.
      }
    }
    bool ok;
    if (chosen && *chosen)
      ok = start(std::strncmp(chosen, "wayland", 7) == 0,
                 std::strncmp(chosen, "wayland", 7) == 0 ? wayland : x11);
    else
      ok = (x11 && *x11 && start(false, x11)) || (wayland && *wayland && start(true, wayland));
    if (!ok) {
      *error = "cannot open the display (" +
               (why.empty() ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set") : why) + ")";
      SDL_Quit();
      return false;
    }
    SDL_StopTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    x11_ = driver == "x11";
    // At an output scale above 1 each window's drawable is scale times its
    // size in SDL's (logical) units: our pels are the drawable's.
    scale_ = driver == "wayland" ? waylandScale : 1;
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

  // On X11 X11Dpi's; on Wayland at an output scale above 1, 96 dpi times
  // the scale; elsewhere SDL's, else the default.
  void Resolution(LONG *x, LONG *y) override {
    double dx = 0;
    if (x11Dpi_.valid()) {
      const double asked = x11Dpi_.get(); // at the start (Open)
      if (x11_) dx = asked;
    } else if (x11_) {
      dx = X11Dpi(std::getenv("DISPLAY"));
    }
    double dy = dx;
    float h = 0, v = 0;
    if (dx <= 0 && scale_ > 1) {
      dx = dy = kWaylandDpi * scale_;
    } else if (dx <= 0 && SDL_GetDisplayDPI(0, nullptr, &h, &v) == 0 && h > 0 && v > 0) {
      dx = h;
      dy = v;
    }
    *x = dx > 0 ? static_cast<LONG>(std::lround(dx / kMetresPerInch)) : PS_DEFAULT_PELS_PER_METRE;
    *y = dy > 0 ? static_cast<LONG>(std::lround(dy / kMetresPerInch)) : PS_DEFAULT_PELS_PER_METRE;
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
    if (const ::Window x = XWindowOf(win)) gXWindows.insert(x);
    return true;
  }

  void DestroyFrame(FrameView *w) override {
    if (auto *win = static_cast<SDL_Window *>(w->native)) {
      Release(win, w);
      gone_.erase(XWindowOf(win));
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
    if (auto *win = static_cast<SDL_Window *>(w->native); win && show && gone_.count(XWindowOf(win))) {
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
    const int cw = Units(std::clamp<LONG>(w->cx, 1, most.cx));
    const int ch = Units(std::clamp<LONG>(w->cy, 1, most.cy));
    // Only a change of size: SDL drops the window's surface at every call.
    int sw = 0, sh = 0;
    SDL_GetWindowSize(win, &sw, &sh);
    if (sw != cw || sh != ch) SDL_SetWindowSize(win, cw, ch);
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

  // Drawn in place, the desktop is only told what changed; else what
  // changed is copied into SDL's window surface (all of it when SDL gave
  // the window a new surface: its first, or after a change of size).
  void Present(FrameView *w) override {
    auto *win = static_cast<SDL_Window *>(w->native);
    if (!win || !w->surface) return;
    if (scale_ > 1 && PresentScaled(win, w)) return;
    cairo_surface_flush(w->surface);
    const int cw = cairo_image_surface_get_width(w->surface);
    const int ch = cairo_image_surface_get_height(w->surface);
    SDL_Rect rects[kMaxPresentRects];
    if (auto it = direct_.find(win); it != direct_.end()) {
      // It fails once SDL's window has changed size (its surface is then
      // invalid, its pels kept until SDL_GetWindowSurface): from then on
      // the picture is an image, copied.
      if (it->second == w->surface) {
        const int n = PresentRects(w->changed, cw, ch, rects);
        if (n == 0 || SDL_UpdateWindowSurfaceRects(win, rects, n) == 0) return;
      }
      Release(win, w);
    }
    SDL_Surface *screen = SDL_GetWindowSurface(win);
    if (!screen) return;
    const bool fresh = SDL_GetWindowData(win, kShownSurface) != screen;
    SDL_SetWindowData(win, kShownSurface, screen);
    // Cairo's RGB24 is a native 32-bit 0x00RRGGBB, SDL's RGB888.
    SDL_Surface *from = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(w->surface), cw, ch, 32,
        cairo_image_surface_get_stride(w->surface), SDL_PIXELFORMAT_RGB888);
    const int n = PresentRects(fresh ? nullptr : w->changed, std::min(cw, screen->w),
                               std::min(ch, screen->h), rects);
    for (int i = 0; from && i < n; ++i) {
      SDL_Rect to = rects[i];
      SDL_BlitSurface(from, &rects[i], screen, &to);
    }
    SDL_FreeSurface(from);
    if (n > 0) SDL_UpdateWindowSurfaceRects(win, rects, n);
  }

  // On X11 only, where the window surface is the display's own image
  // (shared memory), and only where SDL's window already has the frame's
  // size and its surface Cairo's format: the surface then keeps its pels
  // until the size changes. On Wayland SDL shows its surface through a
  // renderer, which a surface made before the compositor sized the window
  // left one pel off; there the frame keeps an image of its own, copied.
  cairo_surface_t *MakePicture(FrameView *w) override {
    auto *win = static_cast<SDL_Window *>(w->native);
    if (!win || !x11_) return nullptr;
    Release(win, w);
    int cw = 0, ch = 0;
    SDL_GetWindowSize(win, &cw, &ch);
    SDL_Surface *screen = cw == w->cx && ch == w->cy ? SDL_GetWindowSurface(win) : nullptr;
    if (!screen || SDL_MUSTLOCK(screen) || screen->w != cw || screen->h != ch ||
        screen->format->format != SDL_PIXELFORMAT_RGB888)
      return nullptr;
    cairo_surface_t *picture = cairo_image_surface_create_for_data(
        static_cast<unsigned char *>(screen->pixels), CAIRO_FORMAT_RGB24, cw, ch, screen->pitch);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(picture);
      return nullptr;
    }
    SDL_SetWindowData(win, kShownSurface, screen);
    direct_[win] = cairo_surface_reference(picture);
    return picture;
  }

  void Pump() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
  }

  bool Wait(int64_t timeoutMs) override {
    // A pointer asked for while the mouse was over none of the windows is
    // shown once it is over one and the program waits with it unchanged.
    if (pointerWaits_ && SDL_GetMouseFocus()) ShowPointer();
    SDL_Event e;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&e)
                                  : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(
                                                                 timeoutMs, INT_MAX)));
    if (got) Translate(e);
    return true;
  }

  // SDL's own boxes need X core fonts or zenity, which a bare X server
  // lacks: the window manager draws its own.
  bool MessageBox(const char *, const char *, ULONG, FrameView *) override { return false; }

  // A pointer shows only over the program's windows, so one asked for while
  // the mouse is over none of them is made when it is (Wait): the wait
  // pointer of the start, asked for before any window exists, is replaced
  // by the arrow of the first mouse move before it would show, and is never
  // made. Making it loads the theme's animated cursor (4 MB of frames for
  // Adwaita) and sends them to the server, about 1.6 ms of the start.
  void SetPointer(LONG sptr) override {
    pointer_ = sptr == SPTR_WAIT ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW;
    pointerWaits_ = true;
    if (SDL_GetMouseFocus()) ShowPointer();
  }

  void ShowPointer() {
    pointerWaits_ = false;
    SDL_Cursor *&c = cursors_[pointer_];
    if (!c) c = SDL_CreateSystemCursor(pointer_);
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

  // The rectangles to present of a picture cw x ch pels that changed in
  // *changed (frame pels from the top left; nullptr: all of it): at most
  // kMaxPresentRects, else their bounding box.
  static int PresentRects(const cairo_region_t *changed, int cw, int ch, SDL_Rect *rects) {
    if (cw <= 0 || ch <= 0) return 0;
    const cairo_rectangle_int_t all{0, 0, cw, ch};
    cairo_region_t *area = cairo_region_create_rectangle(&all);
    if (changed) cairo_region_intersect(area, changed);
    int n = cairo_region_num_rectangles(area);
    if (n > kMaxPresentRects) {
      cairo_rectangle_int_t box;
      cairo_region_get_extents(area, &box);
      cairo_region_destroy(area);
      area = cairo_region_create_rectangle(&box);
      n = 1;
    }
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(area, i, &r);
      rects[i] = SDL_Rect{r.x, r.y, r.width, r.height};
    }
    cairo_region_destroy(area);
    return n;
  }

  // Before SDL may free the pels under a window's direct picture (a new
  // surface, the window destroyed): the picture is finished, so that
  // nothing draws into them any more, and where it is still the frame's an
  // image of the same pels takes its place, shown whole by the next present.
  void Release(SDL_Window *win, FrameView *w) {
    const auto it = direct_.find(win);
    if (it == direct_.end()) return;
    cairo_surface_t *picture = it->second;
    direct_.erase(it);
    if (w->surface == picture) {
      w->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                              cairo_image_surface_get_width(picture),
                                              cairo_image_surface_get_height(picture));
      cairo_t *cr = cairo_create(w->surface);
      cairo_set_source_surface(cr, picture, 0, 0);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(picture); // the frame's reference
      SDL_SetWindowData(win, kShownSurface, nullptr);
    }
    cairo_surface_finish(picture);
    cairo_surface_destroy(picture);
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

  HWND FrameOf(Uint32 windowId) const {
    auto it = frames_.find(windowId);
    return it == frames_.end() ? 0 : it->second;
  }

  // The frame of SDL window id and a place in it in SDL's units, as frame
  // pels (y up); false when the frame is not ours.
  bool At(Uint32 id, int x, int y, DesktopEvent *ev) const {
    ev->frame = FrameOf(id);
    const FrameView *w = TopFrameView(ev->frame);
    if (!w) return false;
    ev->x = Pels(x);
    ev->y = FlipY(w->cy, Pels(y), 1);
    return true;
  }

  void Translate(const SDL_Event &e) {
    using K = DesktopEvent::Kind;
    DesktopEvent ev{K::kExpose};
    switch (e.type) {
    case SDL_QUIT: ev.kind = K::kDisplayLost; break;
    case SDL_SYSWMEVENT: {
      // Another client destroyed a window of ours (SDL passes X events on).
      if (!e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11 ||
          e.syswm.msg->msg.x11.event.type != DestroyNotify)
        return;
      const ::Window x = e.syswm.msg->msg.x11.event.xdestroywindow.window;
      for (const auto &[id, hwnd] : frames_)
        if (SDL_Window *win = SDL_GetWindowFromID(id); win && XWindowOf(win) == x) ev.frame = hwnd;
      if (!ev.frame || !gone_.insert(x).second) return;
      ev.kind = K::kGone;
      break;
    }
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
        SDL_Window *win = SDL_GetWindowFromID(e.window.windowID);
        if (win && (ev.cx != Pels(e.window.data1) || ev.cy != Pels(e.window.data2)))
          SDL_SetWindowSize(win, Units(ev.cx), Units(ev.cy));
        // SDL also makes its surface invalid when it is given the size the
        // window already has: a picture drawn in the surface is made again
        // over the new one (its pels are gone with the old). A size given
        // before the picture was made (the window's first, at start) sends
        // its event only now, when the surface it dropped is long replaced
        // by the picture's: an update of no rectangles, which SDL refuses
        // only on an invalid surface, tells, and the picture stays.
        const FrameView *w = TopFrameView(ev.frame);
        SDL_Rect none{};
        if (w && win && direct_.count(win) && w->cx == ev.cx && w->cy == ev.cy &&
            SDL_UpdateWindowSurfaceRects(win, &none, 0) != 0) {
          HandleDesktopEvent(ev);
          ev.kind = K::kNewPicture;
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
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !At(e.button.windowID, e.button.x, e.button.y, &ev))
        return;
      ev.kind = K::kButton;
      ev.flags = e.type == SDL_MOUSEBUTTONUP ? KC_KEYUP : 0;
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.y == 0 || !At(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY, &ev)) return;
      ev.kind = K::kWheel;
      ev.cy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    case SDL_MOUSEMOTION:
      if (!At(e.motion.windowID, e.motion.x, e.motion.y, &ev)) return;
      ev.kind = K::kMouseMove;
      break;
    default: return;
    }
    HandleDesktopEvent(ev);
  }

  bool x11_ = false;
  std::future<double> x11Dpi_; // X11Dpi, asked while SDL opens the display
  int scale_ = 1;
  struct Scaled {
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    int cx = 0, cy = 0;
  };
  std::map<SDL_Window *, Scaled> scaled_;
  // Pictures drawn in SDL windows' own surfaces (MakePicture), our references.
  std::map<SDL_Window *, cairo_surface_t *> direct_;
  std::map<Uint32, HWND> frames_;
  std::map<Uint32, std::array<int, 4>> fitted_; // decorations of the last FitFrame
  std::set<::Window> gone_; // X windows of frames that another client destroyed
  std::map<SDL_SystemCursor, SDL_Cursor *> cursors_;
  SDL_SystemCursor pointer_ = SDL_SYSTEM_CURSOR_ARROW; // the one last asked for
  bool pointerWaits_ = false; // asked for, not yet shown
};

} // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

} // namespace pm
