// Choosing the notices of the running clock and keeping which were sent.
#include "event_alerts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "time_text.h"

namespace {

constexpr double kMinute = 1.0 / 1440.0; // days
constexpr double kAhead = 2.0;           // days of events found at once
constexpr double kForgetAfter = 3.0;     // days a sent notice is remembered

// The kind mask has one bit for aspects as a whole, so the Moon-only choice needs this second
// test. Body 1 is the Moon, and it may stand on either side of the aspect.
bool Wanted(const AlertSettings &s, const Event &e) {
  if ((s.kinds & KindBit(e.kind)) == 0) return false;
  if (e.kind == kEventAspect && s.moonAspectsOnly) return e.body == 1 || e.other == 1;
  return true;
}

// Tries each prefix that ends before a slash: for /a/b/notified it makes /a, then /a/b, and leaves
// the file name alone. Starting at 1 skips the root slash, and the error for a directory that
// exists is ignored.
void MakeDirectories(const std::string &path) {
  for (std::size_t at = 1; (at = path.find('/', at)) != std::string::npos; ++at)
    mkdir(path.substr(0, at).c_str(), 0700);
}

} // namespace

// Takes "moon-aspect" out of the list, because EventKindsByNames does not know it, and passes the
// other names on. "ingress,moon-aspect" gives the ingress and aspect bits with moonAspectsOnly
// set. On failure *settings is left unchanged.
bool AlertKindsByNames(const char *list, AlertSettings *settings, std::string *bad) {
  std::string rest;
  bool moon = false, all = false;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) {
    if (strcasecmp(name.c_str(), "moon-aspect") == 0) moon = true;
    else if (strcasecmp(name.c_str(), "aspect") == 0 || strcasecmp(name.c_str(), "all") == 0)
      all = true, rest += (rest.empty() ? "" : ",") + name;
    else rest += (rest.empty() ? "" : ",") + name;
  }
  EventKinds kinds = 0;
  if (!rest.empty() && !EventKindsByNames(rest.c_str(), &kinds, bad)) return false;
  if (moon) kinds |= KindBit(kEventAspect);
  // An empty list arrives here without having met an unknown name.
  if (kinds == 0) {
    *bad = list;
    return false;
  }
  settings->kinds = kinds;
  // A plain "aspect" or "all" in the same list outweighs "moon-aspect".
  settings->moonAspectsOnly = moon && !all;
  return true;
}

// A variable counts only when it holds an absolute path; otherwise the next choice is tried.
std::string AlertStatePath() {
  const char *state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/velorin/notified";
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/velorin/notified";
  return "";
}

EventAlerts::EventAlerts(const EventSite &site, const EventSource &source,
                         const AlertSettings &settings, std::string statePath)
    : site_(site), source_(source), settings_(settings), statePath_(std::move(statePath)) {
  LoadState();
}

// Reading stops at the first pair that does not parse, and a missing file yields nothing. The
// insert test keeps a repeated key from entering sent_ twice.
void EventAlerts::LoadState() {
  if (statePath_.empty()) return;
  std::ifstream in(statePath_);
  std::string key;
  double due = 0.0;
  while (in >> key >> due)
    if (sentKeys_.insert(key).second) sent_.emplace_back(key, due);
}

// Writes a neighbouring file and renames it over the old one, so a failed write leaves the
// previous state in place. Old entries are dropped from the file only, not from memory.
void EventAlerts::SaveState(double now) const {
  if (statePath_.empty()) return;
  MakeDirectories(statePath_);
  const std::string temp = statePath_ + ".new";
  std::FILE *f = std::fopen(temp.c_str(), "w");
  if (f == nullptr) return; // no state kept: at worst a notice again after a restart
  for (const auto &[key, due] : sent_)
    if (due > now - kForgetAfter) std::fprintf(f, "%s %.8f\n", key.c_str(), due);
  if (std::fclose(f) == 0) std::rename(temp.c_str(), statePath_.c_str());
  else std::remove(temp.c_str());
}

// Searches from one day back to two days past now plus lead, and again once a day has gone by or
// the clock stands before the window. After a longer gap, only events from that last day back can
// still be reported as missed.
void EventAlerts::Refresh(double now) {
  const double lead = settings_.leadMinutes * kMinute;
  if (!events_.empty() && now >= eventsFrom_ && now + lead < eventsTo_ - kAhead / 2) return;
  eventsFrom_ = now - kAhead / 2;
  eventsTo_ = now + lead + kAhead;
  int year = 0;
  std::vector<Event> all;
  FindEvents(eventsFrom_, eventsTo_, site_, source_, settings_.kinds, &all, &year);
  events_.clear();
  for (const Event &e : all)
    if (Wanted(settings_, e)) events_.push_back(e);
}

void EventAlerts::Due(double now, const EventZone &zone, std::vector<Alert> *send,
                      std::vector<Alert> *missed) {
  send->clear();
  missed->clear();
  // The first call, or a clock that was set back, looks back one minute instead of to the last
  // call.
  const double since = last_ > 0.0 && last_ < now ? last_ : now - kMinute;
  last_ = now;
  Refresh(now);
  const double lead = settings_.leadMinutes * kMinute;
  bool any = false;
  for (const Event &e : events_) {
    // Phase 0 is the advance notice, phase 1 the instant itself. With a lead of 10, an event at
    // 12:00 is due at 11:50 and 12:00; a first tick after a gap at 12:05 puts both into *missed.
    for (int phase = lead > 0.0 ? 0 : 1; phase < 2; ++phase) {
      const double due = phase == 0 ? e.jd - lead : e.jd;
      if (!(due > since && due <= now)) continue;
      Alert a;
      a.key = EventUid(e) + (phase == 0 ? ":lead" : ":at");
      if (sentKeys_.count(a.key) != 0) continue;
      a.due = due;
      a.summary = EventSummary(e);
      if (phase == 0)
        a.summary = "In " + std::to_string(settings_.leadMinutes) +
                    (settings_.leadMinutes == 1 ? " minute: " : " minutes: ") + a.summary;
      // Cuts by column in EventLocalText's fixed layout: the time is at 11 to 18, the offset from
      // 20 on.
      const std::string local = EventLocalText(UnixTimeOfJd(e.jd), zone);
      a.body = "at " + local.substr(11, 8) + " (" + local.substr(20) + ")";
      (now - due <= kMinute ? send : missed)->push_back(a);
      sentKeys_.insert(a.key);
      sent_.emplace_back(a.key, due);
      any = true;
    }
  }
  if (any) SaveState(now);
}

Alert MissedSummary(const std::vector<Alert> &missed) {
  Alert a;
  a.key = "missed";
  a.summary = std::to_string(missed.size()) +
              (missed.size() == 1 ? " event passed" : " events passed") +
              " while the clock could not tell you";
  for (const Alert &m : missed) a.body += (a.body.empty() ? "" : "\n") + m.summary + " " + m.body;
  return a;
}
