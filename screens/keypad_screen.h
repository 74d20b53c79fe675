// The keypad solver screens: one class over every grid of the size table, from 2 x 2 to 30 x 30,
// the four squares of the combination files (Resolution_x8 ... Resolution_x15) among them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/size_table.h"
#include "screens/kept_clues.h"
#include "screens/picture_lines.h"
#include "screens/platform.h"
#include "screens/screen.h"
#include "screens/solve_assistant.h"
#include "screens/solver_screen_core.h"

namespace nonogram::screens {

/// Colour of the focus image of every line but the focused one.
inline constexpr Rgba8 unfocused_line_color{32, 217, 248, 111};
/// Colour of the focus image of the focused line.
inline constexpr Rgba8 focused_line_color{255, 0, 0, 255};

/// Key codes of `Clic_clavier`: 0..9 digits, then these.
inline constexpr std::int32_t key_dot = 10;
inline constexpr std::int32_t key_delete = 11;
inline constexpr std::int32_t key_next_line = 12;
inline constexpr std::int32_t key_previous_line = 13;

/// The keypad code of a key of a physical keyboard, named as browsers name keys (the `key` of a
/// keyboard event): "0" ... "9" digits; "." and "," the '.' key; " " a block separator, which
/// the screen types as '.'; "Backspace" and "Delete" delete; "Enter", "Tab", "ArrowDown" and
/// "ArrowRight" the next line; "Shift+Tab", "Shift+Enter", "ArrowUp" and "ArrowLeft" the
/// previous line. "Shift+" before any other key changes nothing; a key held with "Ctrl+",
/// "Alt+" or "Meta+" is a shortcut, not typing, and has no code, nor has any other key.
[[nodiscard]] std::optional<std::int32_t> keypad_code_for_key(std::string_view key);

class KeypadScreen final : public Screen {
public:
    /// Touches no UI. The four squares of the combination files solve with them, every other
    /// grid by line logic.
    KeypadScreen(const KeypadSize& size, ScreenServices services);

    /// Hides the erase question and Cancel, restores the kept clues ("Indices_X" + the size) into
    /// their labels, marks the lines a picture read with doubt (`PictureLines`) and repaints the
    /// cells from the saved result ("Saugarde_X" + the size), each if there is one.
    void creation_step() override;
    /// Applies the reply of a search that has ended; Back (Escape) held down: back to the main menu.
    void frame_step() override;

    /// Loads the main menu.
    void Afficher_Menu_principal();
    /// Shows the erase question ("Erase question", its text in "Erase question text"), whose
    /// "Erase yes" erases and "Erase no" keeps everything. Bound to "Erase".
    void ask_erase();
    /// Hides the erase question; nothing is erased.
    void cancel_erase();
    /// Deletes this size's saved result, kept clues and the marks and strips of a picture read,
    /// and reloads the screen: the erase question's yes.
    void Effacer_sauvergarde();
    /// Paints one cell image: "0" white, "1" black, anything else yellow.
    void Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule);
    /// One keypad key: 0..9 and '.' (10) append to the focused clue, 11 deletes its last
    /// character, 12 / 13 move the focus to the next / previous line; other codes do nothing.
    void Clic_clavier(std::int32_t valeur_touche);
    /// A key of a physical keyboard (`keypad_code_for_key` names them) as its keypad key. A
    /// space separates blocks: on a clue that reads "0", is empty or already ends with '.', it
    /// does nothing, so "3  2" typed with two spaces reads "3.2". Any other key does nothing.
    void press_key(std::string_view key);
    /// Replaces the focused line's clue with `text` read as `clue_from_pasted_text` reads it
    /// ("5 5" -> "5.5"), then checked as a typed clue. A clue longer than the line is refused
    /// whole: the label keeps its text and the warning says the maximum.
    void paste_clue(std::string_view text);
    /// Moves the focus to the line whose clue label ("Row 3", "Column 12") or focus image
    /// ("Image2 (k)") is `name`, as the next-line key would to its neighbour; the line already
    /// focused and a name of neither kind change nothing. Bound to every clue label and focus image.
    void focus_line(std::string_view name);
    /// The field check of the clue field named `Case_active`.
    void Verification_clavier(std::string_view Case_active);
    /// The Go button: checks and tidies the clues, solves, shows, saves and paints the result.
    void Lancer_le_calcul();
    /// Checks and tidies the clues as Go does, then searches the whole picture away from the
    /// screens' thread (`SearchRunner`) within `finish_time_limit`. Its reply, applied in a frame
    /// step, paints one picture: the only one, or one of several with the cells that differ in
    /// another marked; for clues that contradict each other it names lines that cannot all
    /// hold; after the time limit or Cancel, the cells known so far. Bound to "Finish".
    void finish();
    /// Stops the search; its reply shows the cells known so far. Bound to "Cancel".
    void cancel_search();
    /// Checks and tidies the clues as Go does, then settles one more step from the cells the
    /// grid shows for sure, and says why in "Explanation", its line and cells marked. Bound to "Hint".
    void hint();
    /// Turns Why on or off; while on, a pressed cell shows what settled it. Bound to "Why".
    void toggle_why();
    /// Bound to every cell image, with the pressed object's name.
    void press_cell(std::string_view name);
    /// True while a search started by Finish runs.
    [[nodiscard]] bool searching() const { return assistant_.searching(); }
    /// The painted grid as a PNG picture (`grid_picture`), "nonogram-" + the size + ".png",
    /// handed to the platform's `offer_file`; the warning label says where it went. Before any
    /// result: the warning asks for Go, and nothing is offered. Bound to "Export".
    void export_picture();

