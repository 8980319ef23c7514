// Window manager: what the clock, the shell, the help manager and the kit
// call of the old desktop API our programs were designed against (names
// kept, every definition and value our own), and nothing else: one queue,
// window classes, frames and static controls, painting, timers, a message
// box, the pointer and the switch list.
//
// Coordinates are pels from the lower-left corner of the parent window, y
// up; rectangles include xLeft/yBottom and exclude xRight/yTop. One thread.
#pragma once
#include <cstddef>

#include "gpi.h"
#include "pmtypes.h"

// ---- Handles ------------------------------------------------------------------
// 32-bit numbers, 0 never valid. Every call checks the handles it is given
// and fails (0, kFalse) on a stale or foreign one.
using HWND = ULONG;
using HAB = ULONG;
using HMQ = ULONG;
using HDC = ULONG;
using HPOINTER = ULONG;
using HMODULE = ULONG;
using HSWITCH = ULONG;
using PID = ULONG;
using TID = ULONG;
using PVOID = void *;

inline constexpr HWND HWND_DESKTOP = 1; // parent of top-level frames
inline constexpr HWND HWND_OBJECT = 2;  // parent of windows never shown
inline constexpr HWND HWND_TOP = 3;     // z-order: above all siblings

// ---- Message parameters and results ---------------------------------------------
// Two 16-bit halves pack into the low 32 bits of an MPARAM, the first half
// low. The SHORT/USHORT readers take the low or the high 16 bits.
constexpr MPARAM MPFROMSHORT(int s) { return static_cast<MPARAM>(static_cast<USHORT>(s)); }
constexpr MPARAM MPFROM2SHORT(int s1, int s2) {
  return static_cast<MPARAM>(static_cast<USHORT>(s1)) |
         (static_cast<MPARAM>(static_cast<USHORT>(s2)) << 16);
}
constexpr MPARAM MPFROMHWND(HWND h) { return static_cast<MPARAM>(h); }
constexpr SHORT SHORT1FROMMP(MPARAM mp) { return static_cast<SHORT>(mp & 0xFFFF); }
constexpr SHORT SHORT2FROMMP(MPARAM mp) { return static_cast<SHORT>((mp >> 16) & 0xFFFF); }
constexpr USHORT USHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
constexpr USHORT USHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>((mp >> 16) & 0xFFFF); }
constexpr ULONG ULONGFROMMP(MPARAM mp) { return static_cast<ULONG>(mp); }

// ---- Messages -----------------------------------------------------------------
// WM_CREATE gets WinCreateWindow's control data in mp1 (non-zero result:
// refused); WM_SIZE the old and the new size as MPFROM2SHORT(cx, cy);
// WM_ERASEBACKGROUND the HPS and RECTL* of a client's paint (non-zero
// result: filled with SYSCLR_WINDOW); WM_TIMER the timer in mp1; WM_COMMAND,
// WM_SYSCOMMAND and WM_HELP the command in mp1 and MPFROM2SHORT(CMDSRC_*,
// pointer) in mp2; WM_VSCROLL MPFROM2SHORT(position, SB_*) in mp2; WM_CHAR
// MPFROM2SHORT(KC_*, repeat | scan << 8) and MPFROM2SHORT(character, VK_*);
// mouse messages MPFROM2SHORT(x, y) in window pels.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_SHOW = 0x0003;
inline constexpr ULONG WM_SIZE = 0x0005;
inline constexpr ULONG WM_PAINT = 0x0006;
inline constexpr ULONG WM_ERASEBACKGROUND = 0x0007;
inline constexpr ULONG WM_TIMER = 0x0008;
inline constexpr ULONG WM_CLOSE = 0x0009;
inline constexpr ULONG WM_QUIT = 0x000A;
inline constexpr ULONG WM_COMMAND = 0x000B;
inline constexpr ULONG WM_SYSCOMMAND = 0x000C;
inline constexpr ULONG WM_HELP = 0x000D;
inline constexpr ULONG WM_CONTROL = 0x000E;
inline constexpr ULONG WM_VSCROLL = 0x000F;
inline constexpr ULONG WM_HSCROLL = 0x0010;
inline constexpr ULONG WM_CHAR = 0x0011;
inline constexpr ULONG WM_INITDLG = 0x0012;
inline constexpr ULONG WM_QUERYICON = 0x0013;
inline constexpr ULONG WM_MOUSEMOVE = 0x0014;
inline constexpr ULONG WM_BUTTON1DOWN = 0x001A;
inline constexpr ULONG WM_BUTTON1UP = 0x001B;
// WM_VSCROLL commands (the mouse wheel sends three a notch).
inline constexpr USHORT SB_LINEUP = 1;
inline constexpr USHORT SB_LINEDOWN = 2;
inline constexpr ULONG WM_USER = 0x1000; // first message number of the programs

