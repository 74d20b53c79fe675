// The JSON reader of the batch's fuzz check: it must refuse what is not JSON, or the check that
// every line is whole JSON would hold of anything.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/flat_json.h"

namespace nonogram::fuzz {
namespace {

// Feeds a table of texts to flat_json_object, one test per row. The test flattens the members it
// gets back into a single string, so that one comparison covers keys, values, their order and
// whether the text was refused.
struct JsonCase {
    std::string name;
    std::string text;
    // No value means the text must be refused, while an empty string means an object without
    // members that must be accepted.
    std::optional<std::string> members;  // "key=value" joined by '|', a string's value decoded
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class FlatJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(FlatJson, ReadsOnlyJsonObjects) {
    const std::optional<std::vector<JsonMember>> read = flat_json_object(GetParam().text);
    // Stays without a value when the reader refuses, which keeps a refusal distinct from the "" of
    // an empty object.
    std::optional<std::string> members;
    if (read) {
        members = "";
        for (const JsonMember& member : *read) {
            // Works as a "not the first member" test because each member adds at least its '='.
            if (!members->empty()) *members += '|';
            *members += member.key + '=' + member.value;
        }
    }
    EXPECT_EQ(members, GetParam().members);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FlatJson,
    ::testing::Values(JsonCase{"Line",
                               R"({"file":"a\"b\\c\u00e9.non","width":15,"ms":0.412,"line_solved":true,"x":null})",
                               "file=a\"b\\c\xC3\xA9.non|width=15|ms=0.412|line_solved=true|x=null"},
                      JsonCase{"Empty", "{}", ""}, JsonCase{"Blanks", " { \"a\" : -1.5e+3 } ", "a=-1.5e+3"},
                      JsonCase{"SurrogatePair", R"({"a":"\ud83d\ude00"})", "a=\xF0\x9F\x98\x80"},
                      JsonCase{"CutShort", R"({"file":"a.non","wid)", std::nullopt},
                      JsonCase{"TwoObjects", R"({"a":1}{"b":2})", std::nullopt},
                      JsonCase{"RawLineFeed", "{\"a\":\"x\ny\"}", std::nullopt},
                      JsonCase{"UnknownEscape", R"({"a":"\x41"})", std::nullopt},
                      JsonCase{"LoneSurrogate", R"({"a":"\ud83d"})", std::nullopt},
                      JsonCase{"MalformedUtf8", "{\"a\":\"caf\xE9\"}", std::nullopt},
                      JsonCase{"LeadingZero", R"({"a":01})", std::nullopt},
                      JsonCase{"NoDigitsAfterPoint", R"({"a":1.})", std::nullopt},
                      JsonCase{"KeyTwice", R"({"a":1,"a":2})", std::nullopt},
                      JsonCase{"TrailingComma", R"({"a":1,})", std::nullopt},
                      JsonCase{"NotAWord", R"({"a":nul})", std::nullopt}),
    [](const ::testing::TestParamInfo<JsonCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram::fuzz
