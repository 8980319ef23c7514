# The desktop's close request, many times over: always status 0, no X error.
add_test(NAME velorin_x11_close_loop
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/x11/velorin_close_loop_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_x11_close_loop PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)
