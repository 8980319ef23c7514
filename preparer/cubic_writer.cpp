// Atomic replacement of Cubic.Eph: a reader (or a crash) sees either the
// old file or the complete new one, never a partial record.
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "preparer.h"

namespace {

// Writes all of bytes to fd, going on after short writes and interrupts.
bool WriteAll(int fd, const unsigned char *bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The directory part of path, for the fsync after the rename.
std::string DirectoryOf(const char *path) {
  const char *slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  if (slash == path) return "/";
  return std::string(path, static_cast<std::size_t>(slash - path));
}

// Makes a rename in path's directory durable. The new file is in place
// already, so a directory that cannot be synced is not reported.
void SyncDirectoryOf(const char *path) {
  const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// The base name part of path.
const char *BaseOf(const char *path) {
  const char *slash = std::strrchr(path, '/');
  return slash == nullptr ? path : slash + 1;
}

// A temporary file left by a run that was killed without a chance to
// remove it (SIGKILL, a power cut) is removed by a later run once it is
// this old; a concurrent run's file is only seconds old.
constexpr std::time_t kStaleTempSeconds = 10 * 60;
constexpr std::size_t kTempSuffix = 6; // the XXXXXX of mkstemp

// The temporary file of the write under way, for the signal handler.
char TempName[4096];
volatile std::sig_atomic_t HaveTemp = 0;
constexpr int kCleanSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the temporary file, then ends the process by the same signal.
void RemoveTempAndDie(int sig) {
  if (HaveTemp) unlink(TempName);
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  raise(sig); // delivered when the handler returns, with the default action
}

// Blocks (or unblocks) the signals that remove the temporary file, so
// that the file and its name for the handler come and go together.
void BlockCleanSignals(int how, sigset_t *old) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kCleanSignals) sigaddset(&set, sig);
  sigprocmask(how, &set, old);
}

// Removes the files "BASE.XXXXXX" beside path (BASE its base name, XXXXXX
// six letters or digits) that are regular files older than
// kStaleTempSeconds. Anything else of that directory is left alone.
void RemoveStaleTemps(const char *path) {
  const std::string dir = DirectoryOf(path);
  const std::string prefix = std::string(BaseOf(path)) + ".";
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent *e = readdir(d)) {
    const char *name = e->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    const char *suffix = name + prefix.size();
    if (std::strlen(suffix) != kTempSuffix) continue;
    bool pattern = true;
    for (const char *c = suffix; *c != '\0'; ++c)
      if (!std::isalnum(static_cast<unsigned char>(*c))) pattern = false;
    if (!pattern) continue;
    struct stat st;
    if (fstatat(dirfd(d), name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < kStaleTempSeconds) continue;
    (void)unlinkat(dirfd(d), name, 0);
  }
  closedir(d);
}

// What became of a write through an unnamed file.
enum class Unnamed { kDone, kFailed, kUnsupported };

// The durable replacement without a name for the file while it is written
// and synced: bytes go into an unnamed file of path's directory
// (O_TMPFILE), which is synced, then linked under a temporary name
// ("BASE.XXXXXX") and renamed over path. Syncing a file that has a new name
// syncs its directory too, and the directory is synced once more after the
// rename; without a name that first directory write is saved (about a
// third of the durable write's time), and a process killed while writing
// leaves nothing. kUnsupported (nothing changed) where the file system or
// a missing /proc does not allow it.
Unnamed WriteUnnamed(const char *path, const unsigned char *bytes, std::size_t size,
                     int *error) {
  const int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return Unnamed::kUnsupported;
  if (!WriteAll(fd, bytes, size) || fsync(fd) != 0) {
    *error = errno;
    close(fd);
    return Unnamed::kFailed;
  }
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  // The temporary name lives from the link to the rename, both with the
  // signals that would leave it behind held back.
  sigset_t old_mask;
  BlockCleanSignals(SIG_BLOCK, &old_mask);
  std::string temp;
  int linked = -1;
  for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kTempSuffix];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
      for (std::size_t i = 0; i < kTempSuffix; ++i)
        random[i] = static_cast<unsigned char>(std::rand());
    temp = std::string(path) + ".";
    for (unsigned char r : random) temp += kLetters[r % (sizeof kLetters - 1)];
    linked = linkat(AT_FDCWD, proc, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno != EEXIST) break;
  }
  Unnamed outcome = Unnamed::kDone;
  if (linked != 0) {
    // No /proc, or a file system that cannot link the file: the named way.
    outcome = Unnamed::kUnsupported;
  } else if (rename(temp.c_str(), path) != 0) {
    *error = errno;
    unlink(temp.c_str());
    outcome = Unnamed::kFailed;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  if (close(fd) != 0 && outcome == Unnamed::kDone) {
    // The data were synced before the rename; a late error is still one.
    *error = errno;
    outcome = Unnamed::kFailed;
  }
  return outcome;
}

} // namespace

