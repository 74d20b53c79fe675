// Test case names from any text, for the name generators of parameterised tests.
#pragma once

#include <string>
#include <string_view>

namespace nonogram::testing {

/// `text` as part of a test case name, which GoogleTest allows to hold only letters, digits and
/// '_': every other character becomes '_' ("3.1.2" -> "3_1_2", "arrow_8.non" -> "arrow_8_non"),
/// and the empty text "empty".
inline std::string name_part(std::string_view text) {
    std::string name;
    for (char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        name += plain ? c : '_';
    }
    return name.empty() ? std::string("empty") : name;
}

}  // namespace nonogram::testing
