# The demonstration program of the window layer and its end-to-end tests:
# headless (ticks, proportional resizing, snapshot) and on a real X server
# (Xvfb: mapped, painted, closed by the desktop's close request, a lost
# display, no display at all).
add_executable(pm_demo ${CMAKE_CURRENT_LIST_DIR}/pm_demo/pm_demo.cpp)
target_link_libraries(pm_demo PRIVATE velorin_pm)

set(PM_DEMO_TEST ${CMAKE_CURRENT_LIST_DIR}/pm_demo/pm_demo_test.py)
add_test(NAME pm_demo_headless COMMAND /usr/bin/python3 ${PM_DEMO_TEST} headless
                                       $<TARGET_FILE:pm_demo>)
add_test(NAME pm_demo_xvfb COMMAND /usr/bin/python3 ${PM_DEMO_TEST} xvfb
                                   $<TARGET_FILE:pm_demo>)
set_tests_properties(pm_demo_headless pm_demo_xvfb PROPERTIES LABELS "platform;e2e" TIMEOUT 120)
# One private X server at a time: several starting together race for
# display numbers and slow each other past their time-outs.
set_tests_properties(pm_demo_xvfb PROPERTIES RESOURCE_LOCK xserver)
