# The Debian package: built from a copy of the sources, checked, unpacked and
# started. It takes a minute or two; ctest starts it first.
add_test(NAME debian_package
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package/package_test.sh ${CMAKE_SOURCE_DIR}
                 $<BOOL:${VELORIN_SANITIZE}>)
set_tests_properties(debian_package PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 PROCESSORS 2
                     COST 10000)
