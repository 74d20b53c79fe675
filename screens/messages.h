// The texts the screens show the user in their labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/puzzle_file.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "screens/picture_reader.h"
#include "screens/platform.h"

namespace nonogram::screens {

/// Go pressed while every clue label reads "0".
inline constexpr std::string_view only_zero_message = "Only 0";
/// The solve emptied every line: the clues contradict each other. The solve's own message.
using nonogram::impossible_message;
/// The solve showed its grid but the settings store refused the saved result.
inline constexpr std::string_view not_saved_message = "The result could not be saved";
/// A clue field held two '.' in a row.
inline constexpr std::string_view double_dot_message = "You can't use '..'";
/// The tutorial's guidance when it opens: how clues are typed into its fields, where a space
/// moves on to the next field rather than separating two blocks.
inline constexpr std::string_view tutorial_step1_text =
    "Step 1:\n\nType each row's clue in its Row field and each column's clue in its Column field: the "
    "lengths of the line's blocks of filled cells in order, with a dot between two blocks (3.1.2). A space "
    "does not separate blocks here: it jumps to the next field. A line without filled cells is 0, or left "
    "empty. "
    "Or press 'Example' to fill in a small puzzle. Then press 'Next'.";
/// What the cell colours mean, shown once the tutorial's grid is solved.
inline constexpr std::string_view tutorial_colour_key_text =
    "Solved!\n\nBlack cells are filled, white cells are empty, and yellow cells cannot be told from the "
    "clues alone.";
/// The tutorial's guidance once `Next` is pressed.
inline constexpr std::string_view tutorial_step2_text = "Step 2:\n\nClick on 'Go' button and the result will appear.";

namespace detail {
// A sentence written at compile time from texts and numbers, for the messages made from the size
// table.
struct BuiltText {
    char characters[64]{};
    std::size_t size = 0;
    constexpr BuiltText& add(std::string_view text) {
        for (const char c : text) characters[size++] = c;
        return *this;
    }
    constexpr BuiltText& add(std::int32_t number) {
        char digits[10]{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0) characters[size++] = digits[--count];
        return *this;
    }
};
inline constexpr BuiltText size_range_text =
    BuiltText{}.add("Width and height run from ").add(smallest_side).add(" to ").add(largest_side);
}  // namespace detail

/// The size choice was asked to open a grid whose width or height is not a side of the size table
/// ("Width and height run from 2 to 30").
inline constexpr std::string_view size_range_message{detail::size_range_text.characters, detail::size_range_text.size};

/// What the erase question of a keypad screen asks.
inline constexpr std::string_view erase_question_text = "Erase the clues and the result of this grid?";

/// Finish, Hint and Why, in the label "Explanation".
inline constexpr std::string_view searching_message = "Searching for the whole picture...";
inline constexpr std::string_view stopping_message = "Stopping the search...";
inline constexpr std::string_view unique_message = "This is the only picture that fits these clues.";
inline constexpr std::string_view found_message = "This picture fits these clues.";
inline constexpr std::string_view multiple_message =
    "More than one picture fits these clues: the outlined cells differ in another. A mistyped clue is the usual cause.";
inline constexpr std::string_view none_message = "No picture fits these clues.";
inline constexpr std::string_view none_unnamed_message =
    "No picture fits these clues, and the search ran out of time before it could name the lines to check.";
inline constexpr std::string_view timed_out_message = "The search stopped at its time limit: the cells known so far are shown.";
inline constexpr std::string_view cancelled_message = "The search was cancelled: the cells known so far are shown.";
inline constexpr std::string_view damaged_reply_message = "The search sent back a reply that does not fit this grid.";
inline constexpr std::string_view hint_stuck_message = "Only a guess goes further: press Finish for the whole picture.";
inline constexpr std::string_view hint_complete_message = "Every cell is settled.";
inline constexpr std::string_view hint_timed_out_message = "No step was found in time: press Finish for the whole picture.";
inline constexpr std::string_view hint_contradiction_message =
    "These clues contradict each other: press Finish to find the lines to check.";
inline constexpr std::string_view why_prompt_message = "Tap a black or white cell to see what settled it.";
inline constexpr std::string_view why_nothing_message = "Nothing is settled yet: press Go, Hint or Finish.";
inline constexpr std::string_view why_changed_message =
    "The clues have changed since this grid was painted: press Go, Hint or Finish.";
inline constexpr std::string_view why_contradicted_message =
    "No picture fits these clues, so Go paints every cell white.";
/// The text of the "Why" button while Why is off, and while it is on.
inline constexpr std::string_view why_off_text = "Why";
inline constexpr std::string_view why_on_text = "Done";
/// Export pressed before the grid has a result to picture.
inline constexpr std::string_view picture_needs_result_message = "Press Go first: there is no grid to picture yet";

/// The longest path a message shows whole; a longer one loses folders from its start, never its
/// file name: "…/Pictures/nonogram-20x20.png".
inline constexpr std::size_t longest_shown_path = 44;
/// `path` as a message shows it: whole up to `longest_shown_path` characters, else "…/" and as
/// many of its last folders as fit before the file name, which is kept whole however long.
[[nodiscard]] std::string shortened_path(std::string_view path);

/// What became of the picture of a grid: "Picture saved as /home/a/Pictures/nonogram-20x20.png",
/// "Picture nonogram-20x20.png sent to the share sheet", "Picture downloaded as
/// nonogram-20x20.png", or "The picture could not be saved: " + the reason.
[[nodiscard]] std::string picture_offered_message(FileOffer how, std::string_view detail);

/// What an import says of a text the puzzle reader refuses, before the reader's own words:
/// "This text is not a puzzle: 1 row clue under rows, the grid has 8 rows (line 3)."
[[nodiscard]] std::string not_a_puzzle_message(const ParseError& error);
/// A text to import longer than any puzzle file of the app's grids could be.
inline constexpr std::string_view import_too_long_message = "The file is larger than 1 MiB: it is no puzzle of the app";
/// The imported clues could not be written into the settings store: nothing opens.
inline constexpr std::string_view import_not_kept_message =
    "The puzzle could not be kept: the settings cannot be written";

/// An imported puzzle whose grid the app has no screen for: "The puzzle is 40 x 35, larger than
/// the app's largest grid, 30 x 30" or "The puzzle is 1 x 5, smaller than the app's smallest
/// grid, 2 x 2".
[[nodiscard]] std::string puzzle_size_message(std::int32_t width, std::int32_t height);

/// "The puzzle could not be read: " + the reason the front end gives.
[[nodiscard]] std::string unreadable_file_message(std::string_view reason);

/// How far a picture read has come, in the size choice's "Picture progress": the file opened and
/// its grid looked for, the character recognizer starting ("Downloading the character recognizer
/// (once): 30 %" where it is downloaded), the clue numbers read ("Reading the clues: 40 %").
[[nodiscard]] std::string picture_progress_message(const PictureReadProgress& progress);
/// A puzzle read from a picture that does not hold together (its lines are not its grid's).
inline constexpr std::string_view reading_mismatch_message = "The picture was read as no puzzle of the app.";
/// What a keypad screen says, in "Explanation", of the `count` lines read with doubt it marks:
/// "3 clues may be misread: they are outlined in green. Tap one to compare it with the picture."
[[nodiscard]] std::string doubtful_lines_message(std::int32_t count);

/// "Maximum value: " + N: a clue asked for more cells than a line of N has.
[[nodiscard]] std::string maximum_message(std::int32_t n);

}  // namespace nonogram::screens
