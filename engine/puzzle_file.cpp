// The .non reader and writer: one pass gathering keys and clue sections line by line, then the
// checks on the whole; bundles split on their separator lines first.
#include "engine/puzzle_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>

#include "engine/assets.h"
#include "engine/clue_text.h"
#include "engine/puzzle_text.h"
#include "engine/size_table.h"

namespace nonogram {
namespace {

using text::lower;
using text::shown;
using text::trim;

// True for a `color` (or `colour`) line, whose shade starts with '#'.
bool is_colour_line(std::string_view line) {
    const std::string key = lower(trim(line).substr(0, 7));
    return (key.rfind("color", 0) == 0 && (key.size() == 5 || key[5] == ' ' || key[5] == '\t')) ||
           (key.rfind("colour", 0) == 0 && (key.size() == 6 || key[6] == ' ' || key[6] == '\t'));
}

// The line up to its first '#' outside double quotes, so that `title "Puzzle #3"` keeps its value;
// on a `color` line, the first '#' after the shade, which itself starts with one.
std::string_view without_comment(std::string_view line, bool& had_comment) {
    bool quoted = false;
    std::size_t from = 0;
    if (is_colour_line(line)) {
        const std::size_t shade = line.find('#');
        from = shade == std::string_view::npos ? line.size() : line.find_first_of(" \t", shade);
        if (from == std::string_view::npos) from = line.size();
    }
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) {
            had_comment = true;
            return line.substr(0, i);
        }
    }
    had_comment = false;
    return line;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_colour_letter(char c) { return c >= 'a' && c <= 'z'; }

// The goal's character of the default colour, and the clue's mark of it: none.
constexpr char default_symbol = '1';

constexpr std::string_view not_a_block_length = " is not a block length (numbers separated by commas or spaces)";

// One clue line as read: block lengths and, beside each, its colour letter (default_symbol for a
// bare number).
struct ReadClue {
    std::vector<std::int32_t> blocks;
    std::vector<char> letters;
};

// Appends the blocks of `item`, numbers each with an optional colour letter ("3b"), separated by
// runs of spaces and tabs ("2 1" of "3, 2 1"), to `clue`; nothing when they all are blocks, else
// what is wrong with the first that is not. `item` is trimmed.
std::optional<std::string> append_blocks(std::string_view item, ReadClue& clue) {
    for (std::size_t start = 0; start < item.size(); start = item.find_first_not_of(" \t", start)) {
        const std::string_view token = item.substr(start, item.find_first_of(" \t", start) - start);
        start += token.size();
        std::string_view length = token;
        char letter = default_symbol;
        if (token.size() >= 2 && is_colour_letter(token.back()) && text::is_digit(token[token.size() - 2])) {
            letter = token.back();
            length.remove_suffix(1);
        }
        const std::variant<std::int32_t, text::NumberFault> number = text::parse_number(length);
        if (const text::NumberFault* fault = std::get_if<text::NumberFault>(&number)) {
            if (*fault == text::NumberFault::TooLarge) return "block length " + shown(length) + " is too large";
            return shown(token) + std::string(not_a_block_length);
        }
        if (letter != default_symbol && std::get<std::int32_t>(number) == 0) {
            return "a block of length 0 in " + shown(item) + " (0 stands alone for an empty line)";
        }
        clue.blocks.push_back(std::get<std::int32_t>(number));
        clue.letters.push_back(letter);
    }
    return std::nullopt;
}

// The blocks of one clue line ("3, 1,2" or "3 1 2", or both at once: "3, 1 2"; "3b,1d" with
// colours), or what is wrong with it. Spaces around a comma belong to it ("1 , 1" is "1,1"); two
// commas with nothing but spaces between them leave an empty block length, which is refused
// ("1,,1", "1, ,1").
std::variant<ReadClue, std::string> parse_clue(std::string_view content) {
    ReadClue clue;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = content.find(',', start);
        const std::string_view item =
            trim(content.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (item.empty()) return "an empty block length in " + shown(content);
        if (std::optional<std::string> fault = append_blocks(item, clue)) return std::move(*fault);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (std::find(clue.blocks.begin(), clue.blocks.end(), 0) != clue.blocks.end()) {
        if (clue.blocks.size() > 1) {
            return "a block of length 0 in " + shown(content) + " (0 stands alone for an empty line)";
        }
        clue.blocks.clear();
        clue.letters.clear();
    }
    return clue;
}

struct Dimension {
    std::int32_t value = 0;
    std::size_t file_line = 0;  // 0 while the key has not been seen
};

struct ClueSection {
    std::size_t keyword_line = 0;  // 0 while the section has not been seen
    std::vector<PuzzleClue> clues;
    std::vector<std::vector<char>> letters;  // beside each clue its blocks' colour letters
    std::vector<bool> from_blank_line;       // beside each clue: read from a blank line, so maybe a separator
};

ParseError error_at(std::size_t file_line, std::string what) { return ParseError{file_line, std::move(what)}; }

// Drops the blank lines beyond the `size` clues a section needs, first from its end, then from its start.
void drop_separators(ClueSection& section, std::size_t size) {
    while (section.clues.size() > size && section.from_blank_line.back()) {
        section.clues.pop_back();
        section.letters.pop_back();
        section.from_blank_line.pop_back();
    }
    std::size_t leading = 0;
    while (section.clues.size() - leading > size && section.from_blank_line[leading]) ++leading;
    const auto first = static_cast<std::ptrdiff_t>(leading);
    section.clues.erase(section.clues.begin(), section.clues.begin() + first);
    section.letters.erase(section.letters.begin(), section.letters.begin() + first);
    section.from_blank_line.erase(section.from_blank_line.begin(), section.from_blank_line.begin() + first);
}

// "3,1,2", or with colours as they were written: "3b,1,2d".
std::string joined(const std::vector<std::int32_t>& blocks, const std::vector<char>& letters) {
    if (blocks.empty()) return "0";
    std::string written;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) written += ',';
        written += std::to_string(blocks[i]);
        if (i < letters.size() && letters[i] != default_symbol) written += letters[i];
    }
    return written;
}

