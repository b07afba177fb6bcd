/*
 * Builds the main window with its tray icon and menu, and routes their events. Option changes and
 * the controller's device notifications go to DeviceLink, which reaches the window through the
 * OptionView methods to read the options, switch the controls and show or hide the window.
 * AllowClose ties the closing paths together: while it is false, a close only hides the window,
 * and the tray menu's exit or the end of the session sets it.
 */
#include "app/TarvikMain.h"

#include <vector>

#include "core/placement.h"
#include "platform/application.h"
#include "platform/screen.h"

using platform::Application;

TTarvikMainForm::TTarvikMainForm(platform::FormHost& host) : Form(host, design::kTarvikMainForm) {
    CreateControls();
    CreateComponents();
    // Both Loaded calls wait until CreateComponents has set the properties, the handlers and
    // DeviceLink, because a device notification goes straight to DeviceLink without a null check.
    CoolTrayIcon->Loaded();
    HidCtl->Loaded();
    OnCreate = [this](Form& sender) { FormCreate(sender); };
    OnCloseQuery = [this](Form& sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    SetMessageHandler(WM_QUERYENDSESSION, [this](platform::Message& message) { WMQueryEndSession(message); });
    SetMessageHandler(WM_ENDSESSION, [this](platform::Message& message) { WMEndSession(message); });
    FinishCreate();
}

// The controller goes first, so no device notification reaches controls that are already gone.
TTarvikMainForm::~TTarvikMainForm() {
    HidCtl.reset();
    // The icon goes before the menu, as its PopupMenu is a plain pointer to the object TrayPopup
    // owns.
    CoolTrayIcon.reset();
    TrayPopup.reset();
}

void TTarvikMainForm::CreateControls() {
    FromChannel = std::make_unique<platform::Label>(*this, design::kFromChannel);
    ToButtons = std::make_unique<platform::Label>(*this, design::kToButtons);
    ChannelToButtons = std::make_unique<platform::SpinEdit>(Handle(), design::kChannelToButtons, Font(), 0);
    // Creation follows the design from the bottom box up, but storage goes by bit: the first row,
    // CH12_34, lands in slot 7 and the last, Inv1, in slot 0. The design's static_assert ensures
    // that no slot stays null.
    for (const design::OptionBoxDesign& box : design::kOptionBoxes) {
        OptionBoxes[box.bit] = std::make_unique<platform::CheckBox>(*this, box.control);
        OptionBoxes[box.bit]->OnClick = [this](platform::CheckBox&) { CheckBoxClick(); };
    }
    // Tab runs down the column, which is bit order, to the spin edit.
    std::vector<HWND> tabOrder;
    for (const std::unique_ptr<platform::CheckBox>& box : OptionBoxes) {
        tabOrder.push_back(box->Handle());
    }
    tabOrder.push_back(ChannelToButtons->Handle());
    SetTabOrder(tabOrder);
    // The spin edit can share the boxes' handler because ReadOptions collects the state of all
    // nine controls, whichever one changed.
    ChannelToButtons->OnChange = [this](platform::SpinEdit&) { CheckBoxClick(); };
}

void TTarvikMainForm::CreateComponents() {
    CoolTrayIcon = std::make_unique<platform::TrayIcon>(*this);
    TrayPopup = std::make_unique<platform::PopupMenu>();
    Konfiguration1 = &TrayPopup->Add(L"Konfiguration...");
    Beenden1 = &TrayPopup->Add(L"Beenden");
    Konfiguration1->OnClick = [this](platform::MenuItem& sender) { Konfiguration1Click(sender); };
    Beenden1->OnClick = [this](platform::MenuItem& sender) { Beenden1Click(sender); };
    CoolTrayIcon->PopupMenu = TrayPopup.get();
    CoolTrayIcon->LeftPopup = true;
    CoolTrayIcon->StartMinimized = true;
    CoolTrayIcon->MinimizeToTray = true;
    HidCtl = std::make_unique<platform::HidDeviceController>(Application::Instance());
    HidCtl->OnDeviceChange = [this](platform::HidDeviceController& sender) { HidCtlDeviceChange(sender); };
    HidCtl->OnDeviceUnplug = [this](platform::HidDevice& hidDev) { HidCtlDeviceUnplug(hidDev); };
    // Needs HidCtl to exist. The handlers above look DeviceLink up when they run, so they could be
    // assigned before it was set.
    DeviceLink = std::make_unique<core::AdapterLink>(*HidCtl, *this);
}

void TTarvikMainForm::FormCreate(platform::Form&) {
    AllowClose = false;
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const core::Point placed = core::PlaceAtPrimaryWorkArea(
        platform::Screen::Instance().DescribeAll(), outer.right - outer.left, outer.bottom - outer.top,
        {outer.left, outer.top});
    SetTop(placed.y);
    SetLeft(placed.x);
}

void TTarvikMainForm::ShowMainWindow() {
    Application& application = Application::Instance();
    // ShowMainForm acts on the application's main form, so nothing happens unless that is this
    // window.
    if (application.MainForm() != this) {
        return;
    }
    application.ShowMainForm();
}

void TTarvikMainForm::HideMainWindow() { Application::Instance().HideMainForm(); }

void TTarvikMainForm::SetOptionControlsEnabled(bool enabled) {
    for (const std::unique_ptr<platform::CheckBox>& box : OptionBoxes) {
        box->SetEnabled(enabled);
    }
    ChannelToButtons->SetEnabled(enabled);
    FromChannel->SetEnabled(enabled);
    ToButtons->SetEnabled(enabled);
}

core::AdapterOptions TTarvikMainForm::ReadOptions() const {
    core::AdapterOptions state;
    for (std::size_t bit = 0; bit < OptionBoxes.size(); ++bit) {
        state.options[bit] = OptionBoxes[bit]->Checked();
    }
    state.firstButtonChannel = ChannelToButtons->Value();
    return state;
}

void TTarvikMainForm::ReleaseCurrentDevice() { DeviceLink->Release(); }

void TTarvikMainForm::FormCloseQuery(platform::Form&, bool& canClose) {
    canClose = AllowClose;
    if (!canClose) {
        HideMainWindow();
    }
}

void TTarvikMainForm::Konfiguration1Click(platform::MenuItem&) { ShowMainWindow(); }

void TTarvikMainForm::Beenden1Click(platform::MenuItem&) {
    // Set before Close, or FormCloseQuery would turn the exit into a hide. The adapter is given
    // back while the window still exists.
    AllowClose = true;
    ReleaseCurrentDevice();
    Close();
}

void TTarvikMainForm::WMQueryEndSession(platform::Message& message) {
    AllowClose = true;
    // A nonzero answer agrees to the end of the session; AllowClose keeps a following close from
    // being refused.
    message.result = 1;
}

void TTarvikMainForm::WMEndSession(platform::Message& message) {
    // wParam is 0 when the session end was called off; the message then stays as it came.
    if (message.wParam == 1) {
        message.result = 0;
    }
}

void TTarvikMainForm::HidCtlDeviceChange(platform::HidDeviceController&) { DeviceLink->DevicesChanged(); }

void TTarvikMainForm::HidCtlDeviceUnplug(platform::HidDevice&) { DeviceLink->DeviceUnplugged(); }

void TTarvikMainForm::CheckBoxClick() { DeviceLink->OptionsChanged(); }
