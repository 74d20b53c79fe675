// Search requests and replies, their text, and the search they stand for.
#include "screens/search_job.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "complete/solver.h"
#include "engine/solver.h"
#include "engine/text_escape.h"
#include "screens/colour_search_job.h"
#include "screens/line_logic.h"

namespace nonogram::screens {
namespace {

using complete::Axis;
using complete::Cell;
using complete::LineRef;
using Verdict = SearchReply::Verdict;

// Runs a nonogram search and carries its request and reply as text. Both texts are a fixed header
// line followed by "key value" lines; fields_of splits them, and the two field readers take one
// line at a time, marking bits in `seen` so that doubled and missing fields are noticed. The two
// functions that read a whole text return either the value or a message saying what is wrong.
// run_search builds a puzzle from the clue texts, solves it and lets reply_of translate the
// result; what cannot be searched comes back as a Refused reply. Requests with colours take a path
// of their own.
constexpr std::string_view request_header = "nonogram search request 1";
constexpr std::string_view reply_header = "nonogram search reply 1";
// 24 hours: 24 x 3600 x 1000 milliseconds. The bound is applied when a request is read, not when
// it is written.
constexpr std::int64_t longest_time_limit_ms = 86'400'000;
constexpr std::int64_t largest_solution_limit = 1000;
constexpr std::int64_t most_request_colours = 26;
constexpr std::string_view solution_codes = "01abcdefghijklmnopqrstuvwxyz";
// The same codes with "5" added, for a cell not yet settled. A solution has each cell settled, so
// its own list leaves "5" out.
constexpr std::string_view known_codes = "015abcdefghijklmnopqrstuvwxyz";

// A clue, a known row or a refusal as one field of its line.
std::string escaped(std::string_view text) { return escaped_text(text, line_field_style); }

std::optional<std::string> unescaped(std::string_view text) { return unescaped_text(text, line_field_style); }

// Decimal digits only, within 0..`most`.
std::optional<std::int64_t> number_of(std::string_view text, std::int64_t most) {
    // Twelve digits stay below 10^12, so the sum cannot overflow 64 bits before it is compared
    // with `most`. Leading zeros count towards the twelve.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > most) return std::nullopt;
    return value;
}

// One "key value" line of a text; a line without a space has an empty value.
struct Field {
    // Both views point into the text being read, which must outlive the fields.
    std::string_view key;
    std::string_view value;
};

// The fields after the header line, or nothing when the header is not `header`.
std::optional<std::vector<Field>> fields_of(std::string_view text, std::string_view header) {
    std::vector<Field> fields;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A newline at the end leaves nothing over and adds no field. A blank line in the middle
        // becomes a field with an empty key, which the field readers refuse as unknown.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (first) {
            // The header must match to the last character, so a text with carriage returns before
            // its newlines is refused here.
            if (line != header) return std::nullopt;
            first = false;
            continue;
        }
        const std::size_t space = line.find(' ');
        // Cut at the first space alone: "line row 3" gives the key "line" and the value "row 3",
        // and a clue keeps its inner spaces.
        fields.push_back(space == std::string_view::npos ? Field{line, {}}
                                                         : Field{line.substr(0, space), line.substr(space + 1)});
    }
    // `first` is still set when the text was empty, so no header was seen.
    if (first) return std::nullopt;
    return fields;
}

// True the first time a field of `bit` is read, which `seen` then holds: a field given once.
bool first_time(int& seen, int bit) {
    // Bits are numbered apart for requests and replies: 4 marks the height in one and the known
    // cells in the other.
    if ((seen & bit) != 0) return false;
    seen |= bit;
    return true;
}

