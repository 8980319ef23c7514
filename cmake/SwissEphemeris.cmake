# The Swiss Ephemeris (Debian packages libswe-dev and swe-basic-data): the
# library, the directory of its planetary files, and TABLE.LBR, which the
# build makes from them (tools/tablegen) for the preparer and the tests.
pkg_check_modules(SWE REQUIRED IMPORTED_TARGET swe)
set(VELORIN_SWE_EPHE_DIR /usr/share/libswe/ephe CACHE PATH
    "Directory of the Swiss Ephemeris files (Debian package swe-basic-data)")
file(GLOB VELORIN_SWE_FILES ${VELORIN_SWE_EPHE_DIR}/sepl_*.se1)
if(NOT VELORIN_SWE_FILES)
  message(FATAL_ERROR "No Swiss Ephemeris planetary file (sepl_*.se1) in "
          "${VELORIN_SWE_EPHE_DIR}; install swe-basic-data or set VELORIN_SWE_EPHE_DIR")
endif()
set(VELORIN_TABLE_LBR ${CMAKE_BINARY_DIR}/TABLE.LBR)
