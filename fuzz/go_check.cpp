// The Go check: a keypad screen's solve against a fresh solve of the same clue texts.
#include "fuzz/go_check.h"

#include <algorithm>
#include <variant>

#include "complete/puzzle.h"
#include "complete/solver.h"
#include "fuzz/check_support.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/solver_screen_core.h"

namespace nonogram::fuzz {
namespace {

// The null test comes first because every later test reads the colour through the pointer. The
// digits are the ones `cells_of_result` produces, so painted cells can be compared with a solved
// grid as plain strings; after a solve without a load error, an 'x', '-' or '?' therefore shows up
// as a difference.
char cell_character(const screens::MemoryUiObject* image) {
    if (image == nullptr) return 'x';
    if (image->color == screens::empty_cell_color) return '0';
    if (image->color == screens::filled_cell_color) return '1';
    if (image->color == screens::undetermined_cell_color) return '5';
    if (image->color == screens::layout_image_color) return '-';
    return '?';
}

char focus_mark(const screens::MemoryUiObject* image) {
    if (image == nullptr) return 'x';
    if (image->color == screens::layout_image_color) return 'l';
    if (image->color == screens::unfocused_line_color) return 'u';
    if (image->color == screens::focused_line_color) return 'f';
    return '?';
}

// An absent text is the bare word, so a message tells "no value" apart from a value that is empty.
std::string shown(const std::optional<std::string>& text) { return text ? quoted(*text) : "nothing"; }

// The names of the objects a view reads, each made once for the largest grid: formatting them
// anew for every view was a good part of what a fuzz input cost.
struct ViewNames {
    std::vector<std::string> rows;          // row k at k - 1
    std::vector<std::string> columns;       // column k at k - 1
    std::vector<std::string> focus_images;  // focus position k at k - 1
    std::vector<std::string> cells;         // cell image i at i
};

const ViewNames& view_names() {
    // The lambda runs once, on the first call; after that every view shares the same constant
    // lists, whatever the size of its grid.
    static const ViewNames names = [] {
        ViewNames made;
        for (std::int32_t k = 1; k <= largest_side; ++k) {
            made.rows.push_back(screens::row_label_name(k));
            made.columns.push_back(screens::column_label_name(k));
        }
        // Focus positions run through the columns and then the rows, so the largest grid needs
        // twice its side.
        for (std::int32_t k = 1; k <= 2 * largest_side; ++k) made.focus_images.push_back(screens::focus_image_name(k));
        // Cell images count from 0, unlike labels and focus images, so here the name's number is
        // also its index.
        for (std::int32_t i = 0; i < largest_side * largest_side; ++i) {
            made.cells.push_back(screens::cell_image_name(i));
        }
        return made;
    }();
    return names;
}

// The label of focus position `focus` (1..W columns, W+1..W+H rows) as the view holds it.
std::string* focused_label(KeypadView& view, std::int32_t width, std::int32_t focus) {
    // The real label counts bound both lookups, so a position past the labels of the view gives
    // null instead of an index out of range.
    const auto columns = static_cast<std::int32_t>(view.columns.size());
    const auto rows = static_cast<std::int32_t>(view.rows.size());
    // With a width of 5, focus 3 is `columns[2]` and focus 7 is `rows[1]`.
    if (focus >= 1 && focus <= width && focus <= columns) return &view.columns[static_cast<std::size_t>(focus - 1)];
    if (focus > width && focus - width <= rows) return &view.rows[static_cast<std::size_t>(focus - width - 1)];
    return nullptr;
}

// Only the exact text "0" counts: an empty label or "0." makes this false, even though tidying
// could still turn it into "0". `check_go` therefore asks it of the labels before they are tidied.
bool all_zero(const KeypadView& view) {
    const auto is_zero = [](const std::string& clue) { return clue == "0"; };
    return std::all_of(view.rows.begin(), view.rows.end(), is_zero) &&
           std::all_of(view.columns.begin(), view.columns.end(), is_zero);
}

// What a fresh solve of the clues gives: the load error shown, or the grid.
struct FreshSolve {
    // When this is set, the other fields keep their defaults, so two solves that failed with the
    // same error compare equal throughout.
    std::optional<std::string> error;
    std::string printed_grid;
    std::string result_string;
    bool impossible = false;
};

// Cells the blocks take with one gap between neighbours.
std::int64_t cells_needed(const std::vector<std::int64_t>& blocks) {
    std::int64_t cells = 0;
    for (std::int64_t block : blocks) cells += block;
    // Blocks 3 and 2 need 3 + 2 + 1 = 6 cells. No blocks need 0; without that case the gap count
    // would give -1.
    return blocks.empty() ? 0 : cells + static_cast<std::int64_t>(blocks.size()) - 1;
}

// The clues of one side as the complete solver takes them, or the error of the first that has
// no arrangement on a line of `length` cells.
std::optional<std::string> read_clues(const std::vector<std::string>& texts, std::int32_t length, LineKind kind,
                                      std::vector<complete::Clue>& clues) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::optional<std::vector<std::int64_t>> blocks = canonical_blocks(texts[k]);
        // The test for a missing value must stay first, since the second half dereferences it.
        if (!blocks || cells_needed(*blocks) > length) {
            // The kind of failure depends on the characters alone: a text made only of clue
            // characters that cannot be read or does not fit is a missing combination file, any
            // other text an invalid character.
            const bool charset = std::all_of(texts[k].begin(), texts[k].end(), is_clue_character);
            const LoadFailure failure{
                charset ? LoadFailureKind::NoCombinationFile : LoadFailureKind::InvalidCharacter, {}, {}, std::nullopt};
            // Lines are numbered from 1 in the message. Returning here leaves `clues` partly
            // filled, so a caller must not use it once an error is given.
            return LineLoadError{kind, static_cast<std::int32_t>(k + 1), texts[k], failure}.message();
        }
        clues.emplace_back(blocks->begin(), blocks->end());
    }
    return std::nullopt;
}

