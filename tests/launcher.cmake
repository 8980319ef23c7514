# The launcher velorin-start against stand-ins for the two programs.
add_test(NAME velorin_start_table
         COMMAND /bin/sh ${CMAKE_CURRENT_LIST_DIR}/launcher/velorin_start_test.sh
                 ${CMAKE_SOURCE_DIR}/shell/data/velorin-start
                 ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp
                 ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Dat.example)
set_tests_properties(velorin_start_table PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
