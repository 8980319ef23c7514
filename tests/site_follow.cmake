# The site file edited under a running clock: every reading from the tick
# that sees the edit is a fresh start's with the new site.
add_test(NAME site_follow_table
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/site_follow/site_follow_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR} --libfaketime ${VELORIN_LIBFAKETIME})
set_tests_properties(site_follow_table PROPERTIES TIMEOUT 240 PASS_REGULAR_EXPRESSION "PASS")
