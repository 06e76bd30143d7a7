# Precompiled headers where they pay: the window library (Qt headers, about a
# quarter off each file) and the test programs (GoogleTest and the local test
# server's cpp-httplib, about a tenth). Each kind of test program shares one
# header image built by a small stand-in target with the same flags, so the
# image is compiled once per build tree, not once per program. The window
# tests go without: their time is in code generation, and an image of Qt,
# QtTest, GoogleTest and cpp-httplib (over 300 MB) gained them nothing.
# Called last from the top-level CMakeLists.txt, so targets added anywhere are
# picked up without touching their directories.
include(${CMAKE_CURRENT_LIST_DIR}/targets_below.cmake)

option(LANSHAN_PRECOMPILE_HEADERS "Precompile the headers of the window library and the tests" ON)

set(LANSHAN_PCH_STD <algorithm> <atomic> <chrono> <cstdint> <filesystem> <fstream> <functional> <map>
                    <memory> <mutex> <optional> <sstream> <string> <string_view> <thread> <vector>)
set(LANSHAN_PCH_QT <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView>
                   <QLabel> <QLineEdit> <QMenu> <QPointer> <QPushButton> <QString> <QTabWidget> <QTableView>
                   <QTimer> <QTreeWidget> <QVBoxLayout> <QWebEngineView>)
set(LANSHAN_PCH_TEST <gtest/gtest.h>)

# The stand-in that owns one kind's header image: an empty program linking what
# the programs of that kind link, so every flag that matters to GCC matches.
function(_lanshan_pch_owner name headers)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(WRITE ${source} "int main() { return 0; }\n")
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(lanshan_precompile_headers)
  if(NOT LANSHAN_PRECOMPILE_HEADERS)
    return()
  endif()
  if(TARGET lanshan_gui)
    target_precompile_headers(lanshan_gui PRIVATE ${LANSHAN_PCH_QT} ${LANSHAN_PCH_STD})
  endif()
  if(NOT LANSHAN_BUILD_TESTS)
    return()
  endif()
  # The tests find these in their own directories; the owners need them here.
  find_package(GTest REQUIRED)
  pkg_check_modules(LANSHAN_PCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  set(test_headers ${LANSHAN_PCH_TEST} ${LANSHAN_PCH_STD})
  _lanshan_pch_owner(lanshan_pch_tests "${test_headers}" lanshan_warnings GTest::gtest)
  _lanshan_pch_owner(lanshan_pch_http_tests "${test_headers};<httplib.h>" lanshan_warnings GTest::gtest
                     PkgConfig::LANSHAN_PCH_HTTPLIB)

  lanshan_targets_below(${CMAKE_SOURCE_DIR}/tests tests)
  foreach(target IN LISTS tests)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT type STREQUAL "EXECUTABLE" OR NOT links MATCHES "GTest::" OR links MATCHES "lanshan_gui|Qt6::")
      continue()
    endif()
    if(links MATCHES "CPP_HTTPLIB")
      set(owner lanshan_pch_http_tests)
    else()
      set(owner lanshan_pch_tests)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()