// Reads one field into the request; an error message when it cannot be.
std::optional<std::string> read_request_field(const Field& field, SearchRequest& request, int& seen) {
    // Clues may repeat and have no bit in `seen`. Their order in the text is the order of the
    // lines in the grid, and their number is compared with the sides once the whole text is read.
    if (field.key == "row" || field.key == "column") {
        std::optional<std::string> clue = unescaped(field.value);
        if (!clue) return "a clue text with a broken escape";
        (field.key == "row" ? request.row_clues : request.column_clues).push_back(std::move(*clue));
        return std::nullopt;
    }
    if (field.key == "known") {
        if (!first_time(seen, 1)) return "known given twice";
        // Stored unchecked, since fields may come in any order and the sides and colours that
        // decide which cells fit may still follow.
        request.known_cells = std::string(field.value);
        return std::nullopt;
    }
    // The bits tie three places together: this table, the assignments below it and the mask of
    // required fields in search_request_from_text. A new number needs a bit of its own in each
    // place that concerns it.
    const struct {
        std::string_view key;
        int bit;
        std::int64_t most;
    } numbers[] = {{"width", 2, complete::max_side},
                   {"height", 4, complete::max_side},
                   {"time_limit_ms", 8, longest_time_limit_ms},
                   {"solution_limit", 16, largest_solution_limit},
                   {"colours", 32, most_request_colours}};
    for (const auto& number : numbers) {
        if (field.key != number.key) continue;
        if (!first_time(seen, number.bit)) return std::string(number.key) + " given twice";
        const std::optional<std::int64_t> value = number_of(field.value, number.most);
        // Zero passes here for all of these numbers; search_request_from_text applies the lower
        // bounds afterwards.
        if (!value) return std::string(number.key) + " out of range";
        if (number.bit == 2) request.width = static_cast<std::int32_t>(*value);
        if (number.bit == 4) request.height = static_cast<std::int32_t>(*value);
        if (number.bit == 8) request.time_limit = std::chrono::milliseconds(*value);
        if (number.bit == 16) request.solution_limit = static_cast<std::int32_t>(*value);
        if (number.bit == 32) request.colours = static_cast<std::int32_t>(*value);
        return std::nullopt;
    }
    return "an unknown field \"" + escaped(field.key) + "\"";
}

std::string_view verdict_word(Verdict verdict) {
    switch (verdict) {
        case Verdict::Unique: return "unique";
        case Verdict::Multiple: return "multiple";
        case Verdict::Found: return "found";
        case Verdict::None: return "none";
        case Verdict::Stopped: return "stopped";
        case Verdict::Refused: return "refused";
    }
    return "refused";
}

// Compares with verdict_word, so the words are spelt in one place. A new verdict has to join this
// list too, or its word would be written but not read back.
std::optional<Verdict> verdict_of_word(std::string_view word) {
    for (const Verdict verdict :
         {Verdict::Unique, Verdict::Multiple, Verdict::Found, Verdict::None, Verdict::Stopped, Verdict::Refused}) {
        if (word == verdict_word(verdict)) return verdict;
    }
    return std::nullopt;
}

// Lines count from 1 in the text and from 0 in LineRef: "column 12" skips the 7 characters of
// "column " and gives index 11, while "row 0" is refused. The upper bound is the largest side of
// any grid, because a reply does not carry the sides of its own.
std::optional<LineRef> line_of_words(std::string_view text) {
    const bool row = text.substr(0, 4) == "row ";
    const bool column = text.substr(0, 7) == "column ";
    if (!row && !column) return std::nullopt;
    const std::optional<std::int64_t> number = number_of(text.substr(row ? 4 : 7), complete::max_side);
    if (!number || *number < 1) return std::nullopt;
    return LineRef{row ? Axis::Row : Axis::Column, static_cast<std::int32_t>(*number - 1)};
}

// The cell digits of a `solution` or `known` field.
std::optional<std::string> read_cells_field(const Field& field, SearchReply& reply, int& seen) {
    const bool solution = field.key == "solution";
    // A colour reply's cells are letters too: the screen that applies a reply checks its cells.
    if (field.value.find_first_not_of(solution ? solution_codes : known_codes) != std::string_view::npos) {
        return std::string(field.key) + " holds another character than a cell digit";
    }
    if (solution) {
        // Each solution is a field of its own and may repeat, so it leaves no mark in `seen`.
        reply.solutions.emplace_back(field.value);
        return std::nullopt;
    }
    if (!first_time(seen, 4)) return std::string("known given twice");
    reply.known_cells = std::string(field.value);
    return std::nullopt;
}

