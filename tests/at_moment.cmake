# velorin --at against --print with the system clock at the same moment.
add_test(NAME velorin_at_table
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/at_moment/velorin_at_test.py
                 --velorin $<TARGET_FILE:velorin> --table ${VELORIN_TABLE_LBR})
set_tests_properties(velorin_at_table PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
