// Dropping the last character of a UTF-8 text, and counting its 16-bit characters.
#include <gtest/gtest.h>

#include <string>

#include "screens/text_units.h"

namespace nonogram::screens {
namespace {

// Pins down two helpers at the level of bytes, with malformed UTF-8 included. The parameterised
// cases each drop one character in place and compare what is left, and the last test compares a
// text with its form of one char per UTF-16 unit.
struct DropCase {
    const char* name;
    std::string text;
    std::string expected;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class DropLastCharacter : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropLastCharacter, RemovesOneWholeCharacter) {
    std::string text = GetParam().text;
    drop_last_character(text);
    EXPECT_EQ(text, GetParam().expected);
}

// A broken sequence loses just its last byte: "3\xE2\x82" keeps \xE2, and four lone continuation
// bytes become three.
INSTANTIATE_TEST_SUITE_P(
    Texts, DropLastCharacter,
    ::testing::Values(DropCase{"Empty", "", ""}, DropCase{"Ascii", "3.2", "3."}, DropCase{"TwoByte", "3\xC3\xA9", "3"},
                      DropCase{"ThreeByte", "3\xE2\x82\xAC", "3"}, DropCase{"FourByte", "3\xF0\x9F\x98\x80", "3"},
                      DropCase{"StrayContinuation", "3\x80", "3"}, DropCase{"TruncatedSequence", "3\xE2\x82", "3\xE2"},
                      DropCase{"OnlyContinuations", "\x80\x80\x80\x80", "\x80\x80\x80"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Utf16Units, CountsCharactersAsTheUiDoes) {
    EXPECT_EQ(one_char_per_utf16_unit("0105"), "0105");
    // The literal is split before the 1 because a hex escape would otherwise take it in as a
    // further digit.
    EXPECT_EQ(one_char_per_utf16_unit("0\xC3\xA9" "1"), "0?1");
    EXPECT_EQ(one_char_per_utf16_unit("0\xF0\x9F\x98\x80" "1"), "0??1");
    EXPECT_EQ(one_char_per_utf16_unit("0\xFF\x80" "1"), "0??1");
}

}  // namespace
}  // namespace nonogram::screens
