# velorin --print --json and --follow --json against the shipped schema.
add_test(NAME velorin_json
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/json/velorin_json_test.py
                 --velorin $<TARGET_FILE:velorin> --table ${VELORIN_TABLE_LBR}
                 --schema ${CMAKE_SOURCE_DIR}/docs/velorin-chart.schema.json)
set_tests_properties(velorin_json PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
