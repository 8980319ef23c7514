# Fault injection against the real cubiprep: damaged Cubic.Eph, TABLE.LBR
# and Velorin.Dat, dates at and past the table's ends, and a read-only or
# full working directory (small file systems of the test's own; skipped
# where mounting is not permitted).
add_executable(cubiprep_fault_tests ${CMAKE_CURRENT_LIST_DIR}/faults/cubiprep_faults_test.cpp)
target_link_libraries(cubiprep_fault_tests PRIVATE cubic table_lbr_layout cubiprep_test_process
                      GTest::gtest_main)
target_compile_definitions(cubiprep_fault_tests PRIVATE
  CUBIPREP_BINARY="$<TARGET_FILE:cubiprep>"
  CUBIPREP_TABLE_LBR="${VELORIN_TABLE_LBR}")
add_dependencies(cubiprep_fault_tests cubiprep table_lbr)
gtest_discover_tests(cubiprep_fault_tests)
