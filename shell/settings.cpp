// velorin's settings and their keys.
#include "settings.h"

#include <strings.h>

#include <cmath>

namespace {

// Ties the keys of the settings file to the fields of a VelorinSettings. VelorinSettingKeys builds
// rows of a name and a function that parses a value into its field, and ReadVelorinSettings passes
// them to ReadSettingsFile. The functions hold pointers into the caller's struct, which must
// outlive the rows. They fill *why before parsing, so only the returned bool tells whether a value
// was refused.
SettingKey YesNo(const char *name, bool *field) {
  return {name, [field](const std::string &v, std::string *why) {
            *why = "needs yes or no";
            return ParseSettingBool(v, field);
          }};
}

SettingKey Orb(const char *name, double *field) {
  return {name, [field](const std::string &v, std::string *why) {
            *why = "needs degrees from 0 to 30";
            return ParseSettingNumber(v, 0.0, 30.0, field);
          }};
}

std::string HouseNames() {
  std::string names;
  for (HouseSystem s : kHouseSystems) names += std::string(names.empty() ? "" : ", ") + HouseSystemName(s);
  return names;
}

} // namespace

std::vector<SettingKey> VelorinSettingKeys(VelorinSettings *s) {
  std::vector<SettingKey> keys = {
      {"houses",
       [s](const std::string &v, std::string *why) {
         *why = "needs one of " + HouseNames();
         return HouseSystemByName(v.c_str(), &s->houses);
       }},
      {"mode",
       [s](const std::string &v, std::string *why) {
         *why = "needs default or precise";
         if (strcasecmp(v.c_str(), "default") == 0) s->precise = false;
         else if (strcasecmp(v.c_str(), "precise") == 0) s->precise = true;
         else return false;
         return true;
       }},
      YesNo("details", &s->details),
      YesNo("aspect-lines", &s->aspectLines),
  };
  // The order must be that of the orb array, since name k writes orb[k]: "orb.square" sets orb[2].
  // A new aspect kind needs a name here, or its entry would be null.
  const char *orbNames[kAspectKinds] = {"orb.conjunction", "orb.sextile", "orb.square", "orb.trine",
                                        "orb.opposition"};
  for (int k = 0; k < kAspectKinds; ++k) keys.push_back(Orb(orbNames[k], &s->orbs.orb[k]));
  keys.push_back(Orb("orb.angles", &s->orbs.angles));
  keys.push_back(YesNo("notify", &s->notify));
  keys.push_back({"notify.kinds", [s](const std::string &v, std::string *why) {
                    std::string bad;
                    *why = "needs a list of ingress, station, aspect, moon-aspect, angle, void, "
                           "hour, sunrise, sunset";
                    return AlertKindsByNames(v.c_str(), &s->alerts, &bad);
                  }});
  keys.push_back({"notify.lead", [s](const std::string &v, std::string *why) {
                    double minutes = 0.0;
                    *why = "needs whole minutes from 0 to 1440";
                    // Parsed into a local first, so a refused value such as 12.5, in range but not
                    // whole, leaves leadMinutes as it was.
                    if (!ParseSettingNumber(v, 0.0, 1440.0, &minutes) || minutes != std::floor(minutes))
                      return false;
                    s->alerts.leadMinutes = static_cast<int>(minutes);
                    return true;
                  }});
  return keys;
}

SettingsResult ReadVelorinSettings(VelorinSettings *settings) {
  const std::string path = SettingsFilePath("velorin");
  // Without a path nothing is read, and *settings keeps the values it came with.
  if (path.empty()) return {};
  return ReadSettingsFile(path, VelorinSettingKeys(settings));
}
