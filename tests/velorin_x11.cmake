# The real clock in a real window under a private X server.
add_test(NAME velorin_x11_window
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_window_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp
                 --desktop-entry ${CMAKE_SOURCE_DIR}/shell/data/velorin.desktop)
set_tests_properties(velorin_x11_window PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)

# The window at the desktop's resolution (Xvfb at 96 and 192 dpi, Xft.dpi).
add_test(NAME velorin_x11_dpi
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_dpi_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_dpi PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)

# Under a real window manager (openbox): the whole frame inside the work
# area at 96 and 192 dpi on two screen sizes, honest size and Motif hints.
add_test(NAME velorin_x11_window_manager
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_wm_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_window_manager PROPERTIES TIMEOUT 180
                     PASS_REGULAR_EXPRESSION "PASS" RESOURCE_LOCK xserver)

# The help on a 768-pel screen under openbox: inside the work area, and
# scrolled by the keys and the mouse wheel.
add_test(NAME velorin_x11_help_scroll
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_help_scroll_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_help_scroll PROPERTIES TIMEOUT 120
                     PASS_REGULAR_EXPRESSION "PASS" RESOURCE_LOCK xserver)

# Started as the desktop entry starts it, without a terminal on standard
# error: the start's notices in a message box, the clock ticking behind it.
add_test(NAME velorin_x11_notice_box
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_notice_box_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp
                 --launcher ${CMAKE_SOURCE_DIR}/shell/data/velorin-start
                 --desktop-entry ${CMAKE_SOURCE_DIR}/shell/data/velorin.desktop)
set_tests_properties(velorin_x11_notice_box PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)

add_test(NAME velorin_x11_details
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_details_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_details PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)

# The time keys pressed with xdotool, each step against the headless
# snapshot of the moment it lands on.
add_test(NAME velorin_x11_time_keys
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_time_keys_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_time_keys PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)

# The function keys typed through the X server: F1 and Alt+F4.
add_test(NAME velorin_x11_keys
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_keys_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_keys PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)
