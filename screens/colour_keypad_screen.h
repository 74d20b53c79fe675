// The keypad screen of a colour grid: the black-and-white keypad screen's layout and operations,
// with clues in the colour notation (screens/colour_clues.h), cells painted in their colours, a
// colour chosen for the next number, and the colour solver behind Go, Finish, Hint and Why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complete/colour_puzzle.h"
#include "engine/size_table.h"
#include "screens/colour_clues.h"
#include "screens/screen.h"
#include "screens/search_job.h"

namespace nonogram::screens {

/// The colours a colour grid opened without kept clues starts with, and those "Other size"
/// offers: distinct on white and from each other.
[[nodiscard]] const std::vector<Rgba8>& offered_colours();

/// The palette button of colour k (1..most_screen_colours): "Colour k". Pressed, it chooses the
/// colour of the next number; the screen shows the palette's colours on its first buttons and
/// hides the others.
[[nodiscard]] std::string colour_button_name(std::int32_t colour);
/// The colour of a palette button's name; nothing for any other name.
[[nodiscard]] std::optional<std::int32_t> colour_of_button_name(std::string_view name);

/// The palette button of the colour chosen: outlined in this colour and marked with a tick as
/// its text (every offered colour is dark enough for a white tick); the others have neither.
inline constexpr Rgba8 chosen_colour_outline{17, 24, 39, 255};
inline constexpr std::string_view chosen_colour_mark = "\u2713";

class ColourKeypadScreen final : public Screen {
public:
    /// Touches no UI.
    ColourKeypadScreen(const KeypadSize& size, ScreenServices services);
    /// Drops a search still running.
    ~ColourKeypadScreen() override;
    ColourKeypadScreen(const ColourKeypadScreen&) = delete;
    ColourKeypadScreen& operator=(const ColourKeypadScreen&) = delete;

    /// Restores the kept clues and palette (`colour_clues_key`; without them two offered colours
    /// and every clue "0"), shows the palette, and paints the saved result found for these clues.
    void creation_step() override;
    /// Applies the reply of a search that has ended; Back (Escape) held: back to the main menu.
    void frame_step() override;

    void Afficher_Menu_principal();
    void ask_erase();
    void cancel_erase();
    /// Deletes this grid's colour clues and result and opens the size choice.
    void Effacer_sauvergarde();
    /// 0..9 append to the focused clue in the colour chosen: to the last number when it has that
    /// colour, as a new block otherwise ("3a", colour b, 1 -> "3a.1b"); '.' (10) ends a block;
    /// 11 deletes the last digit (a block's letter with it); 12 / 13 move the focus.
    void Clic_clavier(std::int32_t valeur_touche);
    /// A keyboard key as the black-and-white screen reads it; a letter of the palette chooses that colour.
    void press_key(std::string_view key);
    /// Replaces the focused clue with a pasted one: numbers, each with its colour's letter or in
    /// the colour chosen ("3a 1b 2" -> "3a.1b.2<chosen>").
    void paste_clue(std::string_view text);
    /// Moves the focus to the line of a clue label or focus image name.
    void focus_line(std::string_view name);
    /// The palette button `name` chooses its colour for the next number.
    void choose_colour(std::string_view name);
    /// Line logic of the colour solver on the clues: paints what it settles, saves it.
    void Lancer_le_calcul();
    /// The whole picture, searched away from the screens' thread within `finish_time_limit`.
    void finish();
    void cancel_search();
    /// Settles the first step of line logic that the grid does not show yet, and says why.
    void hint();
    void toggle_why();
    void press_cell(std::string_view name);
    /// The painted grid as a PNG picture in its colours.
    void export_picture();

    [[nodiscard]] const KeypadSize& size() const { return size_; }
    [[nodiscard]] const std::vector<Rgba8>& palette() const { return clues_.palette; }
    [[nodiscard]] std::int32_t chosen_colour() const { return chosen_; }
    [[nodiscard]] std::int32_t focus_actuel() const { return focus_; }
    /// The cell codes painted, empty before any result.
    [[nodiscard]] const std::string& shown() const { return shown_; }
    [[nodiscard]] bool searching() const { return searching_; }

private:
    [[nodiscard]] std::string line_name(std::int32_t position) const;
    [[nodiscard]] std::int32_t line_length(std::int32_t position) const;
    [[nodiscard]] std::string& clue_at(std::int32_t position);
    void show_clue(std::int32_t position);
    void set_clue(std::int32_t position, std::string text);
    void move_focus_to(std::int32_t position);
    void show_palette();
    void keep_clues();
    void clues_changed();
    /// The clues with a trailing '.' dropped and empty ones "0", as a solve reads them.
    void tidy_clues();
    std::optional<complete::ColourPuzzle> puzzle_or_warning();
    void paint(const std::string& codes);
    void save_shown();
    void say(std::string_view text);
    void clear_marks();
    void drop_search();
    void apply_reply(const SearchReply& reply);
    /// A reply of one or two pictures: the first painted, where the second differs outlined.
    void apply_pictures(const SearchReply& reply);

    KeypadSize size_;
    ScreenServices services_;
    ColourClues clues_;
    std::int32_t focus_ = 1;
    std::int32_t chosen_ = 1;
    std::string shown_;
    /// What settled each painted cell, for Why; empty where nothing told.
    std::vector<std::string> reasons_;
    bool why_ = false;
    bool searching_ = false;
    bool cancelled_ = false;
};

}  // namespace nonogram::screens
