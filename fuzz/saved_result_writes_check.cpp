// The property checks of the saved result's writes: the app stopped after any write of any
// operation never comes back showing a guessed cell as a sure one.
#include "fuzz/surface_checks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "complete/puzzle.h"
#include "fuzz/check_support.h"
#include "screens/keypad_screen.h"
#include "screens/line_logic.h"
#include "screens/puzzle_import.h"
#include "screens/saved_result.h"
#include "support/brute_force.h"

namespace nonogram::fuzz {
namespace {

using complete::Cell;

// The bytes one after the other; zero once they are used up.
class Bytes {
public:
    explicit Bytes(std::string_view input) : input_(input) {}
    [[nodiscard]] bool empty() const { return at_ >= input_.size(); }
    unsigned next() { return at_ < input_.size() ? static_cast<unsigned char>(input_[at_++]) : 0U; }

private:
    std::string_view input_;
    std::size_t at_ = 0;
};

// The clues of a picture of '0' and '1', row after row, as a .non text.
std::string non_text(const std::string& picture, std::int32_t width, std::int32_t height) {
    auto clue = [&](std::int32_t start, std::int32_t step, std::int32_t length) {
        std::string text;
        std::int32_t run = 0;
        for (std::int32_t p = 0; p <= length; ++p) {
            const std::int32_t cell = start + p * step;
            const bool filled = p < length && picture[static_cast<std::size_t>(cell)] == '1';
            if (filled) {
                ++run;
            } else if (run > 0) {
                text += (text.empty() ? "" : ",") + std::to_string(run);
                run = 0;
            }
        }
        return text.empty() ? std::string("0") : text;
    };
    std::string text = "width " + std::to_string(width) + "\nheight " + std::to_string(height) + "\nrows\n";
    for (std::int32_t r = 0; r < height; ++r) text += clue(r * width, 1, width) + "\n";
    text += "columns\n";
    for (std::int32_t c = 0; c < width; ++c) text += clue(c, width, height) + "\n";
    return text;
}

// What the saved result claims at a start, against every arrangement of the clues it names.
std::string check_claims(MemoryApp& app, const KeypadSize& size, const screens::KeptClues& clues) {
    const screens::SavedResult saved(app.settings, size);
    const screens::ResultStanding standing = saved.standing_for(clues);
    if (standing == screens::ResultStanding::Painted) return "";
    const std::string cells = saved.cells().value_or("");
    auto made = screens::puzzle_of_clue_texts(clues.rows, clues.columns, size.width(), size.height());
    if (!std::holds_alternative<complete::Puzzle>(made)) return "the saved result stands for clues that make no puzzle";
    const std::vector<complete::Grid> solutions =
        complete::testing::brute_force_solutions(std::get<complete::Puzzle>(made), 64);
    if (cells.size() != static_cast<std::size_t>(size.cells()))
        return "a saved result of another length stands for the clues";
    auto agrees = [&](const complete::Grid& solution) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] == '5') continue;
            if ((solution.cells()[i] == Cell::Filled) != (cells[i] == '1')) return false;
        }
        return true;
    };
    if (standing == screens::ResultStanding::Sure) {
        for (const complete::Grid& solution : solutions) {
            if (!agrees(solution)) return "a cell saved as sure differs in a picture that fits: " + cells;
        }
        return "";
    }
    for (const complete::Grid& solution : solutions) {
        if (agrees(solution)) return "";
    }
    return "cells saved as one picture of several fit no picture: " + cells;
}

// The clue labels of the keypad screen, as Go reads them.
screens::KeptClues labels(MemoryApp& app, const KeypadSize& size) {
    screens::KeptClues clues;
    auto read = [&](const std::string& name) {
        const std::string text = app.ui.text(name).value_or("");
        return text.empty() ? std::string("0") : text;
    };
    for (std::int32_t k = 1; k <= size.width(); ++k) clues.columns.push_back(read(screens::column_label_name(k)));
    for (std::int32_t k = 1; k <= size.height(); ++k) clues.rows.push_back(read(screens::row_label_name(k)));
    return clues;
}

// One operation of the session; false when the screen is gone.
bool operate(MemoryApp& app, const KeypadSize& size, std::string& picture, Bytes& bytes) {
    screens::KeypadScreen* screen = app.keypad();
    if (screen == nullptr) return false;
    switch (bytes.next() % 6U) {
        case 0: app.host.run([&] { screen->Lancer_le_calcul(); }); break;
        case 1: app.host.run([&] { screen->finish(); }); break;
        case 2: app.host.run([&] { screen->hint(); }); break;
        case 3: app.host.run([&] { screen->Effacer_sauvergarde(); }); break;
        case 4: {
            // Another puzzle comes in by import: the picture with one cell turned.
            char& cell = picture[bytes.next() % picture.size()];
            cell = cell == '1' ? '0' : '1';
            (void)screens::import_puzzle_text(non_text(picture, size.width(), size.height()), app.settings);
            app.host.start(size.screen_name());
            break;
        }
        default: app.host.start(size.screen_name()); break;
    }
    return true;
}

}  // namespace

std::string check_saved_result_writes(std::string_view input, const AssetReader& assets) {
    Bytes bytes(input);
    const std::int32_t width = 2 + static_cast<std::int32_t>(bytes.next() % 4U);
    const std::int32_t height = 2 + static_cast<std::int32_t>(bytes.next() % 4U);
    const KeypadSize size = *KeypadSize::of(width, height);
    std::string picture;
    for (std::int32_t i = 0; i < width * height; ++i) picture += (bytes.next() & 1U) != 0 ? '1' : '0';

    MemoryApp app(assets);
    app.settings.set_int("Demo", 1);
    (void)screens::import_puzzle_text(non_text(picture, width, height), app.settings);
    app.host.start(size.screen_name());
    for (int operations = 0; !bytes.empty() && operations < 24; ++operations) {
        // Every other byte may stop the app after some writes of the next operation.
        const unsigned stop = bytes.next();
        if ((stop & 1U) != 0) app.settings.writes_left = static_cast<int>(stop >> 1U) % 6;
        if (!operate(app, size, picture, bytes)) return "the keypad screen is gone";
        if (app.settings.writes_left) {
            app.settings.writes_left.reset();
            app.host.start(size.screen_name());  // the next start, from what the store holds
            if (app.keypad() == nullptr) return "the keypad screen did not open again";
        }
        if (std::string fault = check_claims(app, size, labels(app, size)); !fault.empty()) return fault;
    }
    return "";
}

}  // namespace nonogram::fuzz
