# Installing and starting the clock as a user does.
if(TARGET velorin AND TARGET cubiprep)
  add_test(NAME install_and_start
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_and_start PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
endif()