// WM_COMMAND/WM_SYSCOMMAND sources and system commands.
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT SC_CLOSE = 0x8004; // WM_SYSCOMMAND: close the frame

// ---- WM_CHAR ----------------------------------------------------------------------
inline constexpr USHORT KC_CHAR = 0x0001;       // mp2's character is valid
inline constexpr USHORT KC_VIRTUALKEY = 0x0002; // mp2's virtual key is valid
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;
inline constexpr USHORT VK_BACKSPACE = 1;
inline constexpr USHORT VK_TAB = 2;
inline constexpr USHORT VK_BACKTAB = 3;
inline constexpr USHORT VK_NEWLINE = 4; // the main Enter key
inline constexpr USHORT VK_ENTER = 5;   // Enter on the keypad
inline constexpr USHORT VK_ESC = 6;
inline constexpr USHORT VK_SPACE = 7;
inline constexpr USHORT VK_LEFT = 8;
inline constexpr USHORT VK_UP = 9;
inline constexpr USHORT VK_RIGHT = 10;
inline constexpr USHORT VK_DOWN = 11;
inline constexpr USHORT VK_HOME = 12;
inline constexpr USHORT VK_END = 13;
inline constexpr USHORT VK_PAGEUP = 14;
inline constexpr USHORT VK_PAGEDOWN = 15;
inline constexpr USHORT VK_INSERT = 16;
inline constexpr USHORT VK_DELETE = 17;
inline constexpr USHORT VK_F1 = 21; // VK_F1 + n - 1 is function key Fn, n = 1..12
inline constexpr USHORT VK_F2 = 22;
inline constexpr USHORT VK_F4 = 24;
inline constexpr USHORT VK_F9 = 29;

// ---- Styles and flags ----------------------------------------------------------------
// The low 16 bits of a window's style are its class's: FS_* for frames, SS_*
// and DT_* for statics. "Accepted" styles change nothing.
inline constexpr ULONG WS_VISIBLE = 0x80000000u;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000u; // accepted; always in effect
inline constexpr ULONG WS_SAVEBITS = 0x08000000u;     // accepted
inline constexpr ULONG WS_SYNCPAINT = 0x04000000u;    // accepted (frames paint at once)
inline constexpr ULONG CS_MOVENOTIFY = 0x00000001u;   // accepted
inline constexpr ULONG CS_SIZEREDRAW = 0x00000004u;   // a size change invalidates the window
inline constexpr ULONG CS_SYNCPAINT = 0x02000000u;    // WM_PAINT sent at once on invalidation
inline constexpr ULONG CS_SAVEBITS = 0x04000000u;     // accepted
inline constexpr ULONG CS_CLIPSIBLINGS = 0x10000000u; // accepted; always in effect

inline constexpr ULONG FS_BORDER = 0x0001;     // a child frame's border of 1 pel
inline constexpr ULONG FS_SIZEBORDER = 0x0004; // the desktop lets the user size it (a child: 1 pel)

