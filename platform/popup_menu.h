#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/unique_handles.h"

namespace platform {

class MenuItem {
public:
    MenuItem(UINT id, std::wstring caption) : id_(id), caption_(std::move(caption)) {}
    UINT Id() const { return id_; }
    const std::wstring& Caption() const { return caption_; }
    std::function<void(MenuItem& sender)> OnClick;

private:
    UINT id_;
    std::wstring caption_;
};

// A popup menu of plain items: no default item, no shortcut, no image.
class PopupMenu {
public:
    PopupMenu();
    MenuItem& Add(const std::wstring& caption);

    bool AutoPopup = true;

    // Opens at a screen point and returns when the menu has closed; the chosen item's command is
    // posted to `owner`, whose handling passes it to Dispatch.
    void Popup(HWND owner, POINT at) const;
    // Runs the OnClick of the item with this command id; false when it is none of ours.
    bool Dispatch(UINT commandId);

private:
    UniqueMenu menu_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace platform
