# libFuzzer targets, built with clang when VELORIN_FUZZ is on:
#   velorin_add_fuzzer(NAME source... LIBS lib... CORPUS dir)
# The seed corpus is a committed folder; `make fuzz` runs every target on a
# scratch copy of it for a bounded time.
add_custom_target(fuzz_all)
function(velorin_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "LIBS" ${ARGN})
  if(VELORIN_FUZZ)
    add_executable(${name} ${F_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz_support)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all ${name})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${F_CORPUS}\n")
  endif()
endfunction()