// `count` clues of lines `length` cells long.
std::optional<ParseError> check_section(ClueSection& section, std::string_view name, std::string_view line_kind,
                                        std::int32_t count, std::int32_t length) {
    if (section.keyword_line == 0) return error_at(0, "no " + std::string(name) + " section");
    const auto n = static_cast<std::size_t>(count);
    drop_separators(section, n);
    const std::string lines = text::counted(n, line_kind);
    if (section.clues.size() < n) {
        return error_at(section.keyword_line, text::counted(section.clues.size(), std::string(line_kind) + " clue") +
                                                  " under " + std::string(name) + ", the grid has " + lines);
    }
    if (section.clues.size() > n) {
        return error_at(section.clues[n].file_line,
                        "one " + std::string(line_kind) + " clue too many: the grid has " + lines);
    }
    for (std::size_t k = 0; k < n; ++k) {
        PuzzleClue& clue = section.clues[k];
        // Same letters need a gap between them, as same colours do: the colours are numbered later.
        std::vector<std::int32_t> marks(section.letters[k].begin(), section.letters[k].end());
        const std::int64_t cells = cells_needed(PuzzleClue{clue.blocks, clue.file_line, marks});
        if (cells > length) {
            return error_at(clue.file_line, std::string(line_kind) + " " + std::to_string(k + 1) + " clue " +
                                                shown(joined(clue.blocks, section.letters[k])) + " needs " +
                                                std::to_string(cells) + " cells, the " + std::string(line_kind) +
                                                " has " + std::to_string(length));
        }
    }
    return std::nullopt;
}

std::string supported_sizes() {
    std::string list;
    for (std::size_t i = 0; i < combination_widths.size(); ++i) {
        if (i > 0) list += i + 1 == combination_widths.size() ? " or " : ", ";
        list += std::to_string(combination_widths[i]);
    }
    return list;
}

