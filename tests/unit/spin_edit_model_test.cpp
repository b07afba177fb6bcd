/*
 * Drives the spin edit model with typing, deleting, pasting, undo, stepping, leaving and outside
 * replacement, and checks the text, change event, beep and selection it reports. The model
 * corrects its text after each action, so it always shows a number from 3 to 12 here; many
 * expected values follow from that immediate correction. Sequences share one model from row to row
 * because undo and caret depend on what came before, while the table tests start a fresh model per
 * case. A pseudo-random run then checks the general rules, and separate tests cover integer
 * parsing and the button repeat delays.
 */
#include "core/spin_edit_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "core/button_repeat.h"

namespace {

using core::SpinEditModel;
using core::SpinEditUpdate;
using core::TextSelection;

// The thousands separator comes first and the decimal separator second.
constexpr core::NumberSeparators kGerman{L'.', L','};
constexpr core::NumberSeparators kEnglish{L',', L'.'};
constexpr std::optional<int> kNoEvent;

// The minimum of 3 makes a typed 1 or 2 too small on its own, and two characters are the most the
// text holds, so these bounds exercise both correction and rejection.
SpinEditModel Model(int value, core::NumberSeparators separators = kGerman) {
    return SpinEditModel({.minValue = 3, .maxValue = 12, .value = value, .maxLength = 2}, separators);
}

enum class Act { Type, Backspace, Delete, Cut, Paste, Undo, Up, Down, Leave, Replace };

// Only Type uses typed; Paste and Replace use pasted. The view does not own its characters, so the
// text passed in must outlive the action, as string literals do.
struct Action {
    Act act;
    wchar_t typed = 0;
    std::wstring_view pasted = {};
};

Action Type(wchar_t c) { return {Act::Type, c}; }
Action Paste(std::wstring_view text) { return {Act::Paste, 0, text}; }
// The control's whole text replaced around the model, e.g. by WM_SETTEXT.
Action Replace(std::wstring_view text) { return {Act::Replace, 0, text}; }
const Action kBackspace{Act::Backspace}, kDelete{Act::Delete}, kCut{Act::Cut}, kUndo{Act::Undo}, kUp{Act::Up},
    kDown{Act::Down}, kLeave{Act::Leave};

SpinEditUpdate Apply(SpinEditModel& model, const Action& action) {
    switch (action.act) {
        case Act::Type: return model.Type(action.typed);
        case Act::Backspace: return model.Backspace();
        case Act::Delete: return model.Delete();
        case Act::Cut: return model.Cut();
        case Act::Paste: return model.Paste(action.pasted);
        case Act::Undo: return model.Undo();
        case Act::Up: return model.Step(+1);
        case Act::Down: return model.Step(-1);
        case Act::Leave: return model.Leave();
        case Act::Replace: return model.Replaced(action.pasted);
    }
    // Each enumerator returns from the switch, so this is reached only with a value outside Act.
    return {};
}

// The user's selection before the action; none leaves the selection where the last action put it.
constexpr std::optional<TextSelection> kKeep;
// A caret is an empty selection, with start equal to end.
constexpr TextSelection Caret(std::size_t at) { return {at, at}; }
constexpr TextSelection Range(std::size_t start, std::size_t end) { return {start, end}; }

// One action with the state expected before and after it. An empty event means that no change may
// be reported. Without selectionAfter, the reported selection is still compared with the model's
// own, but not with a fixed position.
struct Row {
    const wchar_t* before;
    std::optional<TextSelection> select;
    Action action;
    const wchar_t* after;
    std::optional<int> event;
    bool beep = false;
    std::optional<TextSelection> selectionAfter = std::nullopt;
};

// Rows continue from each other, starting from a model that shows `startValue`.
void RunSequence(const std::vector<Row>& rows, int startValue = 12) {
    SpinEditModel model = Model(startValue);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        // A mismatch here means the rows no longer join up, so the sequence stops instead of
        // producing follow-on failures.
        ASSERT_EQ(model.Text(), row.before);
        if (row.select) {
            model.Select(row.select->start, row.select->end);
        }
        // Copied before the action because the action can alter the model's text. On a replacement
        // the control already shows the new text, so that is what textChanged is measured against:
        // replacing with 7 needs no rewrite, but replacing with x needs one to show 3.
        const std::wstring shown(row.action.act == Act::Replace ? row.action.pasted : model.Text());
        const SpinEditUpdate update = Apply(model, row.action);
        EXPECT_EQ(update.text, row.after);
        EXPECT_EQ(model.Text(), row.after);
        EXPECT_EQ(update.textChanged, shown != row.after);
        EXPECT_EQ(update.changedTo, row.event);
        EXPECT_EQ(update.beep, row.beep);
        EXPECT_EQ(update.selection, model.Selection());
        if (row.selectionAfter) {
            EXPECT_EQ(update.selection, *row.selectionAfter);
        }
    }
}

