// The clues of a colour grid on a keypad screen: the labels' notation of coloured blocks, the
// palette, the cell codes of a colour result, and the stored forms of both (kept clues and saved
// result), under settings keys and a screen name of their own, so that the black-and-white
// screens never read them.
//
// A colour is a letter: 'a' colour 1, 'b' colour 2 ... A block is its length in decimal with its
// colour's letter after it, and '.' stands between two blocks, whatever their colours: "3a.1b.2a"
// is a block of 3 in colour a, then 1 in b (which may touch it), then 2 in a. "0" or an empty
// text is a line of background only; a trailing '.' is half-typed, as on the black-and-white keypad.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/colour_puzzle.h"
#include "engine/size_table.h"
#include "screens/kept_clues.h"
#include "screens/platform.h"

namespace nonogram::screens {

/// The most colours a colour grid of the screens has: one letter each.
inline constexpr std::int32_t most_screen_colours = 26;

/// The letter of colour `colour` (1..most_screen_colours).
[[nodiscard]] constexpr char colour_letter(std::int32_t colour) { return static_cast<char>('a' + colour - 1); }
/// The colour of a letter; nothing for any other character.
[[nodiscard]] std::optional<std::int32_t> colour_of_letter(char letter);

/// The blocks of a label's text for a grid of `colour_count` colours: nothing when the text is not
/// in the notation (a block without its letter, a letter past the palette, two '.' in a row, a
/// length of 0 or past 2^31). A trailing '.' reads as absent.
[[nodiscard]] std::optional<complete::ColourClue> colour_clue_of_text(std::string_view text, std::int32_t colour_count);
/// The label's text of a clue: "3a.1b", "0" for a line of background only.
[[nodiscard]] std::string colour_clue_text(const complete::ColourClue& clue);
/// The colour of each number of a label's text in order, from `palette` (colour 1 first); a
/// letter past the palette gives black.
[[nodiscard]] std::vector<Rgba8> number_colors(std::string_view text, const std::vector<Rgba8>& palette);

/// A label's shown text (its text, or its stacked form) as marked-up text, for a front end that
/// draws a label's numbers in their colours: each number in a font of its colour from `colors` (in
/// order; black past them), the colour letters left out, '.' and '\n' kept, any other character
/// dropped. "3a.\n1b" -> `<font color="#E41A1C">3</font>.\n<font color="#377EB8">1</font>`. Both
/// Qt's styled text and HTML read it (HTML with the line breaks of `white-space: pre`).
[[nodiscard]] std::string number_markup(std::string_view shown, std::span<const Rgba8> colors);

/// The clues of a colour grid and its palette: what a colour keypad screen keeps across visits.
struct ColourClues {
    std::vector<Rgba8> palette;  ///< colours 1..N, opaque
    KeptClues clues;
    bool operator==(const ColourClues&) const = default;
};

/// The puzzle of clue texts (empty ones read "0"), or the message of the first line that does not
/// read: "Row 3: ..." as the screens name lines.
[[nodiscard]] std::variant<complete::ColourPuzzle, std::string> colour_puzzle_of_texts(const ColourClues& clues);

/// The stored form of colour clues: the palette as six upper-case hexadecimal digits a colour,
/// '.' between two, then '|', the W column clues separated by '/', '|', the H row clues: a 2 x 1
/// grid of red and blue keeps "E41A1C.377EB8|1a/1b|1a.1b". Plain ASCII without what an INI file
/// quotes.
[[nodiscard]] std::string encode_colour_clues(const ColourClues& clues);
/// The colour clues `encode_colour_clues` wrote for a grid of `width` x `height`: 2 to 26
/// colours, every text in the notation for its palette and within its line; nothing otherwise.
[[nodiscard]] std::optional<ColourClues> decode_colour_clues(std::string_view value, std::int32_t width,
                                                             std::int32_t height);

/// A colour grid's screen, "Couleur_X" + the size text; it shows the keypad layout of that size.
[[nodiscard]] std::string colour_screen_name(const KeypadSize& size);
/// The grid of a name `colour_screen_name` gives; nothing for any other.
[[nodiscard]] std::optional<KeypadSize> colour_size_for_screen(std::string_view screen_name);
/// Settings keys of a colour grid: its clues "Couleur_indices_X" + the size text, its result
/// "Couleur_resultat_X" + the size text.
[[nodiscard]] std::string colour_clues_key(const KeypadSize& size);
[[nodiscard]] std::string colour_result_key(const KeypadSize& size);

/// Cell codes of a colour result, one a cell row after row: '0' the background, a colour's
/// letter, '5' a cell still open.
inline constexpr char open_colour_code = '5';
[[nodiscard]] std::string colour_cell_codes(const complete::ColourGrid& grid);
/// The grid of `width` x `height` codes for `colour_count` colours: a code past them or of
/// another kind is open (every colour); a text of another length leaves every cell open.
[[nodiscard]] complete::ColourGrid colour_grid_of_codes(std::string_view codes, std::int32_t width, std::int32_t height,
                                                        std::int32_t colour_count);
/// True when `codes` holds `cells` codes of `colour_count` colours.
[[nodiscard]] bool is_colour_codes(std::string_view codes, std::int64_t cells, std::int32_t colour_count);
/// The colour a cell code is painted in: white, the palette's, or the open cells' yellow.
[[nodiscard]] Rgba8 colour_code_color(char code, const std::vector<Rgba8>& palette);

/// The saved result of a colour grid, one value under `colour_result_key`: the cell codes, '|',
/// then the clues they were found for as `encode_colour_clues` writes them. One value, written
/// by one write, so a stop at any moment leaves the old result or the new one, each beside the
/// clues it belongs to; cells saved for other clues than the grid's are not shown.
class ColourSavedResult {
public:
    /// `settings` must outlive the object.
    ColourSavedResult(Settings& settings, const KeypadSize& size) : settings_(settings), size_(size) {}
    /// The saved cells when they were found for exactly `clues`; nothing otherwise.
    [[nodiscard]] std::optional<std::string> cells_for(const ColourClues& clues) const;
    /// False when the store refused it (it then holds the earlier value).
    bool save(std::string_view cells, const ColourClues& clues);
    void erase();

private:
    Settings& settings_;
    KeypadSize size_;
};

}  // namespace nonogram::screens
