// Opening the programs' own input files (Velorin.Dat, TABLE.LBR, Cubic.Eph)
// so that no file can block a program: a FIFO with no writer, a device or
// a socket in a file's place is refused without ever waiting on it.
#pragma once

#include <cstdio>

// What OpenInputFile found.
enum class InputFileState {
  kOpened,     // a regular file, open for reading
  kMissing,    // no such file (nor a directory on the way to it)
  kNotRegular, // a directory, FIFO, device or socket stands in its place
  kUnreadable, // there, but it cannot be opened: permissions and the like
};

struct InputFile {
  std::FILE *file;      // open for binary reading when kOpened, else nullptr
  InputFileState state;
  const char *reason;   // kNotRegular and kUnreadable: why, for a message
                        // such as "cannot read FILE: REASON"; else ""
};

// Opens path for reading without blocking: O_NONBLOCK for the open, then
// fstat for the file's type; only a regular file is handed on, in blocking
// mode again. The caller closes file with fclose.
InputFile OpenInputFile(const char *path);
