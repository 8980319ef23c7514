# The clock crossing local midnight: --follow under a fast fake clock.
add_test(NAME velorin_follow_midnight
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/midnight/follow_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_follow_midnight PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "PASS")

# The real window under Xvfb, its clock moved across midnight while it runs.
add_test(NAME velorin_x11_midnight
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/midnight/window_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_midnight PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)
