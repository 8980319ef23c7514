// What a Wayland compositor offers, asked before SDL opens its Wayland
// driver: whether it has an input seat (SDL 2.26 dereferences a missing seat
// while it starts, and headless compositors have none: the process would die
// of SIGSEGV), and the scale of its outputs.
#pragma once

namespace pm {

enum class WaylandSeat { kPresent, kAbsent, kNoConnection };

struct WaylandProbe {
  WaylandSeat seat = WaylandSeat::kNoConnection;
  // The largest scale among the outputs (buffer pels per surface unit); 1
  // where none tells (wl_output before version 2).
  int scale = 1;
};

// Connects to the compositor named like WAYLAND_DISPLAY (nullptr: the
// default), lists its globals and their outputs' settings, and disconnects.
WaylandProbe ProbeWayland(const char *display);

} // namespace pm
