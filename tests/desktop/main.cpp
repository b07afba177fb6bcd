// Runs each test class over the real window, in umockdev's fake sysfs and /dev: all of them, or the one whose
// name comes first among the arguments (the rest go to Qt Test).
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "desktop/translation.h"
#include "scratch.h"
#include "test_classes.h"
#include "umockdev_wrapper.h"

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    const char* only = nullptr;
    if (argc > 1 && argv[1][0] != '-') {
        only = argv[1];
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    // No test reads or writes the user's own configuration; each test has a fresh one besides.
    const ScratchConfigHome home;
    QApplication application(argc, argv);
    // As the program starts: each class begins in the language the test's locale gives, whichever ran before.
    InstallTranslation(application, QLocale::system());
    int failed = 0;
    int ran = 0;
    for (const auto& testClass : TestClasses()) {
        if (only && std::strcmp(only, testClass.name) != 0) continue;
        ++ran;
        const auto test = testClass.make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    if (ran == 0) {
        std::fprintf(stderr, "no test class named %s\n", only);
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
