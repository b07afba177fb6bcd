#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Each test file registers its class here, so that one binary runs them all in one application.
using TestClassMaker = std::function<std::unique_ptr<QObject>()>;
std::vector<TestClassMaker>& TestClasses();

template <typename Test>
struct RegisterTestClass {
    RegisterTestClass() { TestClasses().push_back([] { return std::make_unique<Test>(); }); }
};