// A `color` line's shade: "#rrggbb" or "#rgb".
std::optional<std::uint32_t> shade_of(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = trim(value.substr(1, value.size() - 2));
    if (value.empty() || value.front() != '#') return std::nullopt;
    return text::parse_rgb(value.substr(1));
}

// The keys and clue sections of a .non text, gathered line by line until the first fault, then
// checked as a whole.
class PuzzleReader {
public:
    explicit PuzzleReader(std::size_t first_line) : file_line_(first_line - 1) {}
    // Takes the next line of the text, without its line end.
    void read_line(std::string_view raw);
    // The puzzle the lines make under `rule`, or the first fault found.
    ParseOutcome finish(SizeRule rule);

private:
    void read_key(std::string_view content);
    void read_section_keyword(const std::string& key, std::string_view value);
    void read_dimension(const std::string& key, std::string_view value);
    void read_colour(std::string_view value);
    void read_clue(std::string_view content);
    [[nodiscard]] std::optional<ParseError> grid_fault(SizeRule rule) const;
    // The line of each letter's first block (0 for none), and whether a letter other than the
    // default's is used at all.
    struct FirstUse {
        std::array<std::size_t, 128> lines{};
        bool coloured = false;
    };
    [[nodiscard]] FirstUse first_uses() const;
    // The colours the clues use, numbered, and every clue's colours by number.
    std::optional<ParseError> number_colours(Puzzle& puzzle);
    void read_goal(Puzzle& puzzle, const std::array<std::int32_t, 128>& numbers) const;

    Dimension width_;
    Dimension height_;
    ClueSection rows_;
    ClueSection columns_;
    ClueSection* section_ = nullptr;  // the clue section the current line belongs to
    std::optional<ParseError> fault_;
    std::size_t file_line_ = 0;
    std::map<char, std::optional<std::uint32_t>> shades_;  // the `color` lines
    std::optional<std::string> goal_;
    std::size_t goal_line_ = 0;
    std::vector<PuzzleProperty> properties_;
};

void PuzzleReader::read_line(std::string_view raw) {
    ++file_line_;
    if (fault_) return;
    bool had_comment = false;
    const std::string_view content = trim(without_comment(raw, had_comment));
    if (content.empty()) {
        // A comment line is no clue; a blank one is an empty clue inside a section.
        if (!had_comment && section_ != nullptr) {
            section_->clues.push_back(PuzzleClue{{}, file_line_, {}});
            section_->letters.emplace_back();
            section_->from_blank_line.push_back(true);
        }
    } else if (is_letter(content.front())) {
        read_key(content);
    } else if (section_ == nullptr) {
        fault_ = error_at(file_line_, shown(content) + " stands outside the rows and columns sections");
    } else {
        read_clue(content);
    }
}

void PuzzleReader::read_key(std::string_view content) {
    section_ = nullptr;
    const std::size_t key_end = content.find_first_of(" \t");
    const std::string key = lower(content.substr(0, key_end));
    const std::string_view value = key_end == std::string_view::npos ? std::string_view{} : trim(content.substr(key_end));
    if (key == "rows" || key == "columns") {
        read_section_keyword(key, value);
    } else if (key == "width" || key == "height") {
        read_dimension(key, value);
    } else if (key == "color" || key == "colour") {
        read_colour(value);
    } else if (key == "goal") {
        if (!goal_) {
            goal_ = std::string(value);
            goal_line_ = file_line_;
        }
    } else {
        // Any other key (title, by, catalogue, copyright, license, ...) is kept with its value.
        properties_.push_back(PuzzleProperty{key, text::unquoted(value)});
    }
}

void PuzzleReader::read_section_keyword(const std::string& key, std::string_view value) {
    ClueSection& target = key == "rows" ? rows_ : columns_;
    if (!value.empty()) {
        fault_ = error_at(file_line_, "unexpected " + shown(value) + " after " + key + " (clues go on the lines below)");
    } else if (target.keyword_line != 0) {
        fault_ = error_at(file_line_, "a second " + key + " section (the first is on line " +
                                          std::to_string(target.keyword_line) + ")");
    } else {
        target.keyword_line = file_line_;
        section_ = &target;
    }
}

