// The backends of the window system, and what tests and tools do with them.
// SDL2 (the default): each top-level frame is one desktop window (X11 or
// Wayland); a lost display connection ends the process with a message on
// standard error and status 1. Headless: no display; frames draw offscreen,
// desktop events come from the PmHeadless* calls and time from
// PmHeadlessAdvance.
#pragma once
#include "pmwin.h"

enum class PmBackend : int32_t { kSdl, kHeadless };
inline constexpr PmBackend PM_BACKEND_SDL = PmBackend::kSdl;
inline constexpr PmBackend PM_BACKEND_HEADLESS = PmBackend::kHeadless;

// Chooses the backend of the next WinInitialize; kFalse while the window
// system is in use.
BOOL PmSelectBackend(PmBackend backend);
// Why the last WinInitialize failed (e.g. "cannot open the display: ..."),
// or why the desktop refused the last top-level frame that WinCreateWindow
// could not make; "" when neither happened.
const char *PmBackendError();

// Writes the picture of a top-level frame and everything in it: PNG, or SVG
// when path ends in ".svg" in any case (the windows paint again into the
// SVG). Pending paints of the frame are done first. kFalse for a bad
// frame, a hidden one or a file that cannot be written; errno then gives
// the system's reason for the file (0 for a bad or hidden frame).
BOOL PmSnapshotFrame(HWND hwndFrame, const char *path);
// The colour of pel (x, y) of a top-level frame's picture (frame pels, y
// up) as 0xRRGGBB, GPI_NO_RGB outside it; pending paints of the frame are
// done first. For tests.
ULONG PmQueryFramePel(HWND hwndFrame, LONG x, LONG y);
// The smallest size (pels) the desktop is to let the user give a top-level
// frame: asked of the window manager, which may still make it smaller.
// 0 x 0 lifts the limit. kFalse for a bad frame or a negative size.
BOOL PmSetFrameMinimumSize(HWND hwndFrame, LONG cx, LONG cy);
// The size set by PmSetFrameMinimumSize (0 x 0 when none); kFalse for a bad
// frame.
BOOL PmQueryFrameMinimumSize(HWND hwndFrame, SIZEL *psizl);

// ---- Headless backend ---------------------------------------------------------------
// Desktop events for a top-level frame, acted on in order by the next
// WinGetMsg exactly as the SDL backend acts on the desktop's: close (a
// WM_CLOSE for the frame's client), resize to cx x cy pels, minimize,
// restore, a key (vk one of VK_* or 0, ch a character or 0,
// KC_SHIFT/KC_CTRL/KC_ALT/KC_KEYUP in flags; F1 asks for help), a mouse
// move to (x, y) in frame pels (y up). kFalse for a bad frame or another
// backend.
BOOL PmHeadlessClose(HWND hwndFrame);
BOOL PmHeadlessResize(HWND hwndFrame, LONG cx, LONG cy);
BOOL PmHeadlessMinimize(HWND hwndFrame);
BOOL PmHeadlessRestore(HWND hwndFrame);
BOOL PmHeadlessKey(HWND hwndFrame, USHORT vk, USHORT ch, USHORT flags);
BOOL PmHeadlessMouseMove(HWND hwndFrame, LONG x, LONG y);
// A click of the left button at (x, y), frame pels: press and release.
BOOL PmHeadlessClick(HWND hwndFrame, LONG x, LONG y);
// kTrue: WinMessageBox draws its modal box on the headless backend too,
// instead of writing to standard error (for tests of the box). Cleared by
// WinTerminate.
BOOL PmHeadlessDrawMessageBoxes(BOOL fDraw);

// Moves the headless clock (ms since WinInitialize, moved by nothing else)
// on, putting each timer that falls due into the queue (one WM_TIMER per
// timer at most, as a busy program sees them).
void PmHeadlessAdvance(ULONG ms);
// Display resolution reported by DevQueryCaps on the headless backend
// (pels per metre, > 0); 3780 x 3780 unless set. Takes effect at once and
// lasts for later WinInitialize calls of the process.
BOOL PmHeadlessSetResolution(LONG pelsPerMetreX, LONG pelsPerMetreY);

// Called by WinGetMsg on the headless backend when nothing is ready, before
// it gives up: the hook may inject events or advance the clock and return
// kTrue to have WinGetMsg look again, or kFalse to let it fail (msg
// WM_NULL). 0 removes it. Cleared by WinTerminate.
using PFNPMIDLE = BOOL (*)(PVOID ctx);
void PmHeadlessSetIdleHook(PFNPMIDLE hook, PVOID ctx);
