# CPack: the Debian package of what cmake --install lays out (scripts/package).
# Its dependencies come from dpkg-shlibdeps over the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanshan-news)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lanshan News")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "岚杉新闻定制 - news, forum and microblog monitor by keywords")
set(CPACK_PACKAGE_DESCRIPTION
    "Watches news sites, search engines, forums and microblogs for the keywords you\n"
    "choose and gathers what it finds into pages grouped by category and keyword.\n"
    "Includes the desktop program lanshan-news, the command-line tool lanshan-cli\n"
    "and a systemd user unit that runs the collectors without the window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(LANSHAN_PACKAGE_MAINTAINER "Lanshan News maintainers <maintainers@lanshan-news.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LANSHAN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION news)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds these at run time only, so no library link names them: Chinese
# text needs a CJK font, and a Wayland session its platform plugin.
# Qt's own buttons and dialogs in Chinese come from its translation files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
