// The XML reader: one pass over the text with a stack of open elements, so that no input can
// recurse deeper than the nesting bound.
#include "engine/xml_reader.h"

#include <optional>

#include "engine/puzzle_text.h"

namespace nonogram {
namespace {

bool is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A code point as UTF-8; nothing for one that XML does not allow in a document.
std::optional<std::string> utf8_of(std::uint32_t code) {
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    if (!allowed) return std::nullopt;
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

// The text of a character reference's digits ("#169", "#xA9") as UTF-8; nothing when malformed.
std::optional<std::string> character_reference(std::string_view body) {
    const bool hex = body.size() >= 2 && (body[1] == 'x');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t code = 0;
    for (char c : digits) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        code = code * (hex ? 16 : 10) + digit;
    }
    return utf8_of(code);
}

class XmlParser {
public:
    explicit XmlParser(std::string_view text) : text_(text) {}
    std::variant<XmlElement, XmlFault> parse();

private:
    [[nodiscard]] bool at_end() const { return position_ >= text_.size(); }
    [[nodiscard]] bool looking_at(std::string_view what) const { return text_.substr(position_, what.size()) == what; }
    void advance(std::size_t count);
    void skip_spaces();
    bool fail(std::string what);
    // Reads up to and past `end`; false (with a fault) when the text ends first.
    bool skip_past(std::string_view end, std::string_view what);
    bool read_name(std::string& name);
    bool read_reference(std::string& out);
    bool read_attribute_value(std::string& value);
    bool read_start_tag();
    bool read_end_tag();
    bool read_text();
    bool read_doctype();
    bool read_markup();
    bool close(XmlElement element);

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    std::vector<XmlElement> open_;
    std::optional<XmlElement> root_;
    std::size_t elements_ = 0;
    std::optional<XmlFault> fault_;
};

void XmlParser::advance(std::size_t count) {
    for (std::size_t i = 0; i < count && position_ < text_.size(); ++i) {
        if (text_[position_] == '\n') ++line_;
        ++position_;
    }
}

void XmlParser::skip_spaces() {
    while (!at_end() && is_xml_space(text_[position_])) advance(1);
}

bool XmlParser::fail(std::string what) {
    if (!fault_) fault_ = XmlFault{line_, std::move(what)};
    return false;
}

bool XmlParser::skip_past(std::string_view end, std::string_view what) {
    const std::size_t found = text_.find(end, position_);
    if (found == std::string_view::npos) return fail(std::string(what) + " is not closed");
    advance(found + end.size() - position_);
    return true;
}

bool XmlParser::read_name(std::string& name) {
    if (at_end() || !is_name_start(text_[position_])) {
        return fail("a name was expected, not " + text::shown(text_.substr(position_, 10)));
    }
    const std::size_t start = position_;
    while (!at_end() && is_name_char(text_[position_])) advance(1);
    name = std::string(text_.substr(start, position_ - start));
    return true;
}

bool XmlParser::read_reference(std::string& out) {
    const std::size_t end = text_.find(';', position_);
    if (end == std::string_view::npos || end - position_ > 12)
        return fail("a '&' that starts no reference ('&amp;' writes one)");
    const std::string_view body = text_.substr(position_ + 1, end - position_ - 1);
    std::optional<std::string> replaced;
    if (body == "lt") replaced = "<";
    if (body == "gt") replaced = ">";
    if (body == "amp") replaced = "&";
    if (body == "quot") replaced = "\"";
    if (body == "apos") replaced = "'";
    if (!body.empty() && body.front() == '#') {
        replaced = character_reference(body);
        if (!replaced)
            return fail("the character reference " + text::shown(text_.substr(position_, end + 1 - position_)) +
                        " stands for no character");
    }
    if (!replaced) {
        return fail("the entity " + text::shown(text_.substr(position_, end + 1 - position_)) +
                    " is not read (only &lt; &gt; &amp; &quot; &apos; and character references)");
    }
    out += *replaced;
    advance(end + 1 - position_);
    return true;
}

bool XmlParser::read_attribute_value(std::string& value) {
    if (at_end() || (text_[position_] != '"' && text_[position_] != '\''))
        return fail("an attribute's value must be quoted");
    const char quote = text_[position_];
    advance(1);
    while (true) {
        if (at_end()) return fail("an attribute's value is not closed");
        const char c = text_[position_];
        if (c == quote) break;
        if (c == '<') return fail("a '<' in an attribute's value");
        if (c == '&') {
            if (!read_reference(value)) return false;
            continue;
        }
        value += is_xml_space(c) ? ' ' : c;
        advance(1);
    }
    advance(1);
    return true;
}

bool XmlParser::read_start_tag() {
    if (root_) return fail("a second element after the document's root");
    if (open_.size() >= deepest_xml_nesting)
        return fail("elements nest deeper than " + std::to_string(deepest_xml_nesting));
    if (++elements_ > most_xml_elements) return fail("more than " + std::to_string(most_xml_elements) + " elements");
    XmlElement element;
    element.line = line_;
    advance(1);
    if (!read_name(element.name)) return false;
    while (true) {
        const bool spaced = !at_end() && is_xml_space(text_[position_]);
        skip_spaces();
        if (at_end()) return fail("the tag <" + element.name + "> is not closed");
        if (looking_at("/>")) {
            advance(2);
            return close(std::move(element));
        }
        if (text_[position_] == '>') {
            advance(1);
            open_.push_back(std::move(element));
            return true;
        }
        if (!spaced) return fail("attributes of <" + element.name + "> must be apart");
        std::string key;
        if (!read_name(key)) return false;
        skip_spaces();
        if (at_end() || text_[position_] != '=') return fail("the attribute " + key + " has no value");
        advance(1);
        skip_spaces();
        std::string value;
        if (!read_attribute_value(value)) return false;
        if (element.attribute(key) != nullptr) return fail("the attribute " + key + " is given twice");
        element.attributes.emplace_back(std::move(key), std::move(value));
    }
}

bool XmlParser::read_end_tag() {
    advance(2);
    std::string name;
    if (!read_name(name)) return false;
    skip_spaces();
    if (at_end() || text_[position_] != '>') return fail("the end tag </" + name + "> is not closed");
    advance(1);
    if (open_.empty()) return fail("</" + name + "> closes no element");
    if (open_.back().name != name) return fail("</" + name + "> closes <" + open_.back().name + ">");
    XmlElement element = std::move(open_.back());
    open_.pop_back();
    return close(std::move(element));
}

bool XmlParser::close(XmlElement element) {
    if (open_.empty()) {
        root_ = std::move(element);
    } else {
        open_.back().children.push_back(std::move(element));
    }
    return true;
}

bool XmlParser::read_text() {
    std::string* into = open_.empty() ? nullptr : &open_.back().text;
    while (!at_end() && text_[position_] != '<') {
        const char c = text_[position_];
        if (into == nullptr && !is_xml_space(c)) return fail("text outside the document's root element");
        if (c == '&') {
            std::string ignored;
            if (!read_reference(into != nullptr ? *into : ignored)) return false;
            continue;
        }
        if (into != nullptr) *into += c;
        advance(1);
    }
    return true;
}

bool XmlParser::read_doctype() {
    if (root_ || !open_.empty()) return fail("a DOCTYPE inside the document");
    // Up to its '>', with quoted parts skipped; an internal subset would declare entities.
    advance(9);
    while (!at_end() && text_[position_] != '>') {
        const char c = text_[position_];
        if (c == '[') return fail("a DOCTYPE with declarations of its own is not read");
        if (c == '"' || c == '\'') {
            const std::size_t end = text_.find(c, position_ + 1);
            if (end == std::string_view::npos) return fail("the DOCTYPE is not closed");
            advance(end + 1 - position_);
            continue;
        }
        advance(1);
    }
    if (at_end()) return fail("the DOCTYPE is not closed");
    advance(1);
    return true;
}

bool XmlParser::read_markup() {
    if (looking_at("<!--")) return skip_past("-->", "a comment");
    if (looking_at("<?")) return skip_past("?>", "a processing instruction");
    if (looking_at("<![CDATA[")) {
        if (open_.empty()) return fail("a CDATA section outside the document's root element");
        const std::size_t start = position_ + 9;
        if (!skip_past("]]>", "a CDATA section")) return false;
        open_.back().text += text_.substr(start, position_ - 3 - start);
        return true;
    }
    if (looking_at("<!DOCTYPE")) return read_doctype();
    if (looking_at("<!"))
        return fail("a declaration this reader does not take: " + text::shown(text_.substr(position_, 12)));
    if (looking_at("</")) return read_end_tag();
    return read_start_tag();
}

std::variant<XmlElement, XmlFault> XmlParser::parse() {
    if (looking_at("\xEF\xBB\xBF")) position_ += 3;
    while (!at_end()) {
        const bool ok = text_[position_] == '<' ? read_markup() : read_text();
        if (!ok) return *fault_;
    }
    if (!open_.empty()) return XmlFault{line_, "<" + open_.back().name + "> is not closed"};
    if (!root_) return XmlFault{line_, "no element"};
    return std::move(*root_);
}

}  // namespace

const std::string* XmlElement::attribute(std::string_view key) const {
    for (const auto& [each, value] : attributes) {
        if (each == key) return &value;
    }
    return nullptr;
}

std::variant<XmlElement, XmlFault> parse_xml(std::string_view text) { return XmlParser(text).parse(); }

std::string xml_escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace nonogram
