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

}  // namespace nonogram
