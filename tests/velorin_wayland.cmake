# The real clock on Wayland, under private weston compositors.
velorin_clock_test(NAME velorin_wayland_window SCRIPT wayland/velorin_wayland_test.py X11
                   ARGS --desktop-entry ${CMAKE_SOURCE_DIR}/shell/data/velorin.desktop
                   PROPERTIES SKIP_RETURN_CODE 77)
