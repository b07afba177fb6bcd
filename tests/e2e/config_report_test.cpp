/*
 * Operates the option controls with mouse and keyboard and compares the reports that reach the
 * simulated adapter, written as hex text. Each report carries the full state: a zero byte, the
 * eight option bits and the channel, so Inv2 alone with channel 12 is 00 02 0C. The expected lists
 * grow through a test and are compared whole, which catches a repeated or stray report as well as
 * a missing one. Later tests take the adapter away or make its writes fail, and check that the
 * state in the controls survives until the next change sends it.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "harness/report_steps.h"

namespace e2e {
namespace {

using ConfigReportTest = ReportTest;

constexpr const wchar_t* kX = design::Caption(design::Inv1);
constexpr const wchar_t* kY = design::Caption(design::Inv2);
constexpr const wchar_t* kZ = design::Caption(design::Inv3);
constexpr const wchar_t* kRX = design::Caption(design::Inv4);
constexpr const wchar_t* kRY = design::Caption(design::Inv5);

struct OptionBox {
    const wchar_t* caption;
    // The box's place in the option byte; ticked boxes are joined with OR, so the bits must not
    // overlap.
    unsigned bit;
};

constexpr OptionBox kBoxes[] = {
    {design::Caption(design::Inv1), 0x01},
    {design::Caption(design::Inv2), 0x02},
    {design::Caption(design::Inv3), 0x04},
    {design::Caption(design::Inv4), 0x08},
    {design::Caption(design::Inv5), 0x10},
    {design::Caption(design::CH1_2), 0x20},
    {design::Caption(design::CH3_4), 0x40},
    {design::Caption(design::CH12_34), 0x80},
};

// The ways a user toggles a check box.
enum class Toggle { ClickOnTheBox, ClickOnTheCaption, SpaceBarOnTheFocusedBox };

std::string NameOf(Toggle toggle) {
    switch (toggle) {
        case Toggle::ClickOnTheBox: return "ClickOnTheBox";
        case Toggle::ClickOnTheCaption: return "ClickOnTheCaption";
        case Toggle::SpaceBarOnTheFocusedBox: return "SpaceBarOnTheFocusedBox";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return "?";
}

// Names the cases in test names and in ctest's list alike.
void PrintTo(Toggle toggle, std::ostream* out) { *out << NameOf(toggle); }

std::string PrintToggle(const testing::TestParamInfo<Toggle>& info) { return NameOf(info.param); }

class CheckBoxToggleTest : public ReportTest, public testing::WithParamInterface<Toggle> {
protected:
    // A failed assertion here leaves just this function. The caller goes on, and its report check
    // then fails because no toggle was made.
    void ToggleBox(const std::wstring& caption) {
        switch (GetParam()) {
            case Toggle::ClickOnTheBox:
                ClickBox(caption);
                break;
            case Toggle::ClickOnTheCaption:
                ClickCaption(caption);
                break;
            case Toggle::SpaceBarOnTheFocusedBox:
                // Focus is moved with Tab, so the space bar case involves no click on the box.
                ASSERT_TRUE(FocusByTab(Box(caption)));
                PressKey(VK_SPACE);
                break;
        }
    }
};

TEST_P(CheckBoxToggleTest, EachToggleSendsTheWholeStateOnce) {
    StartWithAdapter();
    struct Step {
        const wchar_t* caption;
        bool checkedAfter;
        std::string report;
    };
    // Ticking Inv2 gives 0x02, adding Inv4 (0x08) gives 0x0A, and unticking Inv2 leaves 0x08. The
    // last step shows that an untick keeps the other box.
    const Step steps[] = {
        {kY, true, Report(0x02, 0x0C)},
        {kRX, true, Report(0x0A, 0x0C)},
        {kY, false, Report(0x08, 0x0C)},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        ToggleBox(step.caption);
        expected.push_back(step.report);
        ASSERT_TRUE(ReportsAre(expected)) << testing::PrintToString(std::wstring(step.caption));
        EXPECT_EQ(IsChecked(Box(step.caption)), step.checkedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(ByUserInput, CheckBoxToggleTest,
                         testing::Values(Toggle::ClickOnTheBox, Toggle::ClickOnTheCaption,
                                         Toggle::SpaceBarOnTheFocusedBox),
                         PrintToggle);

TEST_F(ConfigReportTest, EachBoxCarriesItsOwnBitAndUntickingRestoresTheStateBefore) {
    StartWithAdapter();
    std::vector<std::string> expected;
    for (const OptionBox& box : kBoxes) {
        // The tick goes through the box and the untick through its caption, so both click targets
        // are tried for every option.
        ClickBox(box.caption);
        expected.push_back(Report(box.bit, 0x0C));
        ClickCaption(box.caption);
        expected.push_back(Report(0x00, 0x0C));
        ASSERT_TRUE(ReportsAre(expected)) << testing::PrintToString(std::wstring(box.caption));
    }
}

TEST_F(ConfigReportTest, AllBoxesSetWithTheLowestChannelAndATickUntickFromThere) {
    StartWithAdapter();
    std::vector<std::string> expected;
    unsigned bits = 0;
    for (const OptionBox& box : kBoxes) {
        ClickBox(box.caption);
        // Runs through 01, 03, 07 and so on to FF, one report per click.
        bits |= box.bit;
        expected.push_back(Report(bits, 0x0C));
    }
    ASSERT_TRUE(ReportsAre(expected));
    EXPECT_EQ(expected.back(), "00 FF 0C") << "every combination goes out unchanged";

    ClickWindow(SpinEdit());
    PressKey(VK_HOME);
    // The old text must be replaced: a 1 put in front of 12 would make 112, which is not below the
    // range.
    PressKey(VK_END, true);
    TypeText(L"1");  // below the range: corrected to 3
    expected.push_back("00 FF 03");
    ASSERT_TRUE(ReportsAre(expected));

    ClickCaption(kZ);
    // FF without the 0x04 of Inv3 is FB; the corrected channel 3 stays.
    expected.push_back("00 FB 03");
    ClickBox(kZ);
    expected.push_back("00 FF 03");
    EXPECT_TRUE(ReportsAre(expected));
}

TEST_F(ConfigReportTest, DownButtonFrom12To11WithXSet) {
    StartWithAdapter();
    ClickBox(kX);
    ASSERT_TRUE(ReportsAre({"00 01 0C"}));
    Click(DownButton());
    EXPECT_TRUE(ReportsAre({"00 01 0C", "00 01 0B"}));
    EXPECT_EQ(TextOf(SpinEdit()), L"11");
}

TEST_F(ConfigReportTest, WithNoAdapterTheDisabledControlsIgnoreClicksAndNothingIsSent) {
    Start();
    // With no adapter the window does not open by itself, so it is called up through the tray
    // window's command.
    PostMessageW(Tray(), WM_COMMAND, kKonfigurationCommand, 0);
    ASSERT_TRUE(WaitShown());
    ASSERT_TRUE(OptionControlsDisabled());

    ClickBox(kY);
    ClickCaption(kX);
    Click(DownButton());
    Click(UpButton());
    ClickWindow(SpinEdit());
    TypeText(L"5");
    EXPECT_TRUE(NoReportAnywhere());
    for (const OptionBox& box : kBoxes) {
        EXPECT_FALSE(IsChecked(Box(box.caption))) << testing::PrintToString(std::wstring(box.caption));
    }
    EXPECT_EQ(TextOf(SpinEdit()), L"12");

    // Still answering: once the adapter is there, a click sends, carrying only that click.
    SetDevices({Adapter(1, kAdapterFile)});
    WaitHeld();
    ClickBox(kY);
    // The option byte is 02 and not 03, and the channel is still 12: the earlier click on Inv1 and
    // the typed 5 left nothing behind.
    EXPECT_TRUE(ReportsAre({"00 02 0C"}));
}

TEST_F(ConfigReportTest, AttachingAndReattachingSendNothingAndTheControlsKeepTheState) {
    // The table is written before the start, so the program finds the adapter already present
    // instead of seeing it arrive.
    hidsim::WriteDeviceTable({Adapter(1, kAdapterFile)});
    Start();
    WaitHeld();
    EXPECT_TRUE(NoReportAnywhere()) << "adapter present at start";

    ClickBox(kX);
    Click(DownButton());
    std::vector<std::string> expected = {"00 01 0C", "00 01 0B"};
    ASSERT_TRUE(ReportsAre(expected));

    SetDevices({});
    // The window hiding shows that the program noticed the unplug; without this wait the two
    // device changes could merge into one.
    ASSERT_TRUE(WaitShown(false));
    SetDevices({Adapter(2, kAdapterFile)});
    WaitHeld();
    EXPECT_TRUE(ReportsAre(expected)) << "plugged in again";

    // Another device's unplug makes the program let the adapter go and take it straight back.
    SetDevices({Adapter(2, kAdapterFile), OtherDevice(3, 2)});
    SetDevices({Adapter(2, kAdapterFile)});
    WaitHeld();
    EXPECT_TRUE(ReportsAre(expected)) << "taken back after another device's unplug";
    EXPECT_TRUE(IsChecked(Box(kX)));
    EXPECT_EQ(TextOf(SpinEdit()), L"11");

    ClickCaption(kY);
    // Inv1 from before both reattachments and the new Inv2 make 03, with the channel still at 11.
    expected.push_back("00 03 0B");
    EXPECT_TRUE(ReportsAre(expected));
    EXPECT_TRUE(ReportTexts(hidsim::ReadReports(2)).empty()) << "the other device got nothing";
}

TEST_F(ConfigReportTest, AFailingWriteShowsNothingAndTheNextChangeSendsTheFullState) {
    Start();
    hidsim::SimDevice full = Adapter(1, kAdapterFile);
    full.path = L"Z:\\dev\\full";  // opens for writing, but every write fails
    SetDevices({full});
    WaitHeld();
    // Taken once the window is up for the adapter, so any addition afterwards comes from the
    // failed writes.
    const std::vector<HWND> visibleBefore = VisibleTopLevelWindowsOf(program().Id());

    ClickBox(kZ);
    Click(DownButton());
    EXPECT_TRUE(NoReportAnywhere());
    EXPECT_TRUE(program().Running());
    EXPECT_EQ(VisibleTopLevelWindowsOf(program().Id()), visibleBefore) << "no message, no new window";
    // #32770 is the window class of standard dialogs and message boxes. The list above holds
    // visible windows, so a hidden one needs this search.
    EXPECT_EQ(TopLevelWindowOf(program().Id(), L"#32770"), nullptr) << "no message box, not even hidden";
    EXPECT_TRUE(IsChecked(Box(kZ)));
    EXPECT_EQ(TextOf(SpinEdit()), L"11");
    EXPECT_TRUE(OptionControlsEnabled());

    // The failing device is replaced by one that takes writes, without restarting the program, so
    // the state must come from its own memory.
    SetDevices({});
    ASSERT_TRUE(WaitShown(false));
    SetDevices({Adapter(2, kAdapterFile)});
    WaitHeld();
    ClickBox(kRY);
    // Inv3 and Inv5 give 0x04 with 0x10, that is 14, and 0B is the channel lowered to 11 while
    // writes failed.
    EXPECT_TRUE(ReportsAre({"00 14 0B"})) << "Z, set during the failed write, and rY";
}

}  // namespace
}  // namespace e2e
