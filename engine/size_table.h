// The grid sizes the app solves and what differs between their screen classes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nonogram {

/// How a screen holds its clues: labels edited by the keypad, or text input fields.
enum class ClueWidgetKind { Label, Field };

/// One row of the size table: everything that distinguishes one solver screen class from another.
struct SizeVariant {
    std::string_view class_name;      ///< "Resolution_x15"
    std::int32_t size;                ///< N: rows = columns = N
    std::string_view screen_name;     ///< screen the menu loads: "SampleScene"
    std::string_view full_line_clue;  ///< clue text answered as an all-filled line: "15"
    std::int32_t position_bound;      ///< bound of the analysis position loop
    ClueWidgetKind clue_widgets;
    bool keeps_saved_result;          ///< keypad screens keep "Saugarde_X" + N; the tutorial does not

    /// N characters '0': the only combination of the clue "0".
    [[nodiscard]] std::string empty_combination() const { return std::string(static_cast<std::size_t>(size), '0'); }
    /// N characters '1': the only combination of the full-line clue.
    [[nodiscard]] std::string filled_combination() const { return std::string(static_cast<std::size_t>(size), '1'); }
    /// Settings key of this size's saved result: "Saugarde_X15".
    [[nodiscard]] std::string saved_result_key() const;
};

inline constexpr SizeVariant Resolution_x8{"Resolution_x8", 8, "Niveau_X8", "8", 8, ClueWidgetKind::Label, true};
inline constexpr SizeVariant Resolution_x10{"Resolution_x10", 10, "Niveau_X10", "10", 10, ClueWidgetKind::Label, true};
inline constexpr SizeVariant Resolution_x12{"Resolution_x12", 12, "Niveau_X12", "12", 12, ClueWidgetKind::Label, true};
inline constexpr SizeVariant Resolution_x15{"Resolution_x15", 15, "SampleScene", "15", 15, ClueWidgetKind::Label, true};
inline constexpr SizeVariant Resolution_demo{"Resolution_demo", 15, "Demo", "15", 15, ClueWidgetKind::Field, false};

/// The five screen classes, keypad screens first in increasing size.
inline constexpr std::array<SizeVariant, 5> size_variants{Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15,
                                                          Resolution_demo};

/// The widths for which combination files exist.
inline constexpr std::array<std::int32_t, 4> combination_widths{8, 10, 12, 15};

/// The keypad screen of grid size n, if the app has one.
[[nodiscard]] std::optional<SizeVariant> keypad_variant_for_size(std::int32_t n);

/// The screen class loaded under `screen_name` ("SampleScene", "Demo", ...), if it is a solver screen.
[[nodiscard]] std::optional<SizeVariant> variant_for_screen(std::string_view screen_name);

/// The keypad screen loaded under `screen_name`; nothing for the tutorial and every other name.
[[nodiscard]] std::optional<SizeVariant> keypad_variant_for_screen(std::string_view screen_name);

/// The shortest and the longest side of a keypad solver screen's grid.
inline constexpr std::int32_t smallest_side = 2;
inline constexpr std::int32_t largest_side = 30;

/// A side as one or two decimal digits ("7", "07", "30"), whatever its range; nothing for any
/// other text.
[[nodiscard]] std::optional<std::int32_t> side_of_digits(std::string_view text);

/// The grid of one keypad solver screen: `width` columns and `height` rows, each from 2 to 30.
/// Every keypad screen is one of these; the squares with combination files (8, 10, 12, 15) are
/// those whose `combination_variant` is their row of the size table above, and they keep its
/// screen name. The others are named, and keep their values, by their sides:
///
/// | grid    | screen name     | saved result      | kept clues       |
/// |---------|-----------------|-------------------|------------------|
/// | 8 x 8   | "Niveau_X8"     | "Saugarde_X8"     | "Indices_X8"     |
/// | 15 x 15 | "SampleScene"   | "Saugarde_X15"    | "Indices_X15"    |
/// | 20 x 20 | "Niveau_X20"    | "Saugarde_X20"    | "Indices_X20"    |
/// | 20 x 30 | "Niveau_X20x30" | "Saugarde_X20x30" | "Indices_X20x30" |
///
/// A square is written by its side alone, a rectangle as width "x" height (20 columns, 30 rows).
class KeypadSize {
public:
    /// Nothing when a side is outside 2..30.
    [[nodiscard]] static std::optional<KeypadSize> of(std::int32_t width, std::int32_t height);

    [[nodiscard]] std::int32_t width() const { return width_; }
    [[nodiscard]] std::int32_t height() const { return height_; }
    /// Cells of the grid: width * height.
    [[nodiscard]] std::int32_t cells() const { return width_ * height_; }
    /// Lines of the grid, that is focus positions: width + height.
    [[nodiscard]] std::int32_t lines() const { return width_ + height_; }

    /// The row of the size table whose combination files solve this grid: the four squares only.
    [[nodiscard]] std::optional<SizeVariant> combination_variant() const;
    /// "8" for a square, "20x30" for a rectangle: what follows "Niveau_X", "Saugarde_X", "Indices_X".
    [[nodiscard]] std::string size_text() const;
    /// The screen of this grid: "Niveau_X8" ... "SampleScene" for the four squares of the size
    /// table, otherwise "Niveau_X" + `size_text()`.
    [[nodiscard]] std::string screen_name() const;
    /// Settings key of the saved result: "Saugarde_X" + `size_text()`.
    [[nodiscard]] std::string saved_result_key() const;
    /// Settings key of the clues typed on the screen: "Indices_X" + `size_text()`.
    [[nodiscard]] std::string kept_clues_key() const;

    friend bool operator==(const KeypadSize&, const KeypadSize&) = default;

private:
    KeypadSize(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    std::int32_t width_;
    std::int32_t height_;
};

/// The grid a size text stands for: exactly the texts `KeypadSize::size_text` gives ("20",
/// "20x30"); nothing for "20x20", "08", a side outside 2..30 or anything else.
[[nodiscard]] std::optional<KeypadSize> keypad_size_for_text(std::string_view size_text);

/// The keypad grid a screen name stands for: exactly the names `KeypadSize::screen_name` gives,
/// so "Niveau_X15" (the 15 x 15 screen is "SampleScene"), "Niveau_X8x8", "Niveau_X08", and a
/// size outside 2..30 ("Niveau_X31", "Niveau_X1x5") stand for none.
[[nodiscard]] std::optional<KeypadSize> keypad_size_for_screen(std::string_view screen_name);

}  // namespace nonogram