bool WriteCubicFile(const char *path, const CubicRecord *rec, int *error) {
  unsigned char bytes[kCubicRecordSize];
  SerializeCubicRecord(rec, bytes);
  return WriteFileAtomically(path, bytes, sizeof bytes, error);
}

bool WriteFileAtomically(const char *path, const unsigned char *bytes, std::size_t size,
                         int *error, bool durable) {
  RemoveStaleTemps(path);
  if (durable) {
    const Unnamed unnamed = WriteUnnamed(path, bytes, size, error);
    if (unnamed == Unnamed::kFailed) return false;
    if (unnamed == Unnamed::kDone) {
      SyncDirectoryOf(path);
      return true;
    }
  }

  std::string temp = std::string(path) + ".XXXXXX";
  if (temp.size() >= sizeof TempName) {
    *error = ENAMETOOLONG;
    return false;
  }
  // From its creation to its rename or removal, SIGINT, SIGTERM and SIGHUP
  // remove the temporary file before they end the process.
  struct sigaction clean{}, previous[std::size(kCleanSignals)];
  clean.sa_handler = RemoveTempAndDie;
  sigemptyset(&clean.sa_mask);
  for (int sig : kCleanSignals) sigaddset(&clean.sa_mask, sig);
  sigset_t old_mask;
  BlockCleanSignals(SIG_BLOCK, &old_mask);
  for (std::size_t i = 0; i < std::size(kCleanSignals); ++i) {
    sigaction(kCleanSignals[i], nullptr, &previous[i]);
    // A signal the caller ignores (nohup) stays ignored.
    if (previous[i].sa_handler != SIG_IGN) sigaction(kCleanSignals[i], &clean, nullptr);
  }
  const int fd = mkstemp(temp.data());
  const int made = errno;
  if (fd >= 0) {
    std::memcpy(TempName, temp.c_str(), temp.size() + 1);
    HaveTemp = 1;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  // Puts the previous handlers back once the file is gone or renamed.
  auto forget_temp = [&] {
    BlockCleanSignals(SIG_BLOCK, nullptr);
    HaveTemp = 0;
    for (std::size_t i = 0; i < std::size(kCleanSignals); ++i)
      sigaction(kCleanSignals[i], &previous[i], nullptr);
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  };
  if (fd < 0) {
    forget_temp();
    *error = made;
    return false;
  }
  // mkstemp creates the file for its owner alone; give it the mode that a
  // plain create would (0666 less the umask). A file system without modes
  // refuses this, which harms nothing, so the result is not examined.
  const mode_t mask = umask(0);
  umask(mask);
  (void)fchmod(fd, 0666 & ~mask);
  int failed = 0;
  if (!WriteAll(fd, bytes, size)) failed = errno;
  if (failed == 0 && durable && fsync(fd) != 0) failed = errno;
  if (close(fd) != 0 && failed == 0) failed = errno;
  if (failed == 0 && rename(temp.c_str(), path) != 0) failed = errno;
  if (failed != 0) unlink(temp.c_str());
  forget_temp();
  if (failed != 0) {
    *error = failed;
    return false;
  }
  if (durable) SyncDirectoryOf(path);
  return true;
}
