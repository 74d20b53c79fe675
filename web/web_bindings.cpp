// What the module tells the page's layouts.
#include "web/web_bindings.h"

#include <utility>
#include <variant>

#include "engine/text_escape.h"
#include "screens/messages.h"

namespace nonogram::web {

using screens::LayoutKind;

std::string_view layout_kind_name(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Menu:
            return "menu";
        case LayoutKind::Keypad:
            return "keypad";
        case LayoutKind::Tutorial:
            return "tutorial";
        case LayoutKind::SizeChoice:
            return "size-choice";
    }
    return "menu";
}

std::string layout_json(std::string_view screen_name) {
    const std::optional<screens::ScreenLayout> layout = screens::layout_of(screen_name);
    if (!layout) return "null";
    return "{\"kind\":" + json_string(layout_kind_name(layout->kind)) + ",\"width\":" + std::to_string(layout->width) +
           ",\"height\":" + std::to_string(layout->height) + "}";
}

std::string json_string(std::string_view text) { return '"' + escaped_text(text, json_plain_style) + '"'; }

screens::SearchReply reply_of_worker_text(std::string_view text) {
    std::variant<screens::SearchReply, std::string> read = screens::search_reply_from_text(text);
    if (auto* reply = std::get_if<screens::SearchReply>(&read)) return std::move(*reply);
    screens::SearchReply refused;
    refused.verdict = screens::SearchReply::Verdict::Refused;
    refused.refusal = text.empty() ? std::string(search_failed_message) : std::string(screens::damaged_reply_message);
    return refused;
}

}  // namespace nonogram::web
