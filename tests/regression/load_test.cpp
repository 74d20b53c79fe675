// Load test: thousands of Go presses on one keypad screen, with clues typed on its keypad, each
// checked against a fresh solve; resident memory is reported, not asserted. NONOGRAM_LOAD_ITERATIONS
// sets the number of presses (2000 unless set; 10000 for the long run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/combination_file.h"
#include "engine/assets.h"
#include "engine/size_table.h"
#include "fuzz/go_check.h"
#include "screens/clue_checks.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "support/memory_platform.h"
#include "support/pictures.h"

namespace nonogram {
namespace {

int iteration_count() {
    const char* text = std::getenv("NONOGRAM_LOAD_ITERATIONS");
    const int count = text == nullptr ? 0 : std::atoi(text);
    return count > 0 ? count : 2000;
}

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Clue sets for Go: mostly pictures' clues, and the other roads of a press mixed in.
class ClueDealer {
public:
    ClueDealer(std::int32_t n, std::uint64_t seed) : n_(n), random_(seed) {}

    /// Columns 1..N then rows 1..N: the clue of every focus position, as it is to be typed.
    std::vector<std::string> next() {
        picture_.clear();
        const int road = pick(100);
        if (road < 5) return std::vector<std::string>(size(2 * n_), "0");  // "Only 0"
        std::vector<std::string> clues = picture_clues(0.15 + 0.7 * unit());
        if (road < 65) return clues;
        picture_.clear();
        if (road < 78) {
            clues[size(pick(2 * n_))] = random_clue();  // most likely a contradiction
        } else if (road < 86) {
            for (std::string& clue : clues) clue = random_clue();
        } else if (road < 93) {
            // A clue without a file: an empty part, which the label check lets through.
            std::string& clue = clues[size(pick(2 * n_))];
            if (screens::required_length(clue) + 3 <= n_) clue = clue == "0" ? "1..1" : clue + "..1";
        } else {
            // Typed with two '.' at its end and then left, a line keeps one: no file names "3.".
            std::string& clue = clues[size(pick(2 * n_ - 1))];
            if (clue != "0" && screens::required_length(clue) + 2 <= n_) clue += "..";
        }
        return clues;
    }

    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

    /// The cells, row after row, of the picture whose clues `next` dealt unchanged; empty otherwise.
    [[nodiscard]] const std::string& picture() const { return picture_; }

private:
    static std::size_t size(int value) { return static_cast<std::size_t>(value); }
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

    std::vector<std::string> picture_clues(double density) {
        std::vector<std::string> rows(size(n_), std::string(size(n_), '0'));
        for (std::string& row : rows) {
            for (char& cell : row) cell = unit() < density ? '1' : '0';
        }
        picture_ += nonogram::testing::joined(rows);
        // Focus order: the columns, then the rows.
        const nonogram::testing::PictureClues drawn = nonogram::testing::clues_of_picture(rows);
        std::vector<std::string> clues = drawn.columns;
        clues.insert(clues.end(), drawn.rows.begin(), drawn.rows.end());
        return clues;
    }

    std::string random_clue() {
        std::string cells(size(n_), '0');
        for (char& cell : cells) cell = unit() < 0.5 ? '1' : '0';
        return nonogram::clue_text_from_combination(cells);
    }

