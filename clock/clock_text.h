// The clock's texts and its whole-arc-second positions.
#pragma once

// Zodiac text of an ecliptic longitude x (radians): degrees within the
// sign, sign abbreviation, minutes and tenths of a minute, "%2d%s%02d.%d'",
// for example " 0Ar00.0'" and "15Ta30.0'". Tenths are truncated. Returns
// the module's static 20-character buffer, overwritten by every call.
// Any double is accepted: the arc-second count is brought into one turn
// (a negative longitude counts back from 360 degrees); a non-finite
// longitude reads as 0 Aries.
const char *ZodStr(double x);

// Whole arc-seconds of a longitude x (radians) for the wheel: truncated
// toward zero, then the remainder on division by 1296000, so a longitude in
// [0, 2pi) gives 0 .. 1295999. Defined for every double: a value whose
// count does not fit is reduced in floating point first, a negative one
// keeps its negative remainder as the rule gives it, a non-finite one is 0.
int ArcSecPos(double x);

// Local clock time, 12-hour: "%2d:%02d:%02d%cM", e.g. " 9:05:07AM",
// "12:00:00PM". hours 0-23. Writes at most 12 characters into buf.
void FormatClockText(char *buf, unsigned long size, int hours, int minutes, int seconds);

// Sidereal time text of Ramc (radians) in hours with fraction, "%8f".
void FormatSidTime(char *buf, unsigned long size, double ramc);

// The time text of a moment other than now: "not now ", its local date and
// clock time to the minute, "not now 1987-03-14 10:00AM" (at most 27
// characters, which the window's left column holds). hours 0-23.
void FormatShownClockText(char *buf, unsigned long size, int year, int month, int day, int hours,
                          int minutes);
