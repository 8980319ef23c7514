# The real clock's --print for each house system and in the precise mode
# against the Swiss Ephemeris, and its own precise preparation of the day.
add_executable(velorin_houses_tests ${CMAKE_CURRENT_LIST_DIR}/houses/velorin_houses_test.cpp)
target_link_libraries(velorin_houses_tests PRIVATE cubiprep_test_process PkgConfig::SWE
                      GTest::gtest_main)
target_compile_definitions(velorin_houses_tests PRIVATE
  VELORIN_BINARY="$<TARGET_FILE:velorin>"
  CUBIPREP_BINARY="$<TARGET_FILE:cubiprep>"
  VELORIN_SWE_EPHE_DIR="${VELORIN_SWE_EPHE_DIR}"
  VELORIN_TABLE_LBR="${VELORIN_TABLE_LBR}")
add_dependencies(velorin_houses_tests velorin cubiprep)
gtest_discover_tests(velorin_houses_tests)
