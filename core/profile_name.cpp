/*
 * Checks profile names and turns them into file names. CheckProfileName finds the first broken
 * rule, and ProfileNameProblem words it for the user. ProfileFileName expects a name that has
 * passed and escapes it byte by byte, falling back to a cut form with a hash when the result is
 * too long.
 */
#include "core/profile_name.h"

#include <cstdint>
#include <cstdio>

#include "core/text_character.h"

namespace core {

namespace {

std::string Escaped(char c) {
    // Room for '%', two hex digits and the terminator; the unsigned cast keeps bytes from 0x80 up
    // at two digits.
    char text[4];
    std::snprintf(text, sizeof text, "%%%02X", static_cast<unsigned char>(c));
    return text;
}

// FNV-1a, 64 bits: stable across builds and machines, as a file name must be.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash;
}

}  // namespace

ProfileNameCheck CheckProfileName(std::string_view name) {
    using Fault = ProfileNameCheck::Fault;
    if (name.empty()) return {Fault::Empty};
    if (name.front() == ' ' || name.back() == ' ') return {Fault::BlankAtEnd};
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++characters) {
        // A tab is refused here, before the shared character check, and a length of 0 stands for
        // anything that is not text.
        const std::size_t length = name[at] == '\t' ? 0 : TextCharacterLength(name.substr(at));
        if (length == 0) return {Fault::NotText};
        at += length;
    }
    // Characters count, not bytes: an accented letter of two bytes is one.
    if (characters > kProfileNameMaxCharacters) return {Fault::TooLong, characters};
    return {Fault::None, characters};
}

std::string ProfileNameProblem(std::string_view name) {
    const ProfileNameCheck check = CheckProfileName(name);
    switch (check.fault) {
        case ProfileNameCheck::Fault::None:
            return {};
        case ProfileNameCheck::Fault::Empty:
            return "a profile name cannot be empty";
        case ProfileNameCheck::Fault::BlankAtEnd:
            return "a profile name cannot start or end with a blank";
        case ProfileNameCheck::Fault::NotText:
            return "a profile name is printable UTF-8 text";
        case ProfileNameCheck::Fault::TooLong:
            return "a profile name has at most " + std::to_string(kProfileNameMaxCharacters) + " characters, not " +
                   std::to_string(check.characters);
    }
    return {};
}

std::string ProfileFileName(std::string_view name) {
    std::string file;
    std::size_t cut = std::string::npos;  // where the last whole character ended within the room a hash leaves
    // The '~' and the 16 hex digits of a 64-bit hash.
    constexpr std::size_t kHashRoom = 1 + 16;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // Noted before the character is appended, and not at continuation bytes, so a cut splits
        // neither a UTF-8 sequence nor a %XX. The cut is at most 183, and 183 + 17 gives the limit
        // of 200.
        if (!continues && file.size() <= kProfileFileNameMaxBytes - kHashRoom) cut = file.size();
        // '~' marks a cut: written out, no whole name can match the cut form of a longer one.
        file += c == '%' || c == '/' || c == '~' || (at == 0 && c == '.') ? Escaped(c) : std::string(1, c);
    }
    if (file.size() <= kProfileFileNameMaxBytes) return file;
    char hash[kHashRoom + 1];
    // Hashes the name as given, so long names that share their beginning still get different
    // endings.
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(NameHash(name)));
    return file.substr(0, cut) + hash;
}

}  // namespace core
