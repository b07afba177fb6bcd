/*
 * Builds a native popup menu and keeps its items beside it, linked by command id. Popup shows the
 * menu, and Dispatch finds the item for the command that the owner receives.
 */
#include "platform/popup_menu.h"

#include "platform/system_error.h"

namespace platform {

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
    if (!menu_) {
        throw SystemError("Menu cannot be created");
    }
}

MenuItem& PopupMenu::Add(const std::wstring& caption) {
    // Ids follow the order of adding: 1, 2, 3. A failed append throws before the item is stored,
    // so the next attempt reuses its id.
    const UINT id = static_cast<UINT>(items_.size()) + 1;
    auto item = std::make_unique<MenuItem>(id, caption);
    if (!AppendMenuW(menu_.Get(), MF_STRING, id, item->Caption().c_str())) {
        throw SystemError("Menu item cannot be added");
    }
    items_.push_back(std::move(item));
    return *items_.back();
}

void PopupMenu::Popup(HWND owner, POINT at) const {
    TrackPopupMenu(menu_.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

bool PopupMenu::Dispatch(UINT commandId) {
    for (const auto& item : items_) {
        if (item->Id() == commandId) {
            if (item->OnClick) {
                item->OnClick(*item);
            }
            return true;
        }
    }
    return false;
}

}  // namespace platform
