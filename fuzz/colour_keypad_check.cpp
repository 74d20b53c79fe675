// The property checks of a colour keypad session: any presses, pastes, palette choices and solves
// on a colour grid of any small size.
#include "fuzz/surface_checks.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "complete/colour_solver.h"
#include "fuzz/check_support.h"
#include "screens/colour_clues.h"
#include "screens/colour_keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/search_runner.h"

namespace nonogram::fuzz {
namespace {

using screens::ColourClues;
using screens::ColourKeypadScreen;

// Reads one byte of the session; 0 once it is spent.
struct Bytes {
    // The unread part of the input. Reads take from its front, so the same input replays the same
    // session.
    std::string_view rest;
    std::uint8_t next() {
        if (rest.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        return byte;
    }
    std::string text() {
        const std::size_t length = std::min<std::size_t>(next() % 24, rest.size());
        std::string taken(rest.substr(0, length));
        rest.remove_prefix(length);
        return taken;
    }
};

// Operation 3 picks an entry by a byte modulo the table's length, so adding or removing one
// changes which keys stored inputs press.
constexpr std::string_view key_names[] = {"0", "7", ".", " ", "Backspace", "Enter", "Shift+Tab",
                                          "a", "b", "c", "z", "ArrowUp",   "Ctrl+v"};

// The labels' texts as the screen shows them.
screens::KeptClues label_texts(const MemoryApp& app, const KeypadSize& size) {
    screens::KeptClues texts;
    for (std::int32_t k = 1; k <= size.width(); ++k) {
        // Labels are numbered from 1. A missing label still gets an entry, so label k stays at
        // index k - 1 and the lists keep the size's lengths.
        texts.columns.push_back(app.ui.text(screens::column_label_name(k)).value_or("<missing>"));
    }
    for (std::int32_t k = 1; k <= size.height(); ++k) {
        texts.rows.push_back(app.ui.text(screens::row_label_name(k)).value_or("<missing>"));
    }
    return texts;
}

// Every label in the notation of the palette, within its line, its numbers in their colours; the
// store keeps exactly these clues; the black-and-white keys of the size stay untouched.
std::string check_labels(MemoryApp& app, const KeypadSize& size, const ColourKeypadScreen& screen) {
    // The checks run from the single label to the whole store: each text has to parse before its
    // length is measured, and the first fault found is returned. An empty string means no fault,
    // here and in the other checks.
    const std::vector<screens::Rgba8>& palette = screen.palette();
    const auto colours = static_cast<std::int32_t>(palette.size());
    const screens::KeptClues texts = label_texts(app, size);
    for (const bool row : {false, true}) {
        const std::vector<std::string>& part = row ? texts.rows : texts.columns;
        for (std::size_t k = 0; k < part.size(); ++k) {
            const std::string name = row ? screens::row_label_name(static_cast<std::int32_t>(k + 1))
                                         : screens::column_label_name(static_cast<std::int32_t>(k + 1));
            const std::optional<complete::ColourClue> clue = screens::colour_clue_of_text(part[k], colours);
            if (!clue) return name + " reads " + quoted(part[k]) + ", no clue of the palette";
            // A row is as long as the grid is wide and a column as long as it is high, hence the
            // crossed sizes.
            if (complete::cells_needed(*clue) > (row ? size.width() : size.height())) {
                return name + " reads " + quoted(part[k]) + ", longer than its line";
            }
            if (app.ui.find(name)->number_colors != screens::number_colors(part[k], palette)) {
                return name + "'s numbers are not in their colours";
            }
        }
    }
    const std::optional<std::string> stored = app.settings.get_text(screens::colour_clues_key(size));
    // A text that is absent or does not decode leaves this empty, which the next test reports just
    // like differing clues.
    const std::optional<ColourClues> kept =
        stored ? screens::decode_colour_clues(*stored, size.width(), size.height()) : std::nullopt;
    if (!kept || kept->clues != texts || kept->palette != palette) return "the store keeps other clues than the labels";
    if (app.settings.has(size.kept_clues_key()) || app.settings.has(size.saved_result_key())) {
        return "a colour grid wrote the black-and-white grid's keys";
    }
    return {};
}

// The cells as codes from their colours.
std::string painted(const MemoryApp& app, const KeypadSize& size, const std::vector<screens::Rgba8>& palette) {
    // One character per cell, in the order of the cell numbers, so that the string can be compared
    // directly with the codes the screen holds.
    std::string codes;
    for (std::int32_t i = 0; i < size.cells(); ++i) {
        const screens::Rgba8 color = app.ui.find(screens::cell_image_name(i))->color;
        // Stays '?' for a colour that is neither a cell state nor in the palette. The palette is
        // tried last, so its letter wins over '0' and '5'.
        char code = '?';
        if (color == screens::empty_cell_color) code = '0';
        if (color == screens::undetermined_cell_color) code = '5';
        for (std::size_t c = 0; c < palette.size(); ++c) {
            if (color == palette[c]) code = screens::colour_letter(static_cast<std::int32_t>(c + 1));
        }
        codes += code;
    }
    return codes;
}

// Go shows what line logic settles on the labels' clues; Finish's one picture fits them.
std::string check_solve(MemoryApp& app, const KeypadSize& size, const ColourKeypadScreen& screen, bool finish) {
    // A shown warning ends the check without a fault, as the cells are then not compared with a
    // solve. A warning label without text counts as no warning.
    if (app.ui.text(screens::warning_label_name).value_or("") != "") return {};
    const ColourClues clues{screen.palette(), label_texts(app, size)};
    // The clues are read back from the labels, not from the store, so the solve is judged against
    // what the user sees.
    auto made = screens::colour_puzzle_of_texts(clues);
    if (!std::holds_alternative<complete::ColourPuzzle>(made)) return "a solve ran on clues that make no puzzle";
    const complete::ColourPuzzle& puzzle = std::get<complete::ColourPuzzle>(made);
    // Finish paints nothing where no picture fits, and leaves what it found to the check below.
    if (finish && app.ui.text(screens::explanation_name) != screens::unique_message) return {};
    const std::string shown = painted(app, size, screen.palette());
    // The painted cells and the screen's own codes have to agree first; the tests below then speak
    // for both.
    if (shown != screen.shown()) {
        return "the cells show " + quoted(shown) + ", the screen holds " + quoted(screen.shown());
    }
    if (finish) {
        const complete::ColourGrid grid =
            screens::colour_grid_of_codes(shown, size.width(), size.height(), puzzle.colour_count());
        // Only the fit to the clues is tested here; that no second picture fits is taken from the
        // message.
        if (!complete::satisfies(puzzle, grid)) return "the only picture " + quoted(shown) + " does not fit the clues";
        return {};
    }
    // Line logic is run afresh on the same puzzle. On a contradiction Go is expected to show an
    // empty grid: for 6 cells, "000000".
    const complete::ColourLineSolveResult lines = complete::solve_colour_by_lines(puzzle);
    const std::string expected = lines.status == complete::LineSolveResult::Status::Contradiction
                                     ? std::string(static_cast<std::size_t>(size.cells()), '0')
                                     : screens::colour_cell_codes(lines.grid);
    if (shown != expected) return "Go shows " + quoted(shown) + " where line logic gives " + quoted(expected);
    return {};
}

// One operation of the session; a fault it shows, else nothing.
std::string operate(MemoryApp& app, const KeypadSize& size, Bytes& bytes) {
    // Fetched anew for each operation, because a visit to the menu replaces the current screen.
    auto* screen = dynamic_cast<ColourKeypadScreen*>(app.host.current());
    if (screen == nullptr) return "the colour grid is not shown";
    const std::uint8_t op = bytes.next();
    bool solved = false;
    bool finished = false;
    // Ten operations share the byte values: 27 gives 27 % 10 = 7, a press on a cell. The remainder
    // 9 falls to the default case.
    switch (op % 10) {
        // The actions capture locals by reference, and the checks after the switch read their
        // effects, so run has to finish them before it returns.
        case 0: app.host.run([&] { screen->Clic_clavier(bytes.next() % 15); }); break;
        // Names run from "Colour 0" to "Colour 7", more than the 2 to 4 colours a session starts
        // with, so names outside the palette are tried too.
        case 1: app.host.run([&] { screen->choose_colour("Colour " + std::to_string(bytes.next() % 8)); }); break;
        case 2: {
            const std::string text = bytes.text();
            app.host.run([&] { screen->paste_clue(text); });
            break;
        }
        case 3: app.host.run([&] { screen->press_key(key_names[bytes.next() % std::size(key_names)]); }); break;
        case 4:
            app.host.run([&] { screen->Lancer_le_calcul(); });
            solved = true;
            break;
        case 5:
            app.host.run([&] { screen->finish(); });
            solved = finished = true;
            break;
        case 6: app.host.run([&] { screen->hint(); }); break;
        case 7: {
            // The grid has at most 6 by 6 cells, so one byte reaches each of them.
            const std::int32_t cell = bytes.next() % size.cells();
            app.host.run([&] {
                screen->toggle_why();
                screen->press_cell(screens::cell_image_name(cell));
            });
            break;
        }
        case 8: {
            const std::int32_t line = bytes.next() % size.lines();
            const std::string name = line < size.width() ? screens::column_label_name(line + 1)
                                                         : screens::row_label_name(line - size.width() + 1);
            app.host.run([&] { screen->focus_line(name); });
            break;
        }
        default: {
            // Left and opened again: the same labels and cells.
            const screens::KeptClues before = label_texts(app, size);
            app.host.start(screens::menu_screen_name);
            app.host.start(screens::colour_screen_name(size));
            // The pointer from before the visit must not be used any more; the checks below read
            // the reopened screen.
            screen = dynamic_cast<ColourKeypadScreen*>(app.host.current());
            if (screen == nullptr) return "the colour grid did not open again";
            // The focused line's half-typed '.' goes as the focus leaves it.
            screens::KeptClues tidied = before;
            for (std::vector<std::string>* part : {&tidied.columns, &tidied.rows}) {
                for (std::string& text : *part) {
                    // "3." becomes "3", while a lone "." is kept, since dropping it would leave an
                    // empty text.
                    if (text.size() > 1 && text.back() == '.') text.pop_back();
                }
            }
            const screens::KeptClues after = label_texts(app, size);
            // Either all labels are as they were or all trailing dots are gone; a change to
            // anything else is a fault.
            if (after != before && after != tidied) return "the labels changed across a visit";
            // The saved cells come back when they were found for these clues, and only then.
            const std::optional<std::string> saved =
                screens::ColourSavedResult(app.settings, size).cells_for(ColourClues{screen->palette(), after});
            // With nothing saved for these clues the reopened screen has to hold no codes at all,
            // hence the empty string.
            if (screen->shown() != saved.value_or("")) return "the cells shown again are not those saved for the clues";
        }
    }
    // Runs after each operation and before the solve check, which can then count on labels that
    // read as clues of the palette.
    if (std::string fault = check_labels(app, size, *screen); !fault.empty()) return fault;
    if (solved) return check_solve(app, size, *screen, finished);
    return {};
}

}  // namespace

// Plays one session on a fresh app. Three bytes choose the width, the height and the number of
// colours, and the rest drives operate() until it is spent or a fault appears. The result is empty
// when all held, else the size, the operation counted from 0 and the fault.
std::string check_colour_keypad_session(std::string_view input, const AssetReader& assets) {
    Bytes bytes{input};
    const std::uint8_t width = bytes.next();
    const std::uint8_t height = bytes.next();
    const std::uint8_t colours = bytes.next();
    // Both sides run from 2 to 6: bytes 7 and 4 give 2 + 2 = 4 by 2 + 4 = 6. The result is
    // dereferenced unchecked, so KeypadSize::of has to accept all of these sizes.
    const KeypadSize size = *KeypadSize::of(2 + width % 5, 2 + height % 5);
    // Declared before the app that is built with it, so it is destroyed after the app.
    screens::ImmediateSearchRunner search;
    MemoryApp app(assets, search);
    // A palette of 2 to 4 offered colours, every clue "0", as Other size starts one.
    ColourClues clues;
    // A byte of 5 gives 2 + 5 % 3 = 4 colours, the most taken, so at least four have to be
    // offered.
    clues.palette.assign(screens::offered_colours().begin(), screens::offered_colours().begin() + 2 + colours % 3);
    clues.clues.columns.assign(static_cast<std::size_t>(size.width()), "0");
    clues.clues.rows.assign(static_cast<std::size_t>(size.height()), "0");
    // Stored before the screen is started, so that it can open on these clues.
    app.settings.set_text(screens::colour_clues_key(size), screens::encode_colour_clues(clues));
    app.host.start(screens::colour_screen_name(size));
    // Each operation spends at least its own byte, so the loop ends; the limit of 200 bounds the
    // time a long input takes.
    for (int step = 0; !bytes.rest.empty() && step < 200; ++step) {
        if (std::string fault = operate(app, size, bytes); !fault.empty()) {
            return size.size_text() + ", operation " + std::to_string(step) + ": " + fault;
        }
    }
    return {};
}

}  // namespace nonogram::fuzz
