// Whether a Wayland compositor offers an input seat, asked before SDL opens
// its Wayland driver: SDL 2.26 dereferences a missing seat while it starts
// (headless compositors have none) and the process would die of SIGSEGV.
#pragma once

namespace pm {

enum class WaylandSeat { kPresent, kAbsent, kNoConnection };

// Connects to the compositor named like WAYLAND_DISPLAY (nullptr: the
// default), lists its globals once and disconnects.
WaylandSeat ProbeWaylandSeat(const char *display);

} // namespace pm
