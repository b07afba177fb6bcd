# `cpack` in the native build makes tarvik-rc_<version>_amd64.deb with the command, its rule, manual and README.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik-rc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure the Tarvik RC game-controller adapter")
set(CPACK_PACKAGE_CONTACT "Tarvik RC developers <tarvik-rc@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# As Debian ships its programs: without symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "configure the Tarvik RC game-controller adapter\n tarvik-rc sets the adapter's axis inversions, channel swaps and first button\n channel, and shows its channels live. A udev rule lets the user at the local\n seat use it without root.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
