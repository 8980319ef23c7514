# Fault injection against the real clock, as a table of cases.
add_test(NAME velorin_fault_table
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/clock_faults/velorin_faults_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp
                 --lying-swe ${VELORIN_LYING_SWE_DIR} --swe-ephe ${VELORIN_SWE_EPHE_DIR})
set_tests_properties(velorin_fault_table PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)
