#include "window_driver.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTest>

#include <cstdio>

#include "desktop/main_window.h"

std::string Hex(const std::string& bytes) {
    std::string text;
    for (const unsigned char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

std::string Written(Testbed& bed, int number, std::size_t reports) {
    return Hex(ReadArrived(bed.NodeFd(number), reports * 3 + 1));
}

namespace {

int EnabledCount(const MainWindow& window) {
    int enabled = window.ChannelSpinBox()->isEnabled() ? 1 : 0;
    for (std::size_t bit = 0; bit < 8; ++bit) enabled += window.OptionBox(bit)->isEnabled() ? 1 : 0;
    return enabled;
}

}  // namespace

bool OptionsEnabled(const MainWindow& window) { return EnabledCount(window) == 9; }
bool OptionsDisabled(const MainWindow& window) { return EnabledCount(window) == 0; }

void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
