// Helpers for the tests of Finish, Hint and Why: pressing them, and reading the cell marks.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "complete/families.h"
#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/solve_assistant.h"
#include "solver_pictures.h"

namespace nonogram::screens::testing {

/// Rows 3, 2, 1, 0, 1, 1 and columns 3, 2, 1, 0, 1, 1, 0: a staircase that lines settle and a
/// loose diagonal pair that fits both ways, so two pictures fit.
inline const std::vector<std::string> sail_7x6{
    "1110000",
    "1100000",
    "1000000",
    "0000000",
    "0000100",
    "0000010",
};
/// The cells of the loose pair, row after row.
inline const std::vector<std::int32_t> sail_pair_cells{32, 33, 39, 40};

/// An 8 x 8 picture with only one solution, of which lines and counting leave 8 cells to the
/// search (hints settle them by probing).
inline std::vector<std::string> searched_8() { return rows_of(complete::random_grid(8, 8, 0.5, 40)); }

/// A picture to type on the keypad screen that shows it.
struct PictureCase {
    const char* name;
    std::vector<std::string> picture;
    const char* screen;
};

inline void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class AssistTest : public ScreenTest {
public:
    void press_go() {
        KeypadScreen& screen = keypad();
        press([&] { screen.Lancer_le_calcul(); });
    }
    void press_finish() {
        KeypadScreen& screen = keypad();
        press([&] { screen.finish(); });
    }
    void press_cancel() {
        KeypadScreen& screen = keypad();
        press([&] { screen.cancel_search(); });
    }
    void press_hint() {
        KeypadScreen& screen = keypad();
        press([&] { screen.hint(); });
    }
    void press_why() {
        KeypadScreen& screen = keypad();
        press([&] { screen.toggle_why(); });
    }
    void press_cell(std::int32_t index) {
        KeypadScreen& screen = keypad();
        press([&] { screen.press_cell(cell_image_name(index)); });
    }
    void frames(int count = 3) {
        for (int i = 0; i < count; ++i) host.frame();
    }
    /// Opens the screen of the picture's grid and types its clues.
    void open_and_type(const std::vector<std::string>& picture, std::string_view screen_name) {
        finish_tutorial();
        open(screen_name);
        type_picture(picture);
    }

    /// One character per cell image's outline: 'd' differs, 'l' a line, 's' settled, '.' none.
    [[nodiscard]] std::string marks(std::int32_t width, std::int32_t height) const {
        std::string text;
        for (std::int32_t i = 0; i < width * height; ++i) {
            const MemoryUiObject* image = ui.find(cell_image_name(i));
            const Rgba8 c = image == nullptr ? Rgba8{} : image->outline;
            text += c == differs_mark_color ? 'd' : c == line_mark_color ? 'l' : c == settled_mark_color ? 's' : '.';
        }
        return text;
    }
};

}  // namespace nonogram::screens::testing
