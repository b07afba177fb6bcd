/*
 * Routes main through umockdev's wrapper before GoogleTest runs the tests.
 */
#include <gtest/gtest.h>

#include "umockdev_wrapper.h"

int main(int argc, char** argv) {
    RunUnderUmockdev(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
