/*
 * Tests the text shown for an error and the facts it is made from. WithFullStop closes a message,
 * StartupErrorText puts class name, module, offset and message together, RaisedAt tells where a
 * core::Exception was thrown, and ErrorClassName gives an error's class. Each is called on its
 * own, with fixed values or with exceptions made here.
 */
#include "core/error_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/exception.h"

TEST(ErrorText, AddsAFullStopOnlyWhereMissing) {
    // Just the full stop counts as an ending, so a question mark gets one added and an empty
    // message becomes a lone full stop.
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

TEST(ErrorText, StartupErrorNamesKindModuleAddressAndMessage) {
    const struct {
        const wchar_t* kind;
        // No value leaves out the address part altogether, while 0 is a real offset and prints as
        // +0x0.
        std::optional<std::uintptr_t> offset;
        const wchar_t* message;
        const wchar_t* shown;
    } cases[] = {
        {L"core::Exception", 0x1A2B3, L"Window cannot be created",
         L"Exception core::Exception in module TarvikRC.exe at TarvikRC.exe+0x1A2B3.\n\nWindow cannot be created."},
        {L"core::Exception", 0x1000, L"Ends in a full stop.",
         L"Exception core::Exception in module TarvikRC.exe at TarvikRC.exe+0x1000.\n\nEnds in a full stop."},
        {L"core::Exception", 0, L"At the base",
         L"Exception core::Exception in module TarvikRC.exe at TarvikRC.exe+0x0.\n\nAt the base."},
        {L"core::Exception", 0xFEDCBA9, L"Wide offset",
         L"Exception core::Exception in module TarvikRC.exe at TarvikRC.exe+0xFEDCBA9.\n\nWide offset."},
        // Errors that are not the program's own carry no address.
        {L"std::bad_alloc", std::nullopt, L"std::bad_alloc",
         L"Exception std::bad_alloc in module TarvikRC.exe.\n\nstd::bad_alloc."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::StartupErrorText(c.kind, L"TarvikRC.exe", c.offset, c.message), c.shown);
    }
}

namespace {

// Inlined copies could give one throw statement several addresses, which would upset the
// comparisons below.
[[gnu::noinline]] void RaiseAt(int site) {
    if (site == 0) {
        throw core::Exception("first site");
    }
    throw core::Exception("second site");
}

const void* RaisedAtSite(int site) {
    try {
        RaiseAt(site);
    } catch (const core::Exception& error) {
        return error.RaisedAt();
    }
    // Not reached, as both paths of RaiseAt throw; a null result therefore means that the
    // exception recorded no address.
    return nullptr;
}

}  // namespace

TEST(ErrorText, AnExceptionRecordsTheAddressThatRaisedIt) {
    const void* first = RaisedAtSite(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RaisedAtSite(0), first) << "one site, one address";
    EXPECT_NE(RaisedAtSite(1), first) << "each throw site has its own address, not its caller's";
    int here = 0;
    // An address passed in is kept as given, in place of the throw site; the int serves just to
    // have a known one.
    EXPECT_EQ(core::Exception("given", &here).RaisedAt(), &here);
}

namespace {

// Not one of the standard library's own classes: named by the nearest one it derives from.
class UnknownRuntimeError : public std::runtime_error {
public:
    UnknownRuntimeError() : std::runtime_error("unknown") {}
};

}  // namespace

// The box names the class as the program's source spells it, each class by its own name, as the demangled type
// name did.
TEST(ErrorText, EachErrorIsNamedByItsOwnClass) {
    const core::Exception own("own");
    const core::EAbort abort;
    const std::bad_alloc noMemory;
    // Derives from std::bad_alloc, so its own name comes out only if it is told apart from that
    // base.
    const std::bad_array_new_length badLength;
    const std::length_error tooLong("too long");
    const std::out_of_range outside("outside");
    const std::invalid_argument invalid("invalid");
    const std::runtime_error runtime("runtime");
    const std::exception plain;
    const UnknownRuntimeError unknown;
    const struct {
        // A reference keeps the object's real class; a copy as std::exception would lose it.
        const std::exception& error;
        const char* name;
    } cases[] = {
        {own, "core::Exception"},           {abort, "core::EAbort"},
        {noMemory, "std::bad_alloc"},       {badLength, "std::bad_array_new_length"},
        {tooLong, "std::length_error"},     {outside, "std::out_of_range"},
        {invalid, "std::invalid_argument"}, {runtime, "std::runtime_error"},
        {plain, "std::exception"},          {unknown, "std::runtime_error"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(core::ErrorClassName(c.error), c.name);
    }
}
