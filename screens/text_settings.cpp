// Settings over a store of texts, with the changes it refused kept for the run.
#include "screens/text_settings.h"

#include <charconv>

namespace nonogram::screens {

// Answers settings from two layers, the changes the durable store refused and then the store
// itself. Writes and removals go through store(), which tries the durable store first; reads go
// through value_of(), which looks at the refused changes first. Integers are kept as text and
// parsed strictly, so malformed text reads as no value.
std::optional<std::int32_t> parse_stored_int(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is cut by hand; without this test
        // "+-3" would read as -3.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the end and "2147483648" overflows; both give nothing.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> TextSettings::value_of(std::string_view key) const {
    // A refused removal is an entry holding nothing, which hides the text still in the store.
    if (auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) return unsaved->second;
    return store_.read(key);
}

bool TextSettings::store(std::string_view key, std::optional<std::string> value) {
    if (key.empty()) return false;
    if (store_.write(key, value)) {
        // An older refused change left here would go on hiding the value just stored.
        if (auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) unsaved_.erase(unsaved);
        return true;
    }
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    return false;
}

bool TextSettings::has(std::string_view key) const { return !key.empty() && value_of(key).has_value(); }

std::optional<std::int32_t> TextSettings::get_int(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    const std::optional<std::string> text = value_of(key);
    if (!text) return std::nullopt;
    return parse_stored_int(*text);
}

std::optional<std::string> TextSettings::get_text(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    return value_of(key);
}

bool TextSettings::set_int(std::string_view key, std::int32_t value) { return store(key, std::to_string(value)); }

bool TextSettings::set_text(std::string_view key, std::string_view value) { return store(key, std::string(value)); }

bool TextSettings::remove(std::string_view key) { return store(key, std::nullopt); }

}  // namespace nonogram::screens
