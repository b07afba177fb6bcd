/*
 * Runs a number field made of an edit control and an up-down, where a core model decides the text
 * and the windows show it. Procedures subclassed onto the edit, the up-down and their parent see
 * messages before the controls do. Edits and steps go through Perform, which gives the model the
 * edit's selection, runs one model operation and shows the outcome. The parent's procedure refuses
 * the up-down's own steps and brings in text that reached the edit by another way. Those
 * procedures hold the object's address, so it must stay in place until they are removed.
 */
#include "platform/spin_edit.h"

#include <commctrl.h>

#include <cwchar>
#include <optional>
#include <string>

#include "platform/system_error.h"

namespace platform {

namespace {

// Takes the first character of each separator. The buffers start zeroed, so a failed call yields
// L'\0'. The model gets these at construction, so a later change of locale is not seen.
core::NumberSeparators LocaleSeparators() {
    wchar_t thousands[8] = {};
    wchar_t decimal[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands, 8);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    return {thousands[0], decimal[0]};
}

// Closes the clipboard at scope end, but only if this object opened it: opening fails while
// another window has it open.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) {
            CloseClipboard();
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// Unlocks without freeing, since memory got from GetClipboardData stays the clipboard's. Data() is
// null when the lock failed.
class LockedGlobal {
public:
    explicit LockedGlobal(HANDLE memory) : memory_(memory), data_(GlobalLock(memory)) {}
    ~LockedGlobal() {
        if (data_) {
            GlobalUnlock(memory_);
        }
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    const void* Data() const { return data_; }

private:
    HANDLE memory_;
    void* data_;
};

// Gives nothing when the clipboard is busy or holds no text. `locked` is declared after
// `clipboard`, so it is unlocked before the clipboard closes, and the returned string is a copy
// that outlives both.
std::optional<std::wstring> ClipboardText(HWND owner) {
    OpenedClipboard clipboard(owner);
    HANDLE memory = clipboard.IsOpen() ? GetClipboardData(CF_UNICODETEXT) : nullptr;
    if (!memory) {
        return std::nullopt;
    }
    LockedGlobal locked(memory);
    const auto* chars = static_cast<const wchar_t*>(locked.Data());
    if (!chars) {
        return std::nullopt;
    }
    // The block may be larger than its text or lack a terminator, so its size bounds the search:
    // in 10 bytes, "ab" with a terminator gives 2 characters, and without any terminator 5 are
    // taken.
    return std::wstring(chars, wcsnlen(chars, GlobalSize(memory) / sizeof(wchar_t)));
}

}  // namespace

// If this throws, the destructor does not run, so each failure path below destroys the windows
// made so far.
SpinEdit::SpinEdit(HWND parent, const Design& design, HFONT font, int controlId)
    : model_({.minValue = design.minValue,
              .maxValue = design.maxValue,
              .value = design.value,
              .maxLength = static_cast<std::size_t>(design.maxLength)},
             LocaleSeparators()),
      parent_(parent) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", model_.Text().c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | ES_RIGHT | ES_AUTOHSCROLL,
                            design.left, design.top, design.width, design.height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, nullptr);
    if (!edit_) {
        throw SystemError("Spin edit cannot be created");
    }
    // Without UDS_SETBUDDYINT the up-down never writes a number into the edit. Its size is zero
    // because setting the buddy places it.
    upDown_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED | UDS_ALIGNRIGHT, 0, 0,
                              0, 0, parent, nullptr, instance, nullptr);
    if (!upDown_) {
        // The error is built first, as DestroyWindow could overwrite the last error code that it
        // reads.
        const core::Exception error = SystemError("Spin buttons cannot be created");
        DestroyWindow(edit_);
        throw error;
    }
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(edit_, EM_SETLIMITTEXT, static_cast<WPARAM>(design.maxLength), 0);
    // Setting the buddy narrows the edit and aligns the buttons. FitIntoDesign measures that
    // result, so it has to come after.
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
    FitIntoDesign(design);
    // The range goes before the position, because a position outside the current range is clamped
    // to it.
    SendMessageW(upDown_, UDM_SETRANGE32, static_cast<WPARAM>(design.minValue), design.maxValue);
    SendMessageW(upDown_, UDM_SETPOS32, 0, model_.Value());

    const auto self = reinterpret_cast<DWORD_PTR>(this);
    // The address serves as the subclass id too: several spin edits on one parent share
    // ParentProc, and with equal ids the later one would replace the earlier.
    const auto id = reinterpret_cast<UINT_PTR>(this);
    // The up-down reports to its parent; there we refuse its own steps.
    if (!SetWindowSubclass(edit_, EditProc, id, self) || !SetWindowSubclass(upDown_, UpDownProc, id, self) ||
        !SetWindowSubclass(parent_, ParentProc, id, self)) {
        const core::Exception error = SystemError("Spin edit cannot be subclassed");
        // The parent outlives this failure and must not keep a pointer to the object. If it was
        // never subclassed, the call merely returns FALSE.
        RemoveWindowSubclass(parent_, ParentProc, id);
        DestroyWindow(upDown_);
        DestroyWindow(edit_);
        throw error;
    }
}

