/*
 * Puts the program through a thousand plug cycles and ten thousand option changes and checks that
 * its handles, windows and drawing objects do not pile up. Each test takes one snapshot after a
 * warm-up and one at the end, so that what the program opens once is not mistaken for a leak. The
 * second test also keeps its own model of the boxes and the channel, notes the report that each
 * change should cause, and finally compares that list with the device's log.
 */
#include <windows.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness/fixture.h"

namespace e2e {
namespace {

struct Resources {
    ULONG handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    std::size_t windows = 0;
};

// The system's handle table, counted for one process. Unlike GetProcessHandleCount this also works for
// another process under Wine.
ULONG HandleCountOf(DWORD processId) {
    // This mirrors the record that the system writes, so order and types of the fields must stay.
    // Only processId is used; the others give each record its right size.
    struct Entry {
        ULONG processId;
        UCHAR objectType;
        UCHAR flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
    std::vector<char> buffer(1 << 20);
    ULONG needed = 0;
    LONG status;
    // The call fails as long as the table does not fit, so the buffer doubles from 1 MiB to 2, 4
    // and so on until it does.
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kInfoLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) {
        // Zero stands for "not readable"; ExpectNoGrowth refuses a warm count of zero.
        return 0;
    }
    ULONG count;
    std::memcpy(&count, buffer.data(), sizeof count);
    // The count takes four bytes, but the records start at pointer alignment: at offset 8 in a
    // 64-bit build and at 4 in a 32-bit one.
    const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
    ULONG mine = 0;
    for (ULONG i = 0; i < count; ++i) {
        if (entries[i].processId == processId) ++mine;
    }
    return mine;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<std::size_t*>(counter);
    return TRUE;
}

// Windows are the program's USER objects that every system lets another process count.
std::size_t WindowCountOf(DWORD processId) {
    std::size_t count = 0;
    for (const HWND window : AllTopLevelWindowsOf(processId)) {
        ++count;
        // EnumChildWindows also visits the children of children, so this adds the whole tree below
        // each top-level window. CountWindow returns TRUE to keep the enumeration going.
        EnumChildWindows(window, CountWindow, reinterpret_cast<LPARAM>(&count));
    }
    return count;
}

Resources ResourcesOf(const Program& program) {
    Resources resources;
    resources.handles = HandleCountOf(program.Id());
    resources.gdiObjects = GetGuiResources(program.Process(), GR_GDIOBJECTS);
    resources.userObjects = GetGuiResources(program.Process(), GR_USEROBJECTS);
    resources.windows = WindowCountOf(program.Id());
    return resources;
}

// Compares every count that this system lets another process read, and names in one line the ones it cannot:
// Wine keeps no GDI and USER object counts for another process, they read 0 there.
void ExpectNoGrowth(const Resources& warm, const Resources& now, const char* after) {
    std::printf("%s: handles %lu -> %lu, windows %u -> %u, GDI objects %lu -> %lu, USER objects %lu -> %lu\n", after,
                warm.handles, now.handles, static_cast<unsigned>(warm.windows), static_cast<unsigned>(now.windows),
                warm.gdiObjects, now.gdiObjects, warm.userObjects, now.userObjects);
    ASSERT_GT(warm.handles, 0u) << "the handle count must be readable, or this check means nothing";
    // A handle kept per cycle grows by hundreds here; the few the system itself opens late in a process (two
    // seen under 64-bit Wine after 1,000 plug cycles) are not the program's.
    constexpr ULONG kLateSystemHandles = 4;
    // With 100 handles after the warm-up, 104 at the end still pass and 105 fail. Windows get no
    // such allowance.
    EXPECT_LE(now.handles, warm.handles + kLateSystemHandles) << after;
    EXPECT_LE(now.windows, warm.windows) << after;
    std::string notCompared;
    const auto compare = [&](DWORD before, DWORD later, const char* name) {
        // A zero at the start cannot be told from a count that the host hides, so it is noted and
        // not compared. If both are zero, the note reads "GDI objects and USER objects".
        if (before == 0) {
            notCompared += notCompared.empty() ? name : std::string(" and ") + name;
            return;
        }
        EXPECT_LE(later, before) << name << " after " << after;
    };
    compare(warm.gdiObjects, now.gdiObjects, "GDI objects");
    compare(warm.userObjects, now.userObjects, "USER objects");
    if (!notCompared.empty()) {
        std::printf("%s: not compared on this host: %s (another process's count reads 0 here)\n", after,
                    notCompared.c_str());
    }
}

// WM_NULL asks for nothing, but the window's thread has to take it, so an answer shows that the
// program still handles messages.
bool Answers(HWND window) {
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr) != 0;
}

class SoakTest : public ProgramTest {};

TEST_F(SoakTest, ThousandPlugCyclesLeakNothing) {
    Program& running = Start();
    const auto cycle = [&] {
        SetDevices({Adapter(1, 1), OtherDevice(2, 2)});
        ASSERT_TRUE(WaitShown());
        SetDevices({Adapter(1, 1)});  // another device gone: let go and taken straight back
        ASSERT_TRUE(IsWindowVisible(Main()));
        SetDevices({});
        ASSERT_TRUE(WaitShown(false));
        ASSERT_TRUE(Answers(Main()));
        ASSERT_TRUE(Answers(App()));
    };
    // These cycles come before the snapshot, so that things created on first use are already
    // counted in it.
    for (int i = 0; i < 20; ++i) {
        cycle();
    }
    const Resources warm = ResourcesOf(running);
    for (int i = 0; i < 1000; ++i) {
        cycle();
        // A failed ASSERT inside the lambda leaves only the lambda, so the loop has to ask for it
        // in order to stop.
        if (HasFatalFailure()) {
            FAIL() << "cycle " << i;
        }
    }
    ExpectNoGrowth(warm, ResourcesOf(running), "1,000 plug cycles");
    EXPECT_TRUE(hidsim::ReadReports(1).empty()) << "plugging in sends nothing";
}

TEST_F(SoakTest, TenThousandChangesArriveExactlyOnceInOrder) {
    SetDevices({Adapter(1, 1)});
    Program& running = Start();
    ASSERT_TRUE(WaitShown());
    std::vector<HWND> boxes;
    for (std::size_t bit = 0; bit < design::kOptionBoxes.size(); ++bit) {
        boxes.push_back(Control(design::Caption(design::OptionBit(bit))));
    }
    std::array<bool, 8> ticked{};
    int channel = 12;
    std::vector<hidsim::Report> expected;
    // Builds the report for the model's present state: with boxes 0 and 2 ticked and channel 11 it
    // is 00 05 0B.
    const auto expect = [&] {
        uint8_t bits = 0;
        for (size_t i = 0; i < 8; ++i) {
            if (ticked[i]) bits |= static_cast<uint8_t>(1u << i);
        }
        expected.push_back({0x00, bits, static_cast<uint8_t>(channel)});
    };
    Resources warm{};
    // The fixed seed gives the same sequence of changes in every run, so a failure can be
    // repeated.
    uint32_t random = 12345;
    for (int i = 0; i < 10000; ++i) {
        random = random * 1103515245u + 12345u;
        // Taken from the upper half, because the low bits of such a generator repeat after a few
        // steps. Values 0 to 7 click a box, 8 steps the channel up and 9 down.
        const uint32_t pick = (random >> 16) % 10;
        if (pick < 8) {
            // SendMessageW returns only after the click has been handled, so the changes happen in
            // the order in which the model notes them.
            SendMessageW(boxes[pick], BM_CLICK, 0, 0);
            ticked[pick] = !ticked[pick];
            expect();
        } else {
            const bool up = pick == 8;
            SendMessageW(SpinEdit(), WM_KEYDOWN, up ? VK_UP : VK_DOWN, 0);
            SendMessageW(SpinEdit(), WM_KEYUP, up ? VK_UP : VK_DOWN, 0);
            const int next = std::clamp(channel + (up ? 1 : -1), 3, 12);
            // At a limit nothing changes and no report is expected: a step up from 12 is clamped
            // to 12, a step down gives 11.
            if (next != channel) {
                channel = next;
                expect();
            }
        }
        if (i == 200) {
            warm = ResourcesOf(running);
        }
        if (i % 500 == 0) {
            ASSERT_TRUE(Answers(Main())) << "change " << i;
        }
    }
    ExpectNoGrowth(warm, ResourcesOf(running), "10,000 changes");
    // Comparing whole lists finds a lost, a doubled and a swapped report alike.
    EXPECT_EQ(hidsim::WaitForReports(1, expected.size(), 10000), expected);
}

}  // namespace
}  // namespace e2e
