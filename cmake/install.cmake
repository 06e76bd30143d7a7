# cmake --install lays the programs out the Linux way: executables in bin/,
# page assets under share/lanshan-news/, desktop entry, icons and AppStream
# metadata where desktops look for them, the collector daemon as a systemd
# user unit. Tests, benchmarks and fuzz targets stay in the build tree.
include(GNUInstallDirs)
set(LANSHAN_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/lanshan-news)
set(LANSHAN_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS lanshan-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/image/ DESTINATION ${LANSHAN_SHARE_DIR}/image)
# The programs build news.mdb from the copy of this script compiled into them;
# the file is shipped so an installed system shows what a new database holds.
install(FILES ${CMAKE_SOURCE_DIR}/data/delivered.sql DESTINATION ${LANSHAN_SHARE_DIR})

# The unit names lanshan-cli by the prefix given at install time (--prefix, or
# /usr inside the Debian package), not the one the build was configured with.
set(LANSHAN_UNIT ${CMAKE_BINARY_DIR}/packaging/lanshan-news-daemon.service)
install(CODE "
  set(LANSHAN_CLI \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lanshan-cli\")
  configure_file(\"${LANSHAN_PACKAGING_DIR}/lanshan-news-daemon.service.in\" \"${LANSHAN_UNIT}\" @ONLY)
")
# lib/, not CMAKE_INSTALL_LIBDIR: systemd looks in <prefix>/lib/systemd/user only.
install(FILES ${LANSHAN_UNIT} DESTINATION lib/systemd/user)

# Documentation as Debian lays it out: the copyright file as it is, the
# changelog and the manual pages gzipped best and without a stored name or
# time, so every build packs the same bytes.
set(LANSHAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lanshan-news)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
function(lanshan_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  set(packed ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  install(CODE "execute_process(COMMAND gzip -9n -c \"${source}\" OUTPUT_FILE \"${packed}\" COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${packed} DESTINATION ${destination})
endfunction()
install(FILES ${LANSHAN_PACKAGING_DIR}/copyright DESTINATION ${LANSHAN_DOC_DIR})
lanshan_install_gzipped(${LANSHAN_PACKAGING_DIR}/changelog ${LANSHAN_DOC_DIR})
lanshan_install_gzipped(${LANSHAN_PACKAGING_DIR}/man/lanshan-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)

if(LANSHAN_BUILD_GUI)
  install(TARGETS lanshan-news RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  lanshan_install_gzipped(${LANSHAN_PACKAGING_DIR}/man/lanshan-news.1 ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${LANSHAN_PACKAGING_DIR}/lanshan-news.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${LANSHAN_PACKAGING_DIR}/cn.lanshan.news.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  set(LANSHAN_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${LANSHAN_PACKAGING_DIR}/icons/lanshan-news.svg DESTINATION ${LANSHAN_ICON_DIR}/scalable/apps)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${LANSHAN_PACKAGING_DIR}/icons/lanshan-news-${size}.png
            DESTINATION ${LANSHAN_ICON_DIR}/${size}x${size}/apps RENAME lanshan-news.png)
  endforeach()
endif()