// The parent's subclass goes first, so that messages sent while the windows are destroyed no
// longer reach ParentProc. A handle is null here if its window was already destroyed, with the
// parent for example.
SpinEdit::~SpinEdit() {
    RemoveWindowSubclass(parent_, ParentProc, reinterpret_cast<UINT_PTR>(this));
    if (upDown_) {
        DestroyWindow(upDown_);
    }
    if (edit_) {
        DestroyWindow(edit_);
    }
}

void SpinEdit::FitIntoDesign(const Design& design) {
    // UDS_ALIGNRIGHT picks the buttons' width and their overlap with the edit's border, but may leave a gap
    // on the right (Wine does): move both so that together they cover exactly the designed rectangle.
    RECT edit{};
    RECT upDown{};
    GetWindowRect(edit_, &edit);
    GetWindowRect(upDown_, &upDown);
    const int upDownWidth = upDown.right - upDown.left;
    // Only differences of screen coordinates are used, so no mapping to the parent is needed. With
    // left 10, width 50, buttons 18 wide and overlap 2, the buttons span 42 to 60 and the edit 10
    // to 44.
    const int overlap = edit.right - upDown.left;
    const int upDownLeft = design.left + design.width - upDownWidth;
    MoveWindow(upDown_, upDownLeft, design.top, upDownWidth, design.height, FALSE);
    MoveWindow(edit_, design.left, design.top, upDownLeft + overlap - design.left, design.height, FALSE);
}

void SpinEdit::SetEnabled(bool enabled) {
    if (!enabled) {
        // A disabled window still gets timer messages, so a held button would go on stepping.
        ReleaseButton();
    }
    EnableWindow(edit_, enabled);
    EnableWindow(upDown_, enabled);
}

LRESULT CALLBACK SpinEdit::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self) {
    // The last message of the window: the cleared handle keeps the destructor from destroying it
    // twice.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, EditProc, id);
        reinterpret_cast<SpinEdit*>(self)->edit_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return reinterpret_cast<SpinEdit*>(self)->HandleEditMessage(message, wParam, lParam);
}

LRESULT CALLBACK SpinEdit::ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self) {
    const HWND upDown = reinterpret_cast<SpinEdit*>(self)->upDown_;
    switch (message) {
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == upDown && header->code == static_cast<UINT>(UDN_DELTAPOS)) {
                return TRUE;  // refused: we step ourselves, on our own schedule
            }
            break;
        }
        case WM_VSCROLL:
            // A window's own scroll bar sends lParam 0, which would match a null upDown_ without
            // the first test.
            if (upDown && reinterpret_cast<HWND>(lParam) == upDown) {
                return 0;
            }
            break;
        case WM_COMMAND: {
            // Text that reached the edit around our handling (an input method, dictation, WM_SETTEXT).
            SpinEdit& spinEdit = *reinterpret_cast<SpinEdit*>(self);
            if (HIWORD(wParam) == EN_CHANGE && spinEdit.edit_ && reinterpret_cast<HWND>(lParam) == spinEdit.edit_) {
                spinEdit.AdoptShownText();
            }
            // The parent still gets the notification, as do its other subclasses.
            break;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, ParentProc, id);
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Returning without DefSubclassProc keeps the message from the edit, so its built-in editing
// cannot change the text behind the model's back.
LRESULT SpinEdit::HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Up and Down step here instead of moving the dialog focus.
            return DefSubclassProc(edit_, message, wParam, lParam) | DLGC_WANTARROWS;
        case WM_CHAR:
        case WM_IME_CHAR:  // Windows gives input-method characters to the edit directly, not as WM_CHAR
            if (HandleChar(static_cast<wchar_t>(wParam))) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (HandleKeyDown(wParam)) {
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            StepByWheel(wParam);
            return 0;
        case WM_PASTE:
            PasteFromClipboard();
            return 0;
        case WM_CUT:
            CutToClipboard();
            return 0;
        case WM_CLEAR:
            Perform([this] { return model_.Cut(); });
            return 0;
        case WM_UNDO:
        case EM_UNDO: {
            // Read before the undo, which may use up the last step; the sender learns whether
            // there was anything to undo.
            const bool couldUndo = model_.CanUndo();
            Perform([this] { return model_.Undo(); });
            return couldUndo;
        }
        case EM_CANUNDO:
            return model_.CanUndo();
        case WM_KILLFOCUS:
            Perform([this] { return model_.Leave(); });
            // Passed on, because the edit must also see the focus go to remove its caret.
            break;
    }
    return DefSubclassProc(edit_, message, wParam, lParam);
}

