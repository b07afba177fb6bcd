# Cross build of the 64-bit Windows program: a second portable zip, and the tests on hosts without 32-bit code.
set(MINGW_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
# ctest runs the Windows tests with the 64-bit loader itself: Debian's wine script picks the 32-bit one
# whenever wine32 is installed, even where it cannot run.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
