// Colour puzzles for the complete solver: blocks that each have a colour, the cells' sets of
// colours still possible, and puzzles built and checked from clues.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/symmetry.h"
#include "engine/grid.h"

namespace nonogram::complete {

/// The colours a cell may still have, as a bit set: bit 0 the background, bit c colour c. A
/// decided cell has one bit; intersecting two pieces of knowledge is a bitwise and.
using Colours = std::uint32_t;

/// The most block colours: with the background they fill the 32 bits of `Colours`.
inline constexpr std::int32_t most_colours = 31;

/// The set of colour `colour` alone (0 the background).
[[nodiscard]] constexpr Colours colour_bit(std::int32_t colour) { return Colours{1} << static_cast<unsigned>(colour); }

/// True when `colours` holds one colour exactly.
[[nodiscard]] constexpr bool decided(Colours colours) { return colours != 0 && (colours & (colours - 1)) == 0; }

/// The colour of a decided set. Precondition: decided(colours).
[[nodiscard]] std::int32_t colour_of(Colours colours);

/// One block of a colour clue: its length (>= 1) and its colour (>= 1).
struct ColourBlock {
    std::int32_t length = 0;
    std::int32_t colour = 1;
    friend bool operator==(const ColourBlock&, const ColourBlock&) = default;
};

/// The blocks of one line in line order; empty for a line of background only. Two blocks of one
/// colour need a background cell between them, two of different colours none.
using ColourClue = std::vector<ColourBlock>;

/// Cells a clue's blocks take at least: their lengths, and a gap between two of one colour.
[[nodiscard]] std::int64_t cells_needed(const ColourClue& clue);

/// What is known of each cell of a colour puzzle, addressed (row, column) from the top left.
class ColourGrid : public BasicGrid<Colours> {
public:
    ColourGrid() = default;
    /// Every cell `fill`. Negative sides count as 0.
    ColourGrid(std::int32_t width, std::int32_t height, Colours fill) : BasicGrid(width, height, fill) {}

    /// Cells that may still have two colours or more.
    [[nodiscard]] std::int64_t unknown_count() const;
    /// True when every cell has one colour.
    [[nodiscard]] bool complete() const { return unknown_count() == 0; }

    friend bool operator==(const ColourGrid&, const ColourGrid&) = default;
};

/// A colour puzzle the solver can take: sides within 1..max_side (puzzle.h), one clue per row and
/// per column, lengths >= 1 and colours within 1..colour_count. A clue may still be too long for
/// its line: that puzzle simply has no solution.
class ColourPuzzle {
public:
    /// The puzzle, or a one-line reason why these clues do not make one.
    [[nodiscard]] static std::variant<ColourPuzzle, std::string> make(std::vector<ColourClue> rows,
                                                                      std::vector<ColourClue> columns,
                                                                      std::int32_t colour_count);

    [[nodiscard]] std::int32_t width() const { return static_cast<std::int32_t>(columns_.size()); }
    [[nodiscard]] std::int32_t height() const { return static_cast<std::int32_t>(rows_.size()); }
    [[nodiscard]] const std::vector<ColourClue>& rows() const { return rows_; }
    [[nodiscard]] const std::vector<ColourClue>& columns() const { return columns_; }
    /// Block colours, 1 to most_colours.
    [[nodiscard]] std::int32_t colour_count() const { return colour_count_; }
    /// Every colour and the background: what an unknown cell may be.
    [[nodiscard]] Colours all_colours() const { return (Colours{2} << static_cast<unsigned>(colour_count_)) - 1; }

private:
    friend ColourPuzzle colour_puzzle_of(const ColourGrid& grid, std::int32_t colour_count);
    friend ColourPuzzle turned(const ColourPuzzle& puzzle, Symmetry symmetry);
    ColourPuzzle(std::vector<ColourClue> rows, std::vector<ColourClue> columns, std::int32_t colour_count)
        : rows_(std::move(rows)), columns_(std::move(columns)), colour_count_(colour_count) {}
    std::vector<ColourClue> rows_;
    std::vector<ColourClue> columns_;
    std::int32_t colour_count_ = 1;
};

/// The clue of a line of decided cells (an undecided one counts as background).
[[nodiscard]] ColourClue colour_clue_of(const std::vector<Colours>& line);

/// The puzzle whose clues are those of a decided grid's lines. Precondition: both sides within
/// 1..max_side and every cell's colour within 0..colour_count (1..most_colours).
[[nodiscard]] ColourPuzzle colour_puzzle_of(const ColourGrid& grid, std::int32_t colour_count);

/// True when `grid` has the puzzle's sides, every cell decided, and every line its clue.
[[nodiscard]] bool satisfies(const ColourPuzzle& puzzle, const ColourGrid& grid);

/// A grid of decided cells from text rows: '0' or '.' the background, and colour c written as
/// `symbols[c]` (symbols[0] is the background's); any other character leaves every colour of
/// `all` open. Nothing for an empty text or rows of different lengths.
[[nodiscard]] std::optional<ColourGrid> colour_grid_from_text(std::string_view text, std::string_view symbols,
                                                              Colours all);

/// The printed grid of a colour solve: one line of characters a row, colour c written as
/// `symbols[c]`, a cell still open as '?'.
[[nodiscard]] std::string print_colour_grid(const ColourGrid& grid, std::string_view symbols);

/// The puzzle turned by a symmetry (symmetry.h): mirrored, rows and columns swapped.
[[nodiscard]] ColourPuzzle turned(const ColourPuzzle& puzzle, Symmetry symmetry);

/// The grid as the turned puzzle sees it.
[[nodiscard]] ColourGrid turned(const ColourGrid& grid, Symmetry symmetry);

/// The inverse of `turned` on grids.
[[nodiscard]] ColourGrid turned_back(const ColourGrid& grid, Symmetry symmetry);

}  // namespace nonogram::complete
