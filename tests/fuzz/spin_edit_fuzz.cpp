// Drives the spin edit model of ChannelToButtons with operation sequences decoded from the fuzzer's bytes
// and checks after every operation what the user and the configuration report rely on.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/config_report.h"
#include "core/spin_edit_model.h"

namespace {

// The channel range is shared with the model, and each value in it must print in at most
// kMaxLength characters, because the checks below want the text to be exactly the value's digits.
constexpr int kMin = core::kFirstButtonChannelMin;
constexpr int kMax = core::kFirstButtonChannelMax;
constexpr std::size_t kMaxLength = 2;

// One pair is drawn for a whole run. Some are awkward on purpose: both separators alike, a blank
// or no-break space, and '-', which is also a sign.
constexpr core::NumberSeparators kLocales[] = {
    {L'.', L','}, {L',', L'.'}, {L'.', L'.'}, {L'\u00A0', L','}, {L' ', L','}, {L'\'', L'.'}, {L'-', L'.'},
};

// Digits, signs, the locales' separators, blanks, line breaks, control characters, letters and digits of
// other scripts.
constexpr wchar_t kCharacters[] = {
    L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9', L'+', L'-', L'.', L',', L'\'', L' ',
    L'\u00A0', L'\t', L'\r', L'\n', L'\b', L'\0', L'\x1B', L'\x7F', L'a', L'Z', L'e', L'x', L'\u0663',
    L'\uFF11', L'\u2212', L'\U0001D7D8',
};

[[noreturn]] void Fail(const char* what, const core::SpinEditModel& model) {
    std::fprintf(stderr, "invariant broken: %s (text \"%ls\", value %d, selection %zu..%zu)\n", what,
                 model.Text().c_str(), model.Value(), model.Selection().start, model.Selection().end);
    std::abort();
}

// Reads a local variable named `model`, so it can only be used where one is in scope. The failed
// condition's own text becomes the message.
#define EXPECT(condition)                     \
    do {                                      \
        if (!(condition)) {                   \
            Fail(#condition, model);          \
        }                                     \
    } while (false)

// About half the draws come from kCharacters, so that digits and signs turn up often enough to
// build real edits. The rest cover the whole range up to 0x10FFFF, surrogates included. Once the
// bytes run out, the provider gives the lowest value and the result is L'\0'.
wchar_t NextCharacter(FuzzedDataProvider& data) {
    if (data.ConsumeBool()) {
        return data.PickValueInArray(kCharacters);
    }
    return static_cast<wchar_t>(data.ConsumeIntegralInRange<std::uint32_t>(0, 0x10FFFF));
}

// Two draws in four give 0 to 3, which is inside the text or just past its end. The others give
// the largest size_t or an arbitrary one, which the model has to bring back within the text.
std::size_t NextPosition(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: return std::numeric_limits<std::size_t>::max();
        case 1: return data.ConsumeIntegral<std::size_t>();
        default: return data.ConsumeIntegralInRange<std::size_t>(0, kMaxLength + 1);
    }
}

bool IsDigitOrSign(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-'; }

// ConsumeEnum draws from 0 to kMaxValue, so the values must stay contiguous and kMaxValue must
// name the last one. An operation added after it would not be drawn.
enum class Op { Select, Type, Paste, Delete, Backspace, Cut, Undo, StepUp, StepDown, Leave, Replace, kMaxValue = Replace };

}  // namespace

// Plays one editing session: the first bytes choose the separators and the starting value, and the
// rest become operations until none are left. The state before each operation is kept, so that the
// checks after it can compare the two. The order in which data is consumed gives a stored input
// its meaning, and changing it turns that input into another session.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const core::NumberSeparators separators = data.PickValueInArray(kLocales);
    // Reaches three past either end, so that the constructor's clamping is exercised too.
    const int designValue = data.ConsumeIntegralInRange(kMin - 3, kMax + 3);
    core::SpinEditModel model({.minValue = kMin, .maxValue = kMax, .value = designValue, .maxLength = kMaxLength},
                              separators);
    // Stands for a listener that knows the value only from changedTo. It starts at the clamped
    // design value, since construction reports no change.
    int lastEvent = std::clamp(designValue, kMin, kMax);
    EXPECT(model.Value() == lastEvent);
    EXPECT(model.Text() == std::to_wstring(lastEvent));