// Typing 1 over 12 gives 1, which is raised to 3; typing 0 after it gives 30, which is lowered to
// 12. Deleting everything also ends at the minimum, and deleting a lone 3 yields 3 again, so that
// raises no event. The last row would need a third character and is refused with a beep.
TEST(SpinEditModel, WorkedSequence) {
    RunSequence({
        {L"12", Range(0, 2), Type('1'), L"3", 3},
        {L"3", Caret(1), Type('0'), L"12", 12},
        {L"12", Range(1, 2), Type('0'), L"10", 10},
        {L"10", Range(0, 2), kDelete, L"3", 3},
        {L"3", Range(0, 1), kDelete, L"3", kNoEvent},
        {L"3", Caret(0), Type('-'), L"3", kNoEvent},
        {L"3", kKeep, kUp, L"4", 4},
        {L"4", Range(0, 1), Type('9'), L"9", 9},
        {L"9", kKeep, kUp, L"10", 10},
        {L"10", kKeep, kUp, L"11", 11},
        {L"11", kKeep, kUp, L"12", 12},
        {L"12", kKeep, kUp, L"12", kNoEvent},
        {L"12", Caret(2), Type('5'), L"12", kNoEvent, true},
    });
}

// Replaced text goes through the same correction: x can't be read and becomes 3, 99 becomes 12,
// and 05 is rewritten as 5. The event depends on the value alone, so replacing 5 with 5 reports
// nothing.
TEST(SpinEditModel, TextReplacedAroundTheEditIsCorrectedLikeAnEdit) {
    RunSequence({
        {L"12", Range(0, 2), Type('9'), L"9", 9},
        {L"9", kKeep, Replace(L"7"), L"7", 7},
        {L"7", kKeep, Replace(L"x"), L"3", 3},
        {L"3", kKeep, Replace(L"\xFF11\xFF12"), L"3", kNoEvent},  // full-width digits are no number
        {L"3", kKeep, Replace(L"99"), L"12", 12},
        {L"12", kKeep, Replace(L"05"), L"5", 5},
        {L"5", kKeep, Replace(L"5"), L"5", kNoEvent},
        {L"5", kKeep, kUndo, L"5", kNoEvent},  // the replacement took the edit history with it
    });
}

// Typing 11 over the selection ends at 12, not 11: the first 1 is corrected to 3 at once, and the
// second makes 31, which is lowered to 12.
TEST(SpinEditModel, TwoDigitsTypedOverASelectionPassThroughTheFirstDigit) {
    RunSequence({
        {L"12", Range(0, 2), Type('1'), L"3", 3},
        {L"3", kKeep, Type('1'), L"12", 12},
    });
}

