# Fault injection against the real cubiprep: damaged Cubic.Eph, TABLE.LBR
# and Velorin.Dat, dates at and past the table's ends, and a read-only or
# full working directory (small file systems of the test's own; skipped
# where mounting is not permitted).
add_executable(cubiprep_fault_tests ${CMAKE_CURRENT_LIST_DIR}/faults/cubiprep_faults_test.cpp)
target_link_libraries(cubiprep_fault_tests PRIVATE velorin_test_support cubic table_lbr_layout
                      cubiprep_test_process GTest::gtest_main)
target_compile_definitions(cubiprep_fault_tests PRIVATE
  CUBIPREP_BINARY="$<TARGET_FILE:cubiprep>"
  CUBIPREP_TABLE_LBR="${VELORIN_TABLE_LBR}")
add_dependencies(cubiprep_fault_tests cubiprep table_lbr)
gtest_discover_tests(cubiprep_fault_tests)

# A Swiss Ephemeris that claims success and gives NaN for every value, as
# libswe.so.2 in a folder of its own, for both fault tables.
add_library(lying_swe SHARED ${CMAKE_CURRENT_LIST_DIR}/faults/lying_swe.c)
set_target_properties(lying_swe PROPERTIES OUTPUT_NAME swe SOVERSION 2
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/lying-swe)
set(VELORIN_LYING_SWE_DIR ${CMAKE_BINARY_DIR}/tests/lying-swe)
add_dependencies(cubiprep_fault_tests lying_swe)
target_compile_definitions(cubiprep_fault_tests PRIVATE
  LYING_SWE_DIR="${VELORIN_LYING_SWE_DIR}" SWE_EPHE_DIR="${VELORIN_SWE_EPHE_DIR}")
