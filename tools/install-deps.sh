#!/usr/bin/env bash
# Installs what building, running and testing need from Debian's packages; does nothing when all is there.
set -euo pipefail

packages=(cmake make g++ libgtest-dev googletest g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb xdotool x11-utils
          imagemagick nsis clang libclang-rt-14-dev qemu-user-static
          libudev-dev libcli11-dev umockdev libumockdev-dev pkg-config dpkg-dev
          qt6-base-dev qt6-base-private-dev qt6-qpa-plugins qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-svg-dev
          zlib1g-dev libsdl2-dev desktop-file-utils appstream libxcb1-dev dbus python3-dbus python3-gi gir1.2-umockdev-1.0)
# A window manager for the desktop program's placement test, a headless Wayland compositor with Qt's Wayland
# plugin and a screenshot tool for the session tests, and the Wayland client library and protocol files the
# desktop program asks its compositor with; without their recommends, which would bring configuration tools,
# another Qt, a terminal and a wallpaper. (Qt's private headers, above, give the program the Wayland surface
# under its window: desktop/wayland_attention.cpp.)
bare_packages=(openbox sway qt6-wayland grim libwayland-dev wayland-protocols)

# The packages of those named that are not installed yet.
not_installed() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || echo "$package"
    done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_bare < <(not_installed "${bare_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]} ${missing_bare[*]}"
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_bare[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing_bare[@]}"
fi
