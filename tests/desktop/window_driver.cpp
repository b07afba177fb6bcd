/*
 * Clicks and counts the window's option controls, prepares saved profiles, and turns the bytes
 * that reached a fake device node into hex text for comparison. A stalled adapter is imitated by a
 * FIFO filled to the brim before the node is pointed at it. A test then empties it with Drain,
 * which makes room for a waiting write, and skips the filler bytes to find the reports.
 */
#include "window_driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "linux/config_file.h"
#include "linux/profile_store.h"

std::string Hex(const std::string& bytes) {
    std::string text;
    // As plain signed char, a byte such as 0x80 would widen to FFFFFF80 and be cut short in the
    // buffer.
    for (const unsigned char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

std::string Written(Testbed& bed, int number, std::size_t reports) {
    // Two expected reports ask for 7 bytes, one more than they hold, so they alone do not satisfy
    // the read.
    return Hex(ReadArrived(bed.NodeFd(number), reports * 3 + 1));
}

namespace {

int EnabledCount(const MainWindow& window) {
    // The channel box and eight option boxes make nine. A mixed state counts 1 to 8, so
    // OptionsEnabled and OptionsDisabled both return false for it.
    int enabled = window.ChannelSpinBox()->isEnabled() ? 1 : 0;
    for (std::size_t bit = 0; bit < 8; ++bit) enabled += window.OptionBox(bit)->isEnabled() ? 1 : 0;
    return enabled;
}

}  // namespace

bool OptionsEnabled(const MainWindow& window) { return EnabledCount(window) == 9; }
bool OptionsDisabled(const MainWindow& window) { return EnabledCount(window) == 0; }

void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

StalledNode::StalledNode(Testbed& bed, int number) {
    QCOMPARE(::mkfifo(fifo_.c_str(), 0600), 0);
    // Opening for both directions does not wait for a second process and keeps a reader on the
    // FIFO. Without blocking, the fill loop ends when a write no longer fits.
    adapter_ = tarvik::UniqueFd(::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    QVERIFY(adapter_);
    while (::write(adapter_.Get(), "   ", 3) == 3) filler_ += 3;
    bed.RedirectNode(number, fifo_.c_str());
}

std::string Drain(int fd) {
    std::string bytes;
    char chunk[4096];
    // An empty descriptor gives -1 and a closed one 0; either ends the loop.
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
}

void SaveTwoProfiles(const ScratchConfigHome& home) {
    core::SavedConfig standard;
    standard.options.options[0] = true;
    QCOMPARE(tarvik::SaveConfig(home.ConfigFile(), standard), std::string());
    QVERIFY(!tarvik::LoadProfiles(home.ConfigFile()).error);
    core::SavedConfig quad;
    quad.options.options[1] = true;
    quad.options.firstButtonChannel = 9;
    QVERIFY(!tarvik::SaveProfile(home.ConfigFile(), "Quad", quad).error);
}

core::AdapterOptions ProfileOptions(const ScratchConfigHome& home, const std::string& name) {
    const tarvik::ProfileList list = tarvik::LoadProfiles(home.ConfigFile());
    const tarvik::Profile* profile = list.Find(name);
    // Returned by value, because the list that was searched ends with this function.
    return profile ? profile->config.options : core::AdapterOptions{};
}
