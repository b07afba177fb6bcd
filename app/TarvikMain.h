#pragma once

#include <memory>

#include "platform/check_box.h"
#include "platform/form.h"
#include "platform/hid_controller.h"
#include "platform/label.h"
#include "platform/popup_menu.h"
#include "platform/spin_edit.h"
#include "platform/tray_icon.h"

// The program's only window: the adapter's options, the tray icon with its menu, and the device link.
class TTarvikMainForm : public platform::Form {
public:
    TTarvikMainForm();
    ~TTarvikMainForm() override;

    std::unique_ptr<platform::TrayIcon> CoolTrayIcon;
    std::unique_ptr<platform::PopupMenu> TrayPopup;
    platform::MenuItem* Konfiguration1 = nullptr;
    platform::MenuItem* Beenden1 = nullptr;
    std::unique_ptr<platform::Label> FromChannel;
    std::unique_ptr<platform::Label> ToButtons;
    std::unique_ptr<platform::SpinEdit> ChannelToButtons;
    std::unique_ptr<platform::CheckBox> CH12_34;
    std::unique_ptr<platform::CheckBox> CH3_4;
    std::unique_ptr<platform::CheckBox> CH1_2;
    std::unique_ptr<platform::CheckBox> Inv5;
    std::unique_ptr<platform::CheckBox> Inv4;
    std::unique_ptr<platform::CheckBox> Inv3;
    std::unique_ptr<platform::CheckBox> Inv2;
    std::unique_ptr<platform::CheckBox> Inv1;
    std::unique_ptr<platform::HidDeviceController> HidCtl;
    bool AllowClose = false;
    platform::HidDevice* CurrentDevice = nullptr;

    void ShowMainWindow();
    void HideMainWindow();
    void SetOptionControlsEnabled(bool enabled);
    // Gives a held adapter back to the controller; nothing when none is held.
    void ReleaseCurrentDevice();

private:
    void FormCreate(platform::Form& sender);
    void FormCloseQuery(platform::Form& sender, bool& canClose);
    void Konfiguration1Click(platform::MenuItem& sender);
    void Beenden1Click(platform::MenuItem& sender);
    void WMQueryEndSession(platform::Message& message);
    void WMEndSession(platform::Message& message);
    void HidCtlDeviceChange(platform::HidDeviceController& sender);
    void HidCtlDeviceUnplug(platform::HidDevice& hidDev);
    void CheckBoxClick();

    void CreateControls();
    void CreateComponents();
};
