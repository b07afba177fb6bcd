// Runs each test class over the real window, in umockdev's fake sysfs and /dev.
#include <QApplication>
#include <QTest>

#include "scratch.h"
#include "test_classes.h"
#include "umockdev_wrapper.h"

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    // No test reads or writes the user's own configuration; each test has a fresh one besides.
    const ScratchConfigHome home;
    QApplication application(argc, argv);
    int failed = 0;
    for (const auto& make : TestClasses()) {
        const auto test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
