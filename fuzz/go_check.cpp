// The Go check: a keypad screen's solve against a fresh solve of the same clue texts.
#include "fuzz/go_check.h"

#include <variant>

#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/solver_screen_core.h"

namespace nonogram::fuzz {
namespace {

char cell_character(const screens::MemoryUiObject* image) {
    if (image == nullptr) return 'x';
    if (image->color == screens::empty_cell_color) return '0';
    if (image->color == screens::filled_cell_color) return '1';
    if (image->color == screens::undetermined_cell_color) return '5';
    if (image->color == screens::layout_image_color) return '-';
    return '?';
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string shown(const std::optional<std::string>& text) { return text ? quoted(*text) : "nothing"; }

// The label of focus position `focus` (1..N columns, N+1..2N rows) as the view holds it.
std::string* focused_label(KeypadView& view, std::int32_t n, std::int32_t focus) {
    if (focus >= 1 && focus <= n) return &view.columns[static_cast<std::size_t>(focus - 1)];
    if (focus > n && focus <= 2 * n) return &view.rows[static_cast<std::size_t>(focus - n - 1)];
    return nullptr;
}

bool all_zero(const KeypadView& view) {
    for (const std::string& clue : view.rows) {
        if (clue != "0") return false;
    }
    for (const std::string& clue : view.columns) {
        if (clue != "0") return false;
    }
    return true;
}

}  // namespace

KeypadView read_view(const SizeVariant& variant, const screens::MemoryUi& ui, const screens::MemorySettings& settings,
                     bool with_cells) {
    KeypadView view;
    const std::int32_t n = variant.size;
    for (std::int32_t k = 1; k <= n; ++k) view.rows.push_back(ui.text(screens::row_label_name(k)).value_or("<none>"));
    for (std::int32_t k = 1; k <= n; ++k) {
        view.columns.push_back(ui.text(screens::column_label_name(k)).value_or("<none>"));
    }
    view.resultats = ui.text("Resultats").value_or("<none>");
    view.warning = ui.text("Texte_avertissement").value_or("<none>");
    view.shown_value = ui.text("Texte_valeur_case").value_or("<none>");
    view.saved = settings.get_text(variant.saved_result_key());
    if (!with_cells) return view;
    for (std::int32_t i = 0; i < n * n; ++i) view.cells += cell_character(ui.find(screens::cell_image_name(i)));
    return view;
}

std::string cells_of_result(const std::string& result_string) {
    std::string cells;
    for (char c : result_string) cells += (c == '0' || c == '1') ? c : '5';
    return cells;
}

std::string check_go(const SizeVariant& variant, const AssetReader& assets, LoadMode mode, std::int32_t focus,
                     const KeypadView& before, const KeypadView& after) {
    const std::int32_t n = variant.size;
    if (all_zero(before)) {
        KeypadView expected = before;
        expected.warning = screens::only_zero_message;
        return after == expected ? "" : "Go on clues all \"0\" did more than show \"Only 0\"";
    }

    // The clues the press had to solve: the focused label without one trailing '.', then every
    // empty label as "0".
    KeypadView tidied = before;
    if (std::string* clue = focused_label(tidied, n, focus); clue != nullptr && !clue->empty() && clue->back() == '.') {
        clue->pop_back();
    }
    if (const std::string* clue = focused_label(tidied, n, focus)) tidied.shown_value = *clue;
    for (std::string& clue : tidied.rows) {
        if (clue.empty()) clue = "0";
    }
    for (std::string& clue : tidied.columns) {
        if (clue.empty()) clue = "0";
    }
    if (after.rows != tidied.rows || after.columns != tidied.columns) return "Go left the clue labels otherwise than tidied";
    if (after.shown_value != tidied.shown_value) {
        return "Texte_valeur_case reads " + quoted(after.shown_value) + " after Go, not the focused clue " +
               quoted(tidied.shown_value);
    }

    AppSolver fresh(variant, assets, mode);
    const SolveOutcome outcome = fresh.solve(tidied.rows, tidied.columns);
    KeypadView expected = tidied;
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
        expected.warning = error->message();
    } else {
        const auto& solved = std::get<SolvedGrid>(outcome);
        expected.resultats = solved.printed_grid;
        expected.saved = solved.result_string;
        expected.cells = cells_of_result(solved.result_string);
        if (solved.total == 0) expected.warning = screens::impossible_message;
    }
    if (after == expected) return "";
    if (after.resultats != expected.resultats) return "Resultats differs from a fresh solve";
    if (after.saved != expected.saved) return "saved result " + shown(after.saved) + ", fresh solve " + shown(expected.saved);
    if (after.cells != expected.cells) return "cells painted " + after.cells + ", fresh solve " + expected.cells;
    if (after.warning != expected.warning) {
        return "warning " + quoted(after.warning) + ", expected " + quoted(expected.warning);
    }
    return "Go changed the screen otherwise than a fresh solve says";
}

}  // namespace nonogram::fuzz
