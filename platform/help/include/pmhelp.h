// Help manager: help instances over a help library of our own format, help
// tables registered by the program, and a help window showing one panel.
// The help keys: F1 in a program window (help for the focus window through
// the help table), and in the help window F2 (extended help), F9 (keys
// help) and Esc (closes it).
//
// Help library format (a text file, UTF-8, lines ended by LF or CR LF): the
// first line is exactly "VELORIN HELP 1"; a line ".panel N Title" starts
// panel N (1 to 65535, once per library) with a non-empty title, and the
// lines up to the next ".panel" line are its text (trailing empty lines
// dropped). Lines between ".fixed" and ".end" (or the panel's end) are
// preformatted, in a fixed-pitch face. Lines before the first panel must be
// empty or start with "#". A library with no panel, a bad or repeated
// number, an empty title, a NUL byte or more than 1 MiB is broken.
//
// Lookup of the library: a name with a '/' as it is; otherwise the working
// directory, then the data directories of PmSetDataDirectories, in order.
#pragma once
#include "pmwin.h"

// ---- Help tables (our own data) ----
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
// Registers help table id by address (it must last as long as the program).
void PmRegisterHelpTable(ULONG id, const HELPTABLE *table);
// A help table of the resources in HELPINIT's resource form.
constexpr ULONG PMHELPTABLE_RESOURCE(USHORT id) { return 0xFFFF0000u | id; }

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

// HM_DISPLAY_HELP, to the instance: mp1 MPFROMSHORT(panel), mp2
//   HM_RESOURCEID; result 0 when the panel is shown, else HMERR_*.
// To the client of the frame asking for help:
// HM_ERROR: mp1 the error code; result 0.
// HM_HELPSUBITEM_NOT_FOUND: mp1 MPFROMSHORT(HLPM_FRAME or HLPM_WINDOW), mp2
//   MPFROM2SHORT(frame id, focus window id); result kTrue when the program
//   handled it, else the extended help panel is shown.
// HM_QUERY_KEYS_HELP: result the keys help panel.
// HM_EXT_HELP_UNDEFINED: extended help asked for where the table has none.
inline constexpr ULONG HM_DISPLAY_HELP = 0x0201;
inline constexpr ULONG HM_ERROR = 0x0202;
inline constexpr ULONG HM_HELPSUBITEM_NOT_FOUND = 0x0203;
inline constexpr ULONG HM_QUERY_KEYS_HELP = 0x0204;
inline constexpr ULONG HM_EXT_HELP_UNDEFINED = 0x0205;
inline constexpr ULONG HM_RESOURCEID = 0;
inline constexpr SHORT HLPM_FRAME = -1;  // the frame is not in the help table
inline constexpr SHORT HLPM_WINDOW = -2; // the focus window is not in its subtable

inline constexpr ULONG HMERR_NO_MEMORY = 0x2007;
inline constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x2101;
inline constexpr ULONG HMERR_LIBRARY_NOT_FOUND = 0x2102;
inline constexpr ULONG HMERR_LIBRARY_BROKEN = 0x2103;
inline constexpr ULONG HMERR_HELPTABLE_NOT_FOUND = 0x2104;

// Creates a help instance: reads the help library and takes the help table.
// 0 (ulReturnCode HMERR_LIBRARY_NOT_FOUND) when the library is found
// nowhere; an instance with ulReturnCode HMERR_LIBRARY_BROKEN (and a line
// on standard error) or HMERR_HELPTABLE_NOT_FOUND, else with 0.
HWND WinCreateHelpInstance(HAB hab, HELPINIT *phinitHMInitStructure);
// Ends an instance with its help window.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Attaches the instance to a frame (hwndHelpInstance 0: detaches it).
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The directories searched for a help library after the working directory
// (copied).
void PmSetDataDirectories(const char *const *dirs, ULONG count);
