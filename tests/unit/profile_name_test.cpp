/*
 * Checks the two steps that turn a profile name into a file name. ProfileNameProblem returns an
 * empty string for an acceptable name or one sentence saying what is wrong; ProfileFileName then
 * escapes the name, and shortens it if needed, so that different names do not share a file.
 */
#include "core/profile_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// One character of four UTF-8 bytes, which tells limits in characters from limits in bytes.
const std::string kHelicopter = "\xF0\x9F\x9A\x81";

// The limit counts characters: 64 helicopters are 256 bytes and pass, while 65 letters of one byte
// each fail.
TEST(ProfileName, TakesPrintableTextUpToSixtyFourCharacters) {
    const struct {
        const char* name;
        std::string profile;
        std::string problem;
    } cases[] = {
        {"plain", "Liftoff", ""},
        {"slash and blanks inside", "Liftoff / Quad", ""},
        {"dots", "../x", ""},
        {"Unicode", "Flugsimulator \xE2\x9C\x88 K\xC3\xBChl", ""},
        {"64 four-byte characters", Repeated(kHelicopter, 64), ""},
        {"65 characters", std::string(65, 'a'), "a profile name has at most 64 characters, not 65"},
        {"empty", "", "a profile name cannot be empty"},
        {"blank at the start", " Quad", "a profile name cannot start or end with a blank"},
        {"blank at the end", "Quad ", "a profile name cannot start or end with a blank"},
        {"tab", "Quad\tPlane", "a profile name is printable UTF-8 text"},
        {"line end", "Quad\nPlane", "a profile name is printable UTF-8 text"},
        {"Latin-1", "K\xFChl", "a profile name is printable UTF-8 text"},
        {"C1 control",
         "a\xC2\x85"
         "b",
         "a profile name is printable UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ProfileNameProblem(c.profile), c.problem);
    }
}

// A slash, a percent sign, a tilde and a leading dot become % and two hex digits. Escaping the
// percent sign itself keeps "/" (%2F) apart from a literal "%2F" (%252F).
TEST(ProfileName, GivesAFileNameInsideTheFolderThatNoOtherNameGives) {
    const std::string helicopters = Repeated(kHelicopter, 64);
    const struct {
        const char* name;
        std::string profile;
        std::string file;
    } cases[] = {
        {"plain", "Liftoff", "Liftoff"},
        {"slash", "Liftoff / Quad", "Liftoff %2F Quad"},
        {"up and out", "../x", "%2E.%2Fx"},
        {"the folder itself", ".", "%2E"},
        {"its parent", "..", "%2E."},
        {"hidden", ".config", "%2Econfig"},
        {"a dot later stays", "a.b", "a.b"},
        {"percent", "100%", "100%25"},
        {"what a slash becomes, written out", "%2F", "%252F"},
        {"tilde, which marks a cut", "a~b", "a%7Eb"},
        {"Unicode as it is", "K\xC3\xBChl", "K\xC3\xBChl"},
        {"slashes make it three times longer, still within the room", std::string(64, '/'), Repeated("%2F", 64)},
        {"too long: cut on a character and hashed", helicopters, Repeated(kHelicopter, 45) + "~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = core::ProfileFileName(c.profile);
        // An expected name ending in a tilde marks a row for a shortened name. Its 16 hash
        // characters are checked by length alone: 45 * 4 + 1 + 16 = 197 bytes.
        if (c.file.back() == '~') {
            EXPECT_EQ(file.substr(0, c.file.size()), c.file);
            EXPECT_EQ(file.size(), c.file.size() + 16);
        } else {
            EXPECT_EQ(file, c.file);
        }
        EXPECT_LE(file.size(), core::kProfileFileNameMaxBytes);
        // Without a slash or a leading dot the name can neither leave the folder nor be a hidden
        // file.
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_NE(file.front(), '.');
    }
    // Names alike up to the cut still get files of their own.
    EXPECT_NE(core::ProfileFileName(helicopters), core::ProfileFileName(Repeated(kHelicopter, 63) + "x"));
    // A name short enough to stay whole, written as the cut form of a long one, does not take its file.
    const std::string cut = core::ProfileFileName(helicopters);
    // The cut form has 45 + 1 + 16 = 62 characters, so it is itself a valid profile name. Its
    // tilde is escaped to %7E, which keeps the two files apart.
    EXPECT_EQ(core::ProfileNameProblem(cut), "");
    EXPECT_NE(core::ProfileFileName(cut), cut);
}

}  // namespace
