# The clock crossing local midnight: --follow under a fast fake clock.
velorin_clock_test(NAME velorin_follow_midnight SCRIPT midnight/follow_test.py TIMEOUT 60)

# The real window under Xvfb, its clock moved across midnight while it runs.
velorin_clock_test(NAME velorin_x11_midnight SCRIPT midnight/window_test.py X11)
