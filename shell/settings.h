// velorin's settings file, $XDG_CONFIG_HOME/velorin/velorin.conf (see
// settings_file.h for its form; the commented example velorin.conf is
// installed under share/velorin). Options on the command line win over it.
//
// Keys:
//   houses            house system, as --houses (placidus, koch, ...)
//   mode              default or precise (as --precise)
//   details           yes: the details view is open at start (as --details)
//   aspect-lines      yes: the wheel's hub shows the aspects (as --aspect-lines)
//   orb.conjunction   largest orbs in degrees, 0 to 30: 8, 6, 7, 8, 8 by
//   orb.sextile       default; orb.angles (5) for every aspect to the MC
//   orb.square        or the Ascendant
//   orb.trine
//   orb.opposition
//   orb.angles
//   notify            yes: the window sends desktop notifications (as --notify)
//   notify.kinds      the events notified, as --kinds, with moon-aspect for
//                     the Moon's aspects alone (ingress,station,moon-aspect,void)
//   notify.lead       minutes before an event for a first notice (0: none), 0 to 1440
// To add a key: a field here and a row in VelorinSettingKeys.
#pragma once

#include <string>
#include <vector>

#include "aspects.h"
#include "event_alerts.h"
#include "settings_file.h"
#include "terr.h"

struct VelorinSettings {
  HouseSystem houses = kSemiArc;
  bool precise = false;
  bool details = false;
  bool aspectLines = false;
  AspectOrbs orbs;
  bool notify = false;
  AlertSettings alerts;
};

// The keys of the file, each writing its field of *settings.
std::vector<SettingKey> VelorinSettingKeys(VelorinSettings *settings);
// Reads the settings file (SettingsFilePath("velorin")) over *settings;
// its notices, one line each, in the result.
SettingsResult ReadVelorinSettings(VelorinSettings *settings);
