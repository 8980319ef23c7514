# Fault injection against the real clock, as a table of cases.
velorin_clock_test(NAME velorin_fault_table SCRIPT clock_faults/velorin_faults_test.py X11
                   TIMEOUT 300
                   ARGS --lying-swe ${VELORIN_LYING_SWE_DIR} --swe-ephe ${VELORIN_SWE_EPHE_DIR})