    std::int32_t n_;
    std::mt19937_64 random_;
    std::string picture_;
};

TEST(Load, ThousandsOfGoPressesOnOneScreenMatchFreshSolves) {
    const SizeVariant& variant = Resolution_x15;
    const std::int32_t n = variant.size;
    const int iterations = iteration_count();
    const FilesystemAssets assets(NONOGRAM_ASSETS_DIR);
    screens::MemoryUi ui;
    screens::MemoryLayouts layouts(ui);
    screens::MemorySettings settings;
    screens::MemoryInput input;
    screens::MemorySystem system;
    screens::ScreenHost host(layouts, ui, settings, input, system, assets, screens::screen_factory({}));
    host.start(variant.screen_name);
    auto* const screen = dynamic_cast<screens::KeypadScreen*>(host.current());
    ASSERT_NE(screen, nullptr);
    const LoadMode mode = screens::load_mode_for(system.platform_id);

    auto press = [&](std::int32_t key) { host.run([&] { screen->Clic_clavier(key); }); };
    auto label_at = [&](std::int32_t position) {
        return ui.text(position > n ? screens::row_label_name(position - n) : screens::column_label_name(position))
            .value_or("<none>");
    };
    // Focus moves the short way round; the text is cut back to what it shares with the clue, then typed on.
    auto type = [&](std::int32_t position, const std::string& clue) {
        const std::int32_t ahead = (position - screen->focus_actuel() + 2 * n) % (2 * n);
        for (std::int32_t k = 0; k < ahead && ahead <= n; ++k) press(screens::key_next_line);
        for (std::int32_t k = 0; k < 2 * n - ahead && ahead > n; ++k) press(screens::key_previous_line);
        std::string now = label_at(position);
        // Deleting the last character leaves "0", which the first key typed replaces.
        while (now != "0" && clue.rfind(now, 0) != 0) {
            press(screens::key_delete);
            now = label_at(position);
        }
        if (now == "0" && clue != "0") now.clear();
        for (std::size_t i = now.size(); i < clue.size(); ++i) {
            press(clue[i] == '.' ? screens::key_dot : clue[i] - '0');
        }
    };

    ClueDealer dealer(n, 20240611);
    long resident_at_1000 = 0;
    int solved = 0;
    int impossible = 0;
    int refused = 0;
    int only_zero = 0;
    for (int iteration = 1; iteration <= iterations; ++iteration) {
        const std::vector<std::string> clues = dealer.next();
        for (std::int32_t position = 1; position <= 2 * n; ++position) {
            type(position, clues[static_cast<std::size_t>(position - 1)]);
            ASSERT_EQ(label_at(position), clues[static_cast<std::size_t>(position - 1)])
                << "iteration " << iteration << ", focus position " << position;
        }
        // Sometimes Go finds the focused line half typed, ending with '.'.
        if (dealer.pick(8) == 0 && screens::required_length(label_at(screen->focus_actuel()) + ".") <= n &&
            label_at(screen->focus_actuel()) != "0") {
            press(screens::key_dot);
        }

        const std::int32_t focus = screen->focus_actuel();
        const fuzz::KeypadView before = fuzz::read_view(variant, ui, settings);
        host.run([&] { screen->Lancer_le_calcul(); });
        const fuzz::KeypadView after = fuzz::read_view(variant, ui, settings);
        ASSERT_EQ(fuzz::check_go(variant, assets, mode, focus, before, after), "") << "iteration " << iteration;
        // Clues drawn from a picture have it as a solution: line logic keeps it, so the puzzle is
        // no contradiction and every settled cell is the picture's.
        if (const std::string& picture = dealer.picture(); !picture.empty()) {
            ASSERT_NE(after.warning, screens::impossible_message) << "iteration " << iteration;
            ASSERT_TRUE(after.saved.has_value());
            for (std::size_t i = 0; i < picture.size(); ++i) {
                const char cell = (*after.saved)[i];
                ASSERT_TRUE(cell == '5' || cell == picture[i]) << "iteration " << iteration << ", cell " << i;
            }
        }

        if (after.warning == screens::only_zero_message) {
            ++only_zero;
        } else if (after.warning == screens::impossible_message) {
            ++impossible;
        } else if (!after.warning.empty()) {
            ++refused;  // typing cleared the warning: what it holds now is the load failure
        } else {
            ++solved;
        }
        if (iteration == 1000) resident_at_1000 = resident_kib();
    }
    ASSERT_EQ(host.current(), screen) << "the screen object was replaced";
    const long resident_at_end = resident_kib();
    RecordProperty("resident_kib_at_1000", std::to_string(resident_at_1000));
    RecordProperty("resident_kib_at_end", std::to_string(resident_at_end));
    std::printf("%d Go presses: %d solved, %d impossible, %d refused clues, %d only zeros; resident %ld KiB after "
                "1000, %ld KiB at the end\n",
                iterations, solved, impossible, refused, only_zero, resident_at_1000, resident_at_end);
    if (iterations >= 500) {
        EXPECT_GT(solved, 0);
        EXPECT_GT(impossible, 0);
        EXPECT_GT(refused, 0);
        EXPECT_GT(only_zero, 0);
    }
}

}  // namespace
}  // namespace nonogram
