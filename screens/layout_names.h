// The screen names of the app and the UI object names each screen's layout must provide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram::screens {

inline constexpr std::string_view menu_screen_name = "Menu_principal";
inline constexpr std::string_view tutorial_screen_name = "Demo";
/// The screen that asks for a width and a height and opens the keypad screen of that grid.
inline constexpr std::string_view size_choice_screen_name = "Size_choice";

/// The screens with names of their own: the menu, the tutorial, the four squares of the size
/// table and the size choice. The keypad screens of every other grid are named by
/// `KeypadSize::screen_name`.
[[nodiscard]] std::vector<std::string_view> all_screen_names();

/// The layouts a front end provides: the menu's, the tutorial's, the size choice's, and one
/// keypad layout that every keypad grid shares, built for its width and height.
enum class LayoutKind { Menu, Keypad, Tutorial, SizeChoice };

struct ScreenLayout {
    LayoutKind kind;
    /// Columns and rows of the grid: those of the keypad grid, 15 and 15 for the tutorial, 0 and
    /// 0 for the menu and the size choice.
    std::int32_t width;
    std::int32_t height;
};

/// The layout that shows `screen_name`: every name of `all_screen_names` and of
/// `keypad_screen_names`; nothing for a name the app does not have.
[[nodiscard]] std::optional<ScreenLayout> layout_of(std::string_view screen_name);
/// The keypad screen of every grid from 2 x 2 to 30 x 30, widths in the outer order.
[[nodiscard]] std::vector<std::string> keypad_screen_names();

/// The largest side a screen's grid is given (the solver screens' core, the picture of a grid): a
/// guard a little past the size table's largest side, not a size the app offers.
inline constexpr std::int32_t largest_grid_side = 32;

/// The labels of the screens beyond the menu: the warning line, and on the solver screens the
/// printed grid and Go.
inline constexpr std::string_view warning_label_name = "Texte_avertissement";
inline constexpr std::string_view results_label_name = "Resultats";
inline constexpr std::string_view go_button_name = "Calculer";
/// The keypad screen's focus bar: the focused line's name, and its clue as its label holds it.
inline constexpr std::string_view focus_label_name = "Texte_focus";
inline constexpr std::string_view focus_clue_label_name = "Texte_valeur_case";
/// The menu's button that opens the store page.
inline constexpr std::string_view rate_button_name = "Noter_appli";
/// The tutorial's guidance: the group of its first steps and their text, the button to the next
/// step, and its button back to the menu (off until its grid is solved).
inline constexpr std::string_view tutorial_steps_name = "Step1";
inline constexpr std::string_view tutorial_step_text_name = "Texte_step";
inline constexpr std::string_view tutorial_next_button_name = "Next";
inline constexpr std::string_view tutorial_menu_button_name = "Menu_principal";

/// The erase question of a keypad screen: a group shown by the "Erase" button, its text, and
/// its two buttons.
inline constexpr std::string_view erase_question_name = "Erase question";
inline constexpr std::string_view erase_question_text_name = "Erase question text";

/// The keypad screen's operations beyond line logic: their buttons and the label of their
/// sentences (too long for the warning label). They mark cells by the outline of the cell
/// images (`Ui::set_outline`), which the layout draws just inside each image's edge.
inline constexpr std::string_view finish_button_name = "Finish";
inline constexpr std::string_view cancel_button_name = "Cancel";
inline constexpr std::string_view hint_button_name = "Hint";
inline constexpr std::string_view why_button_name = "Why";
inline constexpr std::string_view explanation_name = "Explanation";

/// The keypad screen's image of the strip of the picture the focused line was read from
/// (`Ui::set_picture`), beside its clue in the focus bar; hidden while the line has none.
inline constexpr std::string_view read_strip_name = "Read strip";

/// The size choice's button that reads a puzzle from a picture, and the label that tells how far
/// a read has come.
inline constexpr std::string_view read_picture_button_name = "Read picture";
inline constexpr std::string_view picture_progress_name = "Picture progress";

/// The tutorial's label that tells what the cell colours mean once its grid is solved.
inline constexpr std::string_view colour_key_name = "Colour key";

/// What a named UI object is, so an in-memory layout can stand in for the real one.
enum class UiObjectKind { Label, Field, Image, Button, Group };

struct UiObjectName {
    std::string name;
    UiObjectKind kind;
};

/// The objects the screens look up or bind to in the layout of `screen_name`; empty for an
/// unknown name.
[[nodiscard]] std::vector<UiObjectName> required_objects(std::string_view screen_name);

/// "Image1 (" + i + ")": cell image i, row i / W + 1, column i % W + 1 on a grid W cells wide.
[[nodiscard]] std::string cell_image_name(std::int32_t index);
/// The cell index i of "Image1 (i)" on a grid of `cells` cells; nothing for any other name.
[[nodiscard]] std::optional<std::int32_t> cell_index_of_name(std::string_view name, std::int32_t cells);
/// "Image2 (" + k + ")": focus image of focus position k (1..W columns, W+1..W+H rows).
[[nodiscard]] std::string focus_image_name(std::int32_t position);
/// "Row n" / "Column n": the clue label of a line on a keypad screen.
[[nodiscard]] std::string row_label_name(std::int32_t row);
[[nodiscard]] std::string column_label_name(std::int32_t column);
/// True for a name `column_label_name` writes ("Column 12"): a label above the grid, which shows
/// its text stacked (`stacked_clue_text`), handed to it with the text by the front end's Ui.
[[nodiscard]] bool is_column_label_name(std::string_view name);
/// "Ligne<k>" / "Colonne<k>": the clue field of a line on the tutorial.
[[nodiscard]] std::string row_field_name(std::int32_t row);
[[nodiscard]] std::string column_field_name(std::int32_t column);

}  // namespace nonogram::screens
