# The desktop's close request, many times over: always status 0, no X error.
velorin_clock_test(NAME velorin_x11_close_loop SCRIPT x11/velorin_close_loop_test.py X11)