void PuzzleReader::read_dimension(const std::string& key, std::string_view value) {
    Dimension& target = key == "width" ? width_ : height_;
    std::string_view number = value;
    if (number.size() >= 2 && number.front() == '"' && number.back() == '"') number = trim(number.substr(1, number.size() - 2));
    const std::variant<std::int32_t, text::NumberFault> parsed = text::parse_number(number);
    if (target.file_line != 0) {
        fault_ = error_at(file_line_,
                          "a second " + key + " (the first is on line " + std::to_string(target.file_line) + ")");
    } else if (number.empty()) {
        fault_ = error_at(file_line_, key + " has no value");
    } else if (const text::NumberFault* bad = std::get_if<text::NumberFault>(&parsed)) {
        fault_ = error_at(file_line_, *bad == text::NumberFault::TooLarge
                                          ? key + " " + shown(number) + " is too large"
                                          : key + " must be a whole number, not " + shown(number));
    } else {
        target = Dimension{std::get<std::int32_t>(parsed), file_line_};
    }
}

void PuzzleReader::read_colour(std::string_view value) {
    const std::size_t name_end = value.find_first_of(" \t");
    const std::string_view name = value.substr(0, name_end);
    const std::string_view shade_text =
        name_end == std::string_view::npos ? std::string_view{} : trim(value.substr(name_end));
    const std::optional<std::uint32_t> shade = shade_of(shade_text);
    if (name.size() != 1 || !is_colour_letter(name.front()) || !shade) {
        fault_ = error_at(file_line_,
                          "a colour is a letter a-z and a shade #rrggbb ('color a #ff0000'), not " + shown(value));
        return;
    }
    if (shades_.count(name.front()) != 0) {
        fault_ = error_at(file_line_, "a second color " + std::string(name));
        return;
    }
    shades_[name.front()] = shade;
}

void PuzzleReader::read_clue(std::string_view content) {
    std::variant<ReadClue, std::string> clue = parse_clue(content);
    if (std::string* what = std::get_if<std::string>(&clue)) {
        fault_ = error_at(file_line_, std::move(*what));
        return;
    }
    ReadClue& read = std::get<ReadClue>(clue);
    section_->clues.push_back(PuzzleClue{std::move(read.blocks), file_line_, {}});
    section_->letters.push_back(std::move(read.letters));
    section_->from_blank_line.push_back(false);
}

// What keeps the grid's sides from being solved under `rule`; the fault is on the later of the
// width and height lines.
std::optional<ParseError> PuzzleReader::grid_fault(SizeRule rule) const {
    const std::size_t later_line = width_.file_line > height_.file_line ? width_.file_line : height_.file_line;
    const std::string sides = std::to_string(width_.value) + " x " + std::to_string(height_.value);
    if (rule == SizeRule::AnySize) {
        const auto within = [](std::int32_t side) { return side >= 1 && side <= largest_file_side; };
        if (within(width_.value) && within(height_.value)) return std::nullopt;
        return error_at(later_line, "a grid of " + sides + " is not supported: each side must be 1 to " +
                                        std::to_string(largest_file_side) + " cells");
    }
    if (width_.value != height_.value) {
        return error_at(later_line, "the grid is " + std::to_string(width_.value) + " wide and " +
                                        std::to_string(height_.value) + " high: only square grids are solved");
    }
    if (!keypad_variant_for_size(width_.value)) {
        return error_at(later_line,
                        "a grid of " + sides + " is not supported: the sides must be " + supported_sizes() + " cells");
    }
    return std::nullopt;
}

