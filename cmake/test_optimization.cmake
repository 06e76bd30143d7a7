# The test programs' own code may be compiled at another optimization level
# than the code they test: -O1 halves their compile time against -O2, and a
# test's checks do not depend on how hard its own code is optimized. The
# libraries and programs under test keep the build type's level.
# Called last from the top-level CMakeLists.txt, after the header images.
include(${CMAKE_CURRENT_LIST_DIR}/targets_below.cmake)

set(LANSHAN_TEST_OPTIMIZATION "" CACHE STRING "Optimization of the test programs' own code, e.g. -O1 (empty: the build type's)")

function(lanshan_optimize_tests)
  if(NOT LANSHAN_TEST_OPTIMIZATION OR NOT LANSHAN_BUILD_TESTS)
    return()
  endif()
  lanshan_targets_below(${CMAKE_SOURCE_DIR}/tests tests)
  # The header images of the tests must be built with their programs' flags.
  foreach(target IN LISTS tests ITEMS lanshan_pch_tests lanshan_pch_http_tests)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "STATIC_LIBRARY")
      target_compile_options(${target} PRIVATE ${LANSHAN_TEST_OPTIMIZATION})
    endif()
  endforeach()
endfunction()
