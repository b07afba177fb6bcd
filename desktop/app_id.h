#pragma once

// The program's one reverse-DNS name: the desktop file, the metainfo, the icon and the D-Bus name are named by it.
inline constexpr char kAppId[] = "org.tarvikrc.TarvikRC";
// The installed command, found on the search path: the desktop file and the autostart entry start it by name.
inline constexpr char kCommand[] = "tarvik-rc-gui";
