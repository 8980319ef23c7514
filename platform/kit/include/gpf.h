// The window builder kit: the per-window parameter record GPFPARMS, window
// templates as our own data, and the kit's operations.
//
// Supported, and nothing else: GpfP2CLevel (2), GpfInitThread,
// GpfExecAsyncProc, GpfGetHwndFrame, GpfRegisterTemplate, GpfCreateTemplate,
// GpfDestroyTemplate, GpfAdjustControlSize, GpfQueryMinimumSize,
// GpfSetTabulation (tab and arrow keys among WS_TABSTOP controls), the
// window protocol; GpfSendMsgInformation, GpfMeasureItem and GpfDrawItem do
// nothing.
//
// Dialog units: a horizontal unit is a quarter of the average character
// width, a vertical unit an eighth of the character height, of
// "10.Helvetica" at the display's resolution; each coordinate and size is
// converted on its own and rounded to the nearest pel.
#pragma once
#include "pmwin.h"

// ---- The per-window record ------------------------------------------------
// One per client window, in window word 0 (WinSetWindowPtr and
// WinQueryWindowPtr with QWL_USER); made by GpfWindowProc on WM_CREATE, freed
// by the program.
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

// ---- Templates (our own data) ----------------------------------------------
// Coordinates and sizes in dialog units, origin at the lower-left corner of
// the parent, y up.
inline constexpr LONG GPF_NOCOLOR = 0x7FFFFFFF; // no colour presentation parameter

enum class GpfControlKind : int32_t { kStaticText, kStaticBitmap };

struct GpfControl {
  USHORT id;
  GpfControlKind kind;
  const char *text;   // kStaticText: its text; 0 is ""
  ULONG bitmapId;     // kStaticBitmap: a bitmap of PmRegisterBitmap
  SHORT x, y, cx, cy; // dialog units
  ULONG style;        // WS_VISIBLE, WS_TABSTOP, WS_GROUP and DT_* alignment
  const char *font;   // PP_FONTNAMESIZE, 0: none
  LONG foreground;    // PP_FOREGROUNDCOLORINDEX, GPF_NOCOLOR: none
  LONG background;    // PP_BACKGROUNDCOLORINDEX, GPF_NOCOLOR: none
};

struct GpfTemplate {
  USHORT frameId;             // identifier of the frame
  const char *title;          // frame text, 0 is ""
  SHORT x, y, cx, cy;         // frame place and size (dialog units)
  ULONG frameStyle;           // WS_* and FS_* (frames start hidden)
  ULONG frameFlags;           // FCF_*
  const char *clientClass;    // a class of WinRegisterClass
  ULONG clientStyle;          // WS_* (clients start hidden)
  const char *clientFont;     // PP_FONTNAMESIZE of the client, 0: none
  LONG clientForeground;      // PP_FOREGROUNDCOLORINDEX, GPF_NOCOLOR: none
  LONG clientBackground;      // PP_BACKGROUNDCOLORINDEX, GPF_NOCOLOR: none
  const GpfControl *controls; // in template order
  ULONG controlCount;
};

// ---- Kit operations ---------------------------------------------------------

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

// Registers template id for GpfCreateTemplate, by address: the template, its
// strings and controls must last as long as the program. The client class
// need not exist yet. kFalse for a bad template.
BOOL GpfRegisterTemplate(ULONG id, const GpfTemplate *tmpl);
// Builds template idTemplate of module hmod (only module 0 has templates):
// the frame (hidden) as a child of hwndParent owned by hwndOwner, its client
// (hidden; WM_CREATE), the controls with their presentation parameters and
// bitmaps, then places the frame (the client gets WM_SIZE from 0 x 0) and
// sends the client WM_INITDLG with pCreateParams as mp2; when that returns 0
// the first control gets the focus. Returns the frame, or 0 for an unknown
// template, an unknown client class, or a client refusing WM_CREATE.
HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner,
                       PVOID pCreateParams, ULONG ulReserved1, ULONG ulReserved2);
// The kit forgets the window (its layout memory); kTrue.
BOOL GpfDestroyTemplate(HWND hwnd);

// Moves and resizes every child of hwnd in proportion to the window's size
// (WM_SIZE's parameters mpOld -> mpNew), each place computed from the
// child's basis (its place at the window's first meaningful size, or where
// the program last put it) and rounded once, so that any sequence of sizes
// ends as one change there; then invalidates hwnd with its children. Sizes
// below 8 pels on a side (minimized) place the children for a 1000 x 1000
// reference, and the next meaningful size from there; a first sizing from
// nothing moves nothing.
BOOL GpfAdjustControlSize(HWND hwnd, MPARAM mpOld, MPARAM mpNew);
// What a child needs beyond its own contents: at least cx x cy pels.
struct GpfChildNeed {
  HWND hwnd;
  LONG cx, cy;
};
// The smallest size of hwnd (pels) at which the proportional layout gives
// every static child room for its present text or bitmap, and every child
// named in needs the size asked there. kFalse for bad arguments.
BOOL GpfQueryMinimumSize(HWND hwnd, ULONG cNeeds, const GpfChildNeed *needs, SIZEL *psizl);
// Dialog keys for WM_CHAR: Tab and Backtab (and the arrow keys) move the
// focus to the next or previous WS_TABSTOP child of hwnd; kTrue when the key
// was used.
MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Status line and owner-drawn items: no window of ours has them; 0.
MRESULT GpfSendMsgInformation(PGPFPARMS pGpfParms, ULONG msg);
MRESULT GpfMeasureItem(PGPFPARMS pGpfParms);
MRESULT GpfDrawItem(PGPFPARMS pGpfParms);

// ---- The window protocol -----------------------------------------------------
using PFNGPFDISPATCH = MRESULT (*)(PGPFPARMS pgp);
// A window procedure over the window's record (made zeroed on WM_CREATE):
// fills hwnd, msg, mp1 and mp2, clears mresult, Command and Notify, calls
// dispatch, and afterwards puts back the outer message's fields (msg, mp1,
// mp2, mresult, Command, Notify, hwndControl, VsComponentId) unless the
// record is gone. Without a record, WinDefWindowProc.
MRESULT GpfWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNGPFDISPATCH dispatch);
// The command messages: fills Command and Notify, calls command and then:
// for WM_COMMAND, WM_SYSCOMMAND and WM_HELP the result is mresult when
// command set GPF_FLAG_HANDLED, else defaultProc's; for WM_CONTROL,
// WM_VSCROLL and WM_HSCROLL it is mresult (the frame's scroll bars are not
// passed on); for WM_CLOSE (Command DID_CANCEL) closeAction is called unless
// handled, and the result is mresult. True (and *result) when msg is one of
// them.
bool GpfProcessCommand(PGPFPARMS pgp, void (*command)(PGPFPARMS), void (*closeAction)(PGPFPARMS),
                       PFNWP defaultProc, MRESULT *result);
// Puts a frame on top of its siblings, shows and activates it, and shows its
// client.
void GpfShowOnTop(HWND hwndFrame, HWND hwndClient);
// The command function of a window that handles no command.
void GpfHandleNoCommand(PGPFPARMS pgp);