PuzzleReader::FirstUse PuzzleReader::first_uses() const {
    FirstUse uses;
    for (const ClueSection* section : {&rows_, &columns_}) {
        for (std::size_t k = 0; k < section->clues.size(); ++k) {
            for (char letter : section->letters[k]) {
                std::size_t& line = uses.lines[static_cast<unsigned char>(letter) & 127U];
                if (line == 0) line = section->clues[k].file_line;
                uses.coloured = uses.coloured || letter != default_symbol;
            }
        }
    }
    return uses;
}

std::optional<ParseError> PuzzleReader::number_colours(Puzzle& puzzle) {
    // Black for bare numbers first, then the letters in order: the numbering of a puzzle never
    // depends on which clue mentions a colour first. A table by character, not a map: this runs
    // for every black-and-white puzzle too.
    const FirstUse uses = first_uses();
    std::array<std::int32_t, 128> numbers{};
    numbers.fill(-1);
    if (!uses.coloured) {
        numbers[static_cast<unsigned char>(default_symbol)] = 1;
        read_goal(puzzle, numbers);
        return std::nullopt;
    }
    puzzle.colours.push_back(PuzzleColour{"white", '0', 0xffffff});
    for (std::size_t letter = 0; letter < uses.lines.size(); ++letter) {
        if (uses.lines[letter] == 0) continue;
        if (static_cast<std::int32_t>(puzzle.colours.size()) > most_block_colours) {
            return error_at(uses.lines[letter], "more than " + std::to_string(most_block_colours) + " colours");
        }
        numbers[letter] = static_cast<std::int32_t>(puzzle.colours.size());
        const auto symbol = static_cast<char>(letter);
        if (symbol == default_symbol) {
            puzzle.colours.push_back(PuzzleColour{"black", default_symbol, 0x000000});
            continue;
        }
        const auto shade = shades_.find(symbol);
        puzzle.colours.push_back(
            PuzzleColour{std::string(1, symbol), symbol, shade != shades_.end() ? shade->second : std::nullopt});
    }
    for (ClueSection* section : {&rows_, &columns_}) {
        for (std::size_t k = 0; k < section->clues.size(); ++k) {
            for (char letter : section->letters[k]) {
                section->clues[k].colours.push_back(numbers[static_cast<unsigned char>(letter) & 127U]);
            }
        }
    }
    read_goal(puzzle, numbers);
    return std::nullopt;
}

void PuzzleReader::read_goal(Puzzle& puzzle, const std::array<std::int32_t, 128>& numbers) const {
    if (!goal_) return;
    PuzzleGoal goal;
    goal.file_line = goal_line_;
    const std::string value = text::unquoted(*goal_);
    const std::size_t cells = static_cast<std::size_t>(puzzle.width) * static_cast<std::size_t>(puzzle.height);
    for (char c : value) {
        if (c == ' ' || c == '\t') continue;
        if (c == '0') {
            goal.cells.push_back(0);
            continue;
        }
        const std::int32_t number = numbers[static_cast<unsigned char>(c) & 127U];
        if (number < 0 || static_cast<unsigned char>(c) >= 128) {
            goal.fault = "the goal has " + shown(std::string_view(&c, 1)) + ", which is no colour of the clues";
            goal.cells.clear();
            break;
        }
        goal.cells.push_back(number);
    }
    if (goal.fault.empty() && goal.cells.size() != cells) {
        goal.fault = "the goal has " + std::to_string(goal.cells.size()) + " cells, the grid " + std::to_string(cells);
        goal.cells.clear();
    }
    puzzle.goal = std::move(goal);
}

ParseOutcome PuzzleReader::finish(SizeRule rule) {
    if (fault_) return *fault_;
    if (width_.file_line == 0) return error_at(0, "no width given");
    if (height_.file_line == 0) return error_at(0, "no height given");
    if (std::optional<ParseError> bad = grid_fault(rule)) return *bad;
    if (std::optional<ParseError> bad = check_section(rows_, "rows", "row", height_.value, width_.value)) return *bad;
    if (std::optional<ParseError> bad = check_section(columns_, "columns", "column", width_.value, height_.value)) {
        return *bad;
    }
    Puzzle puzzle;
    puzzle.width = width_.value;
    puzzle.height = height_.value;
    if (std::optional<ParseError> bad = number_colours(puzzle)) return *bad;
    puzzle.rows = std::move(rows_.clues);
    puzzle.columns = std::move(columns_.clues);
    puzzle.properties = std::move(properties_);
    return puzzle;
}

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string_view without_byte_order_mark(std::string_view text) {
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) text.remove_prefix(byte_order_mark.size());
    return text;
}

