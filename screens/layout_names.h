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

/// Every screen name the app can load.
[[nodiscard]] std::vector<std::string_view> all_screen_names();

/// The layouts a front end provides: the menu's, the tutorial's, and one keypad layout that
/// every solver size shares.
enum class LayoutKind { Menu, Keypad, Tutorial };

struct ScreenLayout {
    LayoutKind kind;
    /// N of the grid: the solver size of a keypad layout, 15 for the tutorial, 0 for the menu.
    std::int32_t size;
};

/// The layout that shows `screen_name`; nothing for a name the app does not have.
[[nodiscard]] std::optional<ScreenLayout> layout_of(std::string_view screen_name);

/// What a named UI object is, so an in-memory layout can stand in for the real one.
enum class UiObjectKind { Label, Field, Image, Button, Group };

struct UiObjectName {
    std::string name;
    UiObjectKind kind;
};

/// The objects the screens look up or bind to in the layout of `screen_name`; empty for an
/// unknown name.
[[nodiscard]] std::vector<UiObjectName> required_objects(std::string_view screen_name);

/// "Image1 (" + i + ")": cell image i, row i / N + 1, column i % N + 1.
[[nodiscard]] std::string cell_image_name(std::int32_t index);
/// "Image2 (" + k + ")": focus image of focus position k (1..N columns, N+1..2N rows).
[[nodiscard]] std::string focus_image_name(std::int32_t position);
/// "Row n" / "Column n": the clue label of a line on a keypad screen.
[[nodiscard]] std::string row_label_name(std::int32_t row);
[[nodiscard]] std::string column_label_name(std::int32_t column);
/// "Ligne<k>" / "Colonne<k>": the clue field of a line on the tutorial.
[[nodiscard]] std::string row_field_name(std::int32_t row);
[[nodiscard]] std::string column_field_name(std::int32_t column);

}  // namespace nonogram::screens
