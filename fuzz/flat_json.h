// A strict reader of one JSON object whose values are strings, numbers, true, false or null: the
// shape of each line a batch writes. Written apart from the writer, so that a check can tell
// valid JSON from what the writer believes is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nonogram::fuzz {

/// One member: its key, and its value (a string decoded; any other value as its text).
struct JsonMember {
    std::string key;
    std::string value;
    bool is_string = false;
};

/// The members of `text` in order when it is exactly one such object (RFC 8259: no raw control
/// characters in strings, valid escapes, valid UTF-8, no blanks but between tokens, no keys
/// twice), or nothing.
[[nodiscard]] std::optional<std::vector<JsonMember>> flat_json_object(std::string_view text);

}  // namespace nonogram::fuzz
