// The clue text codec: a text read into block lengths or refused for its reason, and written back.
#include "engine/clue_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nonogram {
namespace {

using Blocks = std::vector<std::int32_t>;
using Parsed = std::variant<Blocks, ClueTextError>;

// One row of the table: a clue text, the line it has to fit, and what reading it must give. Texts
// that read and texts that are refused share this type, so a single test body serves both.
struct ClueTextCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::string text;
    // Cells in the line. Blocks need their sum plus one gap between neighbours: "7.7" takes 7 + 1
    // + 7 = 15 and fits 15, while "7.8" takes 16 and does not.
    std::int32_t length;
    // An empty block list is a successful reading, the one "0" gives, and not an error.
    Parsed expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClueTextCase; without it a failure would not show the text and length readably.
void PrintTo(const ClueTextCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.length; }

class ClueTextCodec : public ::testing::TestWithParam<ClueTextCase> {};

TEST_P(ClueTextCodec, ReadsBlocksOrTheFaultAndWritesThemBack) {
    const ClueTextCase& c = GetParam();
    const Parsed parsed = parse_clue_text(c.text, c.length);
    // Variants compare the held alternative first, so a refusal never equals a block list, and a
    // refusal for the wrong reason fails too.
    EXPECT_EQ(parsed, c.expected);
    // Every text that reads is the one its blocks are written as.
    if (const Blocks* blocks = std::get_if<Blocks>(&parsed)) {
        // Writes the blocks just read, not the expected ones. An empty list must come back as "0";
        // were "05" accepted as 5, it would come back as "5" and fail here.
        EXPECT_EQ(format_clue_text(*blocks), c.text);
    }
}

// The three refusals are listed by precedence: "99.x" in 5 cells is invalid although 99 is too
// long, and "99..1" in 5 is malformed rather than too long.
constexpr ClueTextError invalid = ClueTextError::InvalidCharacter;
constexpr ClueTextError malformed = ClueTextError::Malformed;
constexpr ClueTextError too_long = ClueTextError::TooLong;

// The Nul case passes an explicit size of 2, since a plain literal would end at the zero byte and
// read as a valid "3".
INSTANTIATE_TEST_SUITE_P(
    Texts, ClueTextCodec,
    ::testing::Values(ClueTextCase{"EmptyLine", "0", 15, Blocks{}},
                      ClueTextCase{"EmptyLineOfNoCells", "0", 0, Blocks{}},
                      ClueTextCase{"Several", "3.1.2", 15, Blocks{3, 1, 2}},
                      ClueTextCase{"TwoDigits", "3.1.12", 18, Blocks{3, 1, 12}},
                      ClueTextCase{"FullLine", "15", 15, Blocks{15}}, ClueTextCase{"OneCellOver", "16", 15, too_long},
                      ClueTextCase{"GapsFit", "7.7", 15, Blocks{7, 7}}, ClueTextCase{"GapOneOver", "7.8", 15, too_long},
                      ClueTextCase{"EightOnes", "1.1.1.1.1.1.1.1", 15, Blocks{1, 1, 1, 1, 1, 1, 1, 1}},
                      ClueTextCase{"NineOnes", "1.1.1.1.1.1.1.1.1", 15, too_long},
                      ClueTextCase{"FourDigits", "1024", 1024, Blocks{1024}}, ClueTextCase{"NoCells", "1", 0, too_long},
                      ClueTextCase{"LargestBlock", "2147483647", INT32_MAX, Blocks{INT32_MAX}},
                      // However many digits, the reading stops past the line: nothing wraps.
                      ClueTextCase{"PastEveryLine", "2147483648", INT32_MAX, too_long},
                      ClueTextCase{"ManyDigits", "99999999999999999999999", 15, too_long},
                      ClueTextCase{"BlocksPastEveryLine", "2147483647.2147483647", INT32_MAX, too_long},
                      // The form: lengths of at least 1, no leading zero, one '.' between two.
                      ClueTextCase{"Empty", "", 15, malformed}, ClueTextCase{"Dot", ".", 15, malformed},
                      ClueTextCase{"TrailingDot", "3.", 15, malformed}, ClueTextCase{"LeadingDot", ".3", 15, malformed},
                      ClueTextCase{"DoubleDot", "3..2", 15, malformed},
                      ClueTextCase{"LeadingZero", "05", 15, malformed}, ClueTextCase{"ZeroBlock", "3.0", 15, malformed},
                      ClueTextCase{"Zeros", "00", 15, malformed}, ClueTextCase{"FormBeforeFit", "99..1", 5, malformed},
                      // The characters before all: the neighbours of the digits, separators people use, any byte.
                      ClueTextCase{"Letter", "3.x", 15, invalid}, ClueTextCase{"Space", "3 1", 15, invalid},
                      ClueTextCase{"Comma", "3,1", 15, invalid}, ClueTextCase{"Slash", "3/1", 15, invalid},
                      ClueTextCase{"Colon", "3:1", 15, invalid}, ClueTextCase{"Minus", "-3", 15, invalid},
                      ClueTextCase{"Nul", std::string("3\0", 2), 15, invalid},
                      ClueTextCase{"SuperscriptThree", "\xC2\xB3", 15, invalid},
                      ClueTextCase{"CharacterBeforeFit", "99.x", 5, invalid}),
    [](const ::testing::TestParamInfo<ClueTextCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram
