// The webpbn XML export: puzzles out of the document tree of the XML reader, and written back.
#include <map>
#include <set>

#include "engine/puzzle_formats.h"
#include "engine/puzzle_text.h"
#include "engine/xml_reader.h"

namespace nonogram {
namespace {

ParseError error_at(std::size_t line, std::string what) { return ParseError{line, std::move(what)}; }

std::string attribute_or(const XmlElement& element, std::string_view key, std::string_view fallback) {
    const std::string* value = element.attribute(key);
    return value != nullptr ? *value : std::string(fallback);
}

// The colours of one puzzle by name, in document order, the background and default marked.
struct XmlColour {
    std::string name;
    char symbol = '\0';
    std::optional<std::uint32_t> rgb;
    std::size_t line = 0;
};

struct XmlPalette {
    std::vector<XmlColour> colours;
    std::string background;
    std::string fallback;  // the colour of a count without one

    [[nodiscard]] const XmlColour* find(std::string_view name) const {
        for (const XmlColour& colour : colours) {
            if (colour.name == name) return &colour;
        }
        return nullptr;
    }
};

std::optional<ParseError> read_colour(const XmlElement& element, XmlPalette& palette) {
    const std::string* name = element.attribute("name");
    if (name == nullptr || name->empty()) return error_at(element.line, "a <color> without a name");
    if (palette.find(*name) != nullptr) return error_at(element.line, "a second <color> named " + text::shown(*name));
    XmlColour colour{*name, '\0', std::nullopt, element.line};
    if (const std::string* symbol = element.attribute("char"); symbol != nullptr && symbol->size() == 1) {
        colour.symbol = symbol->front();
    }
    const std::string_view shade = text::trim(element.text);
    const std::string_view hex = !shade.empty() && shade.front() == '#' ? shade.substr(1) : shade;
    colour.rgb = text::parse_rgb(hex);
    if (!shade.empty() && !colour.rgb) {
        return error_at(element.line, "the <color> " + text::shown(*name) +
                                          " has no shade such as 'f00' or 'ff0000', but " + text::shown(shade));
    }
    palette.colours.push_back(std::move(colour));
    return std::nullopt;
}

// Black and white when the document names them not: what its format takes for granted.
void add_default_colours(XmlPalette& palette) {
    if (palette.find(palette.background) == nullptr) {
        palette.colours.insert(palette.colours.begin(), XmlColour{palette.background, '.', 0xffffff, 0});
    }
    if (palette.find(palette.fallback) == nullptr) {
        palette.colours.push_back(XmlColour{
            palette.fallback, 'X', palette.fallback == "black" ? std::optional<std::uint32_t>(0) : std::nullopt, 0});
    }
}

// A clue as read, with colour names.
struct NamedClue {
    std::vector<std::int32_t> blocks;
    std::vector<std::string> colours;
    std::size_t line = 0;
};

std::variant<NamedClue, ParseError> read_line(const XmlElement& line, const XmlPalette& palette) {
    NamedClue clue;
    clue.line = line.line;
    for (const XmlElement& count : line.children) {
        if (count.name != "count") return error_at(count.line, "a <" + count.name + "> in a <line>, where <count>s go");
        const std::string_view digits = text::trim(count.text);
        const std::variant<std::int32_t, text::NumberFault> number = text::parse_number(digits);
        if (const text::NumberFault* fault = std::get_if<text::NumberFault>(&number)) {
            return error_at(count.line, *fault == text::NumberFault::TooLarge
                                            ? "block length " + text::shown(digits) + " is too large"
                                            : text::shown(digits) + " is not a block length");
        }
        const std::string colour = attribute_or(count, "color", palette.fallback);
        if (palette.find(colour) == nullptr)
            return error_at(count.line,
                            "a <count> of the colour " + text::shown(colour) + ", which no <color> defines");
        if (colour == palette.background) return error_at(count.line, "a <count> of the background colour");
        if (std::get<std::int32_t>(number) == 0) continue;
        clue.blocks.push_back(std::get<std::int32_t>(number));
        clue.colours.push_back(colour);
    }
    return clue;
}

std::optional<ParseError> read_clues(const XmlElement& element, const XmlPalette& palette, std::vector<NamedClue>& rows,
                                     std::vector<NamedClue>& columns, std::size_t& rows_line,
                                     std::size_t& columns_line) {
    const std::string type = attribute_or(element, "type", "");
    const bool is_rows = type == "rows";
    if (!is_rows && type != "columns")
        return error_at(element.line, "<clues> of type " + text::shown(type) + ", not rows or columns");
    std::size_t& seen = is_rows ? rows_line : columns_line;
    if (seen != 0) return error_at(element.line, "a second <clues type=\"" + type + "\">");
    seen = element.line;
    std::vector<NamedClue>& target = is_rows ? rows : columns;
    for (const XmlElement& line : element.children) {
        if (line.name != "line") return error_at(line.line, "a <" + line.name + "> in <clues>, where <line>s go");
        std::variant<NamedClue, ParseError> clue = read_line(line, palette);
        if (const ParseError* fault = std::get_if<ParseError>(&clue)) return *fault;
        target.push_back(std::move(std::get<NamedClue>(clue)));
    }
    return std::nullopt;
}

// The solution's image: rows of colour characters, each row between '|' (the bars optional).
std::vector<std::string> image_rows(std::string_view image) {
    std::vector<std::string> rows;
    for (const text::NumberedLine& line : text::numbered_lines(image)) {
        std::string_view row = text::trim(line.text);
        if (row.empty()) continue;
        if (row.front() == '|') row.remove_prefix(1);
        if (!row.empty() && row.back() == '|') row.remove_suffix(1);
        rows.emplace_back(row);
    }
    return rows;
}

// The element the goal comes from: the <solution> of type goal, else the first that is no saved
// state.
const XmlElement* goal_element(const XmlElement& puzzle) {
    const XmlElement* chosen = nullptr;
    for (const XmlElement& child : puzzle.children) {
        if (child.name != "solution") continue;
        const std::string type = attribute_or(child, "type", "goal");
        if (type == "goal") return &child;
        if (type != "saved" && chosen == nullptr) chosen = &child;
    }
    return chosen;
}

void read_goal(const XmlElement& puzzle_element, const std::map<char, std::int32_t>& numbers, Puzzle& puzzle) {
    const XmlElement* solution = goal_element(puzzle_element);
    if (solution == nullptr) return;
    PuzzleGoal goal;
    goal.file_line = solution->line;
    const XmlElement* image = nullptr;
    for (const XmlElement& child : solution->children) {
        if (child.name == "image") image = &child;
    }
    if (image == nullptr) {
        goal.fault = "the <solution> has no <image>";
        puzzle.goal = std::move(goal);
        return;
    }
    const std::vector<std::string> rows = image_rows(image->text);
    if (rows.size() != static_cast<std::size_t>(puzzle.height)) {
        goal.fault =
            "the solution has " + text::counted(rows.size(), "row") + ", the grid " + std::to_string(puzzle.height);
    }
    for (std::size_t r = 0; r < rows.size() && goal.fault.empty(); ++r) {
        if (rows[r].size() != static_cast<std::size_t>(puzzle.width)) {
            goal.fault = "row " + std::to_string(r + 1) + " of the solution has " + std::to_string(rows[r].size()) +
                         " cells, the grid " + std::to_string(puzzle.width);
            break;
        }
        for (char c : rows[r]) {
            const auto number = numbers.find(c);
            if (number == numbers.end()) {
                goal.fault =
                    "the solution has " + text::shown(std::string_view(&c, 1)) + ", the character of no colour";
                break;
            }
            goal.cells.push_back(number->second);
        }
    }
    if (!goal.fault.empty()) goal.cells.clear();
    puzzle.goal = std::move(goal);
}

const std::map<std::string, std::string>& property_keys() {
    static const std::map<std::string, std::string> keys{{"title", "title"},         {"author", "by"},
                                                         {"copyright", "copyright"}, {"source", "source"},
                                                         {"id", "catalogue"},        {"description", "description"}};
    return keys;
}

// The colours the clues use, numbered in the document's order after the background, and each
// clue's colours by number; black and white when one colour is all the clues use.
std::map<std::string, std::int32_t> number_colours(const XmlPalette& palette, const std::vector<NamedClue>& rows,
                                                   const std::vector<NamedClue>& columns, Puzzle& puzzle) {
    std::set<std::string> used;
    for (const std::vector<NamedClue>* clues : {&rows, &columns}) {
        for (const NamedClue& clue : *clues) used.insert(clue.colours.begin(), clue.colours.end());
    }
    std::map<std::string, std::int32_t> numbers{{palette.background, 0}};
    const XmlColour& background = *palette.find(palette.background);
    std::vector<PuzzleColour> colours{
        PuzzleColour{background.name, background.symbol == '\0' ? '0' : background.symbol, background.rgb}};
    for (const XmlColour& colour : palette.colours) {
        if (colour.name == palette.background || used.count(colour.name) == 0) continue;
        numbers[colour.name] = static_cast<std::int32_t>(colours.size());
        colours.push_back(PuzzleColour{colour.name, colour.symbol == '\0' ? '1' : colour.symbol, colour.rgb});
    }
    const bool coloured = colours.size() > 2;
    if (coloured) puzzle.colours = std::move(colours);
    for (auto [clues, target] : {std::pair{&rows, &puzzle.rows}, std::pair{&columns, &puzzle.columns}}) {
        for (const NamedClue& clue : *clues) {
            PuzzleClue read{clue.blocks, clue.line, {}};
            if (coloured) {
                for (const std::string& name : clue.colours) read.colours.push_back(numbers[name]);
            }
            target->push_back(std::move(read));
        }
    }
    return numbers;
}

// The goal's characters: each colour's char, black and white as 0 and 1 when the puzzle has one
// colour of blocks.
std::map<char, std::int32_t> goal_numbers(const XmlPalette& palette, const std::map<std::string, std::int32_t>& numbers,
                                          bool coloured) {
    std::map<char, std::int32_t> by_symbol;
    for (const XmlColour& colour : palette.colours) {
        const auto number = numbers.find(colour.name);
        if (colour.symbol == '\0' || number == numbers.end()) continue;
        by_symbol[colour.symbol] = coloured ? number->second : (number->second == 0 ? 0 : 1);
    }
    return by_symbol;
}

ParseOutcome read_puzzle(const XmlElement& element, SizeRule rule) {
    if (const std::string* type = element.attribute("type"); type != nullptr && *type != "grid") {
        return error_at(element.line, "a puzzle of type " + text::shown(*type) + ": only grids are solved");
    }
    XmlPalette palette;
    palette.background = attribute_or(element, "backgroundcolor", "white");
    palette.fallback = attribute_or(element, "defaultcolor", "black");
    Puzzle puzzle;
    std::vector<NamedClue> rows;
    std::vector<NamedClue> columns;
    std::size_t rows_line = 0;
    std::size_t columns_line = 0;
    for (const XmlElement& child : element.children) {
        if (child.name == "color") {
            if (std::optional<ParseError> bad = read_colour(child, palette)) return *bad;
        }
    }
    add_default_colours(palette);
    for (const XmlElement& child : element.children) {
        if (child.name == "clues") {
            if (std::optional<ParseError> bad = read_clues(child, palette, rows, columns, rows_line, columns_line))
                return *bad;
        } else if (const auto key = property_keys().find(child.name); key != property_keys().end()) {
            puzzle.properties.push_back(PuzzleProperty{key->second, std::string(text::trim(child.text))});
        }
    }
    if (rows_line == 0) return error_at(element.line, "the puzzle has no <clues type=\"rows\">");
    if (columns_line == 0) return error_at(element.line, "the puzzle has no <clues type=\"columns\">");
    puzzle.width = static_cast<std::int32_t>(columns.size());
    puzzle.height = static_cast<std::int32_t>(rows.size());
    const std::map<std::string, std::int32_t> numbers = number_colours(palette, rows, columns, puzzle);
    if (std::optional<ParseError> bad = check_puzzle(puzzle, rule, element.line)) return *bad;
    read_goal(element, goal_numbers(palette, numbers, !puzzle.colours.empty()), puzzle);
    return puzzle;
}

// The characters the XML export writes each colour with: unique, never '|' nor a space.
std::string xml_symbols(const Puzzle& puzzle) {
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    std::string symbols(colours.size(), '\0');
    std::set<char> taken;
    const auto fits = [](char c) { return c > ' ' && c <= '~' && c != '|' && c != '<' && c != '&' && c != '"'; };
    for (std::size_t c = 0; c < colours.size(); ++c) {
        const char wanted = c == 0 ? '.' : (colours.size() == 2 ? 'X' : colours[c].symbol);
        if (fits(wanted) && taken.insert(wanted).second) symbols[c] = wanted;
    }
    const std::string spare = "XabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWYZ";
    std::size_t next = 0;
    for (char& symbol : symbols) {
        if (symbol != '\0') continue;
        while (next < spare.size() && taken.count(spare[next]) != 0) ++next;
        symbol = next < spare.size() ? spare[next] : '?';
        taken.insert(symbol);
    }
    return symbols;
}

// Colour names, unique: a name the file gave, else the symbol.
std::vector<std::string> xml_names(const Puzzle& puzzle) {
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (std::size_t c = 0; c < colours.size(); ++c) {
        std::string name = colours[c].name.empty() ? "colour" + std::to_string(c) : colours[c].name;
        while (!taken.insert(name).second) name += "_" + std::to_string(c);
        names.push_back(std::move(name));
    }
    return names;
}

void write_clues(const std::vector<PuzzleClue>& clues, const std::vector<std::string>& names, bool coloured,
                 std::string& written) {
    for (const PuzzleClue& clue : clues) {
        written += "<line>";
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            written += coloured ? "<count color=\"" +
                                      xml_escaped(names[static_cast<std::size_t>(block_colour(clue, i))]) + "\">"
                                : std::string("<count>");
            written += std::to_string(clue.blocks[i]) + "</count>";
        }
        written += "</line>\n";
    }
}

}  // namespace

