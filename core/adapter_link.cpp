/*
 * Ties the window to the held adapter: `current_` is null while none is held, and each handler
 * tests it first, so repeated notifications do nothing.
 */
#include "core/adapter_link.h"

#include "core/adapter_match.h"

namespace core {

void AdapterLink::DevicesChanged() {
    if (current_) {
        return;
    }
    // On success the lender has set `current_`; otherwise the window stays as it was until the
    // next device change.
    if (!lender_.CheckOutMatching(current_, MatchDevice)) {
        return;
    }
    view_.SetOptionControlsEnabled(true);
    view_.ShowMainWindow();
}

void AdapterLink::DeviceUnplugged() {
    if (!current_) {
        return;
    }
    view_.SetOptionControlsEnabled(false);
    lender_.CheckInDevice(current_);
    view_.HideMainWindow();
}

void AdapterLink::OptionsChanged() {
    if (!current_) {
        return;
    }
    const ConfigReport report = EncodeConfigReport(view_.ReadOptions());
    // A refused write changes nothing: the next change sends the whole configuration again.
    unsigned long written = 0;
    current_->WriteOutputReport(report.data(), static_cast<unsigned long>(report.size()), written);
}

void AdapterLink::Release() { lender_.CheckInDevice(current_); }

}  // namespace core
