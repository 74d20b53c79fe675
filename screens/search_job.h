// The whole solve of a keypad screen's clues as plain values: what a search is asked, what it
// answers, both as text (for a runner in another thread, process or WebAssembly instance), and
// the search itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/puzzle.h"
#include "complete/solve_types.h"

namespace nonogram::screens {

/// What a search is asked.
struct SearchRequest {
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// `height` clue texts as the clue labels hold them ("3.1.2", "0"), top to bottom.
    std::vector<std::string> row_clues;
    /// `width` clue texts, left to right.
    std::vector<std::string> column_clues;
    /// Empty, or `width` * `height` cell digits row after row: '1' filled and '0' empty for cells
    /// that hold in every solution, '5' for the cells to find.
    std::string known_cells;
    /// How long the search may take, counted from when it starts.
    std::chrono::milliseconds time_limit{0};
    /// The search stops at this many solutions: 2 tells a unique picture from several.
    std::int32_t solution_limit = 2;
    /// Block colours of a colour grid (2 to 26), 0 for black and white. A colour request's clue
    /// texts and cells are those of screens/colour_clues.h: blocks "3a.1b", cells '0', a colour's
    /// letter, '5' for the cells to find; its reply's cells too.
    std::int32_t colours = 0;

    friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

/// What a search answers.
struct SearchReply {
    enum class Verdict {
        Unique,    ///< `solutions` holds the only picture
        Multiple,  ///< `solutions` holds two pictures that fit
        Found,     ///< one picture; the solution limit of 1 left uniqueness unasked
        None,      ///< no picture fits; `clashing_lines` names lines that cannot all hold, if found
        Stopped,   ///< the time limit or a cancel came first; `known_cells` holds what was settled
        Refused,   ///< the request is no puzzle; `refusal` says why
    };
    Verdict verdict = Verdict::Refused;
    /// False when the time limit or a cancel cut the work short: always for Stopped, and for
    /// None when the lines at fault could not be narrowed down to a minimal set.
    bool completed = false;
    /// Each `width` * `height` digits '0' and '1', row after row.
    std::vector<std::string> solutions;
    /// Cell digits of what holds in every solution as far as the search established it ('5'
    /// elsewhere): the picture itself when unique, the request's known cells at least.
    std::string known_cells;
    /// None: lines that a solve of them alone proves cannot all hold together, rows first, each
    /// in order; empty when none could be named in time.
    std::vector<complete::LineRef> clashing_lines;
    /// Refused: one line for the user.
    std::string refusal;

    friend bool operator==(const SearchReply&, const SearchReply&) = default;
};

/// The request as text, one field a line:
///
///     nonogram search request 1
///     width 3
///     height 2
///     row 3
///     row 1
///     column 1
///     column 2
///     column 1
///     known 111555
///     time_limit_ms 5000
///     solution_limit 2
///
/// Rows and columns in order; `known` is left out when no cell is known, `colours N` written
/// before `time_limit_ms` for a colour grid alone. A clue text is written
/// as it is, but for '\' and the line breaks, written "\\", "\n" and "\r" (line_field_style).
[[nodiscard]] std::string search_request_text(const SearchRequest& request);
/// The request a `search_request_text` wrote, or why the text is not one: the first line, every
/// field once (rows and columns as many as the sides say), sides of 1 to `complete::max_side`,
/// known cells of the grid's size in '0', '1', '5', a time limit of 0 to 86 400 000 ms and a
/// solution limit of 1 to 1000. The clue texts themselves are checked by `run_search`.
[[nodiscard]] std::variant<SearchRequest, std::string> search_request_from_text(std::string_view text);

/// The reply as text, in the same way:
///
///     nonogram search reply 1
///     verdict none
///     completed 1
///     known 555555
///     line row 2
///     line column 3
///
/// with `solution` lines for the solutions and a `refusal` line when refused; lines are
/// 1-based. Verdicts are written unique, multiple, found, none, stopped, refused.
[[nodiscard]] std::string search_reply_text(const SearchReply& reply);
/// The reply a `search_reply_text` wrote, or why the text is not one.
[[nodiscard]] std::variant<SearchReply, std::string> search_reply_from_text(std::string_view text);

/// Runs a search: the clue texts read as Go reads them (a text Go cannot solve refuses the
/// request, with Go's message), then the complete solve from the known cells, and for a puzzle
/// without solution the lines that cannot all hold, all within the time limit. `stop`, asked
/// now and then on the calling thread, ends it early as the time limit does. Never throws.
[[nodiscard]] SearchReply run_search(const SearchRequest& request, const complete::StopRequest& stop = {});

/// The reply of a search stopped before it could settle anything: Stopped, not completed, with the
/// request's known cells (every cell '5' when it gave none). For a runner that can only end a
/// search by ending its worker, as a browser ends a Web Worker.
[[nodiscard]] SearchReply stopped_reply(const SearchRequest& request);

/// True when `digits` is `cells` characters long and holds no character but those of `allowed`.
[[nodiscard]] bool is_cell_digits(std::string_view digits, std::int64_t cells, std::string_view allowed);
/// The cell digits of a grid row after row: '1' filled, '0' empty, '5' unknown.
[[nodiscard]] std::string cell_digits(const complete::Grid& grid);
/// The grid of `width` x `height` cell digits; every character but '0' and '1' is Unknown. A text
/// of another length gives every cell Unknown.
[[nodiscard]] complete::Grid grid_of_digits(std::string_view digits, std::int32_t width, std::int32_t height);

}  // namespace nonogram::screens
