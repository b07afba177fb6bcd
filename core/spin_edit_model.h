#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct SpinEditDesign {
    int minValue;
    int maxValue;
    int value;
    std::size_t maxLength;
};

// The locale's number characters, as the caller reads them from the system.
struct NumberSeparators {
    wchar_t thousands;
    wchar_t decimal;
};

// Character positions in the text, start <= end; start == end is a plain caret.
struct TextSelection {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// What the control has to show after an operation.
struct SpinEditUpdate {
    std::wstring text;
    TextSelection selection;
    bool textChanged = false;      // differs from the text the control showed before
    bool beep = false;             // input was refused, or did not fit completely
    std::optional<int> changedTo;  // the change event fires, with this value
};

// An optional sign and decimal digits; characters equal to the thousands separator are left out unless
// the locale uses the same character as decimal separator. Anything else is not an integer.
std::optional<int> ReadInteger(std::wstring_view text, NumberSeparators separators);

// The integer spin edit: the edit operations of a Windows edit with a text limit and one-level undo,
// each followed by the correction into range, and the change event once per change of the value.
class SpinEditModel {
public:
    SpinEditModel(const SpinEditDesign& design, NumberSeparators separators);

    const std::wstring& Text() const { return text_; }
    TextSelection Selection() const { return selection_; }
    int Value() const { return value_; }
    bool CanUndo() const { return undo_.has_value(); }

    // The user moved the caret or the selection in the control; reversed ends are allowed.
    void Select(std::size_t start, std::size_t end);

    SpinEditUpdate Type(wchar_t character);
    SpinEditUpdate Backspace();
    SpinEditUpdate Delete();
    // Removes the selection; putting it on the clipboard is the caller's part.
    SpinEditUpdate Cut();
    // Inserts the first line of `clipboardText`, as much of it as fits.
    SpinEditUpdate Paste(std::wstring_view clipboardText);
    // Restores the text before the last edit; a second undo brings the edit back.
    SpinEditUpdate Undo();
    // +1 up, -1 down. Selects the new text; the edit history goes, as when a program sets an edit's text.
    SpinEditUpdate Step(int direction);
    // Focus lost: corrects once more, never raises the change event.
    SpinEditUpdate Leave();
    // The control's text was replaced around these operations (an input method, a program's WM_SETTEXT):
    // corrected as after any edit. The edit history goes, as it does in the control.
    SpinEditUpdate Replaced(std::wstring_view shownText);

private:
    struct Snapshot {
        std::wstring text;
        TextSelection selection;
    };

    SpinEditUpdate Edit(TextSelection replaced, std::wstring_view inserted, bool beep = false);
    SpinEditUpdate Correct(const std::wstring& shownText, bool mayRaiseChange);
    SpinEditUpdate Unchanged(bool beep = false) const;

    SpinEditDesign design_;
    NumberSeparators separators_;
    int value_;
    int remembered_;  // the value at the last change event
    std::wstring text_;
    TextSelection selection_;
    std::optional<Snapshot> undo_;
};

}  // namespace core
