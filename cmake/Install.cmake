# Install rules (freedesktop layout) and the Debian package built from them with CPack (`./dev package`).
#   bin/bowbounce                                     the game
#   share/bowbounce/                                  its data (found as ../share/bowbounce from the program)
#   share/applications/bowbounce.desktop              the menu entry
#   share/icons/hicolor/scalable/apps/bowbounce.svg   its icon
# Only the game is installed: tests, tools and benchmarks stay in the build folder.

install(TARGETS bowbounce RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bowbounce)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bowbounce.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bowbounce.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bowbounce)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Bowbounce developers")
set(CPACK_PACKAGE_CONTACT "Bowbounce developers <maintainers@users.noreply.c-seed-15ee2ac7.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "merge-and-shoot archery duel on trampolines")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Buy archers and trampolines with coins, drag an archer onto another of the same rank to merge them into a\n"
    "stronger one, then pull back to aim and let every archer shoot one volley at the enemy army. Played with one\n"
    "finger or the mouse; progress is saved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links come from dpkg-shlibdeps. The rest are loaded at run time and so invisible
# to it: libepoxy opens the GL (libgl1, X11) and EGL (libegl1, Wayland and off-screen) drivers, and the text is drawn
# with DejaVu Sans from the path the engine is built with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
include(CPack)