// The caret goes where the edit would leave it in the uncorrected text, limited to the length of
// the corrected one. Typing 8 before 3 gives 83 with the caret at 1, and it stays at 1 when the
// text becomes 12. Pasting 05 would put it at 2, but the text becomes 5, so it ends at 1. A
// refused key leaves it alone, and a step that changes the value selects the whole text.
TEST(SpinEditModel, CaretStaysWhereTheKeystrokeLeftIt) {
    RunSequence({
        {L"12", Range(0, 2), Type('1'), L"3", 3, false, Caret(1)},
        {L"3", Caret(1), Type('0'), L"12", 12, false, Caret(2)},
        {L"12", Caret(1), Type('1'), L"12", kNoEvent, true, Caret(1)},
        {L"12", Range(1, 2), Type('1'), L"11", 11, false, Caret(2)},
        {L"11", Caret(0), Type('+'), L"11", kNoEvent, true, Caret(0)},
        {L"11", Caret(1), kBackspace, L"3", 3, false, Caret(0)},
        {L"3", Caret(0), Type('+'), L"3", kNoEvent, false, Caret(1)},
        {L"3", Caret(0), Type('8'), L"12", 12, false, Caret(1)},
        {L"12", Caret(1), kDelete, L"3", 3, false, Caret(1)},
        {L"3", Caret(1), Type('-'), L"3", kNoEvent, false, Caret(1)},
        {L"3", kKeep, kUp, L"4", 4, false, Range(0, 1)},
        {L"4", Range(0, 1), Paste(L"05"), L"5", 5, false, Caret(1)},
        {L"5", Caret(0), Type('0'), L"5", kNoEvent, false, Caret(1)},
    });
}

// An action with nothing to remove is not an edit: it neither beeps nor leaves anything to undo,
// as the fourth row shows. Cutting a selected 3 does remove text, and only the correction brings
// the 3 back, so the selection collapses to a caret at 0.
TEST(SpinEditModel, BackspaceDeleteAndCutWithNothingToRemoveChangeNothing) {
    RunSequence({
        {L"12", Caret(0), kBackspace, L"12", kNoEvent},
        {L"12", Caret(2), kDelete, L"12", kNoEvent},
        {L"12", Caret(1), kCut, L"12", kNoEvent},
        {L"12", Caret(1), kUndo, L"12", kNoEvent},
        {L"12", Caret(2), kBackspace, L"3", 3},
        {L"3", Range(0, 1), kCut, L"3", kNoEvent, false, Caret(0)},
    });
}

// A paste replaces the selection with as much of the first line as fits in two characters, and
// beeps if characters had to be dropped. For example, 34 pasted after 5 leaves room for the 3
// only, giving 53, which is lowered to 12 with a beep. Text that fits but can't be read or is out
// of range is corrected silently, as with -7. An empty paste deletes a selection but does nothing
// at a caret.
TEST(SpinEditModel, Pasting) {
    const struct {
        int start;
        TextSelection selection;
        const wchar_t* pasted;
        const wchar_t* after;
        std::optional<int> event;
        bool beep;
    } cases[] = {
        {12, Range(0, 2), L"abc", L"3", 3, true},
        {12, Range(0, 2), L"-7", L"3", 3, false},
        {5, Range(0, 1), L"99", L"12", 12, false},
        {12, Range(0, 2), L" 5", L"3", 3, false},
        {12, Range(0, 2), L"7", L"7", 7, false},
        {12, Range(0, 2), L"+9", L"9", 9, false},
        {12, Range(0, 2), L"00", L"3", 3, false},
        {12, Range(0, 2), L"10", L"10", 10, false},
        {12, Range(0, 2), L"123", L"12", kNoEvent, true},
        {12, Range(0, 2), L"456", L"12", kNoEvent, true},
        {5, Caret(1), L"34", L"12", 12, true},
        {5, Caret(0), L"1", L"12", 12, false},
        {12, Caret(2), L"5", L"12", kNoEvent, true},
        {12, Range(0, 2), L"8\r\n9", L"8", 8, false},
        {12, Range(0, 2), L"", L"3", 3, false},
        {12, Caret(1), L"", L"12", kNoEvent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pasted \"" << std::string(c.pasted, c.pasted + std::wcslen(c.pasted))
                                        << "\" over " << c.start);
        SpinEditModel model = Model(c.start);
        model.Select(c.selection.start, c.selection.end);
        const SpinEditUpdate update = model.Paste(c.pasted);
        EXPECT_EQ(update.text, c.after);
        EXPECT_EQ(update.changedTo, c.event);
        EXPECT_EQ(update.beep, c.beep);
    }
}

