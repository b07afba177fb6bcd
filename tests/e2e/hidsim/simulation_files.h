#pragma once

#include <windows.h>

#include <string>

#include "platform/unique_handles.h"

// The files of the simulation are shared by the test double, the driver and the taps: always open them
// with full sharing.
namespace hidsim {

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

inline platform::UniqueHandle OpenShared(const wchar_t* path, DWORD access, DWORD disposition) {
    return platform::UniqueHandle(CreateFileW(path, access, kShareAll, nullptr, disposition, 0, nullptr));
}

// The whole file, or nothing when it cannot be opened.
inline std::string ReadWholeFile(const wchar_t* path) {
    const platform::UniqueHandle file = OpenShared(path, GENERIC_READ, OPEN_EXISTING);
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

}  // namespace hidsim
