// A running app on the in-memory platform with the real combination files, and helpers to drive it.
#pragma once

#include "support/pictures.h"
#include "support/recording_assets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/size_table.h"
#include "screens/keypad_screen.h"
#include "screens/menu_screen.h"
#include "screens/tutorial_screen.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "screens/size_choice_screen.h"
#include "support/memory_platform.h"

namespace nonogram {
/// Size variants print by class name in test listings.
inline void PrintTo(const SizeVariant& variant, std::ostream* os) { *os << variant.class_name; }
}  // namespace nonogram

namespace nonogram::screens::testing {

using nonogram::testing::clues_of_picture;
using nonogram::testing::joined;
using nonogram::testing::PictureClues;
using nonogram::testing::printed;
using nonogram::testing::RecordingAssets;

/// The keypad variant for a test name: "8", "10", "12", "15".
std::string size_name(const SizeVariant& variant);

/// Public throughout, so table rows can drive it from plain functions.
class ScreenTest : public ::testing::Test {
public:
    ScreenTest();

    /// Loads a screen as the app would, with its layout and creation step.
    void open(std::string_view screen_name);
    /// The current screen as a keypad screen, the tutorial or the menu; fails the test (by an
    /// exception GoogleTest reports) when it is not one.
    KeypadScreen& keypad() { return current<KeypadScreen>(); }
    TutorialScreen& tutorial() { return current<TutorialScreen>(); }
    Script_menu_principal& menu() { return current<Script_menu_principal>(); }
    template <typename ScreenType>
    ScreenType& current() {
        auto* screen = dynamic_cast<ScreenType*>(host.current());
        if (screen == nullptr) {
            ADD_FAILURE() << "the current screen \"" << host.current_name() << "\" is not of the expected class";
            throw std::logic_error("unexpected screen");
        }
        return *screen;
    }
    /// Lets the first-run rule keep the user on the menu.
    void finish_tutorial() { settings.set_int("Demo", 1); }
    /// Opens the size choice as the user does, from the menu with the tutorial done.
    void open_size_choice() {
        finish_tutorial();
        open(menu_screen_name);
        press([&] { menu().other_size(); });
    }

    /// Runs one operation of the current screen through the host, as a button press would.
    template <typename Operation>
    void press(Operation&& operation) {
        host.run(std::forward<Operation>(operation));
    }
    void key(std::int32_t code);
    void keys(std::int32_t code, int times);
    /// Moves the keypad focus to the named line with the next-line key.
    void focus(std::string_view line_name);
    /// Types a clue into the named line's label through the keypad: focus, delete down to "0",
    /// then one key per character.
    void type_clue(std::string_view line_name, std::string_view clue);
    /// Types every clue of a picture.
    void type_picture(const std::vector<std::string>& picture);

    [[nodiscard]] std::string text(std::string_view name) const;
    [[nodiscard]] Rgba8 color(std::string_view name) const;
    /// Whether the named object is visible, or takes presses; false, and a failed test, when the
    /// layout has no such object.
    [[nodiscard]] bool visible(std::string_view name) const;
    [[nodiscard]] bool interactive(std::string_view name) const;
    /// Every cell image's colour as one character: '0' white, '1' black, '5' yellow, '-' the layout's,
    /// 'x' an image the layout lacks.
    [[nodiscard]] std::string cell_colors(std::int32_t n) const;
    /// The same for a grid of `width` x `height` cells.
    [[nodiscard]] std::string cell_colors(std::int32_t width, std::int32_t height) const;

    MemoryUi ui;
    MemoryLayouts layouts{ui};
    MemorySettings settings;
    MemoryInput input;
    MemorySystem system;
    /// The real combination files, counting how the solver reads them.
    FilesystemAssets files{NONOGRAM_ASSETS_DIR};
    RecordingAssets assets{files};
    ScreenConfig config;
    /// Runs searches at once, or holds them while `search.hold` is set.
    MemorySearchRunner search;
    /// Reads pictures as the test tells it (`pictures.tell`).
    MemoryPictureReader pictures;
    ScreenHost host;
};

}  // namespace nonogram::screens::testing
