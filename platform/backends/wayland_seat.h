// What a Wayland compositor offers, asked before SDL opens its Wayland
// driver: an input seat (SDL 2.26 dereferences a missing one while it
// starts, and headless compositors have none), and the scale of its outputs.
#pragma once

namespace pm {

// Connects to the compositor named like WAYLAND_DISPLAY (nullptr: the
// default) and lists its globals and outputs. False when it answers without
// a seat; *scale: the largest output scale (buffer pels per surface unit),
// 1 where none tells or nothing answers.
bool ProbeWayland(const char *display, int *scale);

} // namespace pm
