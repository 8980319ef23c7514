// Cubic.Src: what made the Cubic.Eph beside it (the mode and the site's
// time zone), so that a file of another mode or zone is never taken for
// the day's. Three text lines:
//   record 0123456789abcdef   FNV-1a hash of the 324 bytes it speaks of
//   mode precise              or classic
//   zone Europe/Berlin        the zone's name, or its hours ("5", "-1.5")
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "input_file.h"
#include "preparer.h"

namespace {

std::uint64_t RecordHash(const CubicRecord &rec) {
  unsigned char bytes[kCubicRecordSize];
  SerializeCubicRecord(&rec, bytes);
  std::uint64_t h = 14695981039346656037ull; // FNV-1a, 64 bits
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

std::string ZoneText(const PreparerZone &zone) {
  if (zone.name[0] != '\0') return zone.name;
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", zone.hours);
  return text;
}

std::string SourceText(const CubicRecord &rec, const PreparerZone &zone, bool precise) {
  char record[40];
  std::snprintf(record, sizeof record, "%016" PRIx64, RecordHash(rec));
  return std::string("record ") + record + "\nmode " + (precise ? "precise" : "classic") +
         "\nzone " + ZoneText(zone) + "\n";
}

} // namespace

namespace {

// Overwrites an existing Cubic.Src (a regular file of one name) in place.
// Replacing it would free the old file's blocks, which some disks do at
// once (ext4 mounted with discard: about a millisecond, more than the day's
// work); its own blocks are rewritten instead. A reader at that moment, or
// a crash, may find old and new bytes mixed: a text that is not the whole
// new one names no record of the day, which the readers take for a lost
// Cubic.Src (the file's time decides, or the day is prepared again).
bool RewriteInPlace(const char *path, const std::string &text) {
  const int fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  const off_t size = static_cast<off_t>(text.size());
  const bool done = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                    pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(size) &&
                    (st.st_size == size || ftruncate(fd, size) == 0);
  return close(fd) == 0 && done;
}

} // namespace

bool WriteCubicSource(const CubicRecord &rec, const PreparerZone &zone, bool precise, int *error) {
  const std::string text = SourceText(rec, zone, precise);
  if (RewriteInPlace(kCubicSourceName, text)) return true;
  // Not synced: a record lost in a crash makes the next run look at the
  // file's time instead, or prepare the day again.
  return WriteFileAtomically(kCubicSourceName, reinterpret_cast<const unsigned char *>(text.data()),
                             text.size(), error, false);
}

CubicSource CubicSourceOf(const CubicRecord &rec, const PreparerZone &zone, bool precise) {
  const InputFile in = OpenInputFile(kCubicSourceName);
  if (in.file == nullptr) return CubicSource::kUnknown;
  char text[512];
  const std::size_t n = std::fread(text, 1, sizeof text - 1, in.file);
  std::fclose(in.file);
  text[n] = '\0';
  const std::string have(text), want = SourceText(rec, zone, precise);
  const std::size_t modeAt = want.find("\nmode ") + 1, zoneAt = want.find("\nzone ") + 1;
  if (have.compare(0, modeAt, want, 0, modeAt) != 0) return CubicSource::kUnknown;
  if (have == want) return CubicSource::kThis;
  if (have.compare(zoneAt, std::string::npos, want, zoneAt, std::string::npos) == 0)
    return CubicSource::kOtherMode;
  return CubicSource::kOtherZone;
}

bool CubicNewerThanSite(const char *cubic, const FileIdentity &site) {
  struct stat c{};
  if (!site.exists || stat(cubic, &c) != 0) return true;
  // The site's change time too: a copy that sets the modification time back
  // (cp -p, tar, rsync -t) cannot set it back. Equal times are not newer:
  // the site may have been written after Cubic.Eph within one tick of the
  // file system's clock.
  long long sec = site.mtimeSec, nsec = site.mtimeNsec;
  if (site.ctimeSec > sec || (site.ctimeSec == sec && site.ctimeNsec > nsec)) {
    sec = site.ctimeSec;
    nsec = site.ctimeNsec;
  }
  if (c.st_mtim.tv_sec != sec) return c.st_mtim.tv_sec > sec;
  return c.st_mtim.tv_nsec > nsec;
}

bool CubicIsTheDays(CubicFileState state, const CubicRecord &rec, short month, short day,
                    short year, const PreparerZone &zone, bool precise) {
  if (state != CubicFileState::kValid || rec.Month != month || rec.Day != day || rec.Year != year)
    return false;
  switch (CubicSourceOf(rec, zone, precise)) {
  case CubicSource::kThis: return true;
  case CubicSource::kOtherMode:
  case CubicSource::kOtherZone: return false;
  case CubicSource::kUnknown: break;
  }
  // Made by another program, or before such records were kept: a classic
  // file, the day's when it is newer than the site.
  return !precise && CubicNewerThanSite(kCubicFileName, zone.file);
}