// The complete solver's line solving of the clues; a contradiction shows every cell empty.
FreshSolve solve_by_lines(const KeypadSize& size, const std::vector<std::string>& rows,
                          const std::vector<std::string>& columns) {
    FreshSolve fresh;
    std::vector<complete::Clue> row_clues;
    std::vector<complete::Clue> column_clues;
    // A row is as long as the grid is wide, a column as long as it is high. Rows are read first
    // and columns only if they all pass, so a bad row is the error given even when a column is bad
    // too; `compare_solves` needs the engine to name the same line.
    fresh.error = read_clues(rows, size.width(), LineKind::Row, row_clues);
    if (!fresh.error) fresh.error = read_clues(columns, size.height(), LineKind::Column, column_clues);
    if (fresh.error) return fresh;
    auto made = complete::Puzzle::make(std::move(row_clues), std::move(column_clues));
    if (const auto* reason = std::get_if<std::string>(&made)) {
        // A refusal is handled like a load error: `check_go` then expects this text as the
        // warning, so a screen showing anything else is reported.
        fresh.error = "the complete solver refuses the clues: " + *reason;
        return fresh;
    }
    const complete::LineSolveResult solved = complete::solve_by_lines(std::get<complete::Puzzle>(made));
    fresh.impossible = solved.status == complete::LineSolveResult::Status::Contradiction;
    fresh.printed_grid =
        print_grid(fresh.impossible ? complete::Grid(size.width(), size.height(), complete::Cell::Empty) : solved.grid);
    // The result string is the printed grid without its line breaks: "01" and "10" on two lines
    // become "0110".
    fresh.result_string = fresh.printed_grid;
    std::erase(fresh.result_string, '\n');
    return fresh;
}

