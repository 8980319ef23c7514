// Helpers of the end-to-end tests and the benchmark: run a program in a
// directory with a fixed clock and collect what it printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"

// What a finished child process left.
struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal number when killed
  bool timed_out = false; // killed (with its whole session) after timeout_ms
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
};

// Options of one run.
struct RunOptions {
  std::string dir;                 // working directory of the child
  std::string fake_time;           // "1993-05-31 10:00:00" UTC; empty: real clock
  std::vector<std::string> args;   // arguments after the program name
  long file_size_limit = -1;       // RLIMIT_FSIZE in bytes; -1: unchanged
  std::vector<std::pair<std::string, std::string>> env; // more variables
  std::vector<std::string> prefix = {}; // a program and its arguments that run
                                   // the program, e.g. setpriv ... (absolute)
  std::string stdout_file = "";    // standard output into this file, not a pipe
  int closed_fd = -1;              // 0, 1 or 2: left closed in the child
  int timeout_ms = 60000;          // then the child's session is killed
};

// True when the build found libfaketime, which RunOptions.fake_time needs.
bool HaveFakeTime();

// Runs program (an absolute path) with TZ=UTC, under libfaketime when a
// time is given, in options.dir, in a session of its own, and waits for it;
// after options.timeout_ms the whole session is killed (a program that
// hangs must not hang the test, nor leave a process behind).
ProcessResult RunProgram(const std::string &program, const RunOptions &options);

using test_support::TempDir;

// Whole content of a file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string &path);
// Writes bytes as the whole content of path.
void WriteWholeFile(const std::string &path, const std::string &bytes);
// Names in dir, sorted.
std::vector<std::string> ListDir(const std::string &dir);
