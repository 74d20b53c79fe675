// The .g format: a colour table after `#d`, then the `: rows` and `: columns` sections.
#include <map>
#include <set>

#include "engine/puzzle_formats.h"
#include "engine/puzzle_text.h"

namespace nonogram {
namespace {

ParseError error_at(std::size_t line, std::string what) { return ParseError{line, std::move(what)}; }

struct TableColour {
    std::int32_t number = 0;
    char symbol = '\0';  // '\0' for the background
    std::optional<std::uint32_t> rgb;
    std::string name;
};

// "   1:X  #000000   black": the number, ':', the character (none for the background), the
// shade, a name.
std::variant<TableColour, std::string> read_table_line(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return "a colour line is 'N:C #RRGGBB NAME', not " + text::shown(line);
    const std::string_view number_text = text::trim(line.substr(0, colon));
    const std::variant<std::int32_t, text::NumberFault> number = text::parse_number(number_text);
    if (std::holds_alternative<text::NumberFault>(number))
        return text::shown(number_text) + " is not a colour's number";
    TableColour colour;
    colour.number = std::get<std::int32_t>(number);
    std::string_view rest = line.substr(colon + 1);
    if (!rest.empty() && !text::is_space(rest.front()) && rest.front() != '#') {
        colour.symbol = rest.front();
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest.front() == '#' && !text::is_space(rest[1]) &&
               !text::parse_rgb(text::words(rest).front().substr(1))) {
        colour.symbol = '#';
        rest.remove_prefix(1);
    }
    const std::vector<std::string_view> parts = text::words(rest);
    if (parts.empty() || parts.front().front() != '#' || !text::parse_rgb(parts.front().substr(1))) {
        return "a colour line is 'N:C #RRGGBB NAME', not " + text::shown(line);
    }
    colour.rgb = text::parse_rgb(parts.front().substr(1));
    colour.name = parts.size() > 1 ? std::string(parts[1]) : "colour" + std::to_string(colour.number);
    if (colour.symbol != '\0' && text::is_digit(colour.symbol))
        return "a colour's character cannot be a digit: " + text::shown(line);
    return colour;
}

struct ReadClue {
    std::vector<std::int32_t> blocks;
    std::vector<char> symbols;  // '\0' for a bare length
    std::size_t line = 0;
};

std::variant<ReadClue, std::string> read_clue(std::string_view content, std::size_t line) {
    ReadClue clue;
    clue.line = line;
    for (std::string_view word : text::words(content)) {
        std::size_t digits = 0;
        while (digits < word.size() && text::is_digit(word[digits])) ++digits;
        const std::string_view length = word.substr(0, digits);
        const std::string_view mark = word.substr(digits);
        if (length.empty() || mark.size() > 1)
            return text::shown(word) + " is not a block length (a number, its colour's character after it)";
        const std::variant<std::int32_t, text::NumberFault> number = text::parse_number(length);
        if (std::holds_alternative<text::NumberFault>(number))
            return "block length " + text::shown(length) + " is too large";
        if (std::get<std::int32_t>(number) == 0) {
            if (text::words(content).size() > 1) return "a block of length 0 in " + text::shown(content);
            continue;
        }
        clue.blocks.push_back(std::get<std::int32_t>(number));
        clue.symbols.push_back(mark.empty() ? '\0' : mark.front());
    }
    return clue;
}

class OlsakReader {
public:
    std::optional<ParseError> read(std::string_view text);
    ParseOutcome finish(SizeRule rule);

private:
    std::optional<ParseError> read_line(std::string_view content, std::size_t line);
    std::optional<ParseError> index_table();
    std::optional<ParseError> gather_used(std::set<std::int32_t>& used) const;
    std::map<std::int32_t, std::int32_t> number_colours(const std::set<std::int32_t>& used, Puzzle& puzzle) const;

