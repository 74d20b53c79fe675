// Drawing a printed grid for people, with the clues around it.
#include "cli/picture.h"

#include <cstdint>
#include <vector>

namespace nonogram::cli {
namespace {

// The picture's symbol of a digit of the printed grid.
char picture_symbol(char digit) {
    if (digit == '1') return '#';
    if (digit == '0') return '.';
    return '?';
}

std::size_t digits(std::int32_t number) { return std::to_string(number).size(); }

std::string right_aligned(std::string_view text, std::size_t width) {
    std::string field(width > text.size() ? width - text.size() : 0, ' ');
    field += text;
    return field;
}

void trim_trailing_spaces(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Each column's numbers ("0" for an empty column), and the width of a column in the picture:
// one space more than the widest number keeps neighbouring numbers apart.
struct ColumnClues {
    std::vector<std::vector<std::int32_t>> stacks;
    std::size_t depth = 1;  // the most numbers of one column
    std::size_t column_width = 2;
};

ColumnClues column_clues(const Puzzle& puzzle) {
    ColumnClues clues;
    std::size_t widest = 1;
    for (const PuzzleClue& clue : puzzle.columns) {
        clues.stacks.push_back(clue.blocks.empty() ? std::vector<std::int32_t>{0} : clue.blocks);
        if (clues.stacks.back().size() > clues.depth) clues.depth = clues.stacks.back().size();
        for (std::int32_t block : clues.stacks.back()) widest = digits(block) > widest ? digits(block) : widest;
    }
    clues.column_width = widest + 1;
    return clues;
}

// The column clues stacked above their columns, last number nearest the grid.
std::string column_clue_lines(const ColumnClues& clues) {
    std::string lines;
    for (std::size_t level = 0; level < clues.depth; ++level) {
        std::string line;
        for (const std::vector<std::int32_t>& stack : clues.stacks) {
            const std::size_t blank_levels = clues.depth - stack.size();
            line += level < blank_levels
                        ? std::string(clues.column_width, ' ')
                        : right_aligned(std::to_string(stack[level - blank_levels]), clues.column_width);
        }
        trim_trailing_spaces(line);
        lines += line;
        lines += '\n';
    }
    return lines;
}

// Row `row` of the printed grid as symbols, then its clue.
std::string row_line(const PuzzleClue& clue, std::string_view printed_grid, std::size_t row, std::size_t width,
                     std::size_t column_width) {
    std::string line;
    for (std::size_t column = 0; column < width; ++column) {
        // Cell (row, column) of the printed grid, lines of `width` digits each ended by a line feed.
        const std::size_t at = row * (width + 1) + column;
        line += std::string(column_width - 1, ' ');
        line += picture_symbol(at < printed_grid.size() ? printed_grid[at] : '5');
    }
    line += "  ";
    if (clue.blocks.empty()) line += '0';
    for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
        if (i > 0) line += ' ';
        line += std::to_string(clue.blocks[i]);
    }
    line += '\n';
    return line;
}

}  // namespace

std::string draw_picture(const Puzzle& puzzle, std::string_view printed_grid) {
    const auto height = static_cast<std::size_t>(puzzle.height > 0 ? puzzle.height : 0);
    const auto width = static_cast<std::size_t>(puzzle.width > 0 ? puzzle.width : 0);
    const ColumnClues clues = column_clues(puzzle);
    std::string picture = column_clue_lines(clues);
    for (std::size_t row = 0; row < height && row < puzzle.rows.size(); ++row) {
        picture += row_line(puzzle.rows[row], printed_grid, row, width, clues.column_width);
    }
    return picture;
}

}  // namespace nonogram::cli
