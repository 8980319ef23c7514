# Installing and starting the clock as a user does.
add_test(NAME install_and_start
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR}
                 ${VELORIN_LIBDIR})
set_tests_properties(install_and_start PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
