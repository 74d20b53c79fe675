// Puzzles as files give them (clues, colours, a solution, the title and author), read from the
// common .non text format and its bundles, written back to it, and their clues as the app's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nonogram {

/// One line's clue as the file gives it.
struct PuzzleClue {
    std::vector<std::int32_t> blocks;  ///< block lengths in line order, each >= 1; empty for an empty line
    std::size_t file_line = 0;         ///< 1-based line of the file the clue was read from
    /// Beside each block its colour, an index into `Puzzle::colours` (1 and up); empty when every
    /// block has colour 1, as in every black-and-white puzzle.
    std::vector<std::int32_t> colours;

    friend bool operator==(const PuzzleClue&, const PuzzleClue&) = default;
};

/// A colour of a puzzle: the background, or one that blocks have.
struct PuzzleColour {
    std::string name;                  ///< as the file names it: "black", "a", "red"
    char symbol = '1';                 ///< its character in a goal and in the printed grid
    std::optional<std::uint32_t> rgb;  ///< 0xRRGGBB, when the file gives it

    friend bool operator==(const PuzzleColour&, const PuzzleColour&) = default;
};

/// The solution a file gives with its clues (the .non `goal`, the XML export's solution).
struct PuzzleGoal {
    /// Each cell's colour, row after row, 0 for the background; empty when `fault` says why the
    /// text could not be read as a grid of the puzzle.
    std::vector<std::int32_t> cells;
    std::string fault;
    std::size_t file_line = 0;

    friend bool operator==(const PuzzleGoal&, const PuzzleGoal&) = default;
};

/// A piece of information the file gives beside the clues: `title`, `by`, `copyright`, ...
struct PuzzleProperty {
    std::string key;  ///< lower case: "title", "by", "copyright", "license", "catalogue", ...
    std::string value;

    friend bool operator==(const PuzzleProperty&, const PuzzleProperty&) = default;
};

/// A puzzle whose clues all fit their lines; under SizeRule::AppSizes a square, width = height = N.
struct Puzzle {
    std::vector<PuzzleClue> rows;     ///< `height` clues, top to bottom
    std::vector<PuzzleClue> columns;  ///< `width` clues, left to right
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// Empty for a black-and-white puzzle; else colour 0 is the background and colours 1 and up
    /// are those blocks have, each used by some block.
    std::vector<PuzzleColour> colours;
    std::optional<PuzzleGoal> goal;
    std::vector<PuzzleProperty> properties;  ///< in the file's order

    friend bool operator==(const Puzzle&, const Puzzle&) = default;
};

/// The colour of block `index` of `clue`: 1 for a clue without colours.
[[nodiscard]] inline std::int32_t block_colour(const PuzzleClue& clue, std::size_t index) {
    return index < clue.colours.size() ? clue.colours[index] : 1;
}

/// The colours blocks of the puzzle may have: 1 for black and white.
[[nodiscard]] inline std::int32_t block_colour_count(const Puzzle& puzzle) {
    return puzzle.colours.size() <= 2 ? 1 : static_cast<std::int32_t>(puzzle.colours.size()) - 1;
}

/// True when blocks of the puzzle have two colours or more: a colour puzzle, where two blocks of
/// different colours may touch.
[[nodiscard]] inline bool is_multicolour(const Puzzle& puzzle) { return block_colour_count(puzzle) > 1; }

/// The colours of a puzzle as a black-and-white one has them implicitly: white ('0'), black ('1').
[[nodiscard]] std::vector<PuzzleColour> colours_of(const Puzzle& puzzle);

/// The shade colour `index` of `colours` is shown in: its own, else one of a few that tell apart
/// on a terminal, by its index (the background white, the first colour black).
[[nodiscard]] std::uint32_t shown_rgb(const std::vector<PuzzleColour>& colours, std::size_t index);

/// The value of property `key`, or nothing.
[[nodiscard]] std::optional<std::string> property(const Puzzle& puzzle, std::string_view key);

/// The most block colours a puzzle may have: with the background they fit one 32-bit set.
inline constexpr std::int32_t most_block_colours = 31;

/// Which grids a parse accepts.
enum class SizeRule {
    AppSizes,  ///< square, 8, 10, 12 or 15 cells a side: the sizes of the combination files
    AnySize,   ///< any width and height from 1 to `largest_file_side`
};

/// The longest side accepted under SizeRule::AnySize (the complete solver's limit; the app's
/// screens stop at `largest_side`).
inline constexpr std::int32_t largest_file_side = 200;

/// Why a text is not a puzzle the solver can take.
struct ParseError {
    std::size_t file_line = 0;  ///< 1-based line at fault; 0 when the fault is something missing
    std::string what;

    /// "line 7: row 3 needs 17 cells, more than the 15 of the grid", or `what` alone without a line.
    [[nodiscard]] std::string message() const;
};

using ParseOutcome = std::variant<Puzzle, ParseError>;

/// Parses a black-and-white .non text: `read_non` for one puzzle, then a puzzle whose blocks
/// have two colours or more is refused (the app's solver and screens take black and white).
///
/// The keys `width`, `height`, `rows` and `columns` (any letter case); after `rows` and after
/// `columns` one clue per line, block lengths separated by commas or by spaces and tabs, or by
/// both ("3,1,2", "3 1 2", "3, 1 2"), "0" or an empty line for an empty clue. Spaces around a
/// comma belong to it ("1 , 1" is "1,1"); two commas with no number between them are refused
/// ("1,,1", "1, ,1"), as are a comma at either end of a clue. Tolerates a byte-order mark, CRLF
/// or CR line ends, blank lines, '#' comments (outside double quotes), spaces and tabs around
/// numbers and at line ends.
///
/// A blank line inside a clue section is an empty clue; blank lines beyond the N clues a section
/// needs are separators and are dropped from its end, then from its start.
///
/// Checks: a grid the rule accepts (by default a square of 8, 10, 12 or 15), exactly `height`
/// row clues and `width` column clues, positive decimal block lengths that fit 32 bits, and
/// every clue within its line (blocks plus one gap between each pair <= the line's length). The
/// first fault found is returned; nothing is thrown.
[[nodiscard]] ParseOutcome parse_puzzle(std::string_view text, SizeRule rule = SizeRule::AppSizes);