// Returns true when the character is dealt with and must not reach the edit.
bool SpinEdit::HandleChar(wchar_t character) {
    // Ctrl with a letter arrives as the letter's code less 0x40: V is 0x56, so Ctrl+V is 0x16.
    constexpr wchar_t kCtrlA = 0x01, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlZ = 0x1A, kCtrlBackspace = 0x7F;
    switch (character) {
        case L'\b':
            Perform([this] { return model_.Backspace(); });
            return true;
        case kCtrlA:
            SendMessageW(edit_, EM_SETSEL, 0, -1);
            return true;
        case kCtrlV:
            PasteFromClipboard();
            return true;
        case kCtrlX:
            CutToClipboard();
            return true;
        case kCtrlZ:
            Perform([this] { return model_.Undo(); });
            return true;
        // 0x7F lies above the space, so without this case it would be typed into the model.
        case kCtrlBackspace:
            return true;  // no word deletion in a field of two characters
    }
    if (character < L' ') {
        return false;  // Ctrl+C, Tab, Enter and Escape keep their usual meaning
    }
    Perform([this, character] { return model_.Type(character); });
    return true;
}

// Takes the keys that produce no WM_CHAR. Others, such as Left and Home, go to the edit, and
// Perform reads the moved caret at the next operation.
bool SpinEdit::HandleKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
        case VK_UP:
            Step(+1);
            return true;
        case VK_DOWN:
            Step(-1);
            return true;
        case VK_DELETE:
            if (shift) {
                CutToClipboard();
            } else {
                Perform([this] { return model_.Delete(); });
            }
            return true;
        case VK_INSERT:
            if (shift) {
                PasteFromClipboard();
                return true;
            }
            return false;  // Ctrl+Insert copies, which changes nothing
    }
    return false;
}

// OnChange comes last, when text, position and selection already agree, so a handler can read the
// value or disable the control.
template <class Operation>
void SpinEdit::Perform(Operation operation) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    model_.Select(start, end);
    const core::TextSelection shownSelection = model_.Selection();
    const core::SpinEditUpdate update = operation();
    if (update.beep) {
        MessageBeep(MB_OK);
    }
    if (update.textChanged) {
        ShowText(update.text);
        SendMessageW(upDown_, UDM_SETPOS32, 0, model_.Value());
    }
    // Replacing the text moves the caret, so the selection is set again even if it equals the
    // earlier one.
    if (update.textChanged || update.selection != shownSelection) {
        SendMessageW(edit_, EM_SETSEL, update.selection.start, update.selection.end);
    }
    // Separate from textChanged: the text can change without an event.
    if (update.changedTo && OnChange) {
        OnChange(*this);
    }
}

void SpinEdit::ShowText(const std::wstring& text) {
    if (model_.CanUndo()) {
        // Replacing through the edit keeps its own undo flag up, so its context menu offers Undo.
        SendMessageW(edit_, EM_SETSEL, 0, -1);
        SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    } else {
        // This clears the edit's undo flag, in line with a model that has nothing to undo.
        SetWindowTextW(edit_, text.c_str());
    }
}

void SpinEdit::PasteFromClipboard() {
    // The clipboard is closed again before Perform runs, so an OnChange handler can open it.
    if (const std::optional<std::wstring> text = ClipboardText(edit_)) {
        Perform([this, &text] { return model_.Paste(*text); });
    }
}

void SpinEdit::CutToClipboard() {
    // Copying comes first, while the selected text is still there.
    SendMessageW(edit_, WM_COPY, 0, 0);
    Perform([this] { return model_.Cut(); });
}

void SpinEdit::Step(int direction) {
    Perform([this, direction] { return model_.Step(direction); });
}

void SpinEdit::StepByWheel(WPARAM wParam) {
    const int steps = wheel_.Add(GET_WHEEL_DELTA_WPARAM(wParam));
    // The sign of steps: -2 gives 0 - 1 = -1, and the loop runs for 0 and -1. Zero steps run
    // nothing. Each step is its own Perform and may raise its own event.
    const int direction = (steps > 0) - (steps < 0);
    for (int step = 0; step != steps; step += direction) {
        Step(direction);
    }
}

void SpinEdit::AdoptShownText() {
    const int length = GetWindowTextLengthW(edit_);
    // One more for the terminator: "12" needs 3 characters, and the resize cuts back to the 2
    // copied.
    std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(GetWindowTextW(edit_, shown.data(), length + 1)));
    if (shown == model_.Text()) {
        return;  // our own text, or nothing new
    }
    // If this shows a corrected text, EN_CHANGE comes back here and ends at the comparison above.
    Perform([this, &shown] { return model_.Replaced(shown); });
}

}  // namespace platform