    enum class Part { Start, Table, Rows, Columns };
    Part part_ = Part::Start;
    std::vector<TableColour> table_;
    std::size_t table_line_ = 0;
    std::vector<ReadClue> rows_;
    std::vector<ReadClue> columns_;
    std::size_t rows_line_ = 0;
    std::size_t columns_line_ = 0;
    std::map<char, std::int32_t> by_symbol_;  // the background has no character
    std::map<std::int32_t, const TableColour*> by_number_;
};

std::optional<ParseError> OlsakReader::read_line(std::string_view content, std::size_t line) {
    if (content.front() == ':') {
        const std::string section = text::lower(text::trim(content.substr(1)));
        std::size_t& seen = section == "rows" ? rows_line_ : columns_line_;
        if (section != "rows" && section != "columns")
            return error_at(line, "a section " + text::shown(content) + ", not ': rows' or ': columns'");
        if (seen != 0) return error_at(line, "a second " + text::shown(content) + " section");
        seen = line;
        part_ = section == "rows" ? Part::Rows : Part::Columns;
        return std::nullopt;
    }
    if (content.front() == '#') {
        if (content == "#d" || content == "#D") {
            if (table_line_ != 0) return error_at(line, "a second colour table");
            table_line_ = line;
            part_ = Part::Table;
        }
        return std::nullopt;  // a comment
    }
    if (part_ == Part::Start)
        return error_at(line, text::shown(content) + " stands before the ': rows' and ': columns' sections");
    if (part_ == Part::Table) {
        std::variant<TableColour, std::string> colour = read_table_line(content);
        if (const std::string* fault = std::get_if<std::string>(&colour)) return error_at(line, *fault);
        table_.push_back(std::get<TableColour>(colour));
        return std::nullopt;
    }
    std::variant<ReadClue, std::string> clue = read_clue(content, line);
    if (const std::string* fault = std::get_if<std::string>(&clue)) return error_at(line, *fault);
    (part_ == Part::Rows ? rows_ : columns_).push_back(std::move(std::get<ReadClue>(clue)));
    return std::nullopt;
}

std::optional<ParseError> OlsakReader::read(std::string_view text) {
    for (const text::NumberedLine& line : text::numbered_lines(text)) {
        const std::string_view content = text::trim(line.text);
        if (content.empty()) continue;
        if (std::optional<ParseError> bad = read_line(content, line.number)) return bad;
    }
    return std::nullopt;
}

std::optional<ParseError> OlsakReader::index_table() {
    for (const TableColour& colour : table_) {
        if (!by_number_.emplace(colour.number, &colour).second) {
            return error_at(table_line_, "colour " + std::to_string(colour.number) + " is defined twice");
        }
        if (colour.symbol != '\0' && !by_symbol_.emplace(colour.symbol, colour.number).second) {
            return error_at(table_line_, "two colours are written " + text::shown(std::string_view(&colour.symbol, 1)));
        }
    }
    return std::nullopt;
}

// The colours the clues use, by number; a bare length takes colour 1.
std::optional<ParseError> OlsakReader::gather_used(std::set<std::int32_t>& used) const {
    for (const std::vector<ReadClue>* clues : {&rows_, &columns_}) {
        for (const ReadClue& clue : *clues) {
            for (char symbol : clue.symbols) {
                if (symbol == '\0') {
                    used.insert(1);
                    continue;
                }
                const auto found = by_symbol_.find(symbol);
                if (found == by_symbol_.end()) {
                    return error_at(clue.line, "a block of the colour " + text::shown(std::string_view(&symbol, 1)) +
                                                   ", which the colour table does not define");
                }
                if (found->second == 0) return error_at(clue.line, "a block of the background colour");
                used.insert(found->second);
            }
        }
    }
    return std::nullopt;
}

// The puzzle's colours, the background first, then those the clues use in the table's order;
// none for one colour of blocks. Each table number's index among them.
std::map<std::int32_t, std::int32_t> OlsakReader::number_colours(const std::set<std::int32_t>& used,
                                                                 Puzzle& puzzle) const {
    std::map<std::int32_t, std::int32_t> numbers;
    if (used.size() <= 1) return numbers;
    const auto background = by_number_.find(0);
    puzzle.colours.push_back(background != by_number_.end()
                                 ? PuzzleColour{background->second->name, '0', background->second->rgb}
                                 : PuzzleColour{"white", '0', 0xffffff});
    for (const std::int32_t number : used) {
        numbers[number] = static_cast<std::int32_t>(puzzle.colours.size());
        const auto found = by_number_.find(number);
        puzzle.colours.push_back(found != by_number_.end()
                                     ? PuzzleColour{found->second->name, found->second->symbol, found->second->rgb}
                                     : PuzzleColour{"black", '1', 0x000000});
    }
    return numbers;
}

ParseOutcome OlsakReader::finish(SizeRule rule) {
    if (rows_line_ == 0) return error_at(0, "no ': rows' section");
    if (columns_line_ == 0) return error_at(0, "no ': columns' section");
    if (std::optional<ParseError> bad = index_table()) return *bad;
    std::set<std::int32_t> used;
    if (std::optional<ParseError> bad = gather_used(used)) return *bad;
    Puzzle puzzle;
    puzzle.width = static_cast<std::int32_t>(columns_.size());
    puzzle.height = static_cast<std::int32_t>(rows_.size());
    const std::map<std::int32_t, std::int32_t> numbers = number_colours(used, puzzle);
    for (auto [clues, target] : {std::pair{&rows_, &puzzle.rows}, std::pair{&columns_, &puzzle.columns}}) {
        for (const ReadClue& clue : *clues) {
            PuzzleClue read{clue.blocks, clue.line, {}};
            for (std::size_t i = 0; i < clue.symbols.size() && !numbers.empty(); ++i) {
                const char symbol = clue.symbols[i];
                read.colours.push_back(numbers.at(symbol == '\0' ? 1 : by_symbol_.at(symbol)));
            }
            target->push_back(std::move(read));
        }
    }
    if (std::optional<ParseError> bad = check_puzzle(puzzle, rule, rows_line_)) return *bad;
    return puzzle;
}

// The characters the .g format writes each colour with: letters, unique.
std::string olsak_symbols(const Puzzle& puzzle) {
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    std::string symbols(colours.size(), '\0');
    std::set<char> taken;
    const auto fits = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t c = 1; c < colours.size(); ++c) {
        if (fits(colours[c].symbol) && taken.insert(colours[c].symbol).second) symbols[c] = colours[c].symbol;
    }
    char next = 'a';
    for (std::size_t c = 1; c < colours.size(); ++c) {
        if (symbols[c] != '\0') continue;
        while (taken.count(next) != 0) next = next == 'z' ? 'A' : static_cast<char>(next + 1);
        symbols[c] = next;
        taken.insert(next);
    }
    return symbols;
}

}  // namespace

