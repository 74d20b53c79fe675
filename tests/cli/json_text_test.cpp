// JSON strings from any bytes: the escapes, the characters kept as they are, and every kind of
// malformed UTF-8 replaced.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cli/json_text.h"

namespace nonogram::cli::testing {
namespace {

struct JsonCase {
    std::string name;
    std::string text;
    std::string json;
    bool utf8;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonString : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, EscapesWhatJsonOrATerminalCannotTake) {
    EXPECT_EQ(json_string(GetParam().text), GetParam().json);
    EXPECT_EQ(is_utf8(GetParam().text), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonString,
    ::testing::Values(JsonCase{"Plain", "puzzles/heart 15.non", R"("puzzles/heart 15.non")", true},
                      JsonCase{"Empty", "", R"("")", true},
                      JsonCase{"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")", true},
                      JsonCase{"ShortEscapes", "a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")", true},
                      JsonCase{"OtherControls", std::string("\x01\x1b[2J\x1f", 6), R"("\u0001\u001b[2J\u001f")", true},
                      JsonCase{"NulByte", std::string("a\0b", 3), R"("a\u0000b")", true},
                      JsonCase{"DeleteAndC1", "\x7f\xC2\x85\xC2\x9F", R"("\u007f\u0085\u009f")", true},
                      JsonCase{"SeparatorsAndOverrides", "\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAE\xE2\x81\xA6\xD8\x9C",
                               R"("\u2028\u2029\u202e\u2066\u061c")", true},
                      JsonCase{"WellFormedKept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                               "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"", true},
                      JsonCase{"LoneByte", "caf\xE9.non", R"("caf\ufffd.non")", false},
                      JsonCase{"Continuation", "\x80", R"("\ufffd")", false},
                      JsonCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd\ufffd\ufffd")", false},
                      JsonCase{"Surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")", false},
                      JsonCase{"BeyondUnicode", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")", false},
                      JsonCase{"CutShort", "a\xE2\x82", R"("a\ufffd\ufffd")", false}),
    [](const ::testing::TestParamInfo<JsonCase>& case_info) { return case_info.param.name; });

// Every byte becomes two lowercase digits, valid UTF-8 or not, so \xE9 is e9 and the newline 0a.
// Decimals are padded with zeros to the count asked for.
TEST(JsonText, HexBytesAndFixedDecimals) {
    EXPECT_EQ(hex_bytes("caf\xE9\n"), "636166e90a");
    EXPECT_EQ(hex_bytes(""), "");
    EXPECT_EQ(fixed_decimals(0.4124, 3), "0.412");
    EXPECT_EQ(fixed_decimals(1234.5, 3), "1234.500");
    EXPECT_EQ(fixed_decimals(2.0, 2), "2.00");
}

}  // namespace
}  // namespace nonogram::cli::testing
