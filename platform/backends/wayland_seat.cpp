#include "wayland_seat.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pm {

namespace {

struct Found {
  bool seat = false;
  int scale = 1;
  std::vector<wl_output *> outputs;
};

void OutputScale(void *data, wl_output *, int32_t factor) {
  auto *f = static_cast<Found *>(data);
  f->scale = std::max(f->scale, static_cast<int>(std::clamp(factor, 1, 16)));
}

// Version 2 has geometry, mode, done and scale; the others are left out.
const wl_output_listener kOutputListener = {
    [](void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *,
       const char *, int32_t) {},
    [](void *, wl_output *, uint32_t, int32_t, int32_t, int32_t) {},
    [](void *, wl_output *) {}, OutputScale, nullptr, nullptr};

void Global(void *data, wl_registry *r, uint32_t name, const char *interface, uint32_t version) {
  auto *f = static_cast<Found *>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0) f->seat = true;
  // The scale event came with version 2.
  if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
    auto *out = static_cast<wl_output *>(wl_registry_bind(r, name, &wl_output_interface, 2));
    if (out && wl_output_add_listener(out, &kOutputListener, f) == 0) f->outputs.push_back(out);
  }
}

const wl_registry_listener kListener = {Global, [](void *, wl_registry *, uint32_t) {}};

} // namespace

bool ProbeWayland(const char *display, int *scale) {
  *scale = 1;
  wl_display *d = wl_display_connect(display);
  if (!d) return true; // SDL then tells why it cannot start
  Found found;
  wl_registry *r = wl_display_get_registry(d);
  // The first round trip lists the globals, the second the outputs' events.
  const bool answered = r && wl_registry_add_listener(r, &kListener, &found) == 0 &&
                        wl_display_roundtrip(d) >= 0 && wl_display_roundtrip(d) >= 0;
  for (wl_output *out : found.outputs) wl_output_destroy(out);
  if (r) wl_registry_destroy(r);
  wl_display_disconnect(d);
  if (answered) *scale = found.scale;
  return !answered || found.seat;
}

} // namespace pm
