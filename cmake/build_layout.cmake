# The build tree mirrors the installed layout, so both programs find their
# page assets the same way built or installed: programs in bin/, assets in
# share/lanshan-news/image beside it.
set(LANSHAN_BUILD_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(LANSHAN_BUILD_ASSETS_DIR ${CMAKE_BINARY_DIR}/share/lanshan-news/image)

file(GLOB_RECURSE LANSHAN_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/image/*)
set(LANSHAN_ASSETS_STAMP ${CMAKE_BINARY_DIR}/share/lanshan-news/.assets-copied)
add_custom_command(
  OUTPUT ${LANSHAN_ASSETS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/image ${LANSHAN_BUILD_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${LANSHAN_ASSETS_STAMP}
  DEPENDS ${LANSHAN_ASSET_FILES}
  COMMENT "Copying assets/image into the build tree"
  VERBATIM)
add_custom_target(lanshan_build_assets DEPENDS ${LANSHAN_ASSETS_STAMP})

# A program of the two: into bin/, with the assets beside it.
function(lanshan_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LANSHAN_BUILD_BIN_DIR})
  add_dependencies(${target} lanshan_build_assets)
endfunction()
