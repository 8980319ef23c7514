// What the running clock tells the desktop: for each chosen event a notice
// a lead time before it (when one is set) and one at its instant, each sent
// once, even across a restart (the sent ones are kept in a state file); a
// notice that came due while the clock could not send it (a suspended
// laptop) goes into one summary instead.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "events.h"
#include "event_output.h"

// Which events, and how long before.
struct AlertSettings {
  EventKinds kinds = KindBit(kEventIngress) | KindBit(kEventStation) | KindBit(kEventAspect) |
                     KindBit(kEventVoidStart) | KindBit(kEventVoidEnd);
  bool moonAspectsOnly = true; // of the aspects, only the Moon's
  int leadMinutes = 0;         // 0: at the instant only
};

// The names of the notice kinds, comma-separated, in any case: those of
// --kinds, and "moon-aspect" for the Moon's aspects alone (the default set
// is "ingress,station,moon-aspect,void"). False with the first unknown name
// in *bad.
bool AlertKindsByNames(const char *list, AlertSettings *settings, std::string *bad);

// One notice to send.
struct Alert {
  std::string key;     // what it is, for the state file: the event's UID and ":lead" or ":at"
  std::string summary; // "Moon enters Gemini"; with the lead: "In 10 minutes: Moon enters Gemini"
  std::string body;    // the event's local time: "at 17:28:29 (-05:00)"
  double due = 0.0;    // when it is to be sent (Julian Day, UT)
};

class EventAlerts {
public:
  // statePath: the file of the notices sent ("" keeps them in memory only).
  EventAlerts(const EventSite &site, const EventSource &source, const AlertSettings &settings,
              std::string statePath);
  // The notices due at now (Julian Day, UT) since the last call (at the
  // first call: within the last minute), not sent before: those due within
  // the last minute into *send, older ones into *missed (for one summary).
  // All of them count as sent from then on, and the state file is
  // rewritten. The site's zone gives the local times of the texts.
  void Due(double now, const EventZone &zone, std::vector<Alert> *send,
           std::vector<Alert> *missed);

private:
  void Refresh(double now);
  void LoadState();
  void SaveState(double now) const;

  EventSite site_;
  EventSource source_;
  AlertSettings settings_;
  std::string statePath_;
  std::vector<Event> events_;
  double eventsFrom_ = 0.0, eventsTo_ = 0.0;
  double last_ = 0.0; // the last call's now; 0 before the first
  std::vector<std::pair<std::string, double>> sent_; // key, due
  std::set<std::string> sentKeys_;
};

// The state file's place: $XDG_STATE_HOME/velorin/notified, or
// ~/.local/state/velorin/notified; "" without either variable.
std::string AlertStatePath();
// A summary text of missed notices: "3 events passed while the clock was
// not running", and the body, one summary a line.
Alert MissedSummary(const std::vector<Alert> &missed);
