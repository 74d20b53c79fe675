// The required length of clue texts and the label and field checks, as tables of texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screens/clue_checks.h"
#include "screens/messages.h"

namespace nonogram::screens {
namespace {

// Readable test names: "3.05" -> "3_05", "" -> "empty", any other character "x".
std::string text_name(const std::string& text) {
    std::string name;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
        else if (c == '.') name += '_';
        else name += 'x';
    }
    return name.empty() ? "empty" : name;
}

std::string case_name(const std::string& text, std::int32_t n) { return text_name(text) + "_in_" + std::to_string(n); }

struct LengthCase {
    std::string text;
    std::int64_t length;
    friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class RequiredLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RequiredLength, SumsPartsAndDots) { EXPECT_EQ(required_length(GetParam().text), GetParam().length); }

INSTANTIATE_TEST_SUITE_P(
    Clues, RequiredLength,
    ::testing::Values(LengthCase{"3.2", 6}, LengthCase{"3.", 4}, LengthCase{"3..2", 7}, LengthCase{"0", 0},
                      LengthCase{"", 0}, LengthCase{".", 1}, LengthCase{"3.05", 9}, LengthCase{"1.1.1.1.1.1.1.1", 15},
                      LengthCase{"2147483647", 2147483647},
                      // Past the 32-bit range: a part too large, or parts whose sum would wrap.
                      LengthCase{"2147483648", required_length_beyond},
                      LengthCase{"99999999999999999999999", required_length_beyond},
                      LengthCase{"2147483647.1", required_length_beyond},
                      LengthCase{"2000000000.2000000000", required_length_beyond},
                      LengthCase{"3.x", required_length_beyond}),
    [](const auto& test) { return text_name(test.param.text); });

struct CheckCase {
    std::string text;
    std::int32_t n;
    std::string repaired;
    std::optional<std::string> warning;  // nothing: the warning label keeps what it shows
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.n; }
};

std::string name_of(const ::testing::TestParamInfo<CheckCase>& info) { return case_name(info.param.text, info.param.n); }

class LabelCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LabelCheck, RepairsAndWarns) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(check_clue_label(c.text, c.n), (CheckOutcome{c.repaired, c.warning}));
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelCheck,
    ::testing::Values(CheckCase{".", 15, "0", ""}, CheckCase{"", 15, "0", ""}, CheckCase{"15", 15, "15", ""},
                      CheckCase{"16", 15, "1", maximum_message(15)}, CheckCase{"7.7", 15, "7.7", ""},
                      CheckCase{"7.8", 15, "7.", maximum_message(15)}, CheckCase{"14.", 15, "14.", ""},
                      CheckCase{"15.", 15, "15", maximum_message(15)}, CheckCase{"3..2", 15, "3..2", ""},
                      CheckCase{"3.05", 8, "3.0", maximum_message(8)},
                      // One character in excess leaves the label empty; it is not made "0" again.
                      CheckCase{"9", 8, "", maximum_message(8)}, CheckCase{"8.", 8, "8", maximum_message(8)},
                      CheckCase{"8", 8, "8", ""}, CheckCase{"10", 10, "10", ""}, CheckCase{"13", 12, "1", maximum_message(12)},
                      // Shortened once only, even when still in excess.
                      CheckCase{"999", 15, "99", maximum_message(15)},
                      CheckCase{"21474836480", 15, "2147483648", maximum_message(15)}),
    name_of);

class FieldCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FieldCheck, RepairsAndWarns) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(check_clue_field(c.text, c.n), (CheckOutcome{c.repaired, c.warning}));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldCheck,
    ::testing::Values(
        CheckCase{"", 15, "", std::nullopt}, CheckCase{"a1 b2", 15, "12", ""}, CheckCase{".5", 15, "", std::nullopt},
        CheckCase{"3..", 15, "3.", std::string(double_dot_message)}, CheckCase{"4.4.4.4", 15, "4.4.4.", maximum_message(15)},
        CheckCase{"3.2", 15, "3.2", ""}, CheckCase{"16", 15, "1", maximum_message(15)},
        // Filtered to nothing: the warning label keeps what it shows.
        CheckCase{"abc", 15, "", std::nullopt},
        // The filter may leave a leading '.', which only a first typed '.' discards.
        CheckCase{"x.5", 15, ".5", ""},
        // The double-'.' scan goes on from the next position against the shortened text.
        CheckCase{"3...", 15, "3..", std::string(double_dot_message)},
        CheckCase{"1..2..", 15, "1..2.", std::string(double_dot_message)},
        // The repair drops the last character, not one of the two '.'.
        CheckCase{"9..5", 15, "9..", std::string(double_dot_message)},
        // Both rules in one check: the maximum message wins.
        CheckCase{"7.7..", 15, "7.7", maximum_message(15)},
        // Pasted numbers past the 32-bit range are in excess, without overflow.
        CheckCase{"2147483648", 15, "214748364", maximum_message(15)},
        CheckCase{"99999999999999999999", 15, "9999999999999999999", maximum_message(15)},
        CheckCase{"2147483647.1", 15, "2147483647.", maximum_message(15)}),
    name_of);

}  // namespace
}  // namespace nonogram::screens
