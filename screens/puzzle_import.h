// Importing a puzzle in the .non text format: its clues become the kept clues of its grid, so
// that its keypad screen opens with every clue filled in, as on any visit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets.h"
#include "engine/puzzle_file.h"
#include "engine/size_table.h"
#include "reading/reading.h"
#include "screens/picture_lines.h"
#include "screens/platform.h"

namespace nonogram::screens {

/// The longest text an import reads: far more than the .non file of a 30 x 30 grid can hold.
/// Front ends read at most one byte more, so that a longer text is told from one this long.
inline constexpr std::size_t largest_import_bytes = std::size_t{1} << 20U;

/// Why an import changed nothing: the message the screen shows.
struct ImportRefusal {
    std::string message;
};

using ImportOutcome = std::variant<KeypadSize, ImportRefusal>;

/// Why a file could not be imported: what the warning says after "The puzzle could not be read: "
/// (`unreadable_file_message`), as "it is not a regular file (a FIFO)", "it is a folder" or "it
/// is larger than 1 MiB, more than any puzzle of the app".
struct UnreadableImport {
    std::string reason;
};

/// Why a file could not be read, as the messages go on after "could not be read: " ("it is a
/// folder", "it is not a regular file (a FIFO)", "permission denied").
[[nodiscard]] std::string file_fault_reason(const AssetFault& fault);

/// The text of the file at `path`, for a front end that imports from a path (a file dialog's
/// choice): read as the combination files are (`read_file`), so nothing but a regular file is
/// opened, nothing is waited on (a FIFO typed into a dialog's path field would wait in open(2) for
/// a writer), and no more than `largest_import_bytes` is read; else why not.
[[nodiscard]] std::variant<std::string, UnreadableImport> read_import_file(const std::string& path);

/// Reads `text` as `nonogram-solve` reads a puzzle of any size (engine/puzzle_file.h). A puzzle
/// whose grid has a keypad screen (2 to 30 cells a side) has its clues written as that grid's
/// kept clues ("Indices_X" + the size, in the labels' notation: "3.1.2", "0") and that grid's
/// saved result removed, as it belongs to other clues; the grid is returned. A text that is no
/// puzzle (the reader's one-line message), a grid the app has no screen for, a text longer than
/// `largest_import_bytes` and a store that refuses the clues change nothing in `settings`, but for
/// the grid's marks of lines read from a picture, which are removed before the clues are written.
[[nodiscard]] ImportOutcome import_puzzle_text(std::string_view text, Settings& settings);

/// Reads `text` as a colour puzzle, a .non text with colours (`read_non`): one puzzle whose blocks have two colours or
/// more, of a grid with a keypad screen and at most `most_screen_colours` colours, has its clues and palette written as
/// that grid's colour clues (`colour_clues_key`) after its colour result is removed, and the grid is returned: its
/// screen is `colour_screen_name`. Nothing for any other text, which `import_puzzle_text` reads as before; a refusal,
/// changing nothing, for a colour puzzle the app cannot show or a store that refuses the clues.
[[nodiscard]] std::optional<ImportOutcome> import_colour_puzzle_text(std::string_view text, Settings& settings);
/// The colour puzzle `import_colour_puzzle_text` reads in `text`, or nothing for a text it leaves to
/// `import_puzzle_text`: what a build without colour grids hands to the build that has them.
[[nodiscard]] std::optional<Puzzle> colour_puzzle_of_text(std::string_view text);

/// Imports a puzzle read from a picture as `import_puzzle_text` imports a text: its clues become
/// the grid's kept clues (a line whose clue, as read, does not fit it is kept empty, for the
/// keypad to type), its saved result is removed, and the lines read with doubt are kept as the
/// grid's marks (`read_marks_key`, each with the clue kept for it). The old marks are removed
/// before the clues are written and the new ones written after them, so that a stop between any
/// two writes leaves no mark of one read beside the clues of another. `column_strips` and `row_strips`, one a line
/// or none, are kept in `strips` for the grid's keypad screen. A grid the app has no screen for,
/// a reading whose lines are not its grid's, and a store that refuses the clues change nothing.
[[nodiscard]] ImportOutcome import_puzzle_reading(const reading::PuzzleReading& reading,
                                                  std::vector<reading::GreyImage> column_strips,
                                                  std::vector<reading::GreyImage> row_strips, Settings& settings,
                                                  ReadStrips& strips);

}  // namespace nonogram::screens
