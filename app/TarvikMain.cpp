#include "app/TarvikMain.h"

#include "app/TarvikMain_design.h"
#include "app/device.h"
#include "core/config_report.h"
#include "core/placement.h"
#include "platform/application.h"
#include "platform/screen.h"

using platform::Application;

TTarvikMainForm::TTarvikMainForm() : Form(design::kTarvikMainForm) {
    CreateControls();
    CreateComponents();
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
    CoolTrayIcon.reset();
    TrayPopup.reset();
}

void TTarvikMainForm::CreateControls() {
    FromChannel = std::make_unique<platform::Label>(*this, design::kFromChannel);
    ToButtons = std::make_unique<platform::Label>(*this, design::kToButtons);
    ChannelToButtons = std::make_unique<platform::SpinEdit>(Handle(), design::kChannelToButtons, Font(), 0);
    CH12_34 = std::make_unique<platform::CheckBox>(*this, design::kCH12_34);
    CH3_4 = std::make_unique<platform::CheckBox>(*this, design::kCH3_4);
    CH1_2 = std::make_unique<platform::CheckBox>(*this, design::kCH1_2);
    Inv5 = std::make_unique<platform::CheckBox>(*this, design::kInv5);
    Inv4 = std::make_unique<platform::CheckBox>(*this, design::kInv4);
    Inv3 = std::make_unique<platform::CheckBox>(*this, design::kInv3);
    Inv2 = std::make_unique<platform::CheckBox>(*this, design::kInv2);
    Inv1 = std::make_unique<platform::CheckBox>(*this, design::kInv1);
    SetTabOrder({Inv1->Handle(), Inv2->Handle(), Inv3->Handle(), Inv4->Handle(), Inv5->Handle(), CH1_2->Handle(),
                 CH3_4->Handle(), CH12_34->Handle(), ChannelToButtons->Handle()});
    for (platform::CheckBox* box : {CH12_34.get(), CH3_4.get(), CH1_2.get(), Inv5.get(), Inv4.get(), Inv3.get(),
                                    Inv2.get(), Inv1.get()}) {
        box->OnClick = [this](platform::CheckBox&) { CheckBoxClick(); };
    }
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
    if (application.MainForm() != this) {
        return;
    }
    application.ShowMainForm();
}

void TTarvikMainForm::HideMainWindow() { Application::Instance().HideMainForm(); }

void TTarvikMainForm::SetOptionControlsEnabled(bool enabled) {
    for (platform::CheckBox* box : {Inv1.get(), Inv2.get(), Inv3.get(), Inv4.get(), Inv5.get(), CH1_2.get(),
                                    CH3_4.get(), CH12_34.get()}) {
        box->SetEnabled(enabled);
    }
    ChannelToButtons->SetEnabled(enabled);
    FromChannel->SetEnabled(enabled);
    ToButtons->SetEnabled(enabled);
}

void TTarvikMainForm::ReleaseCurrentDevice() {
    HidCtl->CheckInDevice(CurrentDevice);
    CurrentDevice = nullptr;
}

void TTarvikMainForm::FormCloseQuery(platform::Form&, bool& canClose) {
    canClose = AllowClose;
    if (!canClose) {
        HideMainWindow();
    }
}

void TTarvikMainForm::Konfiguration1Click(platform::MenuItem&) { ShowMainWindow(); }

void TTarvikMainForm::Beenden1Click(platform::MenuItem&) {
    AllowClose = true;
    ReleaseCurrentDevice();
    Close();
}

void TTarvikMainForm::WMQueryEndSession(platform::Message& message) {
    AllowClose = true;
    message.result = 1;
}

void TTarvikMainForm::WMEndSession(platform::Message& message) {
    if (message.wParam == 1) {
        message.result = 0;
    }
}

void TTarvikMainForm::HidCtlDeviceChange(platform::HidDeviceController&) {
    if (CurrentDevice) {
        return;
    }
    if (!HidCtl->CheckOutMatching(CurrentDevice, MatchDevice)) {
        return;
    }
    SetOptionControlsEnabled(true);
    ShowMainWindow();
}

void TTarvikMainForm::HidCtlDeviceUnplug(platform::HidDevice&) {
    if (!CurrentDevice) {
        return;
    }
    SetOptionControlsEnabled(false);
    HidCtl->CheckInDevice(CurrentDevice);
    CurrentDevice = nullptr;
    HideMainWindow();
}

void TTarvikMainForm::CheckBoxClick() {
    if (!CurrentDevice) {
        return;
    }
    core::AdapterOptions state;
    state.options = {Inv1->Checked(), Inv2->Checked(), Inv3->Checked(), Inv4->Checked(),
                     Inv5->Checked(), CH1_2->Checked(), CH3_4->Checked(), CH12_34->Checked()};
    state.firstButtonChannel = ChannelToButtons->Value();
    WriteConfigReport(*CurrentDevice, core::EncodeConfigReport(state));
}
