// What the page's layouts are told by the module: the layout of a screen, and the replies of the
// search worker. Their buttons, fields and events call the operations of the screens' table
// (`run_operation_text`) by the name their elements carry (data-op), with the one argument the
// element or event gives (data-arg, a field's or a label's name, a key's name, a pasted text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screens/layout_names.h"
#include "screens/search_job.h"

namespace nonogram::web {

/// The name the page gives a kind of layout: "menu", "keypad", "tutorial", "size-choice".
[[nodiscard]] std::string_view layout_kind_name(screens::LayoutKind kind);

/// The layout of `screen_name` as the page builds it, as JSON: {"kind": ..., "width": W,
/// "height": H}; "null" for a name the app does not have.
[[nodiscard]] std::string layout_json(std::string_view screen_name);

/// What Finish says when the page could not run the search (the worker failed to load or ran out
/// of memory).
inline constexpr std::string_view search_failed_message = "The search could not run in this browser.";

/// The reply of a worker's text: the reply it writes, or, for a text that is none (a worker that
/// failed gives ""), a refusal that says the search went wrong.
[[nodiscard]] screens::SearchReply reply_of_worker_text(std::string_view text);

/// The JSON text of a string: escaped_text in json_plain_style, between quotes.
[[nodiscard]] std::string json_string(std::string_view text);

}  // namespace nonogram::web
