# Every target links lanshan_warnings: one place for the language level and warnings.
add_library(lanshan_warnings INTERFACE)
target_compile_features(lanshan_warnings INTERFACE cxx_std_20)
target_compile_options(lanshan_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor>)
if(LANSHAN_WERROR)
  target_compile_options(lanshan_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
