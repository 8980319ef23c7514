// Help manager: help instances over a help library of our own format, help
// tables registered by the program, and a help window showing one panel.
//
// Supported, and nothing else: WinCreateHelpInstance, WinDestroyHelpInstance,
// WinAssociateHelpInstance; HM_DISPLAY_HELP by panel number; the help keys
// (F1 in a program window: help for the focus window through the help
// table; F2 in the help window: extended help; F9 in the help window: keys
// help; Esc closes the help window); the messages HM_ERROR,
// HM_HELPSUBITEM_NOT_FOUND, HM_QUERY_KEYS_HELP and HM_EXT_HELP_UNDEFINED sent
// to the client of the frame asking for help.
//
// Help library format (a text file, UTF-8, lines ended by LF or CR LF):
//
//   VELORIN HELP 1
//   .panel 10000 General Help
//   Text of panel 10000, shown line by line as written.
//
//   .panel 9999 Keys Help
//   ...
//
// The first line is exactly "VELORIN HELP 1". A line ".panel N Title" starts
// panel N (1 to 65535, once per library) with a non-empty title; the lines up
// to the next ".panel" line are its text (trailing empty lines dropped).
// Lines between a line ".fixed" and a line ".end" (or the panel's end) are
// preformatted: shown in a fixed-pitch face, so that columns lined up with
// spaces stay lined up; the help window is titled "<title>: <panel title>".
// Lines before the first panel must be empty or start with "#". A library
// with no panel, a bad or repeated number, an empty title, a NUL byte or more
// than 1 MiB is broken.
//
// Lookup of the library: a name with a '/' as it is; otherwise the working
// directory, then the data directories the program gave
// (PmSetDataDirectories), in order.
#pragma once
#include "pmwin.h"

// ---- Help tables (our own data) -------------------------------------------------------
struct HELPSUBITEM {
  USHORT idItem;  // identifier of a window inside the frame (the focus)
  USHORT idPanel; // its panel
};
struct HELPSUBTABLE {
  USHORT idSubtable;
  const HELPSUBITEM *items;
  ULONG cItems;
};
struct HELPTABLEENTRY {
  USHORT idAppWindow; // identifier of a frame
  USHORT idSubtable;  // its subtable
  USHORT idExtPanel;  // its extended help panel (0: none)
};
struct HELPTABLE {
  const HELPTABLEENTRY *entries;
  ULONG cEntries;
  const HELPSUBTABLE *subtables;
  ULONG cSubtables;
};
// Registers help table id by address: the table and what it points to must
// last as long as the program. Registrations outlive WinTerminate.
BOOL PmRegisterHelpTable(ULONG id, const HELPTABLE *table);
// A help table of the resources in HELPINIT's resource form.
constexpr ULONG PMHELPTABLE_RESOURCE(USHORT id) { return 0xFFFF0000u | id; }

// ---- Help initialisation record ------------------------------------------------------------
struct HELPINIT {
  ULONG cb;                         // size of the record (44, or sizeof(HELPINIT))
  ULONG ulReturnCode;               // set by WinCreateHelpInstance: 0 or HMERR_*
  const char *pszTutorialName;      // not used
  ULONG phtHelpTable;               // PMHELPTABLE_RESOURCE(id), 0: none
  HMODULE hmodHelpTableModule;      // must be 0 (the program)
  HMODULE hmodAccelActionBarModule; // not used
  ULONG idAccelTable;               // not used
  ULONG idActionBar;                // not used
  const char *pszHelpWindowTitle;   // title of the help window
  ULONG fShowPanelId;               // CMIC_HIDE_PANEL_ID: titles without panel numbers
  const char *pszHelpLibraryName;   // e.g. "Velorin.Hlp"
};
inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;

// ---- Messages ------------------------------------------------------------------------------
// HM_DISPLAY_HELP, sent to the help instance: mp1 MPFROMSHORT(panel), mp2
//   HM_RESOURCEID; result 0 when the panel is shown, else HMERR_*.
// HM_ERROR, to a program window: mp1 the error code (HMERR_*); result 0.
// HM_HELPSUBITEM_NOT_FOUND, to a program window: mp1 MPFROMSHORT(HLPM_*),
//   mp2 MPFROM2SHORT(frame id, focus window id); result kTrue when the
//   program handled it, else the extended help panel is shown.
// HM_QUERY_KEYS_HELP, to a program window: result the keys help panel.
// HM_EXT_HELP_UNDEFINED, to a program window: extended help was asked for
//   where the help table has none; result 0.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0201;
inline constexpr ULONG HM_ERROR = 0x0202;
inline constexpr ULONG HM_HELPSUBITEM_NOT_FOUND = 0x0203;
inline constexpr ULONG HM_QUERY_KEYS_HELP = 0x0204;
inline constexpr ULONG HM_EXT_HELP_UNDEFINED = 0x0205;
inline constexpr ULONG HM_RESOURCEID = 0;
inline constexpr SHORT HLPM_FRAME = -1;
inline constexpr SHORT HLPM_WINDOW = -2;
inline constexpr SHORT HLPM_MENU = -3;

// Error codes (HELPINIT's return code, HM_ERROR's mp1, HM_DISPLAY_HELP's result).
inline constexpr ULONG HMERR_NO_MEMORY = 0x2007;
inline constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x2101;
inline constexpr ULONG HMERR_LIBRARY_NOT_FOUND = 0x2102;
inline constexpr ULONG HMERR_LIBRARY_BROKEN = 0x2103;
inline constexpr ULONG HMERR_HELPTABLE_NOT_FOUND = 0x2104;
inline constexpr ULONG HMERR_INVALID_ARGUMENT = 0x2105;

// ---- Calls ------------------------------------------------------------------------------

// Creates a help instance from the record: reads the help library and the
// help table. Returns 0 (and sets ulReturnCode to HMERR_LIBRARY_NOT_FOUND)
// when the library is found nowhere; returns an instance with ulReturnCode
// HMERR_LIBRARY_BROKEN or HMERR_HELPTABLE_NOT_FOUND when the library is
// broken or the table unknown, else with 0.
HWND WinCreateHelpInstance(HAB hab, HELPINIT *phinitHMInitStructure);
// Ends an instance: closes its help window and forgets its associations.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Attaches the instance to a frame (hwndHelpInstance 0: detaches the frame's
// instance). kFalse for bad handles.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);

// The directories searched for a help library after the working directory,
// in order (copied; none until set).
void PmSetDataDirectories(const char *const *dirs, ULONG count);