// A new AppSolver's solve of the clues.
FreshSolve solve_by_engine(const SizeVariant& variant, const AssetReader& assets, LoadMode mode,
                           const std::vector<std::string>& rows, const std::vector<std::string>& columns) {
    FreshSolve fresh;
    // A solver made for this call alone carries nothing over from an earlier solve.
    AppSolver solver(variant, assets, mode);
    const SolveOutcome outcome = solver.solve(rows, columns);
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
        fresh.error = error->message();
        return fresh;
    }
    const auto& solved = std::get<SolvedGrid>(outcome);
    fresh.printed_grid = solved.printed_grid;
    fresh.result_string = solved.result_string;
    // A total of 0 is how the engine's outcome tells of contradictory clues; `compare_solves`
    // holds it against the line solver's Contradiction status.
    fresh.impossible = solved.total == 0;
    return fresh;
}

// The engine and line solving reach the same fixpoint from the same clues.
std::string compare_solves(const FreshSolve& engine, const FreshSolve& lines) {
    // Errors are compared first, because without a grid the later fields mean nothing.
    if (engine.error != lines.error) {
        return "the engine's load gives " + shown(engine.error) + ", line solving " + shown(lines.error);
    }
    if (engine.impossible != lines.impossible) {
        return std::string("the engine finds the clues ") + (engine.impossible ? "" : "not ") +
               "contradictory, line solving " + (lines.impossible ? "does" : "does not");
    }
    if (engine.printed_grid != lines.printed_grid) {
        return "the engine reaches " + quoted(engine.result_string) + ", line solving " + quoted(lines.result_string);
    }
    return "";
}

// The screen as it must be before the solve: the focused label without one trailing '.', every
// empty label "0", and Texte_valeur_case showing the focused clue.
KeypadView tidied_view(const KeypadSize& size, std::int32_t focus, const KeypadView& before) {
    KeypadView tidied = before;
    // The pointer leads into the copy, so edits through it change `tidied` and leave `before`
    // alone.
    if (std::string* clue = focused_label(tidied, size.width(), focus)) {
        // The '.' must go before empty labels are filled: a focused "." becomes "" and then "0",
        // while the shown value, taken in between, stays "". Only one '.' is dropped, so "3.."
        // becomes "3.", and lines without the focus keep theirs.
        if (!clue->empty() && clue->back() == '.') clue->pop_back();
        tidied.shown_value = *clue;
    }
    for (std::vector<std::string>* side : {&tidied.rows, &tidied.columns}) {
        for (std::string& clue : *side) {
            if (clue.empty()) clue = "0";
        }
    }
    return tidied;
}

// The first field of the screen that differs from what the fresh solve says.
std::string difference(const KeypadView& after, const KeypadView& expected) {
    // This equality decides; the tests below only choose the message, and the last return covers
    // the fields they do not name.
    if (after == expected) return "";
    if (after.resultats != expected.resultats) return "Resultats differs from a fresh solve";
    if (after.saved != expected.saved) {
        return "saved result " + shown(after.saved) + ", fresh solve " + shown(expected.saved);
    }
    if (after.cells != expected.cells) return "cells painted " + after.cells + ", fresh solve " + expected.cells;
    if (after.warning != expected.warning) {
        return "warning " + quoted(after.warning) + ", expected " + quoted(expected.warning);
    }
    return "Go changed the screen otherwise than a fresh solve says";
}

}  // namespace

KeypadView read_view(const KeypadSize& size, const screens::MemoryUi& ui, const screens::MemorySettings& settings,
                     bool with_cells) {
    const ViewNames& names = view_names();
    const auto at = [](const std::vector<std::string>& list, std::int32_t k) -> const std::string& {
        return list[static_cast<std::size_t>(k)];
    };
    KeypadView view;
    view.rows.reserve(static_cast<std::size_t>(size.height()));
    for (std::int32_t k = 1; k <= size.height(); ++k) {
        view.rows.push_back(ui.text(at(names.rows, k - 1)).value_or("<none>"));
    }
    view.columns.reserve(static_cast<std::size_t>(size.width()));
    for (std::int32_t k = 1; k <= size.width(); ++k) {
        view.columns.push_back(ui.text(at(names.columns, k - 1)).value_or("<none>"));
    }
    view.resultats = ui.text("Resultats").value_or("<none>");
    view.warning = ui.text("Texte_avertissement").value_or("<none>");
    view.shown_value = ui.text("Texte_valeur_case").value_or("<none>");
    view.focus_text = ui.text("Texte_focus").value_or("<none>");
    view.focus_marks.reserve(static_cast<std::size_t>(size.lines()));
    for (std::int32_t k = 1; k <= size.lines(); ++k) {
        view.focus_marks += focus_mark(ui.find(at(names.focus_images, k - 1)));
    }
    const screens::MemoryUiObject* question = ui.find(screens::erase_question_name);
    // A question object that does not exist counts as hidden.
    view.erase_question_shown = question != nullptr && question->visible;
    view.erase_question_text = ui.text(screens::erase_question_text_name).value_or("<none>");
    view.saved = settings.get_text(size.saved_result_key());
    // Views are compared whole, so both sides of a comparison need the same `with_cells`.
    if (!with_cells) return view;
    view.cells.reserve(static_cast<std::size_t>(size.cells()));
    for (std::int32_t i = 0; i < size.cells(); ++i) view.cells += cell_character(ui.find(at(names.cells, i)));
    return view;
}

KeypadView read_view(const SizeVariant& variant, const screens::MemoryUi& ui, const screens::MemorySettings& settings,
                     bool with_cells) {
    // The dereference relies on the variant's side being one that `KeypadSize::of` accepts.
    return read_view(*KeypadSize::of(variant.size, variant.size), ui, settings, with_cells);
}

std::string cells_of_result(const std::string& result_string) {
    std::string cells;
    // Anything but '0' and '1' is an undetermined cell, which `cell_character` reads as '5'.
    for (char c : result_string) cells += (c == '0' || c == '1') ? c : '5';
    return cells;
}

std::string check_go(const KeypadSize& size, const AssetReader& assets, LoadMode mode, std::int32_t focus,
                     const KeypadView& before, const KeypadView& after) {
    // In this case Go must not tidy, solve or save: apart from the warning, the whole view has to
    // equal the one before. Both views must have been read with their cells.
    if (all_zero(before)) {
        KeypadView expected = before;
        expected.warning = screens::only_zero_message;
        return after == expected ? "" : "Go on clues all \"0\" did more than show \"Only 0\"";
    }

    const KeypadView tidied = tidied_view(size, focus, before);
    // Once the labels are known to match, solving the tidied texts is the same as solving what the
    // screen now shows.
    if (after.rows != tidied.rows || after.columns != tidied.columns) return "Go left the clue labels otherwise than tidied";
    if (after.shown_value != tidied.shown_value) {
        return "Texte_valeur_case reads " + quoted(after.shown_value) + " after Go, not the focused clue " +
               quoted(tidied.shown_value);
    }

    const FreshSolve fresh = solve_by_lines(size, tidied.rows, tidied.columns);
    // Grids without combination files have no variant, and only line solving judges them.
    if (const std::optional<SizeVariant> variant = size.combination_variant()) {
        const FreshSolve engine = solve_by_engine(*variant, assets, mode, tidied.rows, tidied.columns);
        if (std::string fault = compare_solves(engine, fresh); !fault.empty()) return fault;
    }
    // Starting from the tidied view makes every field not set below one that Go must leave alone.
    // After a load error the printed, saved and painted grids stay as they were, and after an
    // ordinary solve so does the earlier warning.
    KeypadView expected = tidied;
    if (fresh.error) {
        expected.warning = *fresh.error;
    } else {
        expected.resultats = fresh.printed_grid;
        expected.saved = fresh.result_string;
        expected.cells = cells_of_result(fresh.result_string);
        // Contradictory clues still print, save and paint a grid, the all-empty one; the message
        // comes on top of it.
        if (fresh.impossible) expected.warning = screens::impossible_message;
    }
    return difference(after, expected);
}

std::string check_go(const SizeVariant& variant, const AssetReader& assets, LoadMode mode, std::int32_t focus,
                     const KeypadView& before, const KeypadView& after) {
    return check_go(*KeypadSize::of(variant.size, variant.size), assets, mode, focus, before, after);
}

}  // namespace nonogram::fuzz
