// What every puzzle is, whatever file it came from: its colours, the checks every reader makes,
// clues computed from a picture, the goal held against the clues, and the .non writer.
#include <algorithm>
#include <iterator>
#include <set>

#include "engine/puzzle_file.h"
#include "engine/puzzle_text.h"
#include "engine/size_table.h"

namespace nonogram {
namespace {

ParseError error_at(std::size_t file_line, std::string what) { return ParseError{file_line, std::move(what)}; }

std::string sides_fault(const Puzzle& puzzle, SizeRule rule) {
    const std::string sides = std::to_string(puzzle.width) + " x " + std::to_string(puzzle.height);
    if (rule == SizeRule::AnySize) {
        const auto within = [](std::int32_t side) { return side >= 1 && side <= largest_file_side; };
        if (within(puzzle.width) && within(puzzle.height)) return {};
        return "a grid of " + sides + " is not supported: each side must be 1 to " + std::to_string(largest_file_side) +
               " cells";
    }
    if (puzzle.width != puzzle.height) {
        return "the grid is " + std::to_string(puzzle.width) + " wide and " + std::to_string(puzzle.height) +
               " high: only square grids are solved";
    }
    if (!keypad_variant_for_size(puzzle.width)) return "a grid of " + sides + " is not supported by the app's solver";
    return {};
}

std::optional<ParseError> clues_fault(const Puzzle& puzzle, const std::vector<PuzzleClue>& clues, std::string_view kind,
                                      std::int32_t count, std::int32_t length) {
    if (clues.size() != static_cast<std::size_t>(count)) {
        return error_at(0, text::counted(clues.size(), std::string(kind) + " clue") + ", the grid has " +
                               text::counted(static_cast<std::size_t>(count), kind));
    }
    const auto colours = static_cast<std::int32_t>(puzzle.colours.size());
    for (std::size_t k = 0; k < clues.size(); ++k) {
        const PuzzleClue& clue = clues[k];
        const std::string which = std::string(kind) + " " + std::to_string(k + 1);
        if (!clue.colours.empty() && clue.colours.size() != clue.blocks.size()) {
            return error_at(clue.file_line, which + " has " + std::to_string(clue.blocks.size()) + " blocks and " +
                                                std::to_string(clue.colours.size()) + " colours");
        }
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            if (clue.blocks[i] < 1) return error_at(clue.file_line, which + " has a block of length 0 or less");
            const std::int32_t colour = block_colour(clue, i);
            if (colour < 1 || (colours > 0 && colour >= colours) || (colours == 0 && colour != 1)) {
                return error_at(clue.file_line, which + " has a block of no colour of the puzzle");
            }
        }
        const std::int64_t cells = cells_needed(clue);
        if (cells > length) {
            return error_at(clue.file_line, which + " clue '" + clue_for_people(puzzle, clue) + "' needs " +
                                                std::to_string(cells) + " cells, the " + std::string(kind) + " has " +
                                                std::to_string(length));
        }
    }
    return std::nullopt;
}

// The runs of one line of the goal, `count` cells from `first`, `step` apart.
PuzzleClue goal_line(const std::vector<std::int32_t>& cells, std::size_t first, std::size_t step, std::size_t count,
                     bool with_colours) {
    std::vector<std::int32_t> line;
    line.reserve(count);
    for (std::size_t i = 0; i < count; ++i) line.push_back(cells[first + i * step]);
    return clue_of_cells(line, with_colours);
}

bool same_blocks(const PuzzleClue& a, const PuzzleClue& b, bool with_colours) {
    if (a.blocks != b.blocks) return false;
    if (!with_colours) return true;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        if (block_colour(a, i) != block_colour(b, i)) return false;
    }
    return true;
}

// The .non letters of each colour: '0' for the background, '1' (bare numbers) for black, a-z.
std::optional<std::string> non_letters(const Puzzle& puzzle) {
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    std::string letters(colours.size(), '?');
    letters[0] = '0';
    std::set<char> taken;
    const auto is_black = [](const PuzzleColour& colour) {
        return colour.rgb ? *colour.rgb == 0 : text::lower(colour.name) == "black";
    };
    for (std::size_t c = 1; c < colours.size(); ++c) {
        const char symbol = colours[c].symbol;
        if (symbol >= 'a' && symbol <= 'z' && taken.insert(symbol).second) {
            letters[c] = symbol;
        } else if (is_black(colours[c]) && taken.insert('1').second) {
            letters[c] = '1';
        }
    }
    char next = 'a';
    for (std::size_t c = 1; c < colours.size(); ++c) {
        if (letters[c] != '?') continue;
        while (next <= 'z' && taken.count(next) != 0) ++next;
        if (next > 'z') return std::nullopt;
        letters[c] = next;
        taken.insert(next);
    }
    return letters;
}

