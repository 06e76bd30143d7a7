# Windows keep the pointers to the controls and menu items they build and pass
# them on; none finds one again by its object name (the names are for tests).
# Run as: cmake -DSOURCE_DIR=<checkout> -P name_lookups.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/gui/*.h ${SOURCE_DIR}/src/gui/*.cpp)
set(lookups "")
foreach(file IN LISTS sources)
  # A name follows on the same line, or on the next one.
  file(STRINGS ${file} found REGEX "findChild<[^>]+>\\(([^)]|$)")
  if(found)
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    string(APPEND lookups "\n  ${relative}")
  endif()
endforeach()
if(lookups)
  message(FATAL_ERROR "controls found by object name in:${lookups}")
endif()
