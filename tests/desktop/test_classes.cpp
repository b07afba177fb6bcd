/*
 * Keeps the one list, made on first call so that static registrations can fill it in whatever
 * order.
 */
#include "test_classes.h"

std::vector<TestClass>& TestClasses() {
    static std::vector<TestClass> classes;
    return classes;
}
