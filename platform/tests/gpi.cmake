# Tests of the drawing half (presentation spaces over Cairo).

# The wheel library links its own copy of velorin_gpi; keep that copy's
# symbols out of its dynamic symbol table.
set_target_properties(velorin_gpi PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)

file(GLOB GPI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gpi_*_test.cpp)
if(GPI_TEST_SOURCES)
  add_executable(gpi_tests ${GPI_TEST_SOURCES})
  target_link_libraries(gpi_tests PRIVATE velorin_gpi GTest::gtest_main)
  gtest_discover_tests(gpi_tests PROPERTIES LABELS platform)
endif()
