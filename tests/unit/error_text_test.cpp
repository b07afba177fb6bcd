#include "core/error_text.h"

#include <gtest/gtest.h>

TEST(ErrorText, AddsAFullStopOnlyWhereMissing) {
    const struct {
        const wchar_t* message;
        const wchar_t* shown;
    } cases[] = {
        {L"Window cannot be created", L"Window cannot be created."},
        {L"Already ends.", L"Already ends."},
        {L"Question?", L"Question?."},
        {L"", L"."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::WithFullStop(c.message), c.shown);
    }
}

TEST(ErrorText, StartupErrorNamesKindModuleAndMessage) {
    EXPECT_EQ(core::StartupErrorText(L"core::Exception", L"TarvikRC.exe", L"Window cannot be created"),
              L"Exception core::Exception in module TarvikRC.exe.\n\nWindow cannot be created.");
}
