// The in-memory app the screen tests drive.
#include "screen_fixture.h"

#include "screens/layout_names.h"
#include "screens/solver_screen_core.h"

namespace nonogram::screens::testing {

std::string size_name(const SizeVariant& variant) { return std::to_string(variant.size); }

// The factory reads `config` at each load, so a test may set it before opening a screen.
ScreenTest::ScreenTest()
    : host(
          layouts, ui, settings, input, system, assets,
          [this](std::string_view screen_name, ScreenServices services) {
              return make_screen(screen_name, services, config);
          },
          search, pictures) {}

void ScreenTest::open(std::string_view screen_name) { host.start(screen_name); }

void ScreenTest::key(std::int32_t code) {
    KeypadScreen& screen = keypad();
    press([&] { screen.Clic_clavier(code); });
}

void ScreenTest::keys(std::int32_t code, int times) {
    for (int i = 0; i < times; ++i) key(code);
}

// Steps with the next-line key until the wanted line has the focus. Positions up to the width are
// columns and later ones are rows: on a 7 x 4 grid, position 9 is Row 2. One press for each line
// of the grid is the limit, so an unknown name cannot loop forever.
void ScreenTest::focus(std::string_view line_name) {
    const std::int32_t width = keypad().size().width();
    for (std::int32_t i = 0; i < keypad().size().lines(); ++i) {
        const std::int32_t at = keypad().focus_actuel();
        const std::string name = at > width ? row_label_name(at - width) : column_label_name(at);
        if (name == line_name) return;
        key(key_next_line);
    }
    // This marks the test as failed but does not stop it, so a caller such as type_clue goes on
    // with whichever line has the focus.
    ADD_FAILURE() << "no line named \"" << line_name << "\"";
}

void ScreenTest::type_clue(std::string_view line_name, std::string_view clue) {
    focus(line_name);
    // An emptied clue reads "0", which ends the deleting. The guard stops after 64 presses if the
    // label never gets there.
    for (int guard = 0; text(line_name) != "0" && guard < 64; ++guard) key(key_delete);
    // Digit keys have the digit itself as their code, so "1.3" presses 1, key_dot and 3.
    for (char c : clue) key(c == '.' ? key_dot : c - '0');
}

// Replaces the clue of every line, since type_clue first deletes what is there; earlier clues need
// no clearing.
void ScreenTest::type_picture(const std::vector<std::string>& picture) {
    const PictureClues clues = clues_of_picture(picture);
    for (std::size_t k = 0; k < clues.rows.size(); ++k) {
        type_clue(row_label_name(static_cast<std::int32_t>(k + 1)), clues.rows[k]);
    }
    for (std::size_t k = 0; k < clues.columns.size(); ++k) {
        type_clue(column_label_name(static_cast<std::int32_t>(k + 1)), clues.columns[k]);
    }
}

// A missing object gives "<missing>", so a test that expects an empty text does not pass because
// of a wrong name.
std::string ScreenTest::text(std::string_view name) const { return ui.text(name).value_or("<missing>"); }

Rgba8 ScreenTest::color(std::string_view name) const {
    const MemoryUiObject* object = ui.find(name);
    return object == nullptr ? Rgba8{0, 0, 0, 0} : object->color;
}

// A missing object is a failure as well as false; otherwise a misspelt name would satisfy a test
// that expects something hidden.
bool ScreenTest::visible(std::string_view name) const {
    const MemoryUiObject* object = ui.find(name);
    if (object == nullptr) ADD_FAILURE() << "no object \"" << name << "\" on the screen";
    return object != nullptr && object->visible;
}

bool ScreenTest::interactive(std::string_view name) const {
    const MemoryUiObject* object = ui.find(name);
    if (object == nullptr) ADD_FAILURE() << "no object \"" << name << "\" on the screen";
    return object != nullptr && object->interactive;
}

std::string ScreenTest::cell_colors(std::int32_t n) const { return cell_colors(n, n); }

std::string ScreenTest::cell_colors(std::int32_t width, std::int32_t height) const {
    std::string cells;
    // Cells are numbered from 0, row after row: with a width of 7, cell 8 is the second of the
    // second row.
    for (std::int32_t i = 0; i < width * height; ++i) {
        const MemoryUiObject* image = ui.find(cell_image_name(i));
        const Rgba8 c = image == nullptr ? Rgba8{} : image->color;
        // Checked before the colours, because the default colour used for a missing image must not
        // be taken for a real one.
        if (image == nullptr) {
            cells += 'x';
        } else if (c == empty_cell_color) {
            cells += '0';
        } else if (c == filled_cell_color) {
            cells += '1';
        } else if (c == undetermined_cell_color) {
            cells += '5';
        } else if (c == layout_image_color) {
            cells += '-';
        } else {
            // A colour outside the known four shows up as '?' in the compared string instead of
            // passing for a cell state.
            cells += '?';
        }
    }
    return cells;
}

}  // namespace nonogram::screens::testing
