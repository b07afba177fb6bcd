#include <windows.h>

#include <string>
#include <vector>

#include "harness/report_steps.h"

namespace e2e {
namespace {

using SpinEditWheelAndTextTest = ReportTest;

// A touchpad or a fine wheel sends parts of a notch: they add up to steps of one notch (120) each, and a
// turn the other way drops the part that had gathered.
TEST_F(SpinEditWheelAndTextTest, WheelDeltasAddUpToOneStepPerNotch) {
    StartWithAdapter();
    ClickWindow(SpinEdit());
    struct Turn {
        const char* what;
        std::vector<int> deltas;
        std::vector<unsigned> channelsSent;
        const wchar_t* textAfter;
    };
    const Turn turns[] = {
        {"four quarters backward", {-30, -30, -30, -30}, {0x0B}, L"11"},
        {"one notch backward", {-120}, {0x0A}, L"10"},
        {"two notches at once forward", {240}, {0x0B, 0x0C}, L"12"},
        {"two notches at once backward", {-240}, {0x0B, 0x0A}, L"10"},
        {"three quarters forward, then back", {90, -90, -30}, {0x09}, L"9"},
    };
    std::vector<std::string> expected;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        for (const int delta : turn.deltas) TurnWheelBy(delta);
        for (const unsigned channel : turn.channelsSent) expected.push_back(Report(0x00, channel));
        ASSERT_TRUE(ReportsAre(expected));
        EXPECT_EQ(TextOf(SpinEdit()), turn.textAfter);
    }
}

// Text that reaches the edit around the keys (here a program's WM_SETTEXT; on Windows also input methods)
// ends showing what the rules make of it, and the next report carries the value shown.
TEST_F(SpinEditWheelAndTextTest, TextSetAroundTheKeysIsCorrectedAndReportedAsShown) {
    StartWithAdapter();
    struct Setting {
        const wchar_t* sent;
        const wchar_t* shown;
        std::vector<std::string> reports;  // the correction's change, then the click on "X invertieren"
    };
    const Setting settings[] = {
        {L"7", L"7", {"00 00 07", "00 01 07"}},
        {L"x", L"3", {"00 01 03", "00 00 03"}},
        {L"\xFF11\xFF12", L"3", {"00 01 03"}},  // full-width digits are no number: the minimum, unchanged
        {L"99", L"12", {"00 01 0C", "00 00 0C"}},
    };
    std::vector<std::string> expected;
    for (const Setting& setting : settings) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(setting.sent)));
        SendMessageW(SpinEdit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(setting.sent));
        EXPECT_TRUE(WaitFor([&] { return TextOf(SpinEdit()) == setting.shown; }, "the corrected text"));
        ClickBox(design::Caption(design::Inv1));
        expected.insert(expected.end(), setting.reports.begin(), setting.reports.end());
        ASSERT_TRUE(ReportsAre(expected));
        EXPECT_EQ(TextOf(SpinEdit()), setting.shown);
    }
}

}  // namespace
}  // namespace e2e
