// The escape codec: each style on the characters it escapes, keeps and replaces, every escaped
// text read back to what it was written from, and the escapes each style refuses to read.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/text_escape.h"

namespace nonogram::testing {
namespace {

struct EscapeCase {
    std::string name;
    const EscapeStyle* style;
    std::string text;
    std::string escaped;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class TextEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TextEscape, WritesTheStylesEscapesAndReadsThemBack) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(escaped_text(c.text, *c.style), c.escaped);
    // A malformed byte replaced by U+FFFD cannot be read back; everything else can.
    if (c.style->malformed != EscapeStyle::Malformed::Replaced || is_utf8(c.text)) {
        EXPECT_EQ(unescaped_text(c.escaped, *c.style), std::optional<std::string>(c.text));
    }
}

const std::string c0_controls("\x01\x1b[2J\x08\x1f", 7);
const std::string nul("a\0b", 3);
// U+2028, U+202E, U+2066, U+061C
const std::string line_breaking_and_bidi = "\xE2\x80\xA8\xE2\x80\xAE\xE2\x81\xA6\xD8\x9C";
const std::string well_formed = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
// A stray continuation byte, an overlong '/', a surrogate, beyond U+10FFFF, a sequence cut short.
const std::string malformed = "\x80\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82";

INSTANTIATE_TEST_SUITE_P(
    Styles, TextEscape,
    ::testing::Values(
        EscapeCase{"JsonSafe_Plain", &json_safe_style, "puzzles/heart 15.non", "puzzles/heart 15.non"},
        EscapeCase{"JsonSafe_QuoteAndBackslash", &json_safe_style, R"(a"b\c)", R"(a\"b\\c)"},
        EscapeCase{"JsonSafe_ShortForms", &json_safe_style, "\n\r\t\b\f", R"(\n\r\t\b\f)"},
        EscapeCase{"JsonSafe_OtherControls", &json_safe_style, c0_controls, R"(\u0001\u001b[2J\b\u001f)"},
        EscapeCase{"JsonSafe_Nul", &json_safe_style, nul, R"(a\u0000b)"},
        EscapeCase{"JsonSafe_DeleteAndC1", &json_safe_style, "\x7f\xC2\x85", R"(\u007f\u0085)"},
        EscapeCase{"JsonSafe_LineBreakingAndBidi", &json_safe_style, line_breaking_and_bidi,
                   R"(\u2028\u202e\u2066\u061c)"},
        EscapeCase{"JsonSafe_WellFormedKept", &json_safe_style, well_formed, well_formed},
        EscapeCase{"JsonSafe_MalformedReplaced", &json_safe_style, malformed,
                   R"(\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd)"},
        EscapeCase{"JsonPlain_QuoteAndBackslash", &json_plain_style, R"(a"b\c)", R"(a\"b\\c)"},
        EscapeCase{"JsonPlain_ControlsAllLong", &json_plain_style, "3.\n1\x1f", R"(3.\u000a1\u001f)"},
        EscapeCase{"JsonPlain_DeleteAndLineBreakingKept", &json_plain_style, "\x7f" + line_breaking_and_bidi,
                   "\x7f" + line_breaking_and_bidi},
        EscapeCase{"JsonPlain_MalformedKept", &json_plain_style, malformed, malformed},
        EscapeCase{"Message_ShortForms", &message_style, "a\nb\rc\td", R"(a\nb\rc\td)"},
        EscapeCase{"Message_OtherControlsAsBytes", &message_style, c0_controls, R"(\x01\x1b[2J\x08\x1f)"},
        EscapeCase{"Message_QuoteAndBackslash", &message_style, R"("a\b")", R"(\"a\\b\")"},
        EscapeCase{"Message_UnsafeCharactersByTheirBytes", &message_style, "\x7f\xC2\x9B" + line_breaking_and_bidi,
                   R"(\x7f\xc2\x9b\xe2\x80\xa8\xe2\x80\xae\xe2\x81\xa6\xd8\x9c)"},
        EscapeCase{"Message_WellFormedKept", &message_style, well_formed, well_formed},
        EscapeCase{"Message_MalformedAsBytes", &message_style, malformed,
                   R"(\x80\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82)"},
        EscapeCase{"LineField_BackslashAndLineBreaks", &line_field_style, "3\\1\n2\r", R"(3\\1\n2\r)"},
        EscapeCase{"LineField_RestKept", &line_field_style, "\"\t\x1b" + malformed, "\"\t\x1b" + malformed}),
    [](const ::testing::TestParamInfo<EscapeCase>& case_info) { return case_info.param.name; });

struct RefusedCase {
    std::string name;
    const EscapeStyle* style;
    std::string text;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class TextUnescape : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TextUnescape, RefusesWhatTheStyleNeverWrites) {
    EXPECT_EQ(unescaped_text(GetParam().text, *GetParam().style), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextUnescape,
                         ::testing::Values(RefusedCase{"BackslashAtTheEnd", &line_field_style, "3\\"},
                                           RefusedCase{"TabInALineField", &line_field_style, R"(\t)"},
                                           RefusedCase{"QuoteInALineField", &line_field_style, R"(\")"},
                                           RefusedCase{"UnicodeInAMessage", &message_style, R"(\u0041)"},
                                           RefusedCase{"ByteInJson", &json_plain_style, R"(\x41)"},
                                           RefusedCase{"Surrogate", &json_safe_style, R"(\ud800)"},
                                           RefusedCase{"ShortUnicode", &json_safe_style, R"(\u00g1)"},
                                           RefusedCase{"ShortByte", &message_style, R"(\x4)"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram::testing
