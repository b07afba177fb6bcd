#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Each test file registers its class here, so that one binary runs them all in one application, or the one
// class that its first argument names: the test command runs the classes side by side.
struct TestClass {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};
std::vector<TestClass>& TestClasses();

template <typename Test>
struct RegisterTestClass {
    RegisterTestClass() {
        TestClasses().push_back({Test::staticMetaObject.className(), [] { return std::make_unique<Test>(); }});
    }
};
