// Game ids of Simon Tatham's Pattern: "WxH:" then the column clues and the row clues.
#include "engine/puzzle_formats.h"
#include "engine/puzzle_text.h"

namespace nonogram {
namespace {

ParseError error_at(std::size_t line, std::string what) { return ParseError{line, std::move(what)}; }

// The only line of the text that holds anything, and its number.
std::variant<text::NumberedLine, ParseError> only_line(std::string_view text) {
    std::optional<text::NumberedLine> found;
    for (const text::NumberedLine& line : text::numbered_lines(text)) {
        if (text::trim(line.text).empty()) continue;
        if (found) return error_at(line.number, "a game id is one line; another follows it");
        found = text::NumberedLine{text::trim(line.text), line.number};
    }
    if (!found) return error_at(0, "an empty text");
    return *found;
}

std::variant<std::int32_t, std::string> side_of(std::string_view digits, std::string_view what) {
    const std::variant<std::int32_t, text::NumberFault> side = text::parse_number(digits);
    if (std::holds_alternative<text::NumberFault>(side))
        return "the game id's " + std::string(what) + " " + text::shown(digits) + " is not a number";
    return std::get<std::int32_t>(side);
}

std::variant<PuzzleClue, std::string> clue_of(std::string_view part, std::size_t line) {
    PuzzleClue clue{{}, line, {}};
    if (part.empty() || part == "0") return clue;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = part.find('.', start);
        const std::string_view block =
            part.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const std::variant<std::int32_t, text::NumberFault> length = text::parse_number(block);
        if (std::holds_alternative<text::NumberFault>(length) || std::get<std::int32_t>(length) == 0) {
            return text::shown(block) + " in " + text::shown(part) +
                   " is not a block length (lengths separated by '.')";
        }
        clue.blocks.push_back(std::get<std::int32_t>(length));
        if (dot == std::string_view::npos) return clue;
        start = dot + 1;
    }
}

}  // namespace

ParseOutcome read_game_id(std::string_view text, SizeRule rule) {
    std::variant<text::NumberedLine, ParseError> found = only_line(text);
    if (const ParseError* fault = std::get_if<ParseError>(&found)) return *fault;
    const text::NumberedLine line = std::get<text::NumberedLine>(found);
    std::string_view id = line.text;
    if (id.substr(0, 8) == "pattern:") id.remove_prefix(8);
    const std::size_t colon = id.find(':');
    const std::size_t hash = id.find('#');
    if (hash != std::string_view::npos && (colon == std::string_view::npos || hash < colon)) {
        return error_at(line.number, "a random seed ('WxH#...') is no puzzle: the game id 'WxH:...' holds the clues");
    }
    if (colon == std::string_view::npos)
        return error_at(line.number, "a game id is 'WxH:' and the clues, not " + text::shown(id));
    const std::string_view size = id.substr(0, colon);
    const std::size_t cross = size.find('x');
    if (cross == std::string_view::npos)
        return error_at(line.number, "a game id starts with its size 'WxH', not " + text::shown(size));
    std::variant<std::int32_t, std::string> width = side_of(size.substr(0, cross), "width");
    std::variant<std::int32_t, std::string> height = side_of(size.substr(cross + 1), "height");
    if (const std::string* fault = std::get_if<std::string>(&width)) return error_at(line.number, *fault);
    if (const std::string* fault = std::get_if<std::string>(&height)) return error_at(line.number, *fault);
    Puzzle puzzle;
    puzzle.width = std::get<std::int32_t>(width);
    puzzle.height = std::get<std::int32_t>(height);
    if (puzzle.width < 1 || puzzle.height < 1 || puzzle.width > largest_file_side ||
        puzzle.height > largest_file_side) {
        return error_at(line.number, "a grid of " + std::string(size) + " is not supported: each side must be 1 to " +
                                         std::to_string(largest_file_side) + " cells");
    }
    const std::string_view clues = id.substr(colon + 1);
    const auto expected = static_cast<std::size_t>(puzzle.width) + static_cast<std::size_t>(puzzle.height);
    std::size_t start = 0;
    std::size_t count = 0;
    while (true) {
        const std::size_t slash = clues.find('/', start);
        const std::string_view part =
            clues.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (++count > expected)
            return error_at(line.number, "the game id holds more than the " + std::to_string(expected) + " clues of " +
                                             std::string(size));
        std::variant<PuzzleClue, std::string> clue = clue_of(part, line.number);
        if (const std::string* fault = std::get_if<std::string>(&clue)) return error_at(line.number, *fault);
        (count <= static_cast<std::size_t>(puzzle.width) ? puzzle.columns : puzzle.rows)
            .push_back(std::get<PuzzleClue>(clue));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (count < expected) {
        return error_at(line.number, "the game id holds " + text::counted(count, "clue") + ", " + std::string(size) +
                                         " needs " + std::to_string(expected));
    }
    if (std::optional<ParseError> bad = check_puzzle(puzzle, rule, line.number)) return *bad;
    return puzzle;
}

WriteOutcome write_game_id(const Puzzle& puzzle) {
    if (is_multicolour(puzzle)) return WriteFault{"a game id of Pattern has no colours"};
    std::string written = std::to_string(puzzle.width) + "x" + std::to_string(puzzle.height) + ":";
    bool first = true;
    for (const std::vector<PuzzleClue>* clues : {&puzzle.columns, &puzzle.rows}) {
        for (const PuzzleClue& clue : *clues) {
            if (!first) written += '/';
            first = false;
            for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
                if (i > 0) written += '.';
                written += std::to_string(clue.blocks[i]);
            }
        }
    }
    return written + "\n";
}

}  // namespace nonogram
