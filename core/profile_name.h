#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::size_t kProfileNameMaxCharacters = 64;
// What the configuration saved before profiles existed becomes on first use; the command's language is English.
inline constexpr std::string_view kDefaultProfileName = "Default";
// A file name of at most this many bytes leaves room for the temporary name a save writes beside it within the
// 255 bytes a Linux file system takes.
inline constexpr std::size_t kProfileFileNameMaxBytes = 200;

// Whether `name` can name a profile: 1 to 64 printable characters of UTF-8, with no blank at either end (the file
// keeps values without them); else the first rule it breaks, and with TooLong how many characters it has.
struct ProfileNameCheck {
    enum class Fault { None, Empty, BlankAtEnd, NotText, TooLong } fault = Fault::None;
    std::size_t characters = 0;
};
ProfileNameCheck CheckProfileName(std::string_view name);

// Empty when `name` can name a profile; else one line saying why not, in the command's English.
std::string ProfileNameProblem(std::string_view name);

// The file in the profiles folder that holds the profile named `name` (valid by ProfileNameProblem): the name
// with '%', '/', '~' and a leading '.' written as %XX, so that different names give different files, none leaves
// the folder and none is hidden. A name whose form is longer than kProfileFileNameMaxBytes is cut and ends in '~' and a
// hash of the whole name; the file itself names its profile, so the cut loses nothing.
std::string ProfileFileName(std::string_view name);

}  // namespace core
