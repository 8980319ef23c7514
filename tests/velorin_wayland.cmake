# The real clock on Wayland, under private weston compositors.
add_test(NAME velorin_wayland_window
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wayland/velorin_wayland_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp
                 --desktop-entry ${CMAKE_SOURCE_DIR}/shell/data/velorin.desktop)
set_tests_properties(velorin_wayland_window PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                     PASS_REGULAR_EXPRESSION "PASS" RESOURCE_LOCK xserver)
