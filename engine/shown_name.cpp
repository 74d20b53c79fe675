// Telling printable names from the others, and escaping the others with the message style.
#include "engine/shown_name.h"

#include "engine/text_escape.h"

namespace nonogram {
namespace {

bool shows_as_it_is(std::string_view name) {
    if (name.empty() || name.front() == '"' || name.front() == ' ' || name.back() == ' ') return false;
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character character = decode_utf8(name, at);
        if (character.length == 0 || is_unsafe_character(character.code_point)) return false;
        at += character.length;
    }
    return true;
}

std::string escaped(std::string_view name) { return '"' + escaped_text(name, message_style) + '"'; }

}  // namespace

std::string shown_name(std::string_view name) { return shows_as_it_is(name) ? std::string(name) : escaped(name); }

std::string double_quoted_name(std::string_view name) { return escaped(name); }

std::string quoted_name(std::string_view name) {
    if (!shows_as_it_is(name)) return escaped(name);
    std::string text = "'";
    text += name;
    text += '\'';
    return text;
}

}  // namespace nonogram
