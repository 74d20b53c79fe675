// Colour grids as text, and on a terminal in their shades.
#include "cli/colour_picture.h"

#include <algorithm>
#include <vector>

namespace nonogram::cli {
namespace {

using complete::Colours;

// The shade as a terminal's 24-bit background, and a foreground that reads on it.
std::string shade_start(std::uint32_t rgb) {
    const std::uint32_t red = (rgb >> 16) & 0xff;
    const std::uint32_t green = (rgb >> 8) & 0xff;
    const std::uint32_t blue = rgb & 0xff;
    // Rec. 601 luma: light shades take black characters, dark ones white.
    const bool light = 299 * red + 587 * green + 114 * blue > 128'000;
    return "\x1b[48;2;" + std::to_string(red) + ";" + std::to_string(green) + ";" + std::to_string(blue) + "m\x1b[" +
           (light ? "30" : "97") + "m";
}

constexpr std::string_view shade_end = "\x1b[0m";

// A cell's character, on its shade when `shades`; `background` for a cell of colour 0.
std::string cell_text(const Puzzle& puzzle, const std::string& symbols, Colours cell, char background, bool shades) {
    if (!complete::decided(cell)) return "?";
    const auto colour = static_cast<std::size_t>(complete::colour_of(cell));
    if (colour == 0) return std::string(1, background);
    const char symbol = colour < symbols.size() ? symbols[colour] : '?';
    if (!shades) return std::string(1, symbol);
    return shade_start(shown_rgb(colours_of(puzzle), colour)) + symbol + std::string(shade_end);
}

// A block of a clue, "3b", in its shade when `shades`.
std::string block_text(const Puzzle& puzzle, const std::string& symbols, const PuzzleClue& clue, std::size_t i,
                       bool shades) {
    const auto colour = static_cast<std::size_t>(block_colour(clue, i));
    std::string text = std::to_string(clue.blocks[i]) + (colour < symbols.size() ? symbols[colour] : '?');
    if (!shades) return text;
    return shade_start(shown_rgb(colours_of(puzzle), colour)) + text + std::string(shade_end);
}

std::size_t block_width(const PuzzleClue& clue, std::size_t i) { return std::to_string(clue.blocks[i]).size() + 1; }

}  // namespace

std::string print_colour_solve(const Puzzle& puzzle, const complete::ColourGrid& grid, bool shades) {
    const std::string symbols = printed_symbols(puzzle);
    std::string printed;
    for (std::int32_t row = 0; row < grid.height(); ++row) {
        for (std::int32_t column = 0; column < grid.width(); ++column) {
            printed += cell_text(puzzle, symbols, grid.at(row, column), '0', shades);
        }
        printed += '\n';
    }
    return printed;
}

std::string draw_colour_picture(const Puzzle& puzzle, const complete::ColourGrid& grid, bool shades) {
    const std::string symbols = printed_symbols(puzzle);
    // Each column as wide as its widest block and a space, so that neighbouring blocks stay apart.
    std::size_t widest = 1;
    std::size_t depth = 1;
    for (const PuzzleClue& clue : puzzle.columns) {
        depth = std::max(depth, clue.blocks.size());
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) widest = std::max(widest, block_width(clue, i));
    }
    const std::size_t column_width = widest + 1;
    std::string picture;
    for (std::size_t level = 0; level < depth; ++level) {
        std::string line;
        for (const PuzzleClue& clue : puzzle.columns) {
            const std::size_t count = std::max<std::size_t>(clue.blocks.size(), 1);
            if (level < depth - count) {
                line += std::string(column_width, ' ');
                continue;
            }
            const std::size_t i = level - (depth - count);
            if (clue.blocks.empty()) {
                line += std::string(column_width - 1, ' ') + "0";
                continue;
            }
            line +=
                std::string(column_width - block_width(clue, i), ' ') + block_text(puzzle, symbols, clue, i, shades);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        picture += line + '\n';
    }
    for (std::int32_t row = 0; row < grid.height() && static_cast<std::size_t>(row) < puzzle.rows.size(); ++row) {
        std::string line;
        for (std::int32_t column = 0; column < grid.width(); ++column) {
            line += std::string(column_width - 1, ' ') + cell_text(puzzle, symbols, grid.at(row, column), '.', shades);
        }
        line += "  ";
        const PuzzleClue& clue = puzzle.rows[static_cast<std::size_t>(row)];
        if (clue.blocks.empty()) line += '0';
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            if (i > 0) line += ' ';
            line += block_text(puzzle, symbols, clue, i, shades);
        }
        picture += line + '\n';
    }
    return picture;
}

}  // namespace nonogram::cli
