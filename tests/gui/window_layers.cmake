# The floors of the window layer, read from the includes: no window folder
# reaches up into the main window's folder (app/), and the shared widgets
# (widgets/) reach no window folder at all.
# Run as: cmake -DSOURCE_DIR=<checkout> -P window_layers.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/gui/*.h ${SOURCE_DIR}/src/gui/*.cpp)
set(breaches "")
foreach(file IN LISTS sources)
  file(RELATIVE_PATH relative ${SOURCE_DIR}/src/gui ${file})
  if(NOT relative MATCHES "^([a-z_]+)/")
    continue() # main.cpp stands above every folder
  endif()
  set(folder ${CMAKE_MATCH_1})
  if(folder STREQUAL "app")
    continue()
  endif()
  file(STRINGS ${file} includes REGEX "^#include \"gui/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"gui/([a-z_]+)/" ignored "${line}")
    set(used ${CMAKE_MATCH_1})
    if(used STREQUAL "app" OR (folder STREQUAL "widgets" AND NOT used STREQUAL "widgets"))
      list(APPEND breaches "src/gui/${relative}: ${line}")
    endif()
  endforeach()
endforeach()
if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "includes against the window layer's floors:\n  ${text}")
endif()