/// Reads one puzzle of a .non text, colours and all: what `parse_puzzle` reads, and
/// - `color X #RRGGBB` (or `colour`, `#RGB`) gives colour X, a letter a-z, its shade; a block
///   "3X" ("3b,1d,6b") has colour X, a bare number the default colour, black (goal '1'); letters
///   used without a `color` line are colours too, of no given shade;
/// - `goal` gives the solution, row after row: '0' for the background, '1' or a colour's letter
///   for a block's cell (quoted or not, spaces ignored); one that cannot be read as the grid is
///   kept with its fault, never refused;
/// - every other key (`title`, `by`, `copyright`, `license`, `catalogue`, ...) is kept with its
///   value, quotes taken off.
/// In a colour puzzle two blocks of one colour need a cell between them, blocks of two colours
/// none: a clue fits its line when its lengths and those gaps do. `first_line` numbers the
/// text's first line, for a puzzle read out of a bundle.
[[nodiscard]] ParseOutcome read_non(std::string_view text, SizeRule rule, std::size_t first_line = 1);

/// One puzzle of a bundle, and the line of the file where its text starts.
struct BundledPuzzle {
    ParseOutcome outcome;
    std::size_t first_line = 1;
};

/// True for a line that separates the puzzles of a .nonpack bundle: four '=' or more, alone on it.
[[nodiscard]] bool is_bundle_separator(std::string_view line);

/// Reads a .non text that may hold several puzzles separated by `====` lines (a .nonpack
/// bundle), each with `read_non`, each line numbered as the whole text numbers it. A text without
/// separator gives one puzzle; empty parts (two separators in a row, one at either end) none.
[[nodiscard]] std::vector<BundledPuzzle> read_non_bundle(std::string_view text, SizeRule rule);

/// Why a puzzle cannot be written in a format ("the .mk format has no colours").
struct WriteFault {
    std::string what;
};

/// A puzzle's text in some format, or why that format cannot hold it.
using WriteOutcome = std::variant<std::string, WriteFault>;

/// The .non text of a puzzle, as `read_non` reads it back: its properties, the sides, `color`
/// lines, the clues ("3,1,2", colours by letter), the goal when it has one that can be read.
/// Colours keep their letter when it is one of a-z, black is written as bare numbers, and the
/// others take the letters left; a puzzle of more colours than that cannot be written.
[[nodiscard]] WriteOutcome write_non(const Puzzle& puzzle);

/// The checks every reader makes once a puzzle is gathered: a grid the rule accepts (the fault
/// on `size_line`), `height` row and `width` column clues, at most `most_block_colours`
/// colours, each block's colour one of the puzzle's, each clue within its line.
[[nodiscard]] std::optional<ParseError> check_puzzle(const Puzzle& puzzle, SizeRule rule, std::size_t size_line = 0);

/// The character each colour of the puzzle is printed with, by index: '0' for the background,
/// then each colour's own symbol when it is a letter or a digit from 1 to 9 that no colour
/// before has taken, else the first letter from 'a' no colour has. A black-and-white puzzle
/// gives "01".
[[nodiscard]] std::string printed_symbols(const Puzzle& puzzle);

/// Cells a clue's blocks take at least: their lengths, and a gap between two of one colour.
[[nodiscard]] inline std::int64_t cells_needed(const PuzzleClue& clue) {
    // Each block is below 2^31 and a text cannot hold 2^32 of them: the sum fits 64 bits.
    std::int64_t cells = 0;
    for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
        cells += clue.blocks[i];
        if (i > 0 && block_colour(clue, i) == block_colour(clue, i - 1)) ++cells;
    }
    return cells;
}

/// The clue of one line of cells (each a colour index, 0 the background): its blocks and, when
/// `with_colours`, their colours.
[[nodiscard]] PuzzleClue clue_of_cells(const std::vector<std::int32_t>& cells, bool with_colours);

/// The clues of a picture of `width` x `height` cells given row after row (each a colour index,
/// 0 the background): the puzzle it is the solution of, with `colours` as its colours (empty:
/// black and white) and the picture as its goal. Colours no block uses are dropped and the
/// others numbered again in order.
[[nodiscard]] Puzzle puzzle_of_picture(std::int32_t width, std::int32_t height, const std::vector<std::int32_t>& cells,
                                       std::vector<PuzzleColour> colours);

/// Nothing when the puzzle's goal has the puzzle's clues; else why not ("row 3 of the goal reads
/// 2,1 where its clue is 3"), or the goal's own fault. Precondition: the puzzle has a goal.
[[nodiscard]] std::optional<std::string> goal_mismatch(const Puzzle& puzzle);

/// The app's clue text of a clue: block lengths joined by '.' ("3.1.2"), "0" for an empty line.
[[nodiscard]] std::string clue_text(const PuzzleClue& clue);

/// The clue texts of a list of clues, in order.
[[nodiscard]] std::vector<std::string> clue_texts(const std::vector<PuzzleClue>& clues);

/// A clue as people read it: "3 1 2", colours by their symbols ("3b 1d"), "0" for none.
[[nodiscard]] std::string clue_for_people(const Puzzle& puzzle, const PuzzleClue& clue);

}  // namespace nonogram
