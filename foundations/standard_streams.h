// The standard streams of our programs: present from the start, and a
// failed standard output reported instead of lost.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so
// that no file or connection opened later takes a standard stream's number
// (a notice would then go into it). Call first thing in main.
void OpenStandardStreams();

// Flushes standard output. Returns false when that flush, or any earlier
// write to standard output, failed; the first failure's reason is kept for
// FinishStandardOutput.
bool FlushStandardOutput();

// Flushes standard output. When it failed, now or before, prints
// "PROGRAM: cannot write standard output: REASON" on standard error and
// returns 1 in place of a status of 0 (another status stays). Otherwise
// returns status. Call once, at the end of the program.
int FinishStandardOutput(int status);