// Frame creation flags: a top-level frame's decorations are the desktop's.
inline constexpr ULONG FCF_TITLEBAR = 0x0001;
inline constexpr ULONG FCF_SYSMENU = 0x0002;
inline constexpr ULONG FCF_MINBUTTON = 0x0004;
inline constexpr ULONG FCF_SIZEBORDER = 0x0010;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x0040;

inline constexpr USHORT FID_CLIENT = 0x8008;

inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_BITMAP = 0x0002; // window text "#n" names bitmap n
inline constexpr ULONG DT_LEFT = 0x0000;   // and top
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_VCENTER = 0x0400;

inline constexpr const char *WC_FRAME = "#frame"; // the built-in classes
inline constexpr const char *WC_STATIC = "#static";

// ---- Records ----------------------------------------------------------------------
struct QMSG {
  HWND hwnd; // window the message is for (0: the queue itself)
  ULONG msg;
  MPARAM mp1, mp2;
};

using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window position (WinQueryWindowPos) and WinSetWindowPos flags.
struct SWP {
  ULONG fl;          // SWP_SHOW when visible, else SWP_HIDE
  LONG cy, cx, y, x; // pels, relative to the parent
};
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_DEACTIVATE = 0x0100;

// A list of presentation parameters for WinCreateWindow.
struct PRESPARAM {
  ULONG id;          // PP_*
  ULONG cb;          // bytes at value
  const void *value; // a LONG for colours, a NUL-terminated name for PP_FONTNAMESIZE
};
struct PRESPARAMS {
  ULONG count;
  const PRESPARAM *params;
};
inline constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2; // LONG colour index
inline constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4; // LONG colour index
inline constexpr ULONG PP_FONTNAMESIZE = 5;         // "10.Helvetica"
inline constexpr ULONG QPF_NOINHERIT = 0x0001;      // accepted: nothing is inherited

inline constexpr LONG QWL_USER = 0;  // the window word: a pointer or a ULONG
inline constexpr LONG QWS_ID = -1;   // WinQueryWindowUShort: the window's identifier
inline constexpr LONG QW_PARENT = 5; // WinQueryWindow

inline constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8; // pels per metre
inline constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;   // pels per metre

inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_INFORMATION = 0x0030;
inline constexpr ULONG MB_MOVEABLE = 0x4000; // accepted; boxes always move
inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

inline constexpr LONG SPTR_ARROW = 1;
inline constexpr LONG SPTR_WAIT = 3;

inline constexpr BYTE SWL_VISIBLE = 4;
inline constexpr BYTE SWL_JUMPABLE = 2;
struct SWCNTRL {
  HWND hwnd;     // the program's main frame
  HWND hwndIcon; // its icon (0: none)
  ULONG hprog;
  PID idProcess;
  ULONG idSession;
  BYTE uchVisibility; // SWL_VISIBLE
  BYTE fbJump;        // SWL_JUMPABLE
  char szSwtitle[64]; // title, at most 63 characters
};

