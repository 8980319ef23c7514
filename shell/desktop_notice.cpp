// --notify: the running clock's notices on the desktop, through the
// freedesktop notifications interface on the session bus (sd-bus).
// libsystemd (and the six libraries it loads) is opened at the first
// notice, so that a clock without --notify never loads it.
#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "event_alerts.h"
#include "velorin.h"
#include "velorin_uf.h"

namespace {

// The sd-bus calls used, from libsystemd.so.0 once it is loaded.
struct SdBus {
  bool tried = false;
  void *handle = nullptr;
  std::string why; // what dlopen or dlsym said when it failed
  decltype(&sd_bus_open_user) open_user = nullptr;
  decltype(&sd_bus_message_new_method_call) new_method_call = nullptr;
  decltype(&sd_bus_message_append) append = nullptr;
  decltype(&sd_bus_call) call = nullptr;
  decltype(&sd_bus_error_is_set) error_is_set = nullptr;
  decltype(&sd_bus_is_open) is_open = nullptr;
  decltype(&sd_bus_flush_close_unref) flush_close_unref = nullptr;
  decltype(&sd_bus_error_free) error_free = nullptr;
  decltype(&sd_bus_message_unref) message_unref = nullptr;
};
SdBus g_sd;

template <typename F> bool Bind(F *f, const char *name) {
  *f = reinterpret_cast<F>(dlsym(g_sd.handle, name));
  return *f != nullptr;
}

// Loads libsystemd once; false when it or one of its calls is missing.
bool LoadSdBus() {
  if (g_sd.tried) return g_sd.handle != nullptr;
  g_sd.tried = true;
  g_sd.handle = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (g_sd.handle == nullptr) {
    g_sd.why = dlerror();
    return false;
  }
  const bool all = Bind(&g_sd.open_user, "sd_bus_open_user") &&
                   Bind(&g_sd.new_method_call, "sd_bus_message_new_method_call") &&
                   Bind(&g_sd.append, "sd_bus_message_append") && Bind(&g_sd.call, "sd_bus_call") &&
                   Bind(&g_sd.error_is_set, "sd_bus_error_is_set") &&
                   Bind(&g_sd.is_open, "sd_bus_is_open") &&
                   Bind(&g_sd.flush_close_unref, "sd_bus_flush_close_unref") &&
                   Bind(&g_sd.error_free, "sd_bus_error_free") &&
                   Bind(&g_sd.message_unref, "sd_bus_message_unref");
  if (!all) {
    g_sd.why = dlerror();
    dlclose(g_sd.handle);
    g_sd.handle = nullptr;
  }
  return all;
}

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
  if (!LoadSdBus()) {
    if (!n.told)
      UfNotice("cannot send desktop notifications: %s; the clock goes on without them",
               g_sd.why.c_str());
    n.told = true;
    return false;
  }
  int r = 0;
  if (n.bus == nullptr) r = g_sd.open_user(&n.bus);
  sd_bus_message *m = nullptr, *reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  if (r >= 0)
    r = g_sd.new_method_call(n.bus, &m, "org.freedesktop.Notifications",
                             "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                             "Notify");
  if (r >= 0)
    r = g_sd.append(m, "susssasa{sv}i", "velorin", 0u, "velorin", summary.c_str(), body.c_str(), 0,
                    0, -1);
  if (r >= 0) r = g_sd.call(n.bus, m, kCallTimeoutUs, &error, &reply);
  if (r < 0 && !n.told) {
    UfNotice("cannot send desktop notifications: %s; the clock goes on without them",
             g_sd.error_is_set(&error) ? error.message
             : n.bus == nullptr       ? "no session bus (DBUS_SESSION_BUS_ADDRESS)"
                                      : std::strerror(-r));
    n.told = true;
  }
  if (r < 0 && n.bus != nullptr && !g_sd.is_open(n.bus)) n.bus = g_sd.flush_close_unref(n.bus);
  g_sd.error_free(&error);
  g_sd.message_unref(reply);
  g_sd.message_unref(m);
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
  if (g_notifier.bus != nullptr) g_notifier.bus = g_sd.flush_close_unref(g_notifier.bus);
}
