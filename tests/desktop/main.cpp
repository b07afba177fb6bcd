// Runs each test class over the real window, in umockdev's fake sysfs and /dev: all of them, or the one whose
// name comes first among the arguments, optionally only its share K/N of the test functions (every Nth from
// the Kth), so that the test command runs a long class side by side too. The other arguments go to Qt Test.
#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QMetaMethod>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/translation.h"
#include "scratch.h"
#include "test_classes.h"
#include "umockdev_wrapper.h"

namespace {

bool IsTestFunction(const QMetaMethod& method) {
    static const QByteArray kFixtures[] = {"initTestCase", "cleanupTestCase", "init", "cleanup"};
    if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
        method.parameterCount() != 0 || method.name().endsWith("_data")) {
        return false;
    }
    for (const auto& fixture : kFixtures) {
        if (method.name() == fixture) return false;
    }
    return true;
}

// The test functions of the share, in their order of declaration.
std::vector<QByteArray> Share(const QObject& test, int part, int parts) {
    const QMetaObject& meta = *test.metaObject();
    std::vector<QByteArray> names;
    int index = 0;
    for (int method = meta.methodOffset(); method < meta.methodCount(); ++method) {
        if (!IsTestFunction(meta.method(method))) continue;
        if (index++ % parts == part - 1) names.push_back(meta.method(method).name());
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    const char* only = nullptr;
    int part = 0;
    int parts = 0;
    if (arguments.size() > 1 && arguments[1][0] != '-') {
        only = arguments[1];
        arguments.erase(arguments.begin() + 1);
        if (arguments.size() > 1 && std::sscanf(arguments[1], "%d/%d", &part, &parts) == 2) {
            arguments.erase(arguments.begin() + 1);
        }
    }
    // No test reads or writes the user's own configuration; each test has a fresh one besides.
    const ScratchConfigHome home;
    int applicationArgc = static_cast<int>(arguments.size());
    QApplication application(applicationArgc, arguments.data());
    // As the program starts: each class begins in the language the test's locale gives, whichever ran before.
    InstallTranslation(application, QLocale::system());
    int failed = 0;
    int ran = 0;
    for (const auto& testClass : TestClasses()) {
        if (only && std::strcmp(only, testClass.name) != 0) continue;
        ++ran;
        const auto test = testClass.make();
        std::vector<char*> testArguments = arguments;
        std::vector<QByteArray> share;
        if (parts > 0) {
            share = Share(*test, part, parts);
            if (share.empty()) {
                std::printf("%s has no test function in share %d/%d\n", testClass.name, part, parts);
                continue;
            }
            for (auto& name : share) testArguments.insert(testArguments.begin() + 1, name.data());
        }
        failed += QTest::qExec(test.get(), static_cast<int>(testArguments.size()), testArguments.data());
    }
    if (ran == 0) {
        std::fprintf(stderr, "no test class named %s\n", only);
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