// ---- Anchor block and queue ---------------------------------------------------------
// Starts the window system on the backend of PmSelectBackend (SDL2 unless
// told otherwise); 0 when the display cannot be opened (PmBackendError says
// why) or the system runs already. WinTerminate ends it and its windows.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
// The queue holds cmsg posted messages (0: 1024).
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Waits for the next message: desktop events and due timers (WM_TIMER)
// first become posted messages, which come in order, then WM_PAINT for the
// windows with an invalid area. kFalse for WM_QUIT, and when nothing can
// ever arrive (headless, or the display gone: msg WM_NULL). No filtering.
BOOL WinGetMsg(HAB hab, QMSG *pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
MRESULT WinDispatchMsg(HAB hab, const QMSG *pqmsg);
// hwnd 0 posts to the queue itself; kFalse when it is full.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WM_CLOSE posts WM_QUIT; WM_PAINT validates; WM_HELP, WM_CHAR, WM_COMMAND
// and WM_SYSCOMMAND go to the owner (else the parent) up to the frame;
// WM_MOUSEMOVE sets the arrow pointer; everything else gives 0.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Classes and windows ---------------------------------------------------------------

// Every window has one window word, whatever cbWindowData says.
BOOL WinRegisterClass(HAB hab, const char *pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
// hwndParent is HWND_DESKTOP (a frame there is a desktop window),
// HWND_OBJECT or a window; pCtlData a frame's FCF_* flags (a ULONG*);
// pszName of an SS_BITMAP static "#n", n a bitmap of PmRegisterBitmap;
// pPresParams a PRESPARAMS*. 0 when WM_CREATE refuses.
HWND WinCreateWindow(HWND hwndParent, const char *pszClass, const char *pszName, ULONG flStyle,
                     LONG x, LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                     ULONG id, PVOID pCtlData, PVOID pPresParams);
// WM_DESTROY goes to the window, then to its descendants, parents first.
BOOL WinDestroyWindow(HWND hwnd);
// A size change sends WM_SIZE; a frame keeps its client (FID_CLIENT) filling
// its inside, less the border.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinQueryWindowPos(HWND hwnd, SWP *pswp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL *prcl); // (0, 0, cx, cy)
HWND WinQueryFocus(HWND hwndDesktop);

// A frame's text is its title; 0 is "".
BOOL WinSetWindowText(HWND hwnd, const char *pszText);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, const char *pszText);

// The window word at QWL_USER (0 in a new window); QWS_ID the identifier.
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

HWND WinQueryWindow(HWND hwnd, LONG cmd); // QW_PARENT only
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HAB WinQueryAnchorBlock(HWND hwnd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
BOOL WinQueryWindowProcess(HWND hwnd, PID *ppid, TID *ptid);

// The window's own presentation parameter id1 (id2 must be 0), copied
// into pbBuf; its size in bytes, 0 when not set.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, ULONG *pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs);

// ---- Painting -------------------------------------------------------------------------------

// A presentation space over the window's invalid area (less its children
// and the siblings above), whose bounding box goes to *prclPaint; the
// window is valid afterwards. hps must be 0.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL *prclPaint);
BOOL WinEndPaint(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL *prcl, LONG lColor);
// prcl 0: the whole window. The invalid areas of a window add up into one
// WM_PAINT; a CS_SYNCPAINT window is painted before the call returns.
BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren);
// Capabilities 8 and 9: pels per metre (the display's, else 3780 = 96 dpi).
HDC WinOpenWindowDC(HWND hwnd);
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, LONG *alArray);

// ---- Timers --------------------------------------------------------------------------

// Every dtTimeout ms (at least 1) a WM_TIMER for idTimer (1 to 0x7FFF), never
// two waiting at once. Returns idTimer, 0 on failure.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// ---- Message box, pointer, switch list -----------------------------------------------

// A modal box of our own with the text (lines split at '\n'), the title and
// an OK button, centred on the owner's frame; timers and paints go on while
// it waits, and a WM_QUIT fetched meanwhile is posted again. Without a queue
// (and headless, unless PmHeadlessDrawMessageBoxes) the line "<title>:
// <text>" goes to standard error instead. MBID_OK, or MBID_ERROR.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, const char *pszText, const char *pszCaption,
                    ULONG idWindow, ULONG flStyle);
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad);
// Until the next mouse move over a window sets the arrow again.
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
// The title of a top-level frame's desktop window becomes szSwtitle.
HSWITCH WinAddSwitchEntry(const SWCNTRL *pswctl);

// ---- Bitmaps (our own) ----------------------------------------------------------------

// A 16-colour image: 4 bits per pel, rows top to bottom, each padded to
// whole bytes, the high nibble the left pel.
struct PmBitmap {
  LONG cx, cy;       // pels
  ULONG palette[16]; // 0xRRGGBB of each nibble value
  const BYTE *pels;  // cy rows of (cx + 1) / 2 bytes
};
// Registers (copies) bitmap id for SS_BITMAP statics, for the process.
BOOL PmRegisterBitmap(ULONG id, const PmBitmap *bitmap);
