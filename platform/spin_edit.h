#pragma once

#include <windows.h>

#include <functional>

#include "core/spin_edit_model.h"
#include "core/wheel_steps.h"

namespace platform {

// An integer spin edit: an edit control with an up-down beside it. The core model decides every text;
// the two windows only pass on what the user did and show the answer.
class SpinEdit {
public:
    struct Design {
        int left, top, width, height;
        int minValue, maxValue, value, maxLength;
    };

    // Created disabled, showing the design value; nothing fires before OnChange is assigned.
    SpinEdit(HWND parent, const Design& design, HFONT font, int controlId);
    ~SpinEdit();
    SpinEdit(const SpinEdit&) = delete;
    SpinEdit& operator=(const SpinEdit&) = delete;

    HWND Handle() const { return edit_; }
    HWND UpDownHandle() const { return upDown_; }
    double Value() const { return model_.Value(); }
    // Switches both windows; the value stays and no event fires.
    void SetEnabled(bool enabled);

    std::function<void(SpinEdit& sender)> OnChange;

private:
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    static LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

    void FitIntoDesign(const Design& design);
    LRESULT HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleChar(wchar_t character);
    bool HandleKeyDown(WPARAM key);
    LRESULT HandleUpDownMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Hands the control's current selection to the model, runs `operation` and shows its result.
    template <class Operation>
    void Perform(Operation operation);
    void ShowText(const std::wstring& text);
    void PasteFromClipboard();
    void CutToClipboard();
    void Step(int direction);
    void StepByWheel(WPARAM wParam);
    // The edit's text changed without us: the rules decide what it shows.
    void AdoptShownText();

    // Held-button repeat, driven by our own timer on the up-down.
    int ButtonAt(LPARAM point) const;  // +1 upper half, -1 lower half, 0 outside
    void PressButton(int direction);
    void RepeatStep();
    void ReleaseButton();

    core::SpinEditModel model_;
    core::WheelSteps wheel_;
    HWND parent_;
    HWND edit_ = nullptr;
    HWND upDown_ = nullptr;
    int heldButton_ = 0;
    bool cursorOnHeldButton_ = false;
    int repeats_ = 0;
};

}  // namespace platform