// There is one level of history, and undo exchanges it with the current text, so a second undo
// works as a redo. Each side carries its own selection: the one from before the edit, or the one
// the edit left. Refused keys and leaving the field don't touch the history.
TEST(SpinEditModel, UndoSwapsWithTheTextBeforeTheLastEdit) {
    RunSequence({
        {L"12", Range(0, 2), Type('1'), L"3", 3},
        {L"3", kKeep, kUndo, L"12", 12, false, Range(0, 2)},
        {L"12", kKeep, kUndo, L"3", 3, false, Caret(1)},
        {L"3", kKeep, kUndo, L"12", 12},
        {L"12", Caret(2), Type('7'), L"12", kNoEvent, true},
        {L"12", Caret(2), Type('a'), L"12", kNoEvent, true},
        {L"12", kKeep, kUndo, L"3", 3},
        {L"3", Range(0, 1), Paste(L"99"), L"12", 12},
        {L"12", kKeep, kUndo, L"3", 3, false, Range(0, 1)},
        {L"3", kKeep, kLeave, L"3", kNoEvent},
        {L"3", kKeep, kUndo, L"12", 12},
    });
}

// The edit and its correction are undone as one: undo goes from 3 straight back to 10 and never
// shows the empty text or the 1 in between.
TEST(SpinEditModel, UndoAfterACorrectedDeletion) {
    RunSequence(
        {
            {L"10", Range(0, 2), kDelete, L"3", 3},
            {L"3", kKeep, kUndo, L"10", 10, false, Range(0, 2)},
            {L"10", Caret(1), kBackspace, L"3", 3},
            {L"3", kKeep, kUndo, L"10", 10, false, Caret(1)},
        },
        10);
}

TEST(SpinEditModel, AStepForgetsTheEditHistoryButAStepThatChangesNothingDoesNot) {
    SpinEditModel model = Model(12);
    model.Select(0, 2);
    model.Type(L'9');
    EXPECT_TRUE(model.CanUndo());
    // This step moves 9 to 8. With the history dropped, the undo below must leave 8 in place and
    // report no event.
    model.Step(-1);
    EXPECT_FALSE(model.CanUndo());
    const SpinEditUpdate undo = model.Undo();
    EXPECT_EQ(undo.text, L"8");
    EXPECT_FALSE(undo.textChanged);
    EXPECT_EQ(undo.changedTo, kNoEvent);

    model.Select(0, 1);
    model.Paste(L"12");
    // The paste has already reached 12, so this step has no effect and the undo can still return
    // to 8.
    model.Step(+1);
    EXPECT_TRUE(model.CanUndo());
    EXPECT_EQ(model.Undo().changedTo, 8);
}

