# Runs tablegen again, on one thread, and compares the result with the
# TABLE.LBR the build made (with as many threads as the machine has): the
# table must be the same bytes on every run.
#   -DTABLEGEN=... -DEPHE=... -DWANT=... -DOUT=...
execute_process(COMMAND ${TABLEGEN} -j 1 ${OUT} ${EPHE} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tablegen failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${WANT} RESULT_VARIABLE diff)
file(REMOVE ${OUT})
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "a second run of tablegen wrote other bytes than ${WANT}")
endif()
