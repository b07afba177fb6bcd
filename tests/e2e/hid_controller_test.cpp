/*
 * Checks that a second HidDeviceController is refused while one exists, and that a new one can be
 * made once the first is destroyed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/hid_controller.h"
#include "platform/window.h"

namespace {

// Turns an exception that reaches the error handler into a test failure, so that it cannot pass
// unnoticed.
class FailOnError : public platform::ErrorHandler {
public:
    void HandleException(std::exception_ptr) override { ADD_FAILURE() << "an error escaped a message handler"; }
};

// Stands in for the application window that a controller attaches to.
class BareWindow : public FailOnError, public platform::Window {
public:
    // FailOnError is listed as the first base, so it is already constructed when Window is given
    // the reference to it.
    BareWindow() : Window(static_cast<platform::ErrorHandler&>(*this)) {
        CreateHandle(L"TestBareWindow", 0, WS_POPUP, 0, 0, 0, 0, nullptr);
    }
};

TEST(HidDeviceController, OnlyOneMayExistInAProcess) {
    BareWindow window;
    {
        platform::HidDeviceController first(window);
        try {
            platform::HidDeviceController second(window);
            FAIL() << "a second controller was made";
        } catch (const platform::EControllerError& error) {
            EXPECT_STREQ(error.what(), "Only one TJvHidDeviceController allowed per program");
        }
    }
    // The inner block has ended, so the first controller has been destroyed by now.
    EXPECT_NO_THROW(platform::HidDeviceController again(window)) << "the rule is about controllers that exist";
}

}  // namespace
