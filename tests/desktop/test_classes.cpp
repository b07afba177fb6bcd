#include "test_classes.h"

std::vector<TestClassMaker>& TestClasses() {
    static std::vector<TestClassMaker> classes;
    return classes;
}
