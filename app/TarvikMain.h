#pragma once

#include <array>
#include <memory>

#include "app/TarvikMain_design.h"
#include "core/adapter_link.h"
#include "platform/check_box.h"
#include "platform/form.h"
#include "platform/hid_controller.h"
#include "platform/label.h"
#include "platform/popup_menu.h"
#include "platform/spin_edit.h"
#include "platform/tray_icon.h"

// The program's only window: the adapter's options, the tray icon with its menu, and the device link.
class TTarvikMainForm : public platform::Form, public core::OptionView {
public:
    explicit TTarvikMainForm(platform::FormHost& host);
    ~TTarvikMainForm() override;

    std::unique_ptr<platform::TrayIcon> CoolTrayIcon;
    std::unique_ptr<platform::PopupMenu> TrayPopup;
    platform::MenuItem* Konfiguration1 = nullptr;
    platform::MenuItem* Beenden1 = nullptr;
    std::unique_ptr<platform::Label> FromChannel;
    std::unique_ptr<platform::Label> ToButtons;
    std::unique_ptr<platform::SpinEdit> ChannelToButtons;
    // Inv1 to CH12_34, indexed by design::OptionBit.
    std::array<std::unique_ptr<platform::CheckBox>, design::kOptionBoxes.size()> OptionBoxes;
    std::unique_ptr<platform::HidDeviceController> HidCtl;
    bool AllowClose = false;
    // Holds CurrentDevice, the adapter checked out of HidCtl.
    std::unique_ptr<core::AdapterLink> DeviceLink;

    void ShowMainWindow() override;
    void HideMainWindow() override;
    void SetOptionControlsEnabled(bool enabled) override;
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

    core::AdapterOptions ReadOptions() const override;

    void CreateControls();
    void CreateComponents();
};
