# velorin --events end to end: text, JSON Lines and iCalendar.
add_test(NAME velorin_events
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/events/velorin_events_test.py
                 --velorin $<TARGET_FILE:velorin> --table ${VELORIN_TABLE_LBR})
set_tests_properties(velorin_events PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")

# The status-bar lines of --follow under faketime.
add_test(NAME velorin_status_bar
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/events/velorin_bar_test.py
                 --velorin $<TARGET_FILE:velorin> --table ${VELORIN_TABLE_LBR})
set_tests_properties(velorin_status_bar PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "PASS")

# Desktop notifications against a mock daemon on a private session bus.
add_test(NAME velorin_notify
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/events/velorin_notify_test.py
                 --velorin $<TARGET_FILE:velorin> --table ${VELORIN_TABLE_LBR}
                 --help-library ${CMAKE_SOURCE_DIR}/shell/data/Velorin.Hlp)
set_tests_properties(velorin_notify PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "PASS"
                     RESOURCE_LOCK xserver)
