// The UTF-8 reader: each sequence by its form, and as a well-formed character or none.
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace nonogram {
namespace {

struct Utf8Case {
    std::string name;
    std::string bytes;
    std::size_t at;
    std::size_t form_length;                 // utf8_sequence_length
    std::optional<std::uint32_t> character;  // decode_utf8: nothing for no well-formed character
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Reading : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Reading, FormThenValue) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(utf8_sequence_length(c.bytes, c.at), c.form_length);
    const Utf8Character decoded = decode_utf8(c.bytes, c.at);
    if (c.character) {
        EXPECT_EQ(decoded.code_point, *c.character);
        EXPECT_EQ(decoded.length, c.form_length);
    } else {
        EXPECT_EQ(decoded.length, 0U) << "read U+" << std::hex << decoded.code_point;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Reading,
    ::testing::Values(
        Utf8Case{"Ascii", "a", 0, 1, 0x61}, Utf8Case{"Nul", std::string(1, '\0'), 0, 1, 0},
        Utf8Case{"Del", "\x7F", 0, 1, 0x7F},
        // The least and the most of each length.
        Utf8Case{"TwoBytesLeast", "\xC2\x80", 0, 2, 0x80}, Utf8Case{"TwoBytesMost", "\xDF\xBF", 0, 2, 0x7FF},
        Utf8Case{"ThreeBytesLeast", "\xE0\xA0\x80", 0, 3, 0x800},
        Utf8Case{"ThreeBytesMost", "\xEF\xBF\xBF", 0, 3, 0xFFFF},
        Utf8Case{"FourBytesLeast", "\xF0\x90\x80\x80", 0, 4, 0x10000},
        Utf8Case{"FourBytesMost", "\xF4\x8F\xBF\xBF", 0, 4, 0x10FFFF},
        Utf8Case{"InsideText",
                 "a\xE2\x82\xAC"
                 "b",
                 1, 3, 0x20AC},
        Utf8Case{"AfterCharacter", "\xC3\xA9z", 2, 1, 0x7A},
        // Overlong forms: C0 and C1 lead nothing; the longer ones have their form but no value.
        Utf8Case{"OverlongSlash", "\xC0\xAF", 0, 0, std::nullopt},
        Utf8Case{"OverlongC1", "\xC1\xBF", 0, 0, std::nullopt},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\x80", 0, 3, std::nullopt},
        Utf8Case{"OverlongThreeBytesMost", "\xE0\x9F\xBF", 0, 3, std::nullopt},
        Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0, 4, std::nullopt},
        // Surrogates, and the characters on either side of them.
        Utf8Case{"BeforeSurrogates", "\xED\x9F\xBF", 0, 3, 0xD7FF},
        Utf8Case{"FirstSurrogate", "\xED\xA0\x80", 0, 3, std::nullopt},
        Utf8Case{"LastSurrogate", "\xED\xBF\xBF", 0, 3, std::nullopt},
        Utf8Case{"AfterSurrogates", "\xEE\x80\x80", 0, 3, 0xE000},
        Utf8Case{"SurrogatePairAsSixBytes", "\xED\xA0\xBD\xED\xB8\x80", 0, 3, std::nullopt},
        // Beyond U+10FFFF: by value after F4, by the lead byte from F5.
        Utf8Case{"JustBeyond", "\xF4\x90\x80\x80", 0, 4, std::nullopt},
        Utf8Case{"LeadF5", "\xF5\x80\x80\x80", 0, 0, std::nullopt}, Utf8Case{"LeadFF", "\xFF", 0, 0, std::nullopt},
        // Cut short at the end, or interrupted by a byte that does not continue it.
        Utf8Case{"TwoBytesCut", "\xC3", 0, 0, std::nullopt}, Utf8Case{"ThreeBytesCut", "a\xE2\x82", 1, 0, std::nullopt},
        Utf8Case{"FourBytesCut", "\xF0\x9F\x98", 0, 0, std::nullopt},
        Utf8Case{"Interrupted",
                 "\xE2"
                 "A\xAC",
                 0, 0, std::nullopt},
        Utf8Case{"InterruptedByLead", "\xC3\xC3\xA9", 0, 0, std::nullopt},
        Utf8Case{"StrayContinuation", "\x80", 0, 0, std::nullopt},
        Utf8Case{"ContinuationInside", "\xC3\xA9", 1, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<Utf8Case>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram
