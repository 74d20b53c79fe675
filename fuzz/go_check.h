// What a keypad screen shows, and the check that a Go press showed what a fresh solve of its clues gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "support/memory_platform.h"

namespace nonogram::fuzz {

/// Everything of a keypad screen that its operations may change, read from the in-memory platform.
struct KeypadView {
    std::vector<std::string> rows;     ///< clue label texts, rows 1..H
    std::vector<std::string> columns;  ///< clue label texts, columns 1..W
    std::string resultats;
    std::string warning;
    std::string shown_value;  ///< Texte_valeur_case
    std::string focus_text;   ///< Texte_focus
    /// One character per focus image, by focus position: 'l' the layout's colour, 'u' the
    /// unfocused colour, 'f' the focus colour, '?' another, 'x' missing.
    std::string focus_marks;
    bool erase_question_shown = false;
    std::string erase_question_text;
    std::optional<std::string> saved;
    /// One character per cell image: '0' white, '1' black, '5' yellow, '-' not painted, '?' other.
    std::string cells;
    bool operator==(const KeypadView&) const = default;
};

/// `with_cells` false leaves `cells` empty: reading W * H images is most of the cost of a view.
[[nodiscard]] KeypadView read_view(const KeypadSize& size, const screens::MemoryUi& ui,
                                   const screens::MemorySettings& settings, bool with_cells = true);
/// The same for one of the four squares of the size table.
[[nodiscard]] KeypadView read_view(const SizeVariant& variant, const screens::MemoryUi& ui,
                                   const screens::MemorySettings& settings, bool with_cells = true);

/// Checks one Go press, given the screen before and after it and its focus position then: the
/// "Only 0" refusal, the tidying of the clue labels, and that the grid printed, saved and painted
/// (or the load error shown) is exactly what a fresh solve gives for the clue labels as they read
/// after the press: the complete solver's line solving on every grid, and on the four squares of
/// the combination files a new `AppSolver` too, which must reach the same. Empty when all holds,
/// otherwise what differs.
[[nodiscard]] std::string check_go(const KeypadSize& size, const AssetReader& assets, LoadMode mode, std::int32_t focus,
                                   const KeypadView& before, const KeypadView& after);
/// The same for one of the four squares of the size table.
[[nodiscard]] std::string check_go(const SizeVariant& variant, const AssetReader& assets, LoadMode mode,
                                   std::int32_t focus, const KeypadView& before, const KeypadView& after);

/// The cell characters of `read_view` for a result string.
[[nodiscard]] std::string cells_of_result(const std::string& result_string);

}  // namespace nonogram::fuzz
