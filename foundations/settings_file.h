// A settings file of "key = value" lines, as INI files have them: blank
// lines and lines beginning with '#' or ';' are skipped, blanks around key
// and value are dropped, keys are matched in any case. Each program names
// the keys it knows and what each does with its value; a line that is no
// "key = value", names an unknown key, or whose value its key refuses,
// gives one notice naming the file, the line number and what is wrong, and
// the rest of the file is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One key a program knows. apply takes the value and returns false, with a
// short reason in *why ("needs yes or no"), when it refuses it.
struct SettingKey {
  const char *name;
  std::function<bool(const std::string &value, std::string *why)> apply;
};

// What ReadSettingsFile found.
struct SettingsResult {
  bool found = false;                // the file exists and was read
  std::vector<std::string> notices;  // one line each, without the program name
};

// Reads the file at path, applying each line to its key in order (a key
// given twice: the last line wins). A missing file is no notice; one that
// cannot be read (or is no regular file) is one.
SettingsResult ReadSettingsFile(const std::string &path, const std::vector<SettingKey> &keys);

// The settings file of a program: $XDG_CONFIG_HOME/NAME/NAME.conf, or
// $HOME/.config/NAME/NAME.conf when XDG_CONFIG_HOME is unset or not an
// absolute path; "" when neither gives a directory.
std::string SettingsFilePath(const char *name);

// Common values: "yes"/"no" (also "true"/"false", "on"/"off", "1"/"0"),
// and a number within [least, most].
bool ParseSettingBool(const std::string &value, bool *out);
bool ParseSettingNumber(const std::string &value, double least, double most, double *out);
