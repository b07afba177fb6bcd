# One `cpack` run in the native build makes both Debian packages in build/native/package, one per install
# component:
#   tarvik-rc_<version>_amd64.deb       (command) the command, its udev rule and hwdb entry, manual page and
#                                       README; its postinst and postrm rebuild udev's hwdb
#   tarvik-rc-gui_<version>_amd64.deb   (gui) the desktop program, its desktop file, metainfo, icons and manual
#                                       page; it needs the rule, so it depends on tarvik-rc of the same version
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL command gui)
set(CPACK_PACKAGE_NAME tarvik-rc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarvik RC developers <tarvik-rc@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# As Debian ships its programs: without symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

# Each description's first line is its package's summary.
set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME tarvik-rc)
set(CPACK_DEBIAN_COMMAND_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_COMMAND_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cli/debian/postinst ${PROJECT_SOURCE_DIR}/cli/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMMAND_DESCRIPTION "configure the Tarvik RC game-controller adapter
tarvik-rc sets the adapter's axis inversions, channel swaps and first button
channel, and shows its channels live. A udev rule lets the user at the local
seat use it without root.")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME tarvik-rc-gui)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION utils)
# The window needs a platform plugin, which Qt's libraries only recommend.
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "tarvik-rc (= ${PROJECT_VERSION}), qt6-qpa-plugins")
# Qt's own catalogues put its dialogs (the file dialog, OK and Cancel) into the window's language; without them
# they stay English.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_GUI_DESCRIPTION "window and tray icon for the Tarvik RC game-controller adapter
tarvik-rc-gui shows the adapter's options in a window (axis inversions, channel
swaps, first button channel) and sends every change to the adapter at once. It
shows the channels live, remembers the configuration and sends it again when the
adapter is plugged in, and waits in the notification area.")
include(CPack)
