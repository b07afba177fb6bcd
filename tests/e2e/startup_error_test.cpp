/*
 * Checks the box the program shows when its main window cannot be created, and that the address
 * given in it is true. A hook makes the creation fail; the test reads the box, closes it and
 * expects exit code 1. The offset from the text is then checked twice: against the executable
 * sections of the program file and, added to the file's image base, against the linker's map,
 * which must name the window code. The hook has to be gone before the last start.
 */
#include <windows.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "harness/fixture.h"
#include "platform/text.h"

namespace e2e {
namespace {

// For as long as it lives, the system refuses TarvikRC.exe its main window (a CBT hook for the desktop).
class MainWindowRefused {
public:
    // If the library or its export is missing, `hook_` stays null and Set() returns false. Thread
    // id 0 hooks the threads of the whole desktop, so a program started later is caught as well.
    MainWindowRefused() : module_(LoadLibraryW(TARVIK_REFUSAL_DLL)) {
        if (module_) {
            const auto hook = reinterpret_cast<HOOKPROC>(
                reinterpret_cast<void*>(GetProcAddress(module_, "RefuseMainWindow")));
            hook_ = hook ? SetWindowsHookExW(WH_CBT, hook, module_, 0) : nullptr;
        }
    }
    MainWindowRefused(const MainWindowRefused&) = delete;
    MainWindowRefused& operator=(const MainWindowRefused&) = delete;
    // The hook goes first, since its procedure lives in the library that is freed next.
    ~MainWindowRefused() {
        if (hook_) UnhookWindowsHookEx(hook_);
        if (module_) FreeLibrary(module_);
    }
    bool Set() const { return hook_ != nullptr; }

private:
    HMODULE module_;
    HHOOK hook_ = nullptr;
};

// Binary mode keeps the bytes of a PE file as they are on disk, without line-end translation. A
// file that cannot be opened gives an empty string.
std::string FileContents(const wchar_t* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Image {
    ULONGLONG base = 0;
    std::vector<IMAGE_SECTION_HEADER> code;  // the executable sections
};

// The program's image as the PE file on disk describes it.
Image ImageOf(const wchar_t* path) {
    const std::string bytes = FileContents(path);
    Image image;
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return image;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    // IMAGE_NT_HEADERS has the layout of the test's own build, so test and program must both be
    // 32-bit or both 64-bit.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(bytes.data() + dos->e_lfanew);
    image.base = nt->OptionalHeader.ImageBase;
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) image.code.push_back(*section);
    }
    return image;
}

bool InCode(const Image& image, ULONGLONG offset) {
    for (const IMAGE_SECTION_HEADER& section : image.code) {
        if (offset >= section.VirtualAddress && offset < section.VirtualAddress + section.Misc.VirtualSize) {
            return true;
        }
    }
    return false;
}

// The object file whose code holds `address` in the linker's map, as a developer would look it up: the
// input sections (" .text  0xADDRESS  0xSIZE  file"; a long section name stands on a line of its own).
std::string ObjectAt(const std::string& map, ULONGLONG address) {
    std::istringstream lines(map);
    std::string line;
    std::string pendingName;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string start;
        std::string size;
        std::string file;
        if (line.rfind(" .", 0) == 0) {
            fields >> name;
            // A name alone on its line is kept, and the address, size and file are taken from the
            // next line.
            if (!(fields >> start)) {
                pendingName = name;
                continue;
            }
        } else if (!pendingName.empty() && line.rfind("  ", 0) == 0) {
            name = pendingName;
            fields >> start;
        } else {
            // A line of another kind ends the pairing, so that a kept name cannot join a later,
            // unrelated line.
            pendingName.clear();
            continue;
        }
        pendingName.clear();
        if (name.rfind(".text", 0) != 0 || !(fields >> size) || !std::getline(fields >> std::ws, file)) continue;
        const ULONGLONG from = std::stoull(start, nullptr, 16);
        // An entry at 0x401000 with size 0x20 holds 0x401000 to 0x40101F; one of size 0 holds
        // nothing.
        if (address >= from && address < from + std::stoull(size, nullptr, 16)) return file;
    }
    return "";
}

HWND ErrorBoxOf(DWORD processId) {
    for (const HWND window : VisibleTopLevelWindowsOf(processId)) {
        if (ClassOf(window) == L"#32770" && TextOf(window) == L"Application Error") return window;
    }
    return nullptr;
}

std::string WindowsOf(DWORD processId) {
    std::string list;
    for (const HWND window : AllTopLevelWindowsOf(processId)) {
        list += platform::Narrow(ClassOf(window) + L" \"" + TextOf(window) + L"\"") +
                (IsWindowVisible(window) ? " visible; " : " hidden; ");
    }
    return list;
}

using StartupErrorTest = ProgramTest;

TEST_F(StartupErrorTest, ARefusedMainWindowEndsTheStartWithABoxThatSaysWhereItWasRaised) {
    std::wstring text;
    {
        // Declared before the program and so destroyed after it; at the end of the block the hook
        // is gone.
        MainWindowRefused refused;
        ASSERT_TRUE(refused.Set());
        Program failing;
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (box = ErrorBoxOf(failing.Id())) != nullptr; }, "the error box"))
            << (failing.Running() ? "the program runs"
                                  : "the program ended with exit code " +
                                        std::to_string(failing.WaitForExit(0).value_or(0)))
            << "; its windows: " << WindowsOf(failing.Id());
        // 0xFFFF is the id of the text in a message box. It has to be read before the OK below
        // closes the box.
        text = TextOf(GetDlgItem(box, 0xFFFF));
        EXPECT_EQ(MainWindowOf(failing.Id()), nullptr);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(failing.WaitForExit(), std::optional<DWORD>(1));
    }

    const std::wstring head = L"Exception core::Exception in module TarvikRC.exe at TarvikRC.exe+0x";
    ASSERT_EQ(text.substr(0, head.size()), head) << platform::Narrow(text);
    const std::wstring message = L".\n\nWindow cannot be created";
    const size_t offsetEnd = text.find(message);
    ASSERT_NE(offsetEnd, std::wstring::npos) << platform::Narrow(text);
    // `head` ends with 0x, so the digits run from there to the message and are read as
    // hexadecimal.
    const ULONGLONG offset = std::stoull(text.substr(head.size(), offsetEnd - head.size()), nullptr, 16);
    // The map counts from the image base written in the file, so that base is used and not the
    // address the program was loaded at: base 0x400000 and offset 0x1234 look up 0x401233.
    const Image image = ImageOf(TARVIK_PROGRAM);
    EXPECT_TRUE(InCode(image, offset)) << std::hex << offset;
    // The address is the one that raised it: the map file names the window code (the return address of the
    // call that made the error, so one byte back is still inside the raising code).
    const std::string object = ObjectAt(FileContents(TARVIK_MAP), image.base + offset - 1);
    EXPECT_NE(object.find("window.cpp.obj"), std::string::npos) << "at " << std::hex << offset << ": " << object;

    Program& again = Start();
    EXPECT_TRUE(again.Running()) << "with the refusal gone, the program starts again";
}

}  // namespace
}  // namespace e2e
