// Runs each test class over the real window, in umockdev's fake sysfs and /dev.
#include <QApplication>
#include <QTest>

#include "test_classes.h"
#include "umockdev_wrapper.h"

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    QApplication application(argc, argv);
    int failed = 0;
    for (const auto& make : TestClasses()) {
        const auto test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