// Acceptance depends on the character and the room for it, not on the resulting number. A sign
// over the whole selection is accepted although it leaves no number, and is then corrected to 3. A
// 0 typed over the first digit of 12 gives 02, which is raised to 3.
TEST(SpinEditModel, TypingAcceptsOnlyDigitsAndSignsThatFit) {
    const struct {
        int start;
        TextSelection selection;
        wchar_t typed;
        const wchar_t* after;
        bool beep;
    } cases[] = {
        {12, Range(0, 2), L'a', L"12", true},  {12, Range(0, 2), L' ', L"12", true},
        {12, Range(0, 2), L'.', L"12", true},  {12, Range(0, 2), L',', L"12", true},
        {12, Range(0, 2), L'x', L"12", true},  {12, Range(0, 2), L'\u0663', L"12", true},
        {12, Range(0, 2), L'+', L"3", false},  {12, Range(0, 2), L'-', L"3", false},
        {12, Range(0, 2), L'7', L"7", false},  {12, Caret(2), L'5', L"12", true},
        {12, Caret(0), L'-', L"12", true},     {5, Caret(1), L'0', L"12", false},
        {12, Range(1, 2), L'1', L"11", false}, {12, Range(0, 1), L'0', L"3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed U+" << std::hex << static_cast<std::uint32_t>(c.typed) << " over "
                                        << std::dec << c.start);
        SpinEditModel model = Model(c.start);
        model.Select(c.selection.start, c.selection.end);
        const SpinEditUpdate update = model.Type(c.typed);
        EXPECT_EQ(update.text, c.after);
        EXPECT_EQ(update.beep, c.beep);
        // A refused key must leave no trace: same text, same selection, and no history entry.
        if (c.beep) {
            EXPECT_FALSE(update.textChanged);
            EXPECT_EQ(update.selection, c.selection);
            EXPECT_FALSE(model.CanUndo());
        }
    }
}

// The thousands separator is skipped when reading, so .5 reads as 5 with German separators. A
// decimal separator makes the text unreadable, so ,5 falls back to 3. If both are the same
// character it counts as decimal, and a separator without digits is no number.
TEST(SpinEditModel, ThousandsSeparatorsArePastedOverButNotRead) {
    const struct {
        const char* name;
        core::NumberSeparators separators;
        const wchar_t* pasted;
        const wchar_t* after;
    } cases[] = {
        {"German, leading thousands separator", kGerman, L".5", L"5"},
        {"German, trailing thousands separator", kGerman, L"9.", L"9"},
        {"German, decimal comma", kGerman, L",5", L"3"},
        {"English, leading thousands separator", kEnglish, L",7", L"7"},
        {"English, decimal point", kEnglish, L".7", L"3"},
        {"thousands equal to decimal", {L'.', L'.'}, L".5", L"3"},
        {"German, only a separator", kGerman, L".", L"3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpinEditModel model = Model(12, c.separators);
        model.Select(0, 2);
        EXPECT_EQ(model.Paste(c.pasted).text, c.after);
    }
}

// Parsing has no range of its own beyond that of int: 2147483647 is read, and one more gives no
// value. Separators are skipped without checking the grouping, so 1..2 reads as 12 and the German
// -1.0 as -10. One leading sign is allowed, but spaces, a sign without digits and digits of other
// scripts are refused.
TEST(ReadInteger, SignDigitsAndThousandsSeparators) {
    const struct {
        const wchar_t* text;
        core::NumberSeparators separators;
        std::optional<int> expected;
    } cases[] = {
        {L"12", kGerman, 12},        {L"007", kGerman, 7},
        {L"+7", kGerman, 7},         {L"-3", kGerman, -3},
        {L"", kGerman, {}},          {L"+", kGerman, {}},
        {L"-", kGerman, {}},         {L"+-1", kGerman, {}},
        {L" 5", kGerman, {}},        {L"5 ", kGerman, {}},
        {L"1a", kGerman, {}},        {L"\u0663", kGerman, {}},
        {L"1.234", kGerman, 1234},   {L"-1.0", kGerman, -10},
        {L"1..2", kGerman, 12},      {L".", kGerman, {}},
        {L"1,5", kGerman, {}},       {L"1,234", kEnglish, 1234},
        {L"1.5", kEnglish, {}},      {L"1.234", {L'.', L'.'}, {}},
        {L"1\u00A0234", {L'\u00A0', L','}, 1234},
        {L"2147483647", kGerman, 2147483647},
        {L"2147483648", kGerman, {}},
        {L"99999999999", kGerman, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::ReadInteger(c.text, c.separators), c.expected)
            << std::string(c.text, c.text + std::wcslen(c.text));
    }
}

TEST(SpinEditModel, SteppingStopsAtTheBounds) {
    const struct {
        int start;
        Action action;
        const wchar_t* after;
        std::optional<int> event;
    } cases[] = {
        {3, kDown, L"3", kNoEvent}, {3, kUp, L"4", 4},        {12, kUp, L"12", kNoEvent},
        {12, kDown, L"11", 11},     {4, kDown, L"3", 3},      {11, kUp, L"12", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.action.act == Act::Up ? " up" : " down"));
        SpinEditModel model = Model(c.start);
        // Starts from a caret so that a selection of the whole text can only come from the step
        // itself.
        model.Select(1, 1);
        const SpinEditUpdate update = Apply(model, c.action);
        EXPECT_EQ(update.text, c.after);
        EXPECT_EQ(update.changedTo, c.event);
        // A step that changes the value selects the new text; one stopped at a bound leaves the
        // caret where it was.
        EXPECT_EQ(update.selection, c.event ? Range(0, update.text.size()) : Caret(1));
    }
}

