// The flat JSON object reader: a recursive descent over RFC 8259's grammar, objects and arrays
// left out as values.
#include "fuzz/flat_json.h"

#include <algorithm>
#include <cstdint>

namespace nonogram::fuzz {
namespace {

// Reads the text in one pass with a single cursor that the methods share. object() drives the
// rest: string() for keys, value() for what follows the colon, with blanks() between tokens. A
// method that succeeds leaves the cursor just after what it read; one that fails may leave it
// midway, and the failure passes up until the whole text is refused. Only value() goes back, to
// try a literal where no number stands. A Reader serves for one call of object().
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<std::vector<JsonMember>> object();

private:
    // Just the four blanks JSON allows; a form feed, for one, is left standing and makes the next
    // token fail.
    void blanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Moves only on a match, so callers can try one character after another. At the end of the
    // text nothing matches.
    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    [[nodiscard]] bool digit() const { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; }
    // Needs at least one digit, which is what refuses "1." and "1e".
    bool digits() {
        if (!digit()) return false;
        while (digit()) ++at_;
        return true;
    }
    std::optional<std::string> string();
    std::optional<std::uint32_t> hex4();
    bool escape(std::string& out);
    bool utf8(std::string& out);
    bool number();
    bool literal();
    bool value(JsonMember& member);

    // A view, so the caller's text has to outlive the reader; what is returned holds copies.
    std::string_view text_;
    // Never passes text_.size(): each step forward is checked first. literal() needs this, as
    // substr throws beyond the end.
    std::size_t at_ = 0;
};

// Takes a code point up to 0x10FFFF that is no surrogate; escape() sees to both. For example
// 0x20AC takes three bytes: E2, 82, AC.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80U) {
        out += static_cast<char>(c);
    } else if (c < 0x800U) {
        out += static_cast<char>(0xC0U | (c >> 6U));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else if (c < 0x10000U) {
        out += static_cast<char>(0xE0U | (c >> 12U));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (c >> 18U));
        out += static_cast<char>(0x80U | ((c >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((c >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (c & 0x3FU));
    }
}

std::optional<std::uint32_t> Reader::hex4() {
    // Checked once for all four digits, so the loop can read without testing for the end.
    if (at_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = text_[at_++];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

// After a backslash.
bool Reader::escape(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    // The two strings run in parallel: the character at k in the first stands for the one at k in
    // the second, so their orders must match.
    constexpr std::string_view named = "\"\\/bfnrt";
    constexpr std::string_view meant = "\"\\/\b\f\n\r\t";
    if (const std::size_t k = named.find(c); k != std::string_view::npos) {
        out += meant[k];
        return true;
    }
    if (c != 'u') return false;
    const std::optional<std::uint32_t> unit = hex4();
    // The second half of a surrogate pair may not come first.
    if (!unit || (*unit >= 0xDC00U && *unit <= 0xDFFFU)) return false;
    if (*unit < 0xD800U || *unit > 0xDBFFU) {
        append_utf8(out, *unit);
        return true;
    }
    // A first half needs its second half at once, as another escape; alone it is no character.
    if (!take('\\') || !take('u')) return false;
    const std::optional<std::uint32_t> low = hex4();
    if (!low || *low < 0xDC00U || *low > 0xDFFFU) return false;
    // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    append_utf8(out, 0x10000U + ((*unit - 0xD800U) << 10U) + (*low - 0xDC00U));
    return true;
}

// One well-formed UTF-8 sequence of a character that may stand in a string as it is.
bool Reader::utf8(std::string& out) {
    // The caller makes sure that a character is left, and has already taken quotes and
    // backslashes.
    const auto lead = static_cast<unsigned char>(text_[at_]);
    if (lead < 0x20U) return false;
    std::size_t length = 1;
    std::uint32_t value = lead;
    if (lead >= 0x80U) {
        // C0 and C1 could only begin overlong forms, and lead bytes above F4 only values beyond
        // 0x10FFFF.
        if (lead >= 0xC2U && lead <= 0xDFU) {
            length = 2;
        } else if (lead >= 0xE0U && lead <= 0xEFU) {
            length = 3;
        } else if (lead >= 0xF0U && lead <= 0xF4U) {
            length = 4;
        } else {
            return false;
        }
        if (at_ + length > text_.size()) return false;
        // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        value = lead & (0xFFU >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text_[at_ + k]);
            if ((byte & 0xC0U) != 0x80U) return false;
            value = (value << 6U) | (byte & 0x3FU);
        }
        // The least value that needs each length, indexed by length. E0 80 AF decodes to 0x2F,
        // below 0x800, and is refused as overlong.
        const std::uint32_t least[] = {0, 0, 0x80U, 0x800U, 0x10000U};
        if (value < least[length] || (value >= 0xD800U && value <= 0xDFFFU) || value > 0x10FFFFU) return false;
    }
    out.append(text_.substr(at_, length));
    at_ += length;
    return true;
}

std::optional<std::string> Reader::string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
        if (take('"')) return out;
        if (take('\\')) {
            if (!escape(out)) return std::nullopt;
        } else if (!utf8(out)) {
            return std::nullopt;
        }
    }
    // The text ended before the closing quote.
    return std::nullopt;
}

bool Reader::number() {
    take('-');
    // After a leading 0 no further digit is taken, so in "01" the 1 is left over and object()
    // refuses it.
    if (!take('0') && !digits()) return false;
    if (take('.') && !digits()) return false;
    if (take('e') || take('E')) {
        if (!take('+')) take('-');
        if (!digits()) return false;
    }
    return true;
}

bool Reader::value(JsonMember& member) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '"') {
        std::optional<std::string> text = string();
        if (!text) return false;
        member.value = std::move(*text);
        member.is_string = true;
        return true;
    }
    if (!number()) {
        // number() may have taken a minus sign before failing; without going back, "-true" would
        // pass as true.
        at_ = start;
        if (!literal()) return false;
    }
    // Kept as spelled, so 1.0 and 1e0 stay different texts.
    member.value = std::string(text_.substr(start, at_ - start));
    return true;
}

bool Reader::literal() {
    for (const std::string_view word : {"true", "false", "null"}) {
        // Compares only the beginning; in "nullx" the x is left for object() to refuse.
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
    }
    return false;
}

std::optional<std::vector<JsonMember>> Reader::object() {
    std::vector<JsonMember> members;
    blanks();
    if (!take('{')) return std::nullopt;
    blanks();
    // An empty object gives an empty list, which differs from the nothing returned for a malformed
    // text.
    bool more = !take('}');
    while (more) {
        blanks();
        JsonMember member;
        // A key is required on each round, so a comma before the closing brace is refused.
        std::optional<std::string> key = string();
        blanks();
        if (!key || !take(':')) return std::nullopt;
        member.key = std::move(*key);
        blanks();
        if (!value(member)) return std::nullopt;
        // Keys are compared after their escapes are resolved, so two spellings of one key count as
        // repeated.
        const bool repeated = std::any_of(members.begin(), members.end(),
                                          [&](const JsonMember& earlier) { return earlier.key == member.key; });
        if (repeated) return std::nullopt;
        members.push_back(std::move(member));
        blanks();
        if (take('}')) {
            more = false;
        } else if (!take(',')) {
            return std::nullopt;
        }
    }
    blanks();
    // Anything but blanks after the closing brace refuses the whole text.
    if (at_ != text_.size()) return std::nullopt;
    return members;
}

}  // namespace

std::optional<std::vector<JsonMember>> flat_json_object(std::string_view text) { return Reader(text).object(); }

}  // namespace nonogram::fuzz
