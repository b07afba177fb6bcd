#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/saved_config.h"

namespace core {

// One key of the saved configuration: its name (as the command names the option), how its value is written,
// and how a value is read into the configuration: empty when taken, else what is wrong with it.
struct SavedKey {
    std::string_view name;
    std::string (*format)(const SavedConfig& config);
    std::string (*parse)(std::string_view value, SavedConfig& config);
};

// The keys in the order the file lists them. A new key is a field of SavedConfig and a row of this table.
std::span<const SavedKey> SavedKeys();

// A line or a value without the blanks (spaces, tabs) around it.
std::string_view Trimmed(std::string_view text);

// Text from the file as a problem line quotes it: in double quotes, cut short when long.
std::string Quoted(std::string_view text);

}  // namespace core
