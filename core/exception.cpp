/*
 * Names the class of a caught error by asking the program's own exceptions for their name and
 * testing the others against a table of standard classes.
 */
#include "core/exception.h"

#include <new>
#include <stdexcept>

namespace core {
namespace {

template <typename Error>
bool Is(const std::exception& error) {
    // The pointer form of the cast yields null on a mismatch, where the reference form would
    // throw.
    return dynamic_cast<const Error*>(&error) != nullptr;
}

}  // namespace

const char* ErrorClassName(const std::exception& error) {
    // This has to come first: Exception derives from std::runtime_error and would otherwise be
    // reported under that name.
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->ClassName();
    // Derived classes before their bases.
    const struct {
        bool (*is)(const std::exception&);
        const char* name;
    } standard[] = {
        {Is<std::bad_array_new_length>, "std::bad_array_new_length"},
        {Is<std::bad_alloc>, "std::bad_alloc"},
        {Is<std::range_error>, "std::range_error"},
        {Is<std::overflow_error>, "std::overflow_error"},
        {Is<std::underflow_error>, "std::underflow_error"},
        {Is<std::runtime_error>, "std::runtime_error"},
        {Is<std::invalid_argument>, "std::invalid_argument"},
        {Is<std::domain_error>, "std::domain_error"},
        {Is<std::length_error>, "std::length_error"},
        {Is<std::out_of_range>, "std::out_of_range"},
        {Is<std::logic_error>, "std::logic_error"},
    };
    // The first match wins, so a class missing from the table is named after its nearest listed
    // base.
    for (const auto& kind : standard) {
        if (kind.is(error)) return kind.name;
    }
    return "std::exception";
}

}  // namespace core
