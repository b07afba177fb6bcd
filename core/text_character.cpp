/*
 * Measures the UTF-8 character at the front of a text, and uses that measure to copy a whole text
 * with a '?' for each byte that does not begin an accepted character.
 */
#include "core/text_character.h"

namespace core {

std::size_t TextCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead == '\t' || (lead >= 0x20 && lead != 0x7F) ? 1 : 0;
    // C0 and C1 would start overlong forms of ASCII, F5 and above code points beyond U+10FFFF.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0) return 0;
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 starts as 3 and ends as 3 << 6 | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool shortest = (length == 2) || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    const bool scalar = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    const bool control = code >= 0x80 && code <= 0x9F;
    return shortest && scalar && !control ? length : 0;
}

std::string Printable(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = TextCharacterLength(text.substr(at));
        shown += length ? text.substr(at, length) : "?";
        // A refused byte moves on by one, so the next byte is tried as a new start: C2 85, a C1
        // control, gives two question marks.
        at += length ? length : 1;
    }
    return shown;
}

}  // namespace core
