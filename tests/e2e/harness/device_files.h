#pragma once

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "sim_devices.h"

namespace e2e {

// A regular file as a device path: unlike the FIFOs, Wine checks share modes on it, so an exclusive open
// from here tells whether the program has a handle to it open.
class PlainDeviceFile {
public:
    explicit PlainDeviceFile(int n) {
        wchar_t name[64];
        std::swprintf(name, 64, L"C:\\hidsim\\devlink-plain%02d", n);
        path_ = name;
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    PlainDeviceFile(const PlainDeviceFile&) = delete;
    PlainDeviceFile& operator=(const PlainDeviceFile&) = delete;
    ~PlainDeviceFile() { DeleteFileW(path_.c_str()); }

    const std::wstring& Path() const { return path_; }

    bool OpenedByNobody() const {
        const HANDLE file =
            CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }

    std::vector<hidsim::Report> Reports() const {
        std::vector<hidsim::Report> reports;
        const HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return reports;
        hidsim::Report report;
        DWORD got = 0;
        while (ReadFile(file, report.data(), 3, &got, nullptr) && got == 3) reports.push_back(report);
        CloseHandle(file);
        return reports;
    }

private:
    std::wstring path_;
};

// Takes the stand-in hid.dll out of the system directory for as long as it lives.
class HidLibraryAway {
public:
    HidLibraryAway() {
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        library_ = std::wstring(system) + L"\\hid.dll";
        away_ = library_ + L".devlink-away";
        // A driver that died during an earlier run may have left it away.
        MoveFileW(away_.c_str(), library_.c_str());
        moved_ = MoveFileW(library_.c_str(), away_.c_str()) != FALSE;
    }
    HidLibraryAway(const HidLibraryAway&) = delete;
    HidLibraryAway& operator=(const HidLibraryAway&) = delete;
    ~HidLibraryAway() {
        if (moved_) MoveFileW(away_.c_str(), library_.c_str());
    }

    bool Moved() const { return moved_; }

private:
    std::wstring library_;
    std::wstring away_;
    bool moved_ = false;
};

}  // namespace e2e
