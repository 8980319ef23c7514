# The first site from the system's zone, --place, --site and --set-site
# through the real programs.
add_test(NAME velorin_sites_table
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/sites/velorin_sites_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR})
set_tests_properties(velorin_sites_table PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
