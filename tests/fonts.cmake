# The faces the clock draws with are the files the system's fontconfig names.
add_test(NAME velorin_font_files
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/fonts/velorin_fonts_test.py
                 --velorin $<TARGET_FILE:velorin> --table ${VELORIN_TABLE_LBR})
set_tests_properties(velorin_font_files PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS"
                     LABELS e2e)
