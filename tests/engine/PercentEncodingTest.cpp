// Percent-encoding for paths, form fields and mailto: links, and decoding back.
#include <gtest/gtest.h>

#include <string>

#include "engine/PercentEncoding.h"

namespace {

using engine::PercentEncoding;
using Space = PercentEncoding::Space;

// Checks the exact encoded text, then that the same text decodes to the input.
TEST(PercentEncoding, EncodesAllButTheUnreservedAndTheKeptBytes) {
    struct Case {
        const char* name;
        // Held as std::string because one row starts with a NUL byte, where a plain C string would
        // end.
        std::string text;
        // Bytes listed here pass through unchanged. They win over the space rule: with " " kept
        // and Space::Plus, "a b" stays "a b".
        const char* keep;
        Space space;
        const char* expected;
    };
    const Case cases[] = {
        {"unreserved stay", "AZaz09-._~", "", Space::Percent20, "AZaz09-._~"},
        {"space in a path", "my file", "/", Space::Percent20, "my%20file"},
        {"space in a form field", "my file", "", Space::Plus, "my+file"},
        {"a plus sign is always escaped", "1+1", "", Space::Plus, "1%2B1"},
        {"kept slash", "/tmp/a b/c", "/", Space::Percent20, "/tmp/a%20b/c"},
        {"slash not kept", "a/b", "", Space::Percent20, "a%2Fb"},
        {"kept at sign of a mail address", "kim@example.org", "@", Space::Percent20, "kim@example.org"},
        {"reserved characters", "?&=#%:;,", "", Space::Percent20, "%3F%26%3D%23%25%3A%3B%2C"},
        {"a kept space stays a space", "a b", " ", Space::Plus, "a b"},
        {"line break", "a\r\nb", "", Space::Percent20, "a%0D%0Ab"},
        {"UTF-8 bytes, upper-case hex", "Zoë", "", Space::Percent20, "Zo%C3%AB"},
        {"control and high bytes", std::string("\x00\x7f\xff", 3), "", Space::Percent20, "%00%7F%FF"},
        {"empty", "", "/", Space::Plus, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentEncoding::Encode(c.text, c.keep, c.space), c.expected) << c.name;
        // Whatever was encoded decodes back (a '+' for a space is the form's own business).
        if (c.space == Space::Percent20) {
            // Decodes the expected text and not the output of Encode, so the two directions are
            // checked independently.
            EXPECT_EQ(PercentEncoding::Decode(c.expected), c.text) << c.name;
        }
    }
}

// A broken escape gives nullopt for the whole text, which differs from the empty string that empty
// input gives. An escape needs two hex digits after the percent sign, so "a%2" and "%2g" are
// refused. A plus sign stays a plus sign, since turning it into a space belongs to form decoding.
TEST(PercentEncoding, DecodesEscapesAndRefusesBrokenOnes) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"a%20b", "a b"},    {"%c3%ab", "\xc3\xab"},  // lower-case hex too
        {"a+b", "a+b"},      {"100%25", "100%"},     {"%00", std::string(1, '\0')}, {"", ""},
        {"%", std::nullopt}, {"a%2", std::nullopt},  {"%zz", std::nullopt},         {"%2g", std::nullopt},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PercentEncoding::Decode(in), out) << in;
}

}  // namespace
