# cctz, the zone rules of the named time zones (Debian's libcctz-dev ships
# no pkg-config file): an imported target over its header and library.
find_path(CCTZ_INCLUDE_DIR cctz/time_zone.h REQUIRED)
find_library(CCTZ_LIBRARY cctz REQUIRED)
add_library(Cctz::cctz UNKNOWN IMPORTED)
set_target_properties(Cctz::cctz PROPERTIES IMPORTED_LOCATION ${CCTZ_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${CCTZ_INCLUDE_DIR})
