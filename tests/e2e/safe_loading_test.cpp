#include <windows.h>

#include <string>
#include <vector>

#include "harness/fixture.h"

namespace e2e {
namespace {

using SafeLoadingTest = ProgramTest;

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

std::wstring Marker(const std::wstring& dllName) { return L"C:\\hidsim\\planted-" + dllName + L".loaded"; }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The planted DLL under a system library's name beside the program, for the test's lifetime.
class Planted {
public:
    explicit Planted(const std::wstring& dllName) : path_(FolderOf(TARVIK_PROGRAM) + dllName), marker_(Marker(dllName)) {
        DeleteFileW(marker_.c_str());
        planted_ = CopyFileW(TARVIK_PLANTED_DLL, path_.c_str(), FALSE) != FALSE;
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;
    ~Planted() {
        DeleteFileW(path_.c_str());
        DeleteFileW(marker_.c_str());
    }
    bool Done() const { return planted_; }

private:
    std::wstring path_;
    std::wstring marker_;
    bool planted_ = false;
};

// hid.dll and setupapi.dll come from the system directory only: copies planted in the program's folder,
// which a plain search would find first, are never loaded, and the adapter is found all the same.
TEST_F(SafeLoadingTest, LibrariesPlantedBesideTheProgramAreNeverLoaded) {
    const Planted hid(L"hid.dll");
    const Planted setupApi(L"setupapi.dll");
    ASSERT_TRUE(hid.Done() && setupApi.Done()) << "cannot plant the DLL beside the program";
    Start();
    SetDevices({Adapter(1, 1)});
    EXPECT_TRUE(WaitShown()) << "the adapter was not found";
    EXPECT_TRUE(OptionControlsEnabled());
    EXPECT_FALSE(Exists(Marker(L"hid.dll"))) << "the planted hid.dll was loaded";
    EXPECT_FALSE(Exists(Marker(L"setupapi.dll"))) << "the planted setupapi.dll was loaded";
}

}  // namespace
}  // namespace e2e
