// Names of screens and of the UI objects their layouts provide.
#include "screens/layout_names.h"

#include "engine/size_table.h"
#include "screens/colour_clues.h"

namespace nonogram::screens {

// Ties each screen name to the layout that shows it and to the names of the objects that layout
// has to hold. layout_of picks the layout kind and grid size, and required_objects lists names and
// kinds for the same screen. Both compare the fixed names first, then try the name as a keypad
// size, then as a colour size, so a new kind of screen needs a branch in each. Object names carry
// numbers written by the small name functions, and cell_index_of_name reads such a number back.
// Nothing is kept between calls.
std::vector<std::string_view> all_screen_names() {
    std::vector<std::string_view> names{menu_screen_name};
    // The tutorial has no push_back of its own here, so its name reaches the list through the size
    // table.
    for (const SizeVariant& variant : size_variants) names.push_back(variant.screen_name);
    names.push_back(size_choice_screen_name);
    return names;
}

std::optional<ScreenLayout> layout_of(std::string_view screen_name) {
    if (screen_name == menu_screen_name) return ScreenLayout{LayoutKind::Menu, 0, 0};
    if (screen_name == size_choice_screen_name) return ScreenLayout{LayoutKind::SizeChoice, 0, 0};
    if (screen_name == tutorial_screen_name) {
        return ScreenLayout{LayoutKind::Tutorial, Resolution_demo.size, Resolution_demo.size};
    }
    // The squares of the size table have no case above, so their names are resolved here like
    // those of other keypad grids.
    if (const std::optional<KeypadSize> size = keypad_size_for_screen(screen_name)) {
        return ScreenLayout{LayoutKind::Keypad, size->width(), size->height()};
    }
    // A colour grid shows the keypad layout of its size, its palette row shown.
    if (const std::optional<KeypadSize> size = colour_size_for_screen(screen_name)) {
        return ScreenLayout{LayoutKind::Keypad, size->width(), size->height()};
    }
    return std::nullopt;
}

std::string cell_image_name(std::int32_t index) { return "Image1 (" + std::to_string(index) + ")"; }
// Undoes cell_image_name. For "Image1 (12)" the rest after the prefix is "12)", the loop folds 1
// and 2 into 12, and the result is 12 when the grid has at least 13 cells. A minus sign is refused
// as a non-digit.
std::optional<std::int32_t> cell_index_of_name(std::string_view name, std::int32_t cells) {
    constexpr std::string_view prefix = "Image1 (";
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // One digit and the bracket make the minimum of 2, and ten digits and the bracket the maximum
    // of 11. Ten digits reach at most 9999999999, which overflows 32 bits but not the 64-bit sum
    // below.
    if (digits.size() < 2 || digits.size() > 11 || digits.back() != ')') return std::nullopt;
    std::int64_t index = 0;
    for (const char c : digits.substr(0, digits.size() - 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        index = index * 10 + (c - '0');
    }
    // Written as cell_image_name writes it: no leading zero.
    if (digits.size() > 2 && digits.front() == '0') return std::nullopt;
    // `cells` is a 32-bit value, so an index below it also fits the narrowing cast on the next
    // line. With `cells` 0 no name gets an index.
    if (index >= cells) return std::nullopt;
    return static_cast<std::int32_t>(index);
}

std::string focus_image_name(std::int32_t position) { return "Image2 (" + std::to_string(position) + ")"; }
std::string row_label_name(std::int32_t row) { return "Row " + std::to_string(row); }
std::string column_label_name(std::int32_t column) { return "Column " + std::to_string(column); }

// Checks the form of the name alone, not the width of a grid: "Column 99" passes whatever grid is
// shown. "Column 0" fails, since columns count from 1, and so does the tutorial's "Colonne3",
// whose prefix differs.
bool is_column_label_name(std::string_view name) {
    constexpr std::string_view prefix = "Column ";
    if (name.substr(0, prefix.size()) != prefix) return false;
    const std::string_view digits = name.substr(prefix.size());
    // As column_label_name writes a column of the 32-bit range: no sign, no leading zero.
    if (digits.empty() || digits.size() > 10 || digits.front() == '0') return false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
std::string row_field_name(std::int32_t row) { return "Ligne" + std::to_string(row); }
std::string column_field_name(std::int32_t column) { return "Colonne" + std::to_string(column); }

std::vector<std::string> keypad_screen_names() {
    std::vector<std::string> names;
    // Gives "2 x 2", "2 x 3" and so on up to "2 x 30" before width 3 begins, 29 times 29 or 841
    // screens. The result of KeypadSize::of is dereferenced unchecked, so both loops must stay
    // within the sides it accepts.
    for (std::int32_t width = smallest_side; width <= largest_side; ++width) {
        for (std::int32_t height = smallest_side; height <= largest_side; ++height) {
            names.push_back(KeypadSize::of(width, height)->screen_name());
        }
    }
    return names;
}

namespace {

// Cell images count from 0, row by row: on a grid 15 wide, image 17 is row 2, column 3.
void add_cell_images(std::vector<UiObjectName>& objects, std::int32_t cells) {
    for (std::int32_t i = 0; i < cells; ++i) objects.push_back({cell_image_name(i), UiObjectKind::Image});
}

// Serves the plain keypad screens and, as the base of their list, the colour ones, so an object
// added here is required of both.
std::vector<UiObjectName> keypad_objects(const KeypadSize& size) {
    std::vector<UiObjectName> objects;
    objects.push_back({std::string(go_button_name), UiObjectKind::Button});
    objects.push_back({std::string(results_label_name), UiObjectKind::Label});
    objects.push_back({std::string(warning_label_name), UiObjectKind::Label});
    add_cell_images(objects, size.cells());
    objects.push_back({std::string(focus_label_name), UiObjectKind::Label});
    objects.push_back({std::string(focus_clue_label_name), UiObjectKind::Label});
    // Focus images and clue labels count from 1, unlike the cell images, so these loops include
    // their upper bound.
    for (std::int32_t k = 1; k <= size.lines(); ++k) objects.push_back({focus_image_name(k), UiObjectKind::Image});
    for (std::int32_t k = 1; k <= size.height(); ++k) objects.push_back({row_label_name(k), UiObjectKind::Label});
    for (std::int32_t k = 1; k <= size.width(); ++k) objects.push_back({column_label_name(k), UiObjectKind::Label});
    objects.push_back({"Menu", UiObjectKind::Button});
    objects.push_back({"Erase", UiObjectKind::Button});
    objects.push_back({"Export", UiObjectKind::Button});
    objects.push_back({std::string(erase_question_name), UiObjectKind::Group});
    objects.push_back({std::string(erase_question_text_name), UiObjectKind::Label});
    objects.push_back({"Erase yes", UiObjectKind::Button});
    objects.push_back({"Erase no", UiObjectKind::Button});
    for (const std::string_view button : {finish_button_name, cancel_button_name, hint_button_name, why_button_name}) {
        objects.push_back({std::string(button), UiObjectKind::Button});
    }
    objects.push_back({std::string(explanation_name), UiObjectKind::Label});
    objects.push_back({std::string(read_strip_name), UiObjectKind::Image});
    return objects;
}

std::vector<UiObjectName> tutorial_objects() {
    const std::int32_t n = Resolution_demo.size;
    std::vector<UiObjectName> objects;
    objects.push_back({std::string(go_button_name), UiObjectKind::Button});
    objects.push_back({std::string(results_label_name), UiObjectKind::Label});
    objects.push_back({std::string(warning_label_name), UiObjectKind::Label});
    add_cell_images(objects, n * n);
    // This button's name has the same text as the menu screen's name; one is looked up among
    // objects, the other among screens.
    objects.push_back({std::string(tutorial_menu_button_name), UiObjectKind::Button});
    objects.push_back({std::string(tutorial_next_button_name), UiObjectKind::Button});
    objects.push_back({std::string(tutorial_step_text_name), UiObjectKind::Label});
    objects.push_back({std::string(tutorial_steps_name), UiObjectKind::Group});
    objects.push_back({"Example", UiObjectKind::Button});
    objects.push_back({std::string(colour_key_name), UiObjectKind::Label});
    // The tutorial's clues sit in editable fields with names of their own, where the keypad
    // screens have labels. With a side of 15 that makes 30 fields beside 225 cell images.
    for (std::int32_t k = 1; k <= n; ++k) objects.push_back({row_field_name(k), UiObjectKind::Field});
    for (std::int32_t k = 1; k <= n; ++k) objects.push_back({column_field_name(k), UiObjectKind::Field});
    return objects;
}

}  // namespace

std::vector<UiObjectName> required_objects(std::string_view screen_name) {
    std::vector<UiObjectName> objects;
    if (screen_name == menu_screen_name) {
        // "Noter_appli" has to stay equal to rate_button_name, through which the menu screen
        // switches that button on or off.
        for (const char* button : {"X8", "X10", "X12", "X15", "Other size", "Demo", "Noter_appli", "Quitter"}) {
            objects.push_back({button, UiObjectKind::Button});
        }
        return objects;
    }
    if (screen_name == tutorial_screen_name) return tutorial_objects();
    if (screen_name == size_choice_screen_name) {
        objects.push_back({"Width", UiObjectKind::Field});
        objects.push_back({"Height", UiObjectKind::Field});
        for (const char* button : {"Width down", "Width up", "Height down", "Height up", "Open", "Menu", "Import",
                                   "Paste puzzle", "Colours down", "Colours up", "Open in colour"}) {
            objects.push_back({button, UiObjectKind::Button});
        }
        objects.push_back({std::string(read_picture_button_name), UiObjectKind::Button});
        objects.push_back({std::string(warning_label_name), UiObjectKind::Label});
        objects.push_back({"Colours", UiObjectKind::Label});
        objects.push_back({std::string(picture_progress_name), UiObjectKind::Label});
        return objects;
    }
    if (const std::optional<KeypadSize> size = keypad_size_for_screen(screen_name)) return keypad_objects(*size);
    // layout_of reports the same Keypad kind for a colour screen, so the palette buttons added
    // here are what sets its list apart from a plain keypad's.
    if (const std::optional<KeypadSize> size = colour_size_for_screen(screen_name)) {
        objects = keypad_objects(*size);
        // The palette row: a button a colour, those past the grid's palette hidden.
        for (std::int32_t k = 1; k <= most_screen_colours; ++k) {
            objects.push_back({"Colour " + std::to_string(k), UiObjectKind::Button});
        }
    }
    // An unknown name matches no branch and arrives here with the list still empty; layout_of
    // gives nullopt for it.
    return objects;
}

}  // namespace nonogram::screens
