# Tests of the window half (window manager, kit, help manager, base
# services), all on the headless backend. The real-display test is the
# demonstration program's (tests/pm_demo.cmake).
if(TARGET velorin_pm)
  file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/win_*_test.cpp
       ${CMAKE_CURRENT_LIST_DIR}/gpf_*_test.cpp ${CMAKE_CURRENT_LIST_DIR}/help_*_test.cpp)
  if(WIN_TEST_SOURCES)
    add_executable(win_tests ${WIN_TEST_SOURCES})
    target_link_libraries(win_tests PRIVATE velorin_pm GTest::gtest_main)
    gtest_discover_tests(win_tests TEST_PREFIX "pm." PROPERTIES LABELS platform)
    # The local date and time against a clock fixed by faketime.
    add_test(NAME win_dos_datetime_faketime
             COMMAND env TZ=America/New_York VELORIN_WANT_DATETIME=2000-07-04T23:59:30
                     faketime "2000-07-05 03:59:30 UTC" $<TARGET_FILE:win_tests>
                     --gtest_filter=DosDateTime.MatchesTheSystemClock)
    set_tests_properties(win_dos_datetime_faketime PROPERTIES LABELS platform
                         FAIL_REGULAR_EXPRESSION "SKIPPED")
  endif()
endif()