// A property's value as a .non line holds it: one line, in quotes, '"' written as HTML writes it.
std::string non_value(std::string_view value) {
    std::string written = "\"";
    for (char c : value) {
        if (c == '"') {
            written += "&quot;";
        } else if (c == '\n' || c == '\r' || c == '\t') {
            written += ' ';
        } else {
            written += c;
        }
    }
    return written + '"';
}

bool is_property_key(std::string_view key) {
    if (key.empty() || !(key.front() >= 'a' && key.front() <= 'z')) return false;
    for (char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return key != "width" && key != "height" && key != "rows" && key != "columns" && key != "goal" && key != "color" &&
           key != "colour";
}

void write_non_clues(const std::vector<PuzzleClue>& clues, const std::string& letters, std::string& written) {
    for (const PuzzleClue& clue : clues) {
        if (clue.blocks.empty()) written += '0';
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            if (i > 0) written += ',';
            written += std::to_string(clue.blocks[i]);
            const char letter = letters[static_cast<std::size_t>(block_colour(clue, i))];
            if (letter != '1') written += letter;
        }
        written += '\n';
    }
}

}  // namespace

std::vector<PuzzleColour> colours_of(const Puzzle& puzzle) {
    if (!puzzle.colours.empty()) return puzzle.colours;
    return {PuzzleColour{"white", '0', 0xffffff}, PuzzleColour{"black", '1', 0x000000}};
}

std::uint32_t shown_rgb(const std::vector<PuzzleColour>& colours, std::size_t index) {
    if (index < colours.size() && colours[index].rgb) return *colours[index].rgb;
    constexpr std::uint32_t shades[] = {0xd62728, 0x1f77b4, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf};
    if (index == 0) return 0xffffff;
    if (index == 1) return 0x000000;
    return shades[(index - 2) % std::size(shades)];
}

std::optional<std::string> property(const Puzzle& puzzle, std::string_view key) {
    for (const PuzzleProperty& each : puzzle.properties) {
        if (each.key == key) return each.value;
    }
    return std::nullopt;
}

std::optional<ParseError> check_puzzle(const Puzzle& puzzle, SizeRule rule, std::size_t size_line) {
    if (std::string fault = sides_fault(puzzle, rule); !fault.empty()) return error_at(size_line, std::move(fault));
    if (static_cast<std::int32_t>(puzzle.colours.size()) > most_block_colours + 1) {
        return error_at(0, "the puzzle has " + std::to_string(puzzle.colours.size() - 1) + " colours, more than the " +
                               std::to_string(most_block_colours) + " solved here");
    }
    if (std::optional<ParseError> bad = clues_fault(puzzle, puzzle.rows, "row", puzzle.height, puzzle.width))
        return bad;
    return clues_fault(puzzle, puzzle.columns, "column", puzzle.width, puzzle.height);
}

PuzzleClue clue_of_cells(const std::vector<std::int32_t>& cells, bool with_colours) {
    PuzzleClue clue;
    std::int32_t run = 0;
    std::int32_t colour = 0;
    const auto close = [&] {
        if (run == 0) return;
        clue.blocks.push_back(run);
        if (with_colours) clue.colours.push_back(colour);
        run = 0;
    };
    for (const std::int32_t cell : cells) {
        if (cell != colour) close();
        colour = cell;
        if (cell != 0) ++run;
    }
    close();
    return clue;
}

