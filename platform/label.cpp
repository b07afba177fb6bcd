/*
 * Creates a static text control that is just as large as its caption in the form's font. The text
 * is measured on the screen's device context before the window exists, so the width and height in
 * the design are not used.
 */
#include "platform/label.h"

#include "platform/system_error.h"

namespace platform {

namespace {

SIZE TextSize(const wchar_t* text, HFONT font) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT bounds{};
    // Measures without drawing. DT_NOPREFIX matches the control's SS_NOPREFIX, so an ampersand is
    // counted as the visible character it will be.
    DrawTextW(dc, text, -1, &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace

Label::Label(Form& parent, const ControlDesign& design) {
    const SIZE size = TextSize(design.caption, parent.Font());
    handle_ = CreateWindowExW(0, L"STATIC", design.caption, WS_CHILD | WS_VISIBLE | WS_DISABLED | SS_LEFT | SS_NOPREFIX,
                              design.left, design.top, size.cx, size.cy, parent.Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!handle_) {
        throw SystemError("Label cannot be created");
    }
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent.Font()), FALSE);
}

void Label::SetEnabled(bool enabled) { SetControlEnabled(handle_, enabled); }

}  // namespace platform
