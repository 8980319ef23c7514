# The shell driven headless in one process.
add_executable(shell_tests ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp)
target_include_directories(shell_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests)
target_link_libraries(shell_tests PRIVATE velorin_shell velorin_win_internal velorin_help_internal
                      velorin_test_support GTest::gtest_main)
target_compile_definitions(shell_tests PRIVATE
  VELORIN_HELP_LIBRARY="${CMAKE_CURRENT_SOURCE_DIR}/data/Velorin.Hlp"
  VELORIN_TABLE_LBR="${VELORIN_TABLE_LBR}")
add_dependencies(shell_tests table_lbr)
gtest_discover_tests(shell_tests)

add_executable(bench_shell ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp)
target_link_libraries(bench_shell PRIVATE velorin_shell velorin_test_support benchmark::benchmark_main)
target_compile_definitions(bench_shell PRIVATE
  VELORIN_HELP_LIBRARY="${CMAKE_CURRENT_SOURCE_DIR}/data/Velorin.Hlp"
  VELORIN_TABLE_LBR="${VELORIN_TABLE_LBR}")
add_dependencies(bench_shell table_lbr)

add_executable(long_run_tests ${CMAKE_CURRENT_LIST_DIR}/long_run_test.cpp)
target_include_directories(long_run_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests)
target_link_libraries(long_run_tests PRIVATE velorin_shell velorin_win_internal velorin_test_support
                      GTest::gtest_main)
target_compile_definitions(long_run_tests PRIVATE VELORIN_TABLE_LBR="${VELORIN_TABLE_LBR}")
add_dependencies(long_run_tests table_lbr)
gtest_discover_tests(long_run_tests PROPERTIES TIMEOUT 600 LABELS long)

# The settings file's keys.
add_executable(settings_tests ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp)
target_link_libraries(settings_tests PRIVATE velorin_shell GTest::gtest_main)
gtest_discover_tests(settings_tests)
target_compile_definitions(settings_tests PRIVATE
  VELORIN_CONF_EXAMPLE="${CMAKE_CURRENT_SOURCE_DIR}/data/velorin.conf")

# The details view's lines.
add_executable(details_text_tests ${CMAKE_CURRENT_LIST_DIR}/details_text_test.cpp)
target_link_libraries(details_text_tests PRIVATE velorin_shell GTest::gtest_main)
gtest_discover_tests(details_text_tests)

# The notice box's word wrapping.
add_executable(notice_text_tests ${CMAKE_CURRENT_LIST_DIR}/notice_text_test.cpp)
target_link_libraries(notice_text_tests PRIVATE velorin_shell GTest::gtest_main)
gtest_discover_tests(notice_text_tests)
