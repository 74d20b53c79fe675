// Names in messages: printable ones as they are, every other one quoted with its bytes escaped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/shown_name.h"

namespace nonogram::testing {
namespace {

struct NameCase {
    std::string name;
    std::string given;
    std::string shown;   ///< by shown_name
    std::string quoted;  ///< by quoted_name

    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class ShownName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShownName, KeepsPrintableNamesAndEscapesTheRest) {
    const NameCase& c = GetParam();
    EXPECT_EQ(shown_name(c.given), c.shown);
    EXPECT_EQ(quoted_name(c.given), c.quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownName,
    ::testing::Values(
        NameCase{"Plain_path", "puzzles/heart_15.non", "puzzles/heart_15.non", "'puzzles/heart_15.non'"},
        NameCase{"Inner_spaces_and_quotes", "my puzzles/it's \"b\".non", "my puzzles/it's \"b\".non",
                 "'my puzzles/it's \"b\".non'"},
        NameCase{"Backslash_alone", "C:\\puzzles\\a.non", "C:\\puzzles\\a.non", "'C:\\puzzles\\a.non'"},
        NameCase{"Accents_and_emoji", "c\xC3\xA9l\xC3\xA8" "bre_\xF0\x9F\x98\x80.non",
                 "c\xC3\xA9l\xC3\xA8" "bre_\xF0\x9F\x98\x80.non", "'c\xC3\xA9l\xC3\xA8" "bre_\xF0\x9F\x98\x80.non'"},
        NameCase{"Line_feed", "a\nb.non", "\"a\\nb.non\"", "\"a\\nb.non\""},
        NameCase{"Carriage_return_and_tab", "a\rb\tc", "\"a\\rb\\tc\"", "\"a\\rb\\tc\""},
        NameCase{"Escape_sequence", "\x1b[2J\x1b[31mred.non", "\"\\x1b[2J\\x1b[31mred.non\"",
                 "\"\\x1b[2J\\x1b[31mred.non\""},
        NameCase{"Delete", "a\x7f", "\"a\\x7f\"", "\"a\\x7f\""},
        // U+009B is a one-character control sequence introducer on some terminals.
        NameCase{"C1_control", "a\xC2\x9B" "2J", "\"a\\xc2\\x9b2J\"", "\"a\\xc2\\x9b2J\""},
        NameCase{"Line_separator", "a\xE2\x80\xA8" "b", "\"a\\xe2\\x80\\xa8b\"", "\"a\\xe2\\x80\\xa8b\""},
        NameCase{"Right_to_left_override", "txt.\xE2\x80\xAEnon", "\"txt.\\xe2\\x80\\xaenon\"",
                 "\"txt.\\xe2\\x80\\xaenon\""},
        NameCase{"Malformed_utf8", "a\xFF\xC3", "\"a\\xff\\xc3\"", "\"a\\xff\\xc3\""},
        NameCase{"Overlong_slash", "a\xC0\xAF" "b", "\"a\\xc0\\xafb\"", "\"a\\xc0\\xafb\""},
        NameCase{"Surrogate", "a\xED\xA0\x80", "\"a\\xed\\xa0\\x80\"", "\"a\\xed\\xa0\\x80\""},
        NameCase{"Nul_byte", std::string("a\0b", 3), "\"a\\x00b\"", "\"a\\x00b\""},
        // Quoted as soon as anything is escaped: the quotes and backslashes inside then are too.
        NameCase{"Quote_and_backslash_beside_a_control", "\"a\\b\"\n", "\"\\\"a\\\\b\\\"\\n\"",
                 "\"\\\"a\\\\b\\\"\\n\""},
        // Forms a bare name could be mistaken for, or that would vanish.
        NameCase{"Empty", "", "\"\"", "\"\""},
        NameCase{"Leading_double_quote", "\"a\".non", "\"\\\"a\\\".non\"", "\"\\\"a\\\".non\""},
        NameCase{"Trailing_space", "a.non ", "\"a.non \"", "\"a.non \""},
        NameCase{"Leading_space", " a.non", "\" a.non\"", "\" a.non\""}),
    [](const ::testing::TestParamInfo<NameCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram::testing
