#pragma once

// The program's one reverse-DNS name: the desktop file, the metainfo, the icon and the D-Bus name are named by it.
inline constexpr char kAppId[] = "org.tarvikrc.TarvikRC";
