// The behaviour shared by the keypad screens and the tutorial.
#include "screens/solver_screen_core.h"

#include <stdexcept>
#include <vector>

#include "screens/clue_checks.h"
#include "screens/layout_names.h"
#include "screens/text_units.h"

namespace nonogram::screens {

// Turns the clue texts held by a screen's widgets into a solved grid and paints it, reaching every
// UI object by name. The constructor settles the way of solving: given a size-table row it builds
// the combination-file solver, and without one the clues go to line logic. solve_clue_widgets
// gathers the clues, runs that solver and keeps the result string in
// Resultat_a_afficher_sans_retour_ligne, but paints no cell, so a caller hands the string to paint
// afterwards. The field check works apart from this, on one widget at a time.
LoadMode load_mode_for(PlatformId platform) {
    return platform == PlatformId::Android ? LoadMode::WholeText : LoadMode::LineByLine;
}

SolverScreenCore::SolverScreenCore(std::int32_t width, std::int32_t height, ClueWidgetKind widgets,
                                   const std::optional<SizeVariant>& combinations, ScreenServices services)
    : services_(services), width_(width), height_(height), widgets_(widgets) {
    // Throwing here keeps negative sides out of the object, which the later casts of width_ and
    // height_ to std::size_t rely on.
    if (width < 1 || width > largest_grid_side || height < 1 || height > largest_grid_side) {
        throw std::invalid_argument("a solver screen's sides run from 1 to " + std::to_string(largest_grid_side));
    }
    if (combinations) {
        // The solver is built from the size-table row alone and is not told the two sides. With
        // the row for size 10, a grid 10 wide and 15 high would hand it 15 row clues.
        if (combinations->size != width || combinations->size != height) {
            throw std::invalid_argument("combination files solve a square of their own width");
        }
        solver_.emplace(*combinations, services.assets, load_mode_for(services.system.platform()));
    }
}

std::string SolverScreenCore::row_clue_name(std::int32_t row) const {
    return widgets_ == ClueWidgetKind::Label ? row_label_name(row) : row_field_name(row);
}

std::string SolverScreenCore::column_clue_name(std::int32_t column) const {
    return widgets_ == ClueWidgetKind::Label ? column_label_name(column) : column_field_name(column);
}

std::int32_t SolverScreenCore::line_length_of(std::string_view clue_name) const {
    // substr cuts its count to the text's length, so a name shorter than the prefix compares
    // unequal instead of throwing.
    const auto starts = [clue_name](std::string_view prefix) { return clue_name.substr(0, prefix.size()) == prefix; };
    if (starts("Row ") || starts("Ligne")) return width_;
    if (starts("Column ") || starts("Colonne")) return height_;
    return width_ > height_ ? width_ : height_;
}

std::string SolverScreenCore::text_of(std::string_view name) const { return services_.ui.text(name).value_or(""); }

void SolverScreenCore::Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule) {
    // A code of one character is painted by its colour; any other text is undetermined.
    services_.ui.set_color(Image_a_colorer, cell_code_color(valeur_cellule.size() == 1 ? valeur_cellule[0] : '5'));
}

void SolverScreenCore::paint(std::string_view result) {
    // Counted the way the UI counts characters, so a stray non-ASCII character in a stored
    // result takes one cell, as any other character would.
    const std::string characters = one_char_per_utf16_unit(result);
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // A 15 x 15 grid has 225 cells: a result of 230 characters paints 225 of them, one of 100
    // paints cells 0 to 99.
    const std::size_t painted = characters.size() < cells ? characters.size() : cells;
    for (std::size_t i = 0; i < painted; ++i) {
        Colorier_case(cell_image_name(static_cast<std::int32_t>(i)), std::string_view(&characters[i], 1));
    }
}

void SolverScreenCore::Verification_clavier(std::string_view Case_active) {
    const std::optional<std::string> text = services_.ui.text(Case_active);
    // Asked of the UI directly because text_of cannot tell a missing field from an empty one.
    if (!text) return;
    const CheckOutcome outcome = check_clue_field(*text, line_length_of(Case_active));
    // Written only when repaired, so an unchanged field sees no change event of its own.
    if (outcome.text != *text) services_.ui.set_text(Case_active, outcome.text);
    if (outcome.warning) services_.ui.set_text(warning_label_name, *outcome.warning);
}

std::optional<ScreenSolve> SolverScreenCore::solve_clue_widgets() {
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    rows.reserve(static_cast<std::size_t>(height_));
    columns.reserve(static_cast<std::size_t>(width_));
    // A widget missing from the layout reads as empty and is solved as "0", like an empty one.
    auto clue_of = [this](const std::string& name) {
        std::string clue = text_of(name);
        if (clue.empty()) {
            services_.ui.set_text(name, "0");
            clue = "0";
        }
        return clue;
    };
    for (std::int32_t k = 1; k <= height_; ++k) rows.push_back(clue_of(row_clue_name(k)));
    for (std::int32_t k = 1; k <= width_; ++k) columns.push_back(clue_of(column_clue_name(k)));

    // The empty ScreenSolve is only a starting value. Either branch replaces it, so a
    // LineLoadError from either solver meets the single check below.
    ScreenSolveOutcome outcome = ScreenSolve{};
    if (solver_) {
        SolveOutcome solved = solver_->solve(rows, columns);
        if (auto* grid = std::get_if<SolvedGrid>(&solved)) {
            outcome = ScreenSolve{std::move(grid->printed_grid), std::move(grid->result_string), grid->total == 0};
        } else {
            outcome = std::move(std::get<LineLoadError>(solved));
        }
    } else {
        outcome = solve_by_line_logic(rows, columns, width_, height_);
    }
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
        // Returning from here leaves the results label and the kept result string as the previous
        // solve set them.
        services_.ui.set_text(warning_label_name, error->message());
        return std::nullopt;
    }
    ScreenSolve& solved = std::get<ScreenSolve>(outcome);
    services_.ui.set_text(results_label_name, solved.printed_grid);
    Resultat_a_afficher_sans_retour_ligne = solved.result_string;
    // `solved` is a reference into `outcome`, so without std::move the return would copy the grid
    // texts.
    return std::move(solved);
}

}  // namespace nonogram::screens
