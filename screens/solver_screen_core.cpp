// The behaviour shared by the keypad screens and the tutorial.
#include "screens/solver_screen_core.h"

#include <vector>

#include "screens/clue_checks.h"
#include "screens/layout_names.h"
#include "screens/text_units.h"

namespace nonogram::screens {

LoadMode load_mode_for(PlatformId platform) {
    return platform == PlatformId::Android ? LoadMode::WholeText : LoadMode::LineByLine;
}

SolverScreenCore::SolverScreenCore(const SizeVariant& variant, ScreenServices services)
    : services_(services), solver_(variant, services.assets, load_mode_for(services.system.platform())) {}

std::string SolverScreenCore::row_clue_name(std::int32_t row) const {
    return variant().clue_widgets == ClueWidgetKind::Label ? row_label_name(row) : row_field_name(row);
}

std::string SolverScreenCore::column_clue_name(std::int32_t column) const {
    return variant().clue_widgets == ClueWidgetKind::Label ? column_label_name(column) : column_field_name(column);
}

std::string SolverScreenCore::text_of(std::string_view name) const { return services_.ui.text(name).value_or(""); }

void SolverScreenCore::Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule) {
    Rgba8 color = undetermined_cell_color;
    if (valeur_cellule == "0") {
        color = empty_cell_color;
    } else if (valeur_cellule == "1") {
        color = filled_cell_color;
    }
    services_.ui.set_color(Image_a_colorer, color);
}

void SolverScreenCore::paint(std::string_view result) {
    // Counted the way the UI counts characters, so a stray non-ASCII character in a stored
    // result takes one cell, as any other character would.
    const std::string characters = one_char_per_utf16_unit(result);
    const std::int32_t n = size();
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    const std::size_t painted = characters.size() < cells ? characters.size() : cells;
    for (std::size_t i = 0; i < painted; ++i) {
        Colorier_case(cell_image_name(static_cast<std::int32_t>(i)), std::string_view(&characters[i], 1));
    }
}

void SolverScreenCore::Verification_clavier(std::string_view Case_active) {
    const std::optional<std::string> text = services_.ui.text(Case_active);
    if (!text) return;
    const CheckOutcome outcome = check_clue_field(*text, size());
    // Written only when repaired, so an unchanged field sees no change event of its own.
    if (outcome.text != *text) services_.ui.set_text(Case_active, outcome.text);
    if (outcome.warning) services_.ui.set_text("Texte_avertissement", *outcome.warning);
}

std::optional<SolvedGrid> SolverScreenCore::solve_clue_widgets() {
    const std::int32_t n = size();
    std::vector<std::string> rows;
    std::vector<std::string> columns;
    rows.reserve(static_cast<std::size_t>(n));
    columns.reserve(static_cast<std::size_t>(n));
    // A widget missing from the layout reads as empty and is solved as "0", like an empty one.
    auto clue_of = [this](const std::string& name) {
        std::string clue = text_of(name);
        if (clue.empty()) {
            services_.ui.set_text(name, "0");
            clue = "0";
        }
        return clue;
    };
    for (std::int32_t k = 1; k <= n; ++k) rows.push_back(clue_of(row_clue_name(k)));
    for (std::int32_t k = 1; k <= n; ++k) columns.push_back(clue_of(column_clue_name(k)));

    SolveOutcome outcome = solver_.solve(rows, columns);
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
        services_.ui.set_text("Texte_avertissement", error->message());
        return std::nullopt;
    }
    SolvedGrid& solved = std::get<SolvedGrid>(outcome);
    services_.ui.set_text("Resultats", solved.printed_grid);
    Resultat_a_afficher_sans_retour_ligne = solved.result_string;
    return std::move(solved);
}

}  // namespace nonogram::screens
