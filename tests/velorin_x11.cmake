# The real clock in a real window under a private X server.
velorin_clock_test(NAME velorin_x11_window SCRIPT x11/velorin_window_test.py X11
                   ARGS --desktop-entry ${CMAKE_SOURCE_DIR}/shell/data/velorin.desktop)

# The window at the desktop's resolution (Xvfb at 96 and 192 dpi, Xft.dpi).
velorin_clock_test(NAME velorin_x11_dpi SCRIPT x11/velorin_dpi_test.py X11)

# Under a real window manager (openbox): the whole frame inside the work
# area at 96 and 192 dpi on two screen sizes, honest size and Motif hints.
velorin_clock_test(NAME velorin_x11_window_manager SCRIPT x11/velorin_wm_test.py X11 TIMEOUT 180)

# The help on a 768-pel screen under openbox: inside the work area, and
# scrolled by the keys and the mouse wheel.
velorin_clock_test(NAME velorin_x11_help_scroll SCRIPT x11/velorin_help_scroll_test.py X11)

# Started as the desktop entry starts it, without a terminal on standard
# error: the start's notices in a message box, the clock ticking behind it.
velorin_clock_test(NAME velorin_x11_notice_box SCRIPT x11/velorin_notice_box_test.py X11
                   ARGS --launcher ${CMAKE_SOURCE_DIR}/shell/data/velorin-start
                        --desktop-entry ${CMAKE_SOURCE_DIR}/shell/data/velorin.desktop)

# The details view in a window of its own.
velorin_clock_test(NAME velorin_x11_details SCRIPT x11/velorin_details_test.py X11 TIMEOUT 180)

# The time keys pressed with xdotool, each step against the headless
# snapshot of the moment it lands on.
velorin_clock_test(NAME velorin_x11_time_keys SCRIPT x11/velorin_time_keys_test.py X11)

# The function keys typed through the X server: F1 and Alt+F4.
velorin_clock_test(NAME velorin_x11_keys SCRIPT x11/velorin_keys_test.py X11)

# A crowded chart (a polar site on a new-moon morning): the window at 96 and
# 192 dpi is pel for pel the headless snapshot of the same moment.
velorin_clock_test(NAME velorin_x11_crowded SCRIPT x11/velorin_crowded_test.py X11)

# Every change of the window's size, on a bare server and under openbox at
# 96 and 192 dpi: the window pel for pel the headless snapshot of its size.
velorin_clock_test(NAME velorin_x11_resize SCRIPT x11/velorin_resize_test.py X11 TIMEOUT 180)
