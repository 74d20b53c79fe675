// The clue-list formats .mk, .nin and .cwd: the sides on the first lines, then one clue a line.
#include "engine/puzzle_formats.h"
#include "engine/puzzle_text.h"

namespace nonogram {
namespace {

ParseError error_at(std::size_t line, std::string what) { return ParseError{line, std::move(what)}; }

// The numbers of a line of whole numbers separated by spaces, or what is wrong with it.
std::variant<std::vector<std::int32_t>, std::string> numbers_of(std::string_view content) {
    // A line without words gives an empty list and no fault, which is how a blank clue line
    // becomes an empty clue.
    std::vector<std::int32_t> numbers;
    for (std::string_view word : text::words(content)) {
        const std::variant<std::int32_t, text::NumberFault> number = text::parse_number(word);
        if (const text::NumberFault* fault = std::get_if<text::NumberFault>(&number)) {
            // Kept apart from the fault below, since a number that is too large is still a whole
            // number.
            if (*fault == text::NumberFault::TooLarge) return "the number " + text::shown(word) + " is too large";
            return text::shown(word) + " is not a whole number (numbers separated by spaces)";
        }
        numbers.push_back(std::get<std::int32_t>(number));
    }
    return numbers;
}

// One clue line: lengths separated by spaces, "0" alone or nothing for an empty clue.
std::variant<PuzzleClue, ParseError> clue_of(const text::NumberedLine& line) {
    std::variant<std::vector<std::int32_t>, std::string> numbers = numbers_of(line.text);
    if (const std::string* fault = std::get_if<std::string>(&numbers)) return error_at(line.number, *fault);
    std::vector<std::int32_t>& blocks = std::get<std::vector<std::int32_t>>(numbers);
    // This has to come before the loop, which refuses any 0 it meets: "0" becomes an empty clue,
    // while "3 0 1" and "0 0" are faults.
    if (blocks.size() == 1 && blocks.front() == 0) blocks.clear();
    for (const std::int32_t block : blocks) {
        if (block == 0)
            return error_at(line.number, "a block of length 0 in " + text::shown(text::trim(line.text)) +
                                             " (0 stands alone for an empty line)");
    }
    return PuzzleClue{std::move(blocks), line.number, {}};
}

// `count` clues from `lines[from]` on into `clues`; the fault, or the index after them.
std::variant<std::size_t, ParseError> read_clues(const std::vector<text::NumberedLine>& lines, std::size_t from,
                                                 std::int32_t count, std::string_view kind,
                                                 std::vector<PuzzleClue>& clues) {
    // Clues are appended as they are read, so after a fault `clues` holds those before it; the
    // readers then drop the whole puzzle.
    for (std::int32_t k = 0; k < count; ++k) {
        const std::size_t at = from + static_cast<std::size_t>(k);
        // With 5 row clues due from index 1 of 4 lines, indices 1 to 3 are read and k = 3 finds no
        // line: the text ends after 3 of 5. The fault is put on the last line there is.
        if (at >= lines.size()) {
            return error_at(lines.empty() ? 0 : lines.back().number,
                            "the text ends after " +
                                text::counted(static_cast<std::size_t>(k), std::string(kind) + " clue") + " of " +
                                std::to_string(count));
        }
        std::variant<PuzzleClue, ParseError> clue = clue_of(lines[at]);
        if (const ParseError* fault = std::get_if<ParseError>(&clue)) return *fault;
        clues.push_back(std::move(std::get<PuzzleClue>(clue)));
    }
    return from + static_cast<std::size_t>(count);
}

// The sides read from `numbers` (at most `largest_file_side` * 2 each, so a bad count fails
// before any clue is read).
std::optional<ParseError> read_side(const text::NumberedLine& line, std::size_t count, std::string_view what,
                                    std::vector<std::int32_t>& sides) {
    // Reads one header line holding exactly `count` sides. `sides` is filled before the checks, so
    // its contents count only when nothing is returned.
    std::variant<std::vector<std::int32_t>, std::string> numbers = numbers_of(line.text);
    if (const std::string* fault = std::get_if<std::string>(&numbers)) return error_at(line.number, *fault);
    sides = std::get<std::vector<std::int32_t>>(numbers);
    if (sides.size() != count)
        return error_at(line.number,
                        "the first line gives " + std::string(what) + ", not " + text::shown(text::trim(line.text)));
    // The sides become the clue counts of `read_clues`, so this check keeps those counts positive
    // and bounded.
    for (const std::int32_t side : sides) {
        if (side < 1 || side > largest_file_side) {
            return error_at(line.number, "a grid side of " + std::to_string(side) +
                                             " is not supported: each side must be 1 to " +
                                             std::to_string(largest_file_side) + " cells");
        }
    }
    return std::nullopt;
}

// Only blank lines may follow the last clue.
std::optional<ParseError> rest_blank(const std::vector<text::NumberedLine>& lines, std::size_t from) {
    // Trailing blank lines are never stripped beforehand, because a blank line can also be an
    // empty clue; only those after the counted clues are judged here.
    for (std::size_t at = from; at < lines.size(); ++at) {
        if (!text::trim(lines[at].text).empty())
            return error_at(lines[at].number,
                            "a line after the last column clue: " + text::shown(text::trim(lines[at].text)));
    }
    return std::nullopt;
}

// The last step of each reader: the puzzle is handed out only if `check_puzzle` finds no fault in
// it under `rule`. It runs once both clue lists are complete.
ParseOutcome finish(Puzzle puzzle, SizeRule rule) {
    if (std::optional<ParseError> bad = check_puzzle(puzzle, rule, 1)) return *bad;
    return puzzle;
}

// The row clues, the line `between` (none: no line) and the column clues.
std::variant<std::size_t, ParseError> both_sections(const std::vector<text::NumberedLine>& lines, std::size_t from,
                                                    std::optional<std::string_view> between, Puzzle& puzzle) {
    // The height and width must be set before this call. Row clues are counted, not read up to a
    // separator: with height 3, the lines "2", "" and "1" are three clues, the second one empty.
    std::variant<std::size_t, ParseError> next = read_clues(lines, from, puzzle.height, "row", puzzle.rows);
    if (std::holds_alternative<ParseError>(next)) return next;
    std::size_t at = std::get<std::size_t>(next);
    // No value means the column clues follow at once; an empty text asks for a blank line, which
    // is not the same; any other text must match the line once trimmed.
    if (between) {
        if (at >= lines.size() || text::trim(lines[at].text) != *between) {
            return error_at(
                at < lines.size() ? lines[at].number : 0,
                "a line " + std::string(between->empty() ? "left blank" : "\"" + std::string(*between) + "\"") +
                    " goes between the " + std::to_string(puzzle.height) + " row clues and the column clues");
        }
        ++at;
    }
    return read_clues(lines, at, puzzle.width, "column", puzzle.columns);
}

// On success the result holds an empty string, which the writer fills in place; on a fault the
// writer returns it untouched.
WriteOutcome black_and_white_only(const Puzzle& puzzle, std::string_view format) {
    if (is_multicolour(puzzle)) return WriteFault{"the " + std::string(format) + " format has no colours"};
    return std::string();
}

// One line per clue. An empty clue is written as "0", which `clue_of` reads back as empty.
void write_clue_lines(const std::vector<PuzzleClue>& clues, std::string& written) {
    for (const PuzzleClue& clue : clues) {
        if (clue.blocks.empty()) written += '0';
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            if (i > 0) written += ' ';
            written += std::to_string(clue.blocks[i]);
        }
        written += '\n';
    }
}

// A text's lines once the leading blank ones are gone: the first line gives the sides.
std::vector<text::NumberedLine> from_first_text(std::string_view text) {
    // Lines are numbered before the blank ones are dropped, so faults still name the line as it
    // stands in the original text.
    std::vector<text::NumberedLine> lines = text::numbered_lines(text);
    std::size_t first = 0;
    while (first < lines.size() && text::trim(lines[first].text).empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    return lines;
}

// The common reader for formats with both sides on one line. It takes the sides, then the two clue
// sections, then checks that nothing but blank lines is left, and stops at the first fault.
ParseOutcome read_sides_then_clues(std::string_view text, SizeRule rule, bool height_first,
                                   std::optional<std::string_view> between) {
    const std::vector<text::NumberedLine> lines = from_first_text(text);
    if (lines.empty()) return error_at(0, "an empty text");
    std::vector<std::int32_t> sides;
    if (std::optional<ParseError> bad =
            read_side(lines.front(), 2, height_first ? "the height and the width" : "the width and the height", sides))
        return *bad;
    Puzzle puzzle;
    // For a first line of "5 10", height first gives 5 rows of 10 cells; width first gives 10 rows
    // of 5 cells.
    puzzle.height = sides[height_first ? 0 : 1];
    puzzle.width = sides[height_first ? 1 : 0];
    std::variant<std::size_t, ParseError> end = both_sections(lines, 1, between, puzzle);
    if (const ParseError* fault = std::get_if<ParseError>(&end)) return *fault;
    if (std::optional<ParseError> bad = rest_blank(lines, std::get<std::size_t>(end))) return *bad;
    return finish(std::move(puzzle), rule);
}

}  // namespace

ParseOutcome read_mk(std::string_view text, SizeRule rule) { return read_sides_then_clues(text, rule, true, "#"); }

// Nothing separates the two sections, so only the height tells where the column clues begin: after
// "3 2" come two row clues, then three column clues.
ParseOutcome read_nin(std::string_view text, SizeRule rule) {
    return read_sides_then_clues(text, rule, false, std::nullopt);
}

// Each side has a line of its own here, so the header is read in two steps and the clues start at
// index 2; the rest goes as in `read_sides_then_clues`.
ParseOutcome read_cwd(std::string_view text, SizeRule rule) {
    const std::vector<text::NumberedLine> lines = from_first_text(text);
    // Both header lines must exist before `lines[0]` and `lines[1]` are used.
    if (lines.size() < 2)
        return error_at(lines.empty() ? 0 : lines.front().number, "the height and the width go on the first two lines");
    std::vector<std::int32_t> height;
    std::vector<std::int32_t> width;
    if (std::optional<ParseError> bad = read_side(lines[0], 1, "the height", height)) return *bad;
    if (std::optional<ParseError> bad = read_side(lines[1], 1, "the width", width)) return *bad;
    Puzzle puzzle;
    puzzle.height = height.front();
    puzzle.width = width.front();
    // The empty view is a value, not an absent one: a blank line is required between the sections.
    std::variant<std::size_t, ParseError> end = both_sections(lines, 2, std::string_view(), puzzle);
    if (const ParseError* fault = std::get_if<ParseError>(&end)) return *fault;
    if (std::optional<ParseError> bad = rest_blank(lines, std::get<std::size_t>(end))) return *bad;
    return finish(std::move(puzzle), rule);
}

// The height goes first and "#" stands between the sections, as `read_mk` expects. Nothing is
// written for a multicolour puzzle, whose fault is returned instead.
WriteOutcome write_mk(const Puzzle& puzzle) {
    WriteOutcome written = black_and_white_only(puzzle, ".mk");
    if (std::string* text = std::get_if<std::string>(&written)) {
        *text = std::to_string(puzzle.height) + " " + std::to_string(puzzle.width) + "\n";
        write_clue_lines(puzzle.rows, *text);
        *text += "#\n";
        write_clue_lines(puzzle.columns, *text);
    }
    return written;
}

// The width goes first, the reverse of .mk: 5 rows of 10 cells start with "10 5" here and with "5
// 10" there. Row clues must come before column clues, since the reader splits them by count alone.
WriteOutcome write_nin(const Puzzle& puzzle) {
    WriteOutcome written = black_and_white_only(puzzle, ".nin");
    if (std::string* text = std::get_if<std::string>(&written)) {
        *text = std::to_string(puzzle.width) + " " + std::to_string(puzzle.height) + "\n";
        write_clue_lines(puzzle.rows, *text);
        write_clue_lines(puzzle.columns, *text);
    }
    return written;
}

// Height and width take a line each, and the bare line break after the row clues is the blank line
// `read_cwd` requires. An empty last row clue is no trouble, being written as "0".
WriteOutcome write_cwd(const Puzzle& puzzle) {
    WriteOutcome written = black_and_white_only(puzzle, ".cwd");
    if (std::string* text = std::get_if<std::string>(&written)) {
        *text = std::to_string(puzzle.height) + "\n" + std::to_string(puzzle.width) + "\n";
        write_clue_lines(puzzle.rows, *text);
        *text += '\n';
        write_clue_lines(puzzle.columns, *text);
    }
    return written;
}

}  // namespace nonogram