// The first line of a clue with a block of another colour than the first block read: where a
// colour puzzle shows itself.
std::size_t second_colour_line(const Puzzle& puzzle) {
    std::optional<std::int32_t> first;
    for (const std::vector<PuzzleClue>* clues : {&puzzle.rows, &puzzle.columns}) {
        for (const PuzzleClue& clue : *clues) {
            for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
                if (!first) first = block_colour(clue, i);
                if (block_colour(clue, i) != *first) return clue.file_line;
            }
        }
    }
    return 0;
}

}  // namespace

std::string ParseError::message() const {
    if (file_line == 0) return what;
    return "line " + std::to_string(file_line) + ": " + what;
}

ParseOutcome read_non(std::string_view text, SizeRule rule, std::size_t first_line) {
    text = without_byte_order_mark(text);
    PuzzleReader reader(first_line < 1 ? 1 : first_line);
    for_each_text_line(text, [&reader](std::string_view line) { reader.read_line(line); });
    return reader.finish(rule);
}

ParseOutcome parse_puzzle(std::string_view text, SizeRule rule) {
    ParseOutcome outcome = read_non(text, rule);
    if (const Puzzle* puzzle = std::get_if<Puzzle>(&outcome); puzzle != nullptr && is_multicolour(*puzzle)) {
        return error_at(second_colour_line(*puzzle), "a puzzle of " + std::to_string(block_colour_count(*puzzle)) +
                                                         " colours: only black-and-white puzzles are solved here");
    }
    return outcome;
}

bool is_bundle_separator(std::string_view line) {
    line = trim(line);
    if (!line.empty() && line.back() == '\r') line = trim(line.substr(0, line.size() - 1));
    return line.size() >= 4 && line.find_first_not_of('=') == std::string_view::npos;
}

std::vector<BundledPuzzle> read_non_bundle(std::string_view text, SizeRule rule) {
    text = without_byte_order_mark(text);
    std::vector<BundledPuzzle> puzzles;
    // Most texts hold one puzzle: read as it stands, without a copy of each part.
    bool bundled = false;
    for_each_text_line(text, [&bundled](std::string_view line) { bundled = bundled || is_bundle_separator(line); });
    if (!bundled) {
        puzzles.push_back(BundledPuzzle{read_non(text, rule), 1});
        return puzzles;
    }
    std::string part;
    std::size_t line_number = 0;
    std::size_t part_start = 1;
    bool part_has_text = false;
    const auto close_part = [&] {
        if (part_has_text) puzzles.push_back(BundledPuzzle{read_non(part, rule, part_start), part_start});
        part.clear();
        part_has_text = false;
    };
    for_each_text_line(text, [&](std::string_view line) {
        ++line_number;
        if (is_bundle_separator(line)) {
            close_part();
            part_start = line_number + 1;
            return;
        }
        part += line;
        part += '\n';
        // A part of comments and blank lines alone (a bundle's heading) is no puzzle.
        const std::string_view content = trim(line);
        if (!content.empty() && content.front() != '#') part_has_text = true;
    });
    close_part();
    if (puzzles.empty()) puzzles.push_back(BundledPuzzle{read_non(text, rule), 1});
    return puzzles;
}

std::string clue_text(const PuzzleClue& clue) { return format_clue_text(clue.blocks); }

std::vector<std::string> clue_texts(const std::vector<PuzzleClue>& clues) {
    std::vector<std::string> texts;
    texts.reserve(clues.size());
    for (const PuzzleClue& clue : clues) texts.push_back(clue_text(clue));
    return texts;
}

}  // namespace nonogram