std::optional<std::string> read_reply_field(const Field& field, SearchReply& reply, int& seen) {
    if (field.key == "verdict") {
        const std::optional<Verdict> verdict = verdict_of_word(field.value);
        if (!first_time(seen, 1) || !verdict) return "a verdict missing, doubled or unknown";
        reply.verdict = *verdict;
    } else if (field.key == "completed") {
        if (!first_time(seen, 2) || (field.value != "0" && field.value != "1")) {
            return "completed doubled or not 0 or 1";
        }
        reply.completed = field.value == "1";
    } else if (field.key == "solution" || field.key == "known") {
        return read_cells_field(field, reply, seen);
    } else if (field.key == "line") {
        const std::optional<LineRef> line = line_of_words(field.value);
        if (!line) return "a line that is not \"row N\" or \"column N\"";
        reply.clashing_lines.push_back(*line);
    } else if (field.key == "refusal") {
        std::optional<std::string> refusal = unescaped(field.value);
        // Bit 8 is not among the fields a reply must have, so a reply without a refusal is
        // accepted.
        if (!first_time(seen, 8) || !refusal) return "a refusal doubled or with a broken escape";
        reply.refusal = std::move(*refusal);
    } else {
        return "an unknown field \"" + escaped(field.key) + "\"";
    }
    return std::nullopt;
}

// `completed` is true because a refusal is a final answer, unlike the reply of a search that was
// cut short.
SearchReply refused(std::string why) {
    SearchReply reply;
    reply.verdict = Verdict::Refused;
    reply.completed = true;
    reply.refusal = std::move(why);
    return reply;
}

// The puzzle of the request's clue texts, read as Go reads them, or the refusal.
std::variant<complete::Puzzle, SearchReply> puzzle_of_request(const SearchRequest& request) {
    // The sides are checked first, as the casts to an unsigned size and the cell count below rely
    // on their being positive.
    if (request.width < 1 || request.width > complete::max_side || request.height < 1 ||
        request.height > complete::max_side) {
        return refused("the grid's sides run from 1 to " + std::to_string(complete::max_side));
    }
    if (request.row_clues.size() != static_cast<std::size_t>(request.height) ||
        request.column_clues.size() != static_cast<std::size_t>(request.width)) {
        return refused("a search takes one clue per row and one per column");
    }
    const std::int64_t cells = std::int64_t{request.width} * request.height;
    // Just "0", "1" and "5" are allowed, since run_search has dealt with colour requests before it
    // gets here.
    if (!request.known_cells.empty() && !is_cell_digits(request.known_cells, cells, "015")) {
        return refused("the known cells do not fit the grid");
    }
    auto made = puzzle_of_clue_texts(request.row_clues, request.column_clues, request.width, request.height);
    if (auto* error = std::get_if<LineLoadError>(&made)) return refused(error->message());
    return std::get<complete::Puzzle>(std::move(made));
}

// The reply of a finished solve; for a puzzle without solution, with the lines at fault.
SearchReply reply_of(const complete::Puzzle& puzzle, const complete::SearchResult& result,
                     const complete::SearchOptions& options) {
    using SearchVerdict = complete::SearchResult::Verdict;
    SearchReply reply;
    reply.known_cells = cell_digits(result.known);
    for (const complete::Grid& solution : result.solutions) reply.solutions.push_back(cell_digits(solution));
    reply.completed = true;
    switch (result.verdict) {
        case SearchVerdict::Unique: reply.verdict = Verdict::Unique; break;
        case SearchVerdict::Multiple: reply.verdict = Verdict::Multiple; break;
        case SearchVerdict::Found: reply.verdict = Verdict::Found; break;
        case SearchVerdict::TimedOut:
            reply.verdict = Verdict::Stopped;
            // The solutions and known cells found before the time ran out stay in the reply.
            reply.completed = false;
            break;
        case SearchVerdict::None: {
            reply.verdict = Verdict::None;
            // The lines alone, without the known cells: they must be at fault by themselves.
            complete::SearchOptions lines_options;
            // The deadline and stop request are those of the search itself, so looking for the
            // lines at fault gets what time is left, not a fresh allowance.
            lines_options.deadline = options.deadline;
            lines_options.stop = options.stop;
            const complete::ContradictoryLines lines = complete::contradictory_lines(puzzle, lines_options);
            reply.clashing_lines = lines.lines;
            // False when the lines were not found or not shown to be a minimal set. The verdict
            // None holds all the same; `completed` then speaks of the lines alone.
            reply.completed = lines.status == complete::ContradictoryLines::Status::Found && lines.minimal;
            break;
        }
    }
    return reply;
}

}  // namespace

