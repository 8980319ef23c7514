# The programs configure and build with the build packages alone.
add_test(NAME build_packages_only
         COMMAND /bin/sh ${CMAKE_CURRENT_LIST_DIR}/build_packages/build_packages_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(build_packages_only PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")
