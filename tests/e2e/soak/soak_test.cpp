#include <windows.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "harness/fixture.h"

namespace e2e {
namespace {

struct Resources {
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

Resources ResourcesOf(HANDLE process) {
    Resources resources;
    GetProcessHandleCount(process, &resources.handles);
    resources.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    resources.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    return resources;
}

void ExpectNoGrowth(const Resources& warm, const Resources& now, const char* after) {
    std::printf("%s: handles %lu -> %lu, GDI objects %lu -> %lu, USER objects %lu -> %lu\n", after, warm.handles,
                now.handles, warm.gdiObjects, now.gdiObjects, warm.userObjects, now.userObjects);
    EXPECT_LE(now.handles, warm.handles) << after;
    EXPECT_LE(now.gdiObjects, warm.gdiObjects) << after;
    EXPECT_LE(now.userObjects, warm.userObjects) << after;
}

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
    for (int i = 0; i < 20; ++i) {
        cycle();
    }
    const Resources warm = ResourcesOf(running.Process());
    for (int i = 0; i < 1000; ++i) {
        cycle();
        if (HasFatalFailure()) {
            FAIL() << "cycle " << i;
        }
    }
    ExpectNoGrowth(warm, ResourcesOf(running.Process()), "1,000 plug cycles");
    EXPECT_TRUE(hidsim::ReadReports(1).empty()) << "plugging in sends nothing";
}

TEST_F(SoakTest, TenThousandChangesArriveExactlyOnceInOrder) {
    SetDevices({Adapter(1, 1)});
    Program& running = Start();
    ASSERT_TRUE(WaitShown());
    std::vector<HWND> boxes;
    for (size_t i = 0; i < 8; ++i) {
        boxes.push_back(Control(kOptionCaptions[i]));
    }
    std::array<bool, 8> ticked{};
    int channel = 12;
    std::vector<hidsim::Report> expected;
    const auto expect = [&] {
        uint8_t bits = 0;
        for (size_t i = 0; i < 8; ++i) {
            if (ticked[i]) bits |= static_cast<uint8_t>(1u << i);
        }
        expected.push_back({0x00, bits, static_cast<uint8_t>(channel)});
    };
    Resources warm{};
    uint32_t random = 12345;
    for (int i = 0; i < 10000; ++i) {
        random = random * 1103515245u + 12345u;
        const uint32_t pick = (random >> 16) % 10;
        if (pick < 8) {
            SendMessageW(boxes[pick], BM_CLICK, 0, 0);
            ticked[pick] = !ticked[pick];
            expect();
        } else {
            const bool up = pick == 8;
            SendMessageW(SpinEdit(), WM_KEYDOWN, up ? VK_UP : VK_DOWN, 0);
            SendMessageW(SpinEdit(), WM_KEYUP, up ? VK_UP : VK_DOWN, 0);
            const int next = std::clamp(channel + (up ? 1 : -1), 3, 12);
            if (next != channel) {
                channel = next;
                expect();
            }
        }
        if (i == 200) {
            warm = ResourcesOf(running.Process());
        }
        if (i % 500 == 0) {
            ASSERT_TRUE(Answers(Main())) << "change " << i;
        }
    }
    ExpectNoGrowth(warm, ResourcesOf(running.Process()), "10,000 changes");
    EXPECT_EQ(hidsim::WaitForReports(1, expected.size(), 10000), expected);
}

}  // namespace
}  // namespace e2e