std::variant<std::vector<BundledPuzzle>, ParseError> read_webpbn_xml(std::string_view text, SizeRule rule) {
    std::variant<XmlElement, XmlFault> parsed = parse_xml(text);
    if (const XmlFault* fault = std::get_if<XmlFault>(&parsed)) return error_at(fault->line, fault->what);
    const XmlElement& root = std::get<XmlElement>(parsed);
    std::vector<BundledPuzzle> puzzles;
    if (root.name == "puzzle") {
        puzzles.push_back(BundledPuzzle{read_puzzle(root, rule), root.line});
        return puzzles;
    }
    if (root.name != "puzzleset")
        return error_at(root.line, "the document is a <" + root.name + ">, not a <puzzleset>");
    for (const XmlElement& child : root.children) {
        if (child.name == "puzzle") puzzles.push_back(BundledPuzzle{read_puzzle(child, rule), child.line});
    }
    if (puzzles.empty()) return error_at(root.line, "the <puzzleset> holds no <puzzle>");
    return puzzles;
}

WriteOutcome write_webpbn_xml(const Puzzle& puzzle) {
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    const std::string symbols = xml_symbols(puzzle);
    const std::vector<std::string> names = xml_names(puzzle);
    const bool coloured = !puzzle.colours.empty();
    std::string written =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.1.dtd\">\n<puzzleset>\n";
    written += "<puzzle type=\"grid\" defaultcolor=\"" + xml_escaped(names[1]) + "\" backgroundcolor=\"" +
               xml_escaped(names[0]) + "\">\n";
    // The properties the export has an element for, in the puzzle's order.
    for (const PuzzleProperty& each : puzzle.properties) {
        for (const auto& [element, key] : property_keys()) {
            if (key == each.key) written += "<" + element + ">" + xml_escaped(each.value) + "</" + element + ">\n";
        }
    }
    for (std::size_t c = 0; c < colours.size(); ++c) {
        written += "<color name=\"" + xml_escaped(names[c]) + "\" char=\"" + xml_escaped(std::string(1, symbols[c])) +
                   "\">" + text::rgb_text(shown_rgb(colours, c)).substr(1) + "</color>\n";
    }
    written += "<clues type=\"columns\">\n";
    write_clues(puzzle.columns, names, coloured, written);
    written += "</clues>\n<clues type=\"rows\">\n";
    write_clues(puzzle.rows, names, coloured, written);
    written += "</clues>\n";
    if (puzzle.goal && puzzle.goal->fault.empty()) {
        written += "<solution type=\"goal\">\n<image>\n";
        const auto w = static_cast<std::size_t>(puzzle.width);
        for (std::size_t i = 0; i < puzzle.goal->cells.size(); ++i) {
            if (i % w == 0) written += '|';
            const auto cell = static_cast<std::size_t>(puzzle.goal->cells[i]);
            written += xml_escaped(std::string(1, cell < symbols.size() ? symbols[cell] : '?'));
            if (i % w + 1 == w) written += "|\n";
        }
        written += "</image>\n</solution>\n";
    }
    written += "</puzzle>\n</puzzleset>\n";
    return written;
}

}  // namespace nonogram