// Picks actions at random and compares each event with a separately kept record of the last
// reported value. Outside replacement is not among the actions.
TEST(SpinEditModel, ChangeEventFiresExactlyWhenTheValueDiffersFromTheLastEvent) {
    const Action actions[] = {Type('1'), Type('0'), Type('-'), Type('+'), Type('5'), Type('a'), kBackspace,
                              kDelete,   kCut,      kUndo,     kUp,       kDown,     kLeave,    Paste(L"99"),
                              Paste(L"-"), Paste(L"05"), Paste(L" 7")};
    SpinEditModel model = Model(12);
    int lastEvent = 12;
    int events = 0;
    // The fixed seed makes each run repeat the same sequence, so a failing step number can be
    // reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat after
        // short periods, so the lowest 8 are dropped before taking the remainder.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < 5000; ++i) {
        const std::size_t size = model.Text().size();
        // The bound of size + 1 includes the position after the last character. Both ends are
        // drawn separately, so start can also lie after end.
        model.Select(next(size + 1), next(size + 1));
        const Action& action = actions[next(std::size(actions))];
        const SpinEditUpdate update = Apply(model, action);
        ASSERT_GE(model.Value(), 3);
        ASSERT_LE(model.Value(), 12);
        // The text must be the plain decimal form of the value after each action, with no sign,
        // leading zero or unfinished input left over.
        ASSERT_EQ(model.Text(), std::to_wstring(model.Value()));
        // Leaving has nothing to correct, because earlier actions have already brought the text
        // into range.
        if (action.act == Act::Leave) {
            ASSERT_FALSE(update.changedTo);
            ASSERT_FALSE(update.textChanged);
        }
        // Checked in both directions: a new value must be reported in the same update, and an
        // unchanged one must not be reported at all.
        if (model.Value() != lastEvent) {
            ASSERT_EQ(update.changedTo, model.Value()) << "step " << i;
            lastEvent = model.Value();
            ++events;
        } else {
            ASSERT_EQ(update.changedTo, kNoEvent) << "step " << i;
        }
    }
    // Ensures that the run really changed the value often; otherwise the checks above could pass
    // without testing much.
    EXPECT_GT(events, 500);
}

TEST(ButtonRepeat, StepsAtPressThen400msThenEvery100ms) {
    using std::chrono::milliseconds;
    // Times since the press, with the step at the press itself as entry 0.
    const milliseconds expected[] = {milliseconds(0),   milliseconds(400), milliseconds(500),
                                     milliseconds(600), milliseconds(700), milliseconds(800)};
    milliseconds at{0};
    // Starts at 1 because the step at the press has no delay before it. The delays add up: 400 for
    // the first repeat, then 100 for each later one.
    for (int n = 1; n < static_cast<int>(std::size(expected)); ++n) {
        at += core::DelayBeforeRepeat(n);
        EXPECT_EQ(at, expected[n]) << "repeat " << n;
    }
    // The delay stays at 100 ms however long the button is held.
    EXPECT_EQ(core::DelayBeforeRepeat(1000), milliseconds(100));
}

}  // namespace
