# LANSHAN_SANITIZE=address,undefined (or thread) instruments every target of the build.
if(LANSHAN_SANITIZE)
  set(_san "-fsanitize=${LANSHAN_SANITIZE}" -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options("-fsanitize=${LANSHAN_SANITIZE}")
endif()