// `allowed` is a set of characters, not a pattern. An empty text fits when `cells` is 0 and is
// refused for a grid with cells.
bool is_cell_digits(std::string_view digits, std::int64_t cells, std::string_view allowed) {
    if (static_cast<std::int64_t>(digits.size()) != cells) return false;
    return digits.find_first_not_of(allowed) == std::string_view::npos;
}

// One character per cell, in the order of grid.cells(), which is also the order grid_of_digits
// reads.
std::string cell_digits(const complete::Grid& grid) {
    std::string digits;
    digits.reserve(grid.cells().size());
    for (const Cell cell : grid.cells()) digits += complete::cell_digit(cell);
    return digits;
}

complete::Grid grid_of_digits(std::string_view digits, std::int32_t width, std::int32_t height) {
    complete::Grid grid(width, height);
    // Digits of another length leave the new grid as it was constructed, and so does any character
    // but "1" and "0" for its own cell; "5" thus sets nothing.
    if (digits.size() != grid.cells().size()) return grid;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] == '1') grid.cells()[i] = Cell::Filled;
        if (digits[i] == '0') grid.cells()[i] = Cell::Empty;
    }
    return grid;
}

// Works for a request that was never checked. Known cells that fit are given back; otherwise the
// reply has one "5" per cell: an 8 by 10 grid without known cells needs 80 characters, the empty
// text has 0, so 80 fives are made. The fill stops at 1,048,576 characters, however large the
// sides claim to be.
SearchReply stopped_reply(const SearchRequest& request) {
    SearchReply reply;
    reply.verdict = Verdict::Stopped;
    reply.completed = false;
    // A negative side counts as 0, so the cell count cannot turn into a huge unsigned length
    // below.
    const std::int64_t cells = std::int64_t{std::max(request.width, 0)} * std::max(request.height, 0);
    reply.known_cells = is_cell_digits(request.known_cells, cells, "015")
                            ? request.known_cells
                            : std::string(static_cast<std::size_t>(std::min<std::int64_t>(cells, 1 << 20)), '5');
    return reply;
}

// Writes the fields without checking them, so a negative time limit gives a text that
// search_request_from_text refuses.
std::string search_request_text(const SearchRequest& request) {
    std::string text(request_header);
    text += "\nwidth " + std::to_string(request.width);
    text += "\nheight " + std::to_string(request.height);
    for (const std::string& clue : request.row_clues) text += "\nrow " + escaped(clue);
    for (const std::string& clue : request.column_clues) text += "\ncolumn " + escaped(clue);
    // Left out when empty: a "known" line with no value would be read as zero cells and refused as
    // not fitting the grid.
    if (!request.known_cells.empty()) text += "\nknown " + escaped(request.known_cells);
    if (request.colours != 0) text += "\ncolours " + std::to_string(request.colours);
    text += "\ntime_limit_ms " + std::to_string(request.time_limit.count());
    text += "\nsolution_limit " + std::to_string(request.solution_limit);
    return text + "\n";
}

std::variant<SearchRequest, std::string> search_request_from_text(std::string_view text) {
    const std::optional<std::vector<Field>> fields = fields_of(text, request_header);
    if (!fields) return std::string("not a search request");
    SearchRequest request;
    int seen = 0;
    for (const Field& field : *fields) {
        if (std::optional<std::string> error = read_request_field(field, request, seen)) return *error;
    }
    // Width, height, time limit and solution limit are required. Known cells (1) and colours (32)
    // may be missing, and clues are covered by the counts below.
    if ((seen & (2 | 4 | 8 | 16)) != (2 | 4 | 8 | 16)) return std::string("a field is missing");
    if (request.width < 1 || request.height < 1) return std::string("a side of no cells");
    if (request.row_clues.size() != static_cast<std::size_t>(request.height) ||
        request.column_clues.size() != static_cast<std::size_t>(request.width)) {
        return std::string("not one clue per row and per column");
    }
    if (request.solution_limit < 1) return std::string("a solution limit below 1");
    // 0 stands for a black-and-white grid and 2 to 26 for a colour one, which leaves 1 without a
    // meaning.
    if (request.colours == 1) return std::string("a colour grid of one colour");
    // Tests the bit and not the text, so that a "known" line given with an empty value is checked
    // too.
    if ((seen & 1) != 0 && !is_cell_digits(request.known_cells, std::int64_t{request.width} * request.height,
                                           request.colours != 0 ? known_codes : "015")) {
        return std::string("known cells that do not fit the grid");
    }
    return request;
}

