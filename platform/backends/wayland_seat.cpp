#include "wayland_seat.h"

#include <wayland-client.h>

#include <cstring>

namespace pm {

namespace {

void Global(void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool *>(data) = true;
}

void GlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kListener = {Global, GlobalRemove};

} // namespace

WaylandSeat ProbeWaylandSeat(const char *display) {
  wl_display *d = wl_display_connect(display);
  if (!d) return WaylandSeat::kNoConnection;
  bool seat = false;
  wl_registry *r = wl_display_get_registry(d);
  const bool answered = r && wl_registry_add_listener(r, &kListener, &seat) == 0 &&
                        wl_display_roundtrip(d) >= 0;
  if (r) wl_registry_destroy(r);
  wl_display_disconnect(d);
  if (!answered) return WaylandSeat::kNoConnection;
  return seat ? WaylandSeat::kPresent : WaylandSeat::kAbsent;
}

} // namespace pm