    /// 1..W the columns, W+1..W+H the rows.
    [[nodiscard]] std::int32_t focus_actuel() const { return focus_actuel_; }
    /// The line store's totals on the four squares of the combination files; -1 and -10, their
    /// values at creation, on the grids solved by line logic, which keep no line store.
    [[nodiscard]] std::int32_t total_combi_restante() const {
        return core_.solver() ? core_.solver()->total_combi_restante : -1;
    }
    [[nodiscard]] std::int32_t nbr_combi_du_dernier_tour() const {
        return core_.solver() ? core_.solver()->nbr_combi_du_dernier_tour : -10;
    }
    [[nodiscard]] const std::string& Resultat_a_afficher_sans_retour_ligne() const {
        return core_.Resultat_a_afficher_sans_retour_ligne;
    }
    [[nodiscard]] const KeypadSize& size() const { return size_; }
    /// The line store of the last solve; nothing on a grid solved by line logic.
    [[nodiscard]] const AppSolver* solver() const { return core_.solver(); }
    /// The lines as a picture read them: which are marked as read with doubt.
    [[nodiscard]] const PictureLines& picture_lines() const { return picture_lines_; }

private:
    /// The label check of the clue label `nom_case_a_chercher` after a keypad edit or a paste: its
    /// edited `text` checked, then written, with the focus bar's copy and the warning.
    void Verification_clavier2(std::string_view nom_case_a_chercher, std::string_view text);
    /// Go's first steps: the "Only 0" check (false when every clue reads "0", with the message
    /// shown) and the focused clue's trailing '.' dropped.
    bool tidy_clues_as_go();
    /// Go's checks for Finish and Hint: `tidy_clues_as_go`, empty clues set to "0", and every
    /// clue read as Go reads it; nothing, with Go's message shown, when one cannot be.
    std::optional<CheckedClues> checked_clues();
    /// "Row k" or "Column k": the clue label of a focus position.
    [[nodiscard]] std::string focused_line_name(std::int32_t position) const;
    /// Cells of the line at a focus position: the height for a column, the width for a row.
    [[nodiscard]] std::int32_t line_length_at(std::int32_t position) const;
    void edit_focused_clue(std::int32_t valeur_touche);
    /// Drops one trailing '.' of the clue label `name`, the half-typed separator of a next block,
    /// as the line the focus leaves and Go's focused line do; the label's text after, nothing
    /// when the layout has no such label.
    std::optional<std::string> drop_trailing_dot(const std::string& name);
    void move_focus(std::int32_t step);
    /// Moves the focus from the current position to `position`, 1..W+H.
    void move_focus_to(std::int32_t position);
    /// The clue texts the labels hold now (a missing label as empty).
    [[nodiscard]] KeptClues clue_texts() const;
    /// The clue texts as a solve reads them: an empty (or missing) label as "0".
    [[nodiscard]] KeptClues solved_clue_texts() const;
    /// Keeps the clue texts in the settings store when they differ from those last kept: all of
    /// them, or only the line at a focus position when no other can have changed.
    void keep_clues();
    void keep_line(std::int32_t position);
    void write_kept_clues();
    /// The kept text of the line at a focus position.
    [[nodiscard]] std::string& kept_clue_at(std::int32_t position);

    KeypadSize size_;
    SolverScreenCore core_;
    std::int32_t focus_actuel_ = 1;
    /// The clue texts as last kept, or as the labels held them after creation.
    KeptClues kept_;
    /// The last write of the kept clues failed.
    bool kept_unsaved_ = false;
    PictureLines picture_lines_;
    SolveAssistant assistant_;
};

}  // namespace nonogram::screens