std::string search_reply_text(const SearchReply& reply) {
    std::string text(reply_header);
    text += "\nverdict ";
    text += verdict_word(reply.verdict);
    text += reply.completed ? "\ncompleted 1" : "\ncompleted 0";
    for (const std::string& solution : reply.solutions) text += "\nsolution " + escaped(solution);
    // Written even when empty, because the reader requires the field: "known " with nothing after
    // the space still sets its bit.
    text += "\nknown " + escaped(reply.known_cells);
    for (const LineRef line : reply.clashing_lines) {
        text += line.axis == Axis::Row ? "\nline row " : "\nline column ";
        // Widened to 64 bits before adding 1, so the largest 32-bit index cannot overflow.
        text += std::to_string(std::int64_t{line.index} + 1);
    }
    if (!reply.refusal.empty()) text += "\nrefusal " + escaped(reply.refusal);
    return text + "\n";
}

std::variant<SearchReply, std::string> search_reply_from_text(std::string_view text) {
    const std::optional<std::vector<Field>> fields = fields_of(text, reply_header);
    if (!fields) return std::string("not a search reply");
    SearchReply reply;
    int seen = 0;
    for (const Field& field : *fields) {
        if (std::optional<std::string> error = read_reply_field(field, reply, seen)) return *error;
    }
    // Verdict, completed and known cells must be there; solutions, lines and a refusal may be
    // absent.
    if ((seen & (1 | 2 | 4)) != (1 | 2 | 4)) return std::string("a field is missing");
    return reply;
}

// The black-and-white path solves at most twice, and a std::exception thrown on it becomes a
// Refused reply with its message.
SearchReply run_search(const SearchRequest& request, const complete::StopRequest& stop) {
#ifdef NONOGRAM_BLACK_AND_WHITE
    // No screen of this build asks it: its colour grids are the other build's.
    if (request.colours != 0) return refused("this build has no colour grids");
#else
    if (request.colours != 0) return run_colour_search(request, stop);
#endif
    try {
        // The clock is read before the clues are, so the time spent building the puzzle counts
        // against the limit.
        const auto started = std::chrono::steady_clock::now();
        auto made = puzzle_of_request(request);
        if (auto* refusal = std::get_if<SearchReply>(&made)) return std::move(*refusal);
        // Refers into `made`, which must stay in place until reply_of has returned.
        const complete::Puzzle& puzzle = std::get<complete::Puzzle>(made);
        complete::SearchOptions options;
        options.solution_limit = request.solution_limit;
        options.deadline = started + request.time_limit;
        options.stop = stop;
        if (!request.known_cells.empty()) {
            // `given` stays unset without known cells, and the second solve below depends on that
            // to tell the two cases apart.
            options.given = grid_of_digits(request.known_cells, request.width, request.height);
        }
        complete::SearchResult result = complete::solve_complete(puzzle, options);
        if (result.verdict == complete::SearchResult::Verdict::None && options.given) {
            // Known cells that no solution has are not the clues' fault: solved again without them.
            complete::SearchOptions plain = options;
            // The copy keeps the first search's deadline, stop request and solution limit; just
            // the known cells go. If a wrongly filled cell was the sole obstacle, the reply holds
            // the puzzle's real solutions, and its known cells may contradict those of the
            // request. If the result is None again, the clues themselves clash.
            plain.given.reset();
            result = complete::solve_complete(puzzle, plain);
        }
        return reply_of(puzzle, result, options);
    } catch (const std::exception& error) {
        return refused(std::string("the search failed: ") + error.what());
    }
}

}  // namespace nonogram::screens
