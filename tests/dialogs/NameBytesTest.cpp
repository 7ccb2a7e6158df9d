// A typed name into the processor's fixed name field: the locale's encoding
// (UTF-8 here), never more bytes than the field and never half a character.
#include "FMainFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameBytes, CutsAtACharacterBoundaryWithinTheField)
{
    struct Case {
        const char* text;  // UTF-8
        std::size_t size;
        const char* bytes;
    };
    const Case cases[] = {
        {"Main", 14, "Main"},
        {"", 14, ""},
        {"ABCDEFGHIJKLMN", 14, "ABCDEFGHIJKLMN"},
        {"ABCDEFGHIJKLMNO", 14, "ABCDEFGHIJKLMN"},
        {"\xC3\x84pfel", 14, "\xC3\x84pfel"},
        // Seven two-byte characters fill 14 bytes; the eighth is left out.
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", 14,
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},
        // One byte in front: the seventh two-byte character would need 15.
        {"A\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", 14,
         "A\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},
        // Three-byte characters: four fit in 14, leaving 2 bytes unused.
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D", 14,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE"},
        // Four-byte characters (a surrogate pair each in the text).
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 14,
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        // A channel's 8-byte field.
        {"Kanal \xE6\x97\xA5", 8, "Kanal "},
        {"Kick", 8, "Kick"},
        {"Kick", 0, ""},
        // A narrower character after one that did not fit stays out too.
        {"ABCDEFGHIJKLM\xC3\x84Z", 14, "ABCDEFGHIJKLM"},
    };
    for (const Case& c : cases) {
        const std::string bytes = DisplayText::NameBytes(QString::fromUtf8(c.text), c.size);
        EXPECT_EQ(bytes, c.bytes) << c.text << " in " << c.size;
        EXPECT_LE(bytes.size(), c.size);
    }
}

}  // namespace