ParseOutcome read_olsak(std::string_view text, SizeRule rule) {
    OlsakReader reader;
    if (std::optional<ParseError> bad = reader.read(text)) return *bad;
    return reader.finish(rule);
}

namespace {

// "#d" and a line for each colour: its number, its character, its shade, its name.
void write_table(const Puzzle& puzzle, const std::string& symbols, std::string& written) {
    written += "#d\n";
    for (std::size_t c = 0; c < puzzle.colours.size(); ++c) {
        std::string name;
        for (char ch : puzzle.colours[c].name) name += text::is_space(ch) ? '_' : ch;
        written += "   " + std::to_string(c) + ":" + (c == 0 ? ' ' : symbols[c]) + "  " +
                   text::rgb_text(shown_rgb(puzzle.colours, c)) + "   " + (name.empty() ? "colour" : name) + "\n";
    }
}

void write_clues(const std::vector<PuzzleClue>& clues, const std::string& symbols, bool coloured,
                 std::string& written) {
    for (const PuzzleClue& clue : clues) {
        if (clue.blocks.empty()) written += '0';
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            if (i > 0) written += ' ';
            written += std::to_string(clue.blocks[i]);
            if (coloured) written += symbols[static_cast<std::size_t>(block_colour(clue, i))];
        }
        written += '\n';
    }
}

}  // namespace

WriteOutcome write_olsak(const Puzzle& puzzle) {
    std::string written;
    if (const std::optional<std::string> title = property(puzzle, "title")) {
        std::string line;
        for (char c : *title) line += c == '\n' || c == '\r' ? ' ' : c;
        written += "# " + line + "\n";
    }
    const bool coloured = !puzzle.colours.empty();
    const std::string symbols = olsak_symbols(puzzle);
    if (coloured) write_table(puzzle, symbols, written);
    written += ": rows\n";
    write_clues(puzzle.rows, symbols, coloured, written);
    written += ": columns\n";
    write_clues(puzzle.columns, symbols, coloured, written);
    return written;
}

}  // namespace nonogram
