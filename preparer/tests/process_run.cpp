// Child processes, temporary directories and small file helpers for the
// end-to-end tests and the benchmark.
#include "process_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool HaveFakeTime() { return LIBFAKETIME[0] != '\0'; }

ProcessResult RunProgram(const std::string &program,
                         const RunOptions &options) {
  // libfaketime's "@" takes dates of four-digit years; a later one is an
  // offset in seconds from now, taken by the program as it starts.
  std::string fake = options.fake_time.empty() ? "" : "@" + options.fake_time;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(options.fake_time.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour,
                  &minute, &second) == 6 &&
      year > 9999) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    fake = "+" + std::to_string(static_cast<long long>(timegm(&tm) - std::time(nullptr)));
  }
  std::vector<std::string> fake_env;
  if (!fake.empty()) {
    // libfaketime itself rather than its wrapper program: the wrapper
    // needs a semaphore, which cannot be made under a file-size limit.
    // "@" starts the clock at the time given and lets it run. A preloaded
    // library comes before the sanitizer's runtime, which AddressSanitizer
    // would otherwise refuse.
    fake_env = {std::string("LD_PRELOAD=") + LIBFAKETIME, "FAKETIME=" + fake,
                "ASAN_OPTIONS=verify_asan_link_order=0"};
  }
  std::vector<std::string> argv = options.prefix;
  // Behind a prefix (setpriv), only the program itself is run under
  // libfaketime, through env: a preloaded prefix would make libfaketime's
  // shared state as one user that the program, as another, cannot open.
  if (!argv.empty() && !fake_env.empty()) {
    argv.push_back("/usr/bin/env");
    argv.insert(argv.end(), fake_env.begin(), fake_env.end());
    fake_env.clear();
  }
  argv.push_back(program);
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<char *> cargv;
  for (auto &a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[0]);
    close(err_pipe[1]);
    if (!options.stdout_file.empty()) {
      const int fd = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, 1);
      close(fd);
    }
    if (options.closed_fd >= 0) close(options.closed_fd);
    if (chdir(options.dir.c_str()) != 0) _exit(126);
    setenv("TZ", "UTC", 1);
    for (const auto &[name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    for (std::string &kv : fake_env) putenv(kv.data());
    if (options.file_size_limit >= 0) {
      // Ignored, the signal of an exceeded limit turns into EFBIG for the
      // program and for libfaketime's shared memory alike.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit lim{static_cast<rlim_t>(options.file_size_limit),
                       static_cast<rlim_t>(options.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  ProcessResult result;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string *sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
  while (open_count > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const int wait_ms = result.timed_out ? -1 : static_cast<int>(std::max<long long>(0, left.count()));
    const int ready = poll(fds, 2, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      // The pipes close once every process of the session is gone.
      kill(-pid, SIGKILL);
      result.timed_out = true;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus))
    result.status = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus))
    result.status = 128 + WTERMSIG(wstatus);
  return result;
}

std::string ReadWholeFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> ListDir(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
