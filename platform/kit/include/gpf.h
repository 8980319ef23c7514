// The window builder kit: the per-window record GPFPARMS, window templates
// as our own data, proportional layout and the window protocol, sized to the
// shell's windows (no control of theirs is a tab stop, owner-drawn or has a
// status line, so the kit has none of these).
//
// Dialog units: a horizontal unit is a quarter of the average character
// width, a vertical unit an eighth of the character height, of
// "10.Helvetica" at the display's resolution; each value rounded to a pel.
#pragma once
#include "pmwin.h"

// One per client window, in window word QWL_USER; made zeroed by
// GpfWindowProc on WM_CREATE, freed by the program on WM_DESTROY.
struct GPFPARMS {
  HWND hwnd;          // window receiving the current message
  USHORT msg;         // the current message
  MPARAM mp1, mp2;    // its parameters
  MRESULT mresult;    // result unless the default processing's is returned
  HAB hab;            // anchor block
  HPS hps;            // presentation space of the paint in progress
  LONG BgColor;       // background colour (index, or 0xRRGGBB when given so)
  USHORT Command;     // command or control identifier of a command message
  USHORT Notify;      // notification code of a command message
  SHORT Options;      // GPF_OPT_* flags
  SHORT Flag;         // GPF_FLAG_* flags
  RECTL rcl;          // area to paint, from the paint in progress (pels)
  HWND hwndControl;   // the kit's current control window
  LONG VsComponentId; // the kit's current component identifier
  ULONG ulReserved[8];
};
using PGPFPARMS = GPFPARMS *;

inline constexpr SHORT GPF_OPT_ADJUSTSIZE = 4; // resize the children proportionally on WM_SIZE
inline constexpr SHORT GPF_FLAG_HANDLED = 1;   // the current command was handled

// ---- Templates: dialog units, origin at the parent's lower left, y up ----
inline constexpr LONG GPF_NOCOLOR = 0x7FFFFFFF; // no colour presentation parameter

// A static control: text, or with SS_BITMAP in style the bitmap "#n".
struct GpfControl {
  USHORT id;
  const char *text;   // 0 is ""
  SHORT x, y, cx, cy; // dialog units
  ULONG style;        // WS_VISIBLE, SS_BITMAP and DT_* alignment
  const char *font;   // PP_FONTNAMESIZE, 0: none
  LONG foreground;    // PP_FOREGROUNDCOLORINDEX, GPF_NOCOLOR: none
  LONG background;    // PP_BACKGROUNDCOLORINDEX, GPF_NOCOLOR: none
};

struct GpfTemplate {
  USHORT frameId;
  const char *title;          // 0 is ""
  SHORT x, y, cx, cy;         // frame place and size (dialog units)
  ULONG frameStyle;           // WS_* and FS_* (frames start hidden)
  ULONG frameFlags;           // FCF_*
  const char *clientClass;    // a class of WinRegisterClass
  const char *clientFont;     // PP_FONTNAMESIZE of the client, 0: none
  LONG clientForeground;      // PP_FOREGROUNDCOLORINDEX, GPF_NOCOLOR: none
  LONG clientBackground;      // PP_BACKGROUNDCOLORINDEX, GPF_NOCOLOR: none
  const GpfControl *controls; // in template order
  ULONG controlCount;
};

// The kit's level: 2.
LONG GpfP2CLevel();
// Tells the kit the thread's anchor block and queue; kFalse for bad ones.
BOOL GpfInitThread(HAB hab, HMQ hmq);
using PFNGPFASYNC = void (*)(PVOID arg);
// Calls proc(arg) at once (the program has one thread); kFalse for a bad
// queue.
BOOL GpfExecAsyncProc(PFNGPFASYNC proc, PVOID arg, HMQ hmq);
// The parent frame of a client (identifier FID_CLIENT), else hwnd itself.
HWND GpfGetHwndFrame(HWND hwnd);
// The kit forgets hwnd's layout (it also does when the window goes).
BOOL GpfDestroyTemplate(HWND hwnd);
// Dialog keys among tab-stop controls, of which the program has none: kFalse.
MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The kit's status-line bookkeeping for msg; the program has no status line.
MRESULT GpfSendMsgInformation(PGPFPARMS pgp, ULONG msg);

// Registers template id by address (it must last as long as the program).
void GpfRegisterTemplate(ULONG id, const GpfTemplate *tmpl);
// Builds template idTemplate of module hmod (only module 0 has templates):
// the frame, hidden, as a child of hwndParent owned by hwndOwner, its client
// (WM_CREATE) and controls, then places the frame and sends the client
// WM_INITDLG with pCreateParams as mp2; when that returns 0 the first
// control gets the focus. The frame, or 0 for an unknown template or client
// class, or a client refusing WM_CREATE.
// The last two arguments are reserved (0).
HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner,
                       PVOID pCreateParams, ULONG ulReserved1 = 0, ULONG ulReserved2 = 0);

// Moves and resizes every child of hwnd in proportion to WM_SIZE's sizes
// mpOld -> mpNew, each place computed from the child's basis (its place at
// the size the kit first saw, or where the program last put it) and rounded
// once, so that any sequence of sizes ends as one change there; then
// invalidates hwnd with its children. A size under 8 pels a side
// (minimized) moves nothing, nor does a first sizing from nothing.
BOOL GpfAdjustControlSize(HWND hwnd, MPARAM mpOld, MPARAM mpNew);
// What a child needs beyond its own contents: at least cx x cy pels.
struct GpfChildNeed {
  HWND hwnd;
  LONG cx, cy;
};
// The smallest size of hwnd (pels) at which the proportional layout gives
// every static child room for its text or bitmap, and each child in needs
// its size.
BOOL GpfQueryMinimumSize(HWND hwnd, ULONG cNeeds, const GpfChildNeed *needs, SIZEL *psizl);

// ---- The window protocol ----
using PFNGPFDISPATCH = MRESULT (*)(PGPFPARMS pgp);
// A window procedure over the window's record: fills hwnd, msg, mp1 and
// mp2, clears mresult, Command and Notify, calls dispatch, and then puts
// back the outer message's fields (msg, mp1, mp2, mresult, Command, Notify,
// hwndControl, VsComponentId) unless the record is gone. Without a record,
// WinDefWindowProc.
MRESULT GpfWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNGPFDISPATCH dispatch);
// The command messages: sets Command and Notify from the message (WM_CLOSE:
// Command 2), calls command (not for a frame's own scroll bars), which sets
// GPF_FLAG_HANDLED for a command it handles; unhandled, WM_CLOSE calls
// closeAction, and WM_COMMAND, WM_SYSCOMMAND and WM_HELP give defaultProc's
// result; otherwise mresult. True (and *result) when msg is one of them.
bool GpfProcessCommand(PGPFPARMS pgp, void (*command)(PGPFPARMS), void (*closeAction)(PGPFPARMS),
                       PFNWP defaultProc, MRESULT *result);
// A command function that handles no command.
void GpfHandleNoCommand(PGPFPARMS pgp);
// Puts a frame on top of its siblings, shows and activates it, and shows its
// client.
void GpfShowOnTop(HWND hwndFrame, HWND hwndClient);
