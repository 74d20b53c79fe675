// JSON strings by the engine's escape codec, and the numbers and bytes of the batch's lines.
#include "cli/json_text.h"

#include <charconv>
#include <system_error>

#include "engine/text_escape.h"

namespace nonogram::cli {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

}  // namespace

std::string json_string(std::string_view text) { return '"' + escaped_text(text, json_safe_style) + '"'; }

std::string fixed_decimals(double value, int decimals) {
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc{} ? std::string(digits, written.ptr) : std::string("0");
}

std::string hex_bytes(std::string_view text) {
    std::string hex;
    hex.reserve(2 * text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += hex_digits[byte >> 4U];
        hex += hex_digits[byte & 0xFU];
    }
    return hex;
}

}  // namespace nonogram::cli
