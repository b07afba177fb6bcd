/*
 * Keeps a number field's text, selection and value in step while the user edits. Typing, deleting
 * and pasting go through Edit, which saves one undo snapshot and applies the replacement; Correct
 * then reads the text, clamps the value and rewrites the text. Undo, Step and Replaced change the
 * text themselves and end in Correct too. Between operations the text is therefore exactly the
 * plain decimal form of the value.
 */
#include "core/spin_edit_model.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace core {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsSign(wchar_t c) { return c == L'+' || c == L'-'; }

std::wstring_view FirstLine(std::wstring_view text) { return text.substr(0, text.find_first_of(L"\r\n")); }

}  // namespace

std::optional<int> ReadInteger(std::wstring_view text, NumberSeparators separators) {
    std::wstring kept;
    for (wchar_t c : text) {
        // Separators are dropped wherever they stand, without a check of the grouping: with ','
        // for thousands, "1,2,3" reads as 123.
        if (c != separators.thousands || separators.thousands == separators.decimal) {
            kept += c;
        }
    }
    std::size_t pos = 0;
    const bool negative = !kept.empty() && kept[0] == L'-';
    if (!kept.empty() && IsSign(kept[0])) {
        ++pos;
    }
    if (pos == kept.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (; pos < kept.size(); ++pos) {
        if (!IsDigit(kept[pos])) {
            return std::nullopt;
        }
        const int digit = kept[pos] - L'0';
        // Tested before multiplying, so that value cannot overflow: with a 32-bit int, 214748364
        // followed by 7 passes and followed by 8 is refused. The sign is applied last, so the
        // lowest int is refused as well.
        if (value > (std::numeric_limits<int>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

SpinEditModel::SpinEditModel(const SpinEditDesign& design, NumberSeparators separators)
    : design_(design),
      separators_(separators),
      value_(std::clamp(design.value, design.minValue, design.maxValue)),
      remembered_(value_),
      text_(std::to_wstring(value_)) {}

void SpinEditModel::Select(std::size_t start, std::size_t end) {
    start = std::min(start, text_.size());
    end = std::min(end, text_.size());
    selection_ = {std::min(start, end), std::max(start, end)};
}

SpinEditUpdate SpinEditModel::Type(wchar_t character) {
    const std::size_t keptLength = text_.size() - (selection_.end - selection_.start);
    // The selection is about to be replaced, so its characters do not count against the limit. A
    // sign is accepted at any position; Correct deals with text that is then no integer.
    if ((!IsDigit(character) && !IsSign(character)) || keptLength + 1 > design_.maxLength) {
        return Unchanged(true);
    }
    return Edit(selection_, std::wstring_view(&character, 1));
}

SpinEditUpdate SpinEditModel::Backspace() {
    if (selection_.start != selection_.end || selection_.start == 0) {
        return Edit(selection_, {});
    }
    return Edit({selection_.start - 1, selection_.start}, {});
}

SpinEditUpdate SpinEditModel::Delete() {
    if (selection_.start != selection_.end || selection_.end == text_.size()) {
        return Edit(selection_, {});
    }
    return Edit({selection_.start, selection_.start + 1}, {});
}

SpinEditUpdate SpinEditModel::Cut() { return Edit(selection_, {}); }

SpinEditUpdate SpinEditModel::Paste(std::wstring_view clipboardText) {
    const std::wstring_view line = FirstLine(clipboardText);
    const std::size_t keptLength = text_.size() - (selection_.end - selection_.start);
    // Corrected text is not held to maxLength, so the kept part can exceed it; the comparison
    // stops the unsigned subtraction from wrapping. With a limit of 5 and 2 characters kept,
    // "12345" goes in as "123" with a beep.
    const std::size_t room = design_.maxLength > keptLength ? design_.maxLength - keptLength : 0;
    const std::wstring_view fitting = line.substr(0, room);
    return Edit(selection_, fitting, fitting.size() < line.size());
}

SpinEditUpdate SpinEditModel::Undo() {
    if (!undo_) {
        return Unchanged();
    }
    const std::wstring shown = text_;
    // Swapping leaves the undone state in the snapshot, where a second undo finds it.
    std::swap(text_, undo_->text);
    std::swap(selection_, undo_->selection);
    return Correct(shown, true);
}

SpinEditUpdate SpinEditModel::Step(int direction) {
    const int stepped = std::clamp(value_ + direction, design_.minValue, design_.maxValue);
    std::wstring steppedText = std::to_wstring(stepped);
    if (steppedText == text_) {
        return Unchanged();
    }
    const std::wstring shown = std::exchange(text_, std::move(steppedText));
    selection_ = {0, text_.size()};
    undo_.reset();
    return Correct(shown, true);
}

SpinEditUpdate SpinEditModel::Leave() { return Correct(text_, false); }

SpinEditUpdate SpinEditModel::Replaced(std::wstring_view shownText) {
    if (shownText == text_) {
        return Unchanged();
    }
    text_ = shownText;
    // Copied after the assignment because the control already shows the new text: textChanged then
    // reports only what the correction altered. A reference would not do, since Correct rewrites
    // text_ in place.
    const std::wstring shown = text_;
    Select(selection_.start, selection_.end);
    undo_.reset();
    return Correct(shown, true);
}

SpinEditUpdate SpinEditModel::Edit(TextSelection replaced, std::wstring_view inserted, bool beep) {
    if (replaced.start == replaced.end && inserted.empty()) {
        return Unchanged(beep);
    }
    undo_ = Snapshot{text_, selection_};
    const std::wstring shown = text_;
    text_.replace(replaced.start, replaced.end - replaced.start, inserted);
    const std::size_t caret = replaced.start + inserted.size();
    selection_ = {caret, caret};
    SpinEditUpdate update = Correct(shown, true);
    update.beep = beep;
    return update;
}

SpinEditUpdate SpinEditModel::Correct(const std::wstring& shownText, bool mayRaiseChange) {
    // Text that is empty, no integer or too large for an int becomes the minimum; a readable
    // number goes to the nearer limit. With 1 to 100, "507" gives 100 and a lone "-" gives 1.
    const int read = ReadInteger(text_, separators_).value_or(design_.minValue);
    value_ = std::clamp(read, design_.minValue, design_.maxValue);
    std::wstring plain = std::to_wstring(value_);
    if (plain != text_) {
        text_ = std::move(plain);
        // The caret stays where the keystroke left it, as far as the shorter text allows.
        const std::size_t caret = std::min(selection_.end, text_.size());
        selection_ = {caret, caret};
    }
    SpinEditUpdate update = Unchanged();
    update.textChanged = text_ != shownText;
    // Compared with the value last announced, so an edit that is corrected back to the same number
    // raises no event.
    if (mayRaiseChange && value_ != remembered_) {
        remembered_ = value_;
        update.changedTo = value_;
    }
    return update;
}

SpinEditUpdate SpinEditModel::Unchanged(bool beep) const {
    return {.text = text_, .selection = selection_, .textChanged = false, .beep = beep, .changedTo = std::nullopt};
}

}  // namespace core
