# LANSHAN_LINKER=mold (or lld) links every target with that linker instead of
# the system's ld; the test scripts ask for mold, which links the test
# programs in well under half the time.
set(LANSHAN_LINKER "" CACHE STRING "Linker for every target (mold, lld), empty for the system's")
if(LANSHAN_LINKER)
  add_link_options(-fuse-ld=${LANSHAN_LINKER})
endif()
