// The size choice: width and height of a grid, from 2 to 30 each, and the keypad screen of that grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/size_table.h"
#include "screens/picture_reader.h"
#include "screens/screen.h"

namespace nonogram::screens {

/// Settings key of the grid last opened from the size choice, as its size text ("20", "20x30").
inline constexpr std::string_view last_grid_size_key = "last_grid_size";
/// The sides the size choice offers before any grid has been opened from it.
inline constexpr std::int32_t default_chosen_side = 20;

/// The screen that asks for a width and a height and opens the keypad screen of that grid (the
/// four squares of the size table open their own screens: 8 x 8 is "Niveau_X8"). Its layout
/// holds the text fields "Width" and "Height", their step buttons and the "Open" button,
/// "Import" (a puzzle file), "Paste puzzle" (a puzzle's text or a picture from the clipboard),
/// "Read picture" (a screenshot or a photo of a puzzle) and the label "Picture progress".
class SizeChoiceScreen final : public Screen {
public:
    /// Touches no UI.
    explicit SizeChoiceScreen(ScreenServices services);
    /// Drops a picture read still running.
    ~SizeChoiceScreen() override;
    SizeChoiceScreen(const SizeChoiceScreen&) = delete;
    SizeChoiceScreen& operator=(const SizeChoiceScreen&) = delete;

    /// Writes the sides of the grid last opened from here, else 20 and 20, into the fields, and
    /// empties "Picture progress".
    void creation_step() override;
    /// Shows how far a picture read has come and applies what it ends with; Back (Escape) held
    /// down: back to the main menu.
    void frame_step() override;

    /// Moves the width one step up (+1) or down (-1), kept within 2..30; a field that holds no
    /// number takes the default side first.
    void change_width(std::int32_t step);
    /// The same for the height.
    void change_height(std::int32_t step);
    /// Keeps the digits of the field `field` ("Width" or "Height"), two at most, as it is typed.
    void check_size_field(std::string_view field);
    /// Opens the keypad screen of the fields' grid; when a field holds no side within 2..30,
    /// the warning label says so and the screen stays.
    void open_size();
    /// Loads the main menu.
    void Afficher_Menu_principal();
    /// Imports a puzzle in the .non text format, pasted or read from a file
    /// (`import_puzzle_text`): opens the keypad screen of its grid with every clue filled in,
    /// or shows why not in the warning label and changes nothing. Bound to "Import" and
    /// "Paste puzzle". A colour puzzle opens its colour grid (`import_colour_puzzle_text`); a build
    /// without colour grids (NONOGRAM_BLACK_AND_WHITE) hands it to `System::load_colour_grids`.
    void import_puzzle(std::string_view text);
    /// The front end could not read the file or the clipboard of an import: the warning says why.
    void import_unreadable(std::string_view reason);
    /// Moves the count of colours of a new colour grid ("Colours", from 2 to the offered colours)
    /// one step up (+1) or down (-1).
    void change_colours(std::int32_t step);
    /// Opens the colour grid of the fields' size (`colour_screen_name`) with the count of offered
    /// colours "Colours" shows: its kept clues when they have that many colours, else every clue
    /// "0" in those colours, its earlier colour result dropped. A side out of range: as `open_size`.
    /// A build without colour grids hands the operation to `System::load_colour_grids`, the fields
    /// untouched.
    void open_colour_size();
    /// Reads a puzzle from the picture the front end calls `picture` (`PictureReader::start`),
    /// away from the screens' thread, "Picture progress" telling how far it is; a read still
    /// running is dropped. What it ends with is applied in a frame step as an import
    /// (`import_puzzle_reading`): the keypad screen of its grid opens with every clue filled in
    /// and the lines read with doubt marked; a picture read as no puzzle shows its sentence in
    /// the warning label and changes nothing. Opening a grid, an import and leaving the screen
    /// drop the read. Bound to "Read picture", and to "Paste puzzle" when the clipboard holds a
    /// picture.
    void read_picture(std::string_view picture);
    /// True while a picture read runs.
    [[nodiscard]] bool reading_picture() const { return reading_; }

    /// The grid the fields name, if both hold a side within 2..30.
    [[nodiscard]] std::optional<KeypadSize> chosen_size() const;

private:
    void change_side(std::string_view field, std::int32_t step);
    void drop_read();
    void apply(PictureReadResult result);
    void open_grid(const KeypadSize& size);

    ScreenServices services_;
    bool reading_ = false;
};

}  // namespace nonogram::screens
