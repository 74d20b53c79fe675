// What the keypad screens and the tutorial share: field check, solve of the clue widgets, painting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/size_table.h"
#include "engine/solver.h"
#include "screens/line_logic.h"
#include "screens/platform.h"
#include "screens/saved_result.h"
#include "screens/screen.h"

namespace nonogram::screens {

/// Combination files are read whole on Android, line by line elsewhere.
[[nodiscard]] LoadMode load_mode_for(PlatformId platform);

/// One solver screen's state and behaviour over a grid of W columns and H rows. Every UI object
/// is reached by name through the `Ui`, so one missing from a layout is simply skipped.
class SolverScreenCore {
public:
    /// `combinations`: the row of the size table whose combination files solve the grid (its size
    /// is both sides); nothing to solve by line logic. Touches no UI. `services` must outlive the
    /// object. Precondition: both sides within 1..largest_grid_side, and a given row of the size
    /// table of their size.
    SolverScreenCore(std::int32_t width, std::int32_t height, ClueWidgetKind widgets,
                     const std::optional<SizeVariant>& combinations, ScreenServices services);

    /// Columns, and the cells of a row.
    [[nodiscard]] std::int32_t width() const { return width_; }
    /// Rows, and the cells of a column.
    [[nodiscard]] std::int32_t height() const { return height_; }
    [[nodiscard]] ScreenServices& services() { return services_; }
    /// The line store of the last solve; nothing on a grid solved by line logic.
    [[nodiscard]] const AppSolver* solver() const { return solver_ ? &*solver_ : nullptr; }

    /// Name of the clue widget of row / column k: "Row k" / "Column k" on a keypad screen,
    /// "Ligne<k>" / "Colonne<k>" on the tutorial.
    [[nodiscard]] std::string row_clue_name(std::int32_t row) const;
    [[nodiscard]] std::string column_clue_name(std::int32_t column) const;
    /// Cells of the line whose clue widget is `clue_name`: the width for a row, the height for a
    /// column, and the longer side for a name of neither kind.
    [[nodiscard]] std::int32_t line_length_of(std::string_view clue_name) const;

    /// Text of a UI object; the empty text when the layout has no such object.
    [[nodiscard]] std::string text_of(std::string_view name) const;

    /// Paints the cell image `Image_a_colorer`: "0" white, "1" black, any other text yellow.
    void Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule);

    /// Paints cell image i from character i of `result`, for i below W * H and below the
    /// length of `result`; cells past its end keep their colour.
    void paint(std::string_view result);

    /// The field check of the clue field named `Case_active`: writes the repaired text back
    /// and the warning, if the check gives one.
    void Verification_clavier(std::string_view Case_active);

    /// Go steps shared by every solver screen: empty clue widgets become "0", the W + H clues
    /// are solved, `Resultats` shows the printed grid and the result string is kept. On a clue
    /// that cannot be solved the warning label shows why and nothing is returned.
    [[nodiscard]] std::optional<ScreenSolve> solve_clue_widgets();

    /// The result string of the last solve, or the saved result read at creation.
    std::string Resultat_a_afficher_sans_retour_ligne;

private:
    ScreenServices services_;
    std::int32_t width_;
    std::int32_t height_;
    ClueWidgetKind widgets_;
    std::optional<AppSolver> solver_;
};

}  // namespace nonogram::screens
