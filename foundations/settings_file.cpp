// The settings file reader.
#include "settings_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Carriage return is among the blanks, so lines ending in CR LF read the same as plain ones; the
// line feed is already taken off by getline.
std::string Trim(const std::string &s) {
  const char *blanks = " \t\r\f\v";
  const std::size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  // Both positions are inclusive, hence the + 1: for "  ab " they are 2 and 3, giving length 2.
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

std::string LineNotice(const std::string &path, int number, const std::string &what) {
  return path + " line " + std::to_string(number) + ": " + what;
}

} // namespace

SettingsResult ReadSettingsFile(const std::string &path, const std::vector<SettingKey> &keys) {
  SettingsResult result;
  struct stat st{};
  // The type is checked before the stream is opened, because opening a FIFO for reading would wait
  // for a writer.
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      result.notices.push_back("cannot read " + path + ": " + std::strerror(errno));
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.notices.push_back("cannot read " + path + ": not a regular file");
    return result;
  }
  std::ifstream in(path);
  if (!in) {
    result.notices.push_back("cannot read " + path + ": " + std::strerror(errno));
    return result;
  }
  result.found = true;
  std::string line;
  // The count advances in the loop header, so skipped and refused lines are numbered too.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    // The first '=' splits the line, so a value may hold more of them: "a = b=c" gives key "a" and
    // value "b=c".
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) {
      result.notices.push_back(LineNotice(path, number, "not 'key = value': '" + text + "'"));
      continue;
    }
    const std::string key = Trim(text.substr(0, eq)), value = Trim(text.substr(eq + 1));
    const SettingKey *known = nullptr;
    for (const SettingKey &k : keys)
      if (strcasecmp(k.name, key.c_str()) == 0) known = &k;
    if (known == nullptr) {
      result.notices.push_back(LineNotice(path, number, "unknown setting '" + key + "'"));
      continue;
    }
    std::string why;
    // The value takes effect at once, so a refusal further down undoes nothing set before it.
    if (!known->apply(value, &why))
      result.notices.push_back(
          LineNotice(path, number, std::string(known->name) + " " + why + ", not '" + value + "'"));
  }
  return result;
}

std::string SettingsFilePath(const char *name) {
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  std::string dir;
  if (xdg != nullptr && xdg[0] == '/') {
    dir = xdg;
  } else {
    const char *home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    dir = std::string(home) + "/.config";
  }
  return dir + "/" + name + "/" + name + ".conf";
}

// On false, *out keeps its value, so a caller's default survives.
bool ParseSettingBool(const std::string &value, bool *out) {
  const char *v = value.c_str();
  for (const char *yes : {"yes", "true", "on", "1"}) {
    if (strcasecmp(v, yes) == 0) {
      *out = true;
      return true;
    }
  }
  for (const char *no : {"no", "false", "off", "0"}) {
    if (strcasecmp(v, no) == 0) {
      *out = false;
      return true;
    }
  }
  return false;
}

bool ParseSettingNumber(const std::string &value, double least, double most, double *out) {
  if (value.empty()) return false;
  char *end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old error would refuse a good
  // number.
  errno = 0;
  const double x = std::strtod(value.c_str(), &end);
  // "nan" and "inf" convert without error, and a NaN would pass both range comparisons, hence
  // isfinite; *end refuses trailing text such as "5x".
  if (errno != 0 || *end != '\0' || !std::isfinite(x) || x < least || x > most) return false;
  *out = x;
  return true;
}
