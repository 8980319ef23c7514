// --notify: the running clock's notices on the desktop, through the
// freedesktop notifications interface on the session bus (sd-bus).
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "event_alerts.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

constexpr std::uint64_t kCallTimeoutUs = 2000000; // a daemon that hangs does not stop the clock

struct Notifier {
  bool wanted = false;
  AlertSettings settings;
  std::unique_ptr<EventAlerts> alerts; // made at the first tick, the site read by then
  EventSite site{};                    // the site alerts was made for
  sd_bus *bus = nullptr;
  bool told = false; // the one notice that notices cannot be sent was given
};
Notifier g_notifier;

// Sends one notification; false (with the one notice, once) when there is
// no session bus or nobody serves the interface on it.
bool Send(const std::string &summary, const std::string &body) {
  Notifier &n = g_notifier;
  int r = 0;
  if (n.bus == nullptr) r = sd_bus_open_user(&n.bus);
  sd_bus_message *m = nullptr, *reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  if (r >= 0)
    r = sd_bus_message_new_method_call(n.bus, &m, "org.freedesktop.Notifications",
                                       "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "Notify");
  if (r >= 0)
    r = sd_bus_message_append(m, "susssasa{sv}i", "velorin", 0u, "velorin", summary.c_str(),
                              body.c_str(), 0, 0, -1);
  if (r >= 0) r = sd_bus_call(n.bus, m, kCallTimeoutUs, &error, &reply);
  if (r < 0 && !n.told) {
    UfNotice("cannot send desktop notifications: %s; the clock goes on without them",
             sd_bus_error_is_set(&error) ? error.message
             : n.bus == nullptr         ? "no session bus (DBUS_SESSION_BUS_ADDRESS)"
                                        : std::strerror(-r));
    n.told = true;
  }
  if (r < 0 && n.bus != nullptr && !sd_bus_is_open(n.bus)) n.bus = sd_bus_flush_close_unref(n.bus);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(m);
  return r >= 0;
}

} // namespace

void NotifyStart(const AlertSettings &settings) {
  g_notifier.wanted = true;
  g_notifier.settings = settings;
}

void NotifyTick(double jd) {
  if (!g_notifier.wanted) return;
  // The site may change while the clock runs (an edited Velorin.Dat): the
  // events are then found anew, the notices sent still counted.
  const EventSite site{terrData.Latitude, terrData.Longitude};
  if (g_notifier.alerts && (site.latitude != g_notifier.site.latitude ||
                            site.longitude != g_notifier.site.longitude))
    g_notifier.alerts.reset();
  if (!g_notifier.alerts) {
    g_notifier.site = site;
    EventSource source;
    source.swe = UfPreciseEphemeris();
    g_notifier.alerts =
        std::make_unique<EventAlerts>(site, source, g_notifier.settings, AlertStatePath());
  }
  EventZone zone;
  std::snprintf(zone.name, sizeof zone.name, "%s", UfSiteZoneName());
  zone.timeZone = timeData.TimeZone;
  std::vector<Alert> send, missed;
  g_notifier.alerts->Due(jd, zone, &send, &missed);
  for (const Alert &a : send) Send(a.summary, a.body);
  if (!missed.empty()) {
    const Alert summary = MissedSummary(missed);
    Send(summary.summary, summary.body);
  }
}

void NotifyStop() {
  g_notifier.wanted = false;
  g_notifier.alerts.reset();
  if (g_notifier.bus != nullptr) g_notifier.bus = sd_bus_flush_close_unref(g_notifier.bus);
}