Puzzle puzzle_of_picture(std::int32_t width, std::int32_t height, const std::vector<std::int32_t>& cells,
                         std::vector<PuzzleColour> colours) {
    Puzzle puzzle;
    puzzle.width = width;
    puzzle.height = height;
    std::vector<std::int32_t> renumbered(cells);
    if (!colours.empty()) {
        std::vector<std::int32_t> number(colours.size(), 0);
        std::vector<bool> used(colours.size(), false);
        for (const std::int32_t cell : cells) {
            if (cell > 0 && static_cast<std::size_t>(cell) < colours.size())
                used[static_cast<std::size_t>(cell)] = true;
        }
        std::vector<PuzzleColour> kept{colours.front()};
        for (std::size_t c = 1; c < colours.size(); ++c) {
            if (!used[c]) continue;
            number[c] = static_cast<std::int32_t>(kept.size());
            kept.push_back(colours[c]);
        }
        for (std::int32_t& cell : renumbered) {
            cell = cell > 0 && static_cast<std::size_t>(cell) < colours.size() ? number[static_cast<std::size_t>(cell)]
                                                                               : 0;
        }
        // One colour of blocks is a black-and-white puzzle, whatever its shade.
        if (kept.size() > 2) puzzle.colours = std::move(kept);
    }
    const bool with_colours = !puzzle.colours.empty();
    if (!with_colours) {
        for (std::int32_t& cell : renumbered) cell = cell != 0 ? 1 : 0;
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    for (std::size_t r = 0; r < h; ++r) puzzle.rows.push_back(goal_line(renumbered, r * w, 1, w, with_colours));
    for (std::size_t c = 0; c < w; ++c) puzzle.columns.push_back(goal_line(renumbered, c, w, h, with_colours));
    puzzle.goal = PuzzleGoal{renumbered, {}, 0};
    return puzzle;
}

std::optional<std::string> goal_mismatch(const Puzzle& puzzle) {
    if (!puzzle.goal) return "no goal";
    if (!puzzle.goal->fault.empty()) return puzzle.goal->fault;
    const std::vector<std::int32_t>& cells = puzzle.goal->cells;
    const auto w = static_cast<std::size_t>(puzzle.width);
    const auto h = static_cast<std::size_t>(puzzle.height);
    if (cells.size() != w * h)
        return "the goal has " + std::to_string(cells.size()) + " cells, the grid " + std::to_string(w * h);
    const bool with_colours = is_multicolour(puzzle);
    const auto differs = [&](const PuzzleClue& read, const PuzzleClue& clue, std::string_view kind, std::size_t index) {
        return std::string(kind) + " " + std::to_string(index + 1) + " of the goal reads '" +
               clue_for_people(puzzle, read) + "' where its clue is '" + clue_for_people(puzzle, clue) + "'";
    };
    for (std::size_t r = 0; r < h && r < puzzle.rows.size(); ++r) {
        const PuzzleClue read = goal_line(cells, r * w, 1, w, with_colours);
        if (!same_blocks(read, puzzle.rows[r], with_colours)) return differs(read, puzzle.rows[r], "row", r);
    }
    for (std::size_t c = 0; c < w && c < puzzle.columns.size(); ++c) {
        const PuzzleClue read = goal_line(cells, c, w, h, with_colours);
        if (!same_blocks(read, puzzle.columns[c], with_colours)) return differs(read, puzzle.columns[c], "column", c);
    }
    return std::nullopt;
}

std::string printed_symbols(const Puzzle& puzzle) {
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    std::string symbols(colours.size(), '\0');
    symbols[0] = '0';
    std::set<char> taken{'0'};
    const auto fits = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '1' && c <= '9'); };
    for (std::size_t c = 1; c < colours.size(); ++c) {
        if (fits(colours[c].symbol) && taken.insert(colours[c].symbol).second) symbols[c] = colours[c].symbol;
    }
    const std::string spare = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::size_t next = 0;
    for (std::size_t c = 1; c < colours.size(); ++c) {
        if (symbols[c] != '\0') continue;
        while (next < spare.size() && taken.count(spare[next]) != 0) ++next;
        symbols[c] = next < spare.size() ? spare[next] : '?';
        taken.insert(symbols[c]);
    }
    return symbols;
}

std::string clue_for_people(const Puzzle& puzzle, const PuzzleClue& clue) {
    if (clue.blocks.empty()) return "0";
    const bool coloured = is_multicolour(puzzle);
    const std::string symbols = coloured ? printed_symbols(puzzle) : std::string();
    std::string written;
    for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
        if (i > 0) written += ' ';
        written += std::to_string(clue.blocks[i]);
        const auto colour = static_cast<std::size_t>(block_colour(clue, i));
        if (coloured && colour < symbols.size()) written += symbols[colour];
    }
    return written;
}

WriteOutcome write_non(const Puzzle& puzzle) {
    const std::optional<std::string> letters = non_letters(puzzle);
    if (!letters) return WriteFault{"the .non format names 26 colours and black, the puzzle has more"};
    std::string written;
    for (const PuzzleProperty& each : puzzle.properties) {
        if (is_property_key(each.key)) written += each.key + ' ' + non_value(each.value) + '\n';
    }
    written += "width " + std::to_string(puzzle.width) + "\nheight " + std::to_string(puzzle.height) + '\n';
    const std::vector<PuzzleColour> colours = colours_of(puzzle);
    for (std::size_t c = 1; c < colours.size() && !puzzle.colours.empty(); ++c) {
        const char letter = (*letters)[c];
        if (letter != '1' && colours[c].rgb)
            written += std::string("color ") + letter + ' ' + text::rgb_text(*colours[c].rgb) + '\n';
    }
    written += "\nrows\n";
    write_non_clues(puzzle.rows, *letters, written);
    written += "\ncolumns\n";
    write_non_clues(puzzle.columns, *letters, written);
    if (puzzle.goal && puzzle.goal->fault.empty()) {
        written += "\ngoal \"";
        for (const std::int32_t cell : puzzle.goal->cells) {
            written += cell >= 0 && static_cast<std::size_t>(cell) < letters->size()
                           ? (*letters)[static_cast<std::size_t>(cell)]
                           : '0';
        }
        written += "\"\n";
    }
    return written;
}

}  // namespace nonogram
