# One table of site files through both programs: the readings and the
# notices of each.
add_test(NAME site_file_table
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/site_texts/site_texts_test.py
                 --velorin $<TARGET_FILE:velorin> --cubiprep $<TARGET_FILE:cubiprep>
                 --table ${VELORIN_TABLE_LBR} --libfaketime ${VELORIN_LIBFAKETIME})
set_tests_properties(site_file_table PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