    while (data.remaining_bytes() > 0) {
        const std::wstring textBefore = model.Text();
        const core::TextSelection selectionBefore = model.Selection();
        const int valueBefore = model.Value();
        const bool couldUndo = model.CanUndo();
        const Op op = data.ConsumeEnum<Op>();
        core::SpinEditUpdate update;
        wchar_t typed = 0;
        std::wstring replacement;  // the text that the control showed after a Replace
        switch (op) {
            case Op::Select: {
                // Drawn in its own statement because the order in which a call's arguments are
                // evaluated is unspecified, and both draws consume data. The start may lie after
                // the end.
                const std::size_t start = NextPosition(data);
                model.Select(start, NextPosition(data));
                // Built from the model itself, so the common checks on the update hold here by
                // construction. What is tested is that the text and undo state stay put.
                update = {.text = model.Text(), .selection = model.Selection()};
                EXPECT(model.Text() == textBefore);
                EXPECT(model.CanUndo() == couldUndo);
                break;
            }
            case Op::Type:
                typed = NextCharacter(data);
                update = model.Type(typed);
                break;
            case Op::Paste: {
                // Up to six characters, well over the limit of two, so that pastes which do not
                // fit are tried.
                std::wstring clipboard(data.ConsumeIntegralInRange<std::size_t>(0, 6), L'\0');
                std::generate(clipboard.begin(), clipboard.end(), [&data] { return NextCharacter(data); });
                update = model.Paste(clipboard);
                break;
            }
            case Op::Delete: update = model.Delete(); break;
            case Op::Backspace: update = model.Backspace(); break;
            case Op::Cut: update = model.Cut(); break;
            case Op::Undo: update = model.Undo(); break;
            case Op::StepUp: update = model.Step(+1); break;
            case Op::StepDown: update = model.Step(-1); break;
            case Op::Leave: update = model.Leave(); break;
            case Op::Replace:
                replacement.resize(data.ConsumeIntegralInRange<std::size_t>(0, 6));
                std::generate(replacement.begin(), replacement.end(), [&data] { return NextCharacter(data); });
                update = model.Replaced(replacement);
                break;
        }

        const int value = model.Value();
        const core::TextSelection selection = model.Selection();
        EXPECT(value >= kMin && value <= kMax);
        EXPECT(model.Text().size() <= kMaxLength);
        // Holds after each operation and not just on Leave: the text for 7 is "7", with no empty
        // text, sign or leading zero left standing.
        EXPECT(model.Text() == std::to_wstring(value));
        EXPECT(selection.start <= selection.end && selection.end <= model.Text().size());
        EXPECT(update.text == model.Text());
        EXPECT(update.selection == selection);
        // Measured against what the control shows, which after a Replace is the replacement. If
        // the model keeps "5" when the control was given "abc", textChanged must be true although
        // the model's own text is the same.
        EXPECT(update.textChanged == (model.Text() != (op == Op::Replace ? replacement : textBefore)));

        if (update.changedTo) {
            EXPECT(*update.changedTo != lastEvent);
            EXPECT(*update.changedTo == value);
            lastEvent = *update.changedTo;
        }
        // Catches a change that was not reported: a value going from 5 to 6 without changedTo
        // leaves lastEvent at 5.
        EXPECT(value == lastEvent);

        switch (op) {
            case Op::Select:
            case Op::Leave:
                EXPECT(!update.changedTo);
                EXPECT(!update.textChanged);
                EXPECT(value == valueBefore);
                break;
            case Op::Type:
                // Typing replaces the selection, so only the unselected characters count towards
                // the limit. With "12" and nothing selected, 2 - 0 >= 2 and a digit beeps; with
                // one character selected, 2 - 1 = 1 and it is let in.
                EXPECT(update.beep == (!IsDigitOrSign(typed) ||
                                       textBefore.size() - (selectionBefore.end - selectionBefore.start) >= kMaxLength));
                if (update.beep) {
                    EXPECT(!update.textChanged);
                    EXPECT(selection == selectionBefore);
                    EXPECT(model.CanUndo() == couldUndo);
                }
                break;
            case Op::StepUp:
            case Op::StepDown:
                EXPECT(value == std::clamp(valueBefore + (op == Op::StepUp ? 1 : -1), kMin, kMax));
                EXPECT(!update.beep);
                // A step that changes the text selects all of it and drops the undo. A step at the
                // end of the range changes nothing and must keep the undo.
                if (update.textChanged) {
                    EXPECT(selection.start == 0 && selection.end == model.Text().size());
                    EXPECT(!model.CanUndo());
                } else {
                    EXPECT(model.CanUndo() == couldUndo);
                }
                break;
            case Op::Replace:
                EXPECT(!update.beep);
                // Text set from outside makes the earlier undo meaningless, unless it is the text
                // that was there already.
                EXPECT(replacement == textBefore ? model.CanUndo() == couldUndo : !model.CanUndo());
                break;
            case Op::Undo:
                // An undo can itself be undone, so CanUndo stays as it was in both directions.
                EXPECT(model.CanUndo() == couldUndo);
                if (!couldUndo) {
                    EXPECT(!update.textChanged);
                }
                break;
            default: break;
        }
    }
    return 0;
}
