// The keypad solver screens: lifecycle, keypad and line focus, the Go operation, and the picture.
#include "screens/keypad_screen.h"

#include "screens/clue_checks.h"
#include "screens/clue_notation.h"
#include "screens/grid_picture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/text_units.h"

namespace nonogram::screens {

KeypadScreen::KeypadScreen(const KeypadSize& size, ScreenServices services)
    : size_(size),
      core_(size.width(), size.height(), ClueWidgetKind::Label, size.combination_variant(), services),
      picture_lines_(size, services),
      assistant_(size, services, core_) {}

void KeypadScreen::creation_step() {
    Settings& settings = core_.services().settings;
    Ui& ui = core_.services().ui;
    ui.set_visible(erase_question_name, false);

    // Kept clues that do not fit this grid, or that no keypad could have typed, are left out:
    // the labels then keep the layout's texts.
    if (const std::optional<std::string> kept = settings.get_text(size_.kept_clues_key())) {
        if (const std::optional<KeptClues> clues = decode_kept_clues(*kept, size_.width(), size_.height())) {
            for (std::int32_t k = 1; k <= size_.width(); ++k) {
                const std::string& clue = clues->columns[static_cast<std::size_t>(k - 1)];
                if (is_keypad_clue(clue, size_.height())) ui.set_text(column_label_name(k), clue);
            }
            for (std::int32_t k = 1; k <= size_.height(); ++k) {
                const std::string& clue = clues->rows[static_cast<std::size_t>(k - 1)];
                if (is_keypad_clue(clue, size_.width())) ui.set_text(row_label_name(k), clue);
            }
            ui.set_text(focus_clue_label_name, core_.text_of(focused_line_name(focus_actuel_)));
        }
    }
    kept_ = clue_texts();
    if (const std::int32_t doubtful = picture_lines_.restore(kept_, focus_actuel_); doubtful > 0) {
        ui.set_text(explanation_name, doubtful_lines_message(doubtful));
    }

    if (std::optional<std::string> saved = SavedResult(settings, size_).cells()) {
        core_.Resultat_a_afficher_sans_retour_ligne = std::move(*saved);
        core_.paint(core_.Resultat_a_afficher_sans_retour_ligne);
    }
    assistant_.restore(solved_clue_texts());
}

void KeypadScreen::frame_step() {
    assistant_.frame_step();
    if (core_.services().input.escape_held()) Afficher_Menu_principal();
}

void KeypadScreen::Afficher_Menu_principal() { core_.services().navigator.load_screen(menu_screen_name); }

void KeypadScreen::ask_erase() {
    Ui& ui = core_.services().ui;
    ui.set_text(erase_question_text_name, erase_question_text);
    ui.set_visible(erase_question_name, true);
}

void KeypadScreen::cancel_erase() { core_.services().ui.set_visible(erase_question_name, false); }

void KeypadScreen::Effacer_sauvergarde() {
    picture_lines_.forget();
    SavedResult(core_.services().settings, size_).erase_with_clues();
    core_.services().navigator.load_screen(size_.screen_name());
}

void KeypadScreen::Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule) {
    core_.Colorier_case(Image_a_colorer, valeur_cellule);
}

void KeypadScreen::Verification_clavier(std::string_view Case_active) {
    core_.Verification_clavier(Case_active);
    keep_clues();
}

std::string KeypadScreen::focused_line_name(std::int32_t position) const {
    const std::int32_t width = size_.width();
    return position > width ? row_label_name(position - width) : column_label_name(position);
}

std::int32_t KeypadScreen::line_length_at(std::int32_t position) const {
    return position > size_.width() ? size_.width() : size_.height();
}

void KeypadScreen::Clic_clavier(std::int32_t valeur_touche) {
    // An edit changes the focused line alone, a move at most the line it leaves.
    const std::int32_t changed = focus_actuel_;
    if (valeur_touche >= 0 && valeur_touche <= key_delete) {
        edit_focused_clue(valeur_touche);
    } else if (valeur_touche == key_next_line) {
        move_focus(+1);
    } else if (valeur_touche == key_previous_line) {
        move_focus(-1);
    } else {
        return;
    }
    keep_line(changed);
}

KeptClues KeypadScreen::clue_texts() const {
    KeptClues clues;
    for (std::int32_t k = 1; k <= size_.width(); ++k) clues.columns.push_back(core_.text_of(column_label_name(k)));
    for (std::int32_t k = 1; k <= size_.height(); ++k) clues.rows.push_back(core_.text_of(row_label_name(k)));
    return clues;
}

KeptClues KeypadScreen::solved_clue_texts() const {
    KeptClues clues = clue_texts();
    for (std::string& text : clues.columns) text = text.empty() ? "0" : text;
    for (std::string& text : clues.rows) text = text.empty() ? "0" : text;
    return clues;
}

std::string& KeypadScreen::kept_clue_at(std::int32_t position) {
    return position > size_.width() ? kept_.rows[static_cast<std::size_t>(position - size_.width() - 1)]
                                    : kept_.columns[static_cast<std::size_t>(position - 1)];
}

void KeypadScreen::keep_line(std::int32_t position) {
    std::string text = core_.text_of(focused_line_name(position));
    std::string& kept = kept_clue_at(position);
    if (text == kept && !kept_unsaved_) return;
    kept = std::move(text);
    write_kept_clues();
}

void KeypadScreen::keep_clues() {
    KeptClues now = clue_texts();
    if (now == kept_ && !kept_unsaved_) return;
    kept_ = std::move(now);
    write_kept_clues();
}

void KeypadScreen::write_kept_clues() {
    // A store that cannot keep them costs only the clues of the next visit: no warning here,
    // where it would hide the clue check's own. The next change tries again.
    kept_unsaved_ = !core_.services().settings.set_text(size_.kept_clues_key(), encode_kept_clues(kept_));
    assistant_.clues_changed(kept_);
}

void KeypadScreen::edit_focused_clue(std::int32_t valeur_touche) {
    Ui& ui = core_.services().ui;
    const std::string name = focused_line_name(focus_actuel_);
    std::optional<std::string> clue = ui.text(name);
    if (!clue) return;  // a layout without this label has nothing to edit
    if (valeur_touche == key_delete) {
        if (clue->empty()) return;
        picture_lines_.edited(focus_actuel_);
        drop_last_character(*clue);
    } else {
        picture_lines_.edited(focus_actuel_);
        if (*clue == "0") clue->clear();
        *clue += valeur_touche == key_dot ? '.' : static_cast<char>('0' + valeur_touche);
    }
    Verification_clavier2(name, *clue);
}

void KeypadScreen::Verification_clavier2(std::string_view nom_case_a_chercher, std::string_view text) {
    Ui& ui = core_.services().ui;
    const CheckOutcome outcome = check_clue_label(text, line_length_at(focus_actuel_));
    ui.set_text(nom_case_a_chercher, outcome.text);
    if (outcome.warning) ui.set_text(warning_label_name, *outcome.warning);
    ui.set_text(focus_clue_label_name, outcome.text);
}

std::optional<std::string> KeypadScreen::drop_trailing_dot(const std::string& name) {
    Ui& ui = core_.services().ui;
    std::optional<std::string> clue = ui.text(name);
    if (clue && !clue->empty() && clue->back() == '.') {
        clue->pop_back();
        ui.set_text(name, *clue);
    }
    return clue;
}

void KeypadScreen::move_focus(std::int32_t step) {
    std::int32_t position = focus_actuel_ + step;
    if (position > size_.lines()) position = 1;
    if (position < 1) position = size_.lines();
    move_focus_to(position);
}

void KeypadScreen::move_focus_to(std::int32_t position) {
    Ui& ui = core_.services().ui;
    ui.set_color(focus_image_name(focus_actuel_), unfocused_line_color);

    drop_trailing_dot(focused_line_name(focus_actuel_));  // of the line left behind

    focus_actuel_ = position;

    const std::string name = focused_line_name(focus_actuel_);
    ui.set_color(focus_image_name(focus_actuel_), focused_line_color);
    ui.set_text(focus_label_name, name + ":");
    ui.set_text(focus_clue_label_name, core_.text_of(name));
    picture_lines_.focus(focus_actuel_);
}

std::optional<std::int32_t> keypad_code_for_key(std::string_view key) {
    constexpr std::string_view shift = "Shift+";
    if (key.substr(0, shift.size()) == shift) {
        const std::string_view shifted = key.substr(shift.size());
        if (shifted == "Tab" || shifted == "Enter") return key_previous_line;
        key = shifted;
    }
    if (key.size() == 1) {
        const char c = key.front();
        if (c >= '0' && c <= '9') return c - '0';
        if (c == '.' || c == ',' || c == ' ') return key_dot;
        return std::nullopt;
    }
    if (key == "Backspace" || key == "Delete") return key_delete;
    if (key == "Enter" || key == "Tab" || key == "ArrowDown" || key == "ArrowRight") return key_next_line;
    if (key == "ArrowUp" || key == "ArrowLeft") return key_previous_line;
    return std::nullopt;
}

void KeypadScreen::press_key(std::string_view key) {
    const std::optional<std::int32_t> code = keypad_code_for_key(key);
    if (!code) return;
    if (key == " " || key == "Shift+ ") {
        // A space stands between two numbers: one after a separator, or before any number, adds none.
        const std::string clue = core_.text_of(focused_line_name(focus_actuel_));
        if (clue.empty() || clue == "0" || clue.back() == '.') return;
    }
    Clic_clavier(*code);
}

void KeypadScreen::paste_clue(std::string_view text) {
    Ui& ui = core_.services().ui;
    const std::string name = focused_line_name(focus_actuel_);
    if (!ui.exists(name)) return;
    const std::int32_t length = line_length_at(focus_actuel_);
    const std::string clue = clue_from_pasted_text(text);
    if (is_in_excess(clue, length)) {
        ui.set_text(warning_label_name, maximum_message(length));
        return;
    }
    picture_lines_.edited(focus_actuel_);
    Verification_clavier2(name, clue);
    keep_line(focus_actuel_);
}

void KeypadScreen::focus_line(std::string_view name) {
    for (std::int32_t position = 1; position <= size_.lines(); ++position) {
        if (name != focused_line_name(position) && name != focus_image_name(position)) continue;
        if (position == focus_actuel_) return;
        const std::int32_t left = focus_actuel_;
        move_focus_to(position);
        keep_line(left);
        return;
    }
}

bool KeypadScreen::tidy_clues_as_go() {
    Ui& ui = core_.services().ui;

    bool only_zeros = true;
    for (std::int32_t k = 1; k <= size_.height() && only_zeros; ++k) only_zeros = ui.text(core_.row_clue_name(k)) == "0";
    for (std::int32_t k = 1; k <= size_.width() && only_zeros; ++k) only_zeros = ui.text(core_.column_clue_name(k)) == "0";
    if (only_zeros) {
        ui.set_text(warning_label_name, only_zero_message);
        return false;
    }

    if (const std::optional<std::string> clue = drop_trailing_dot(focused_line_name(focus_actuel_))) {
        ui.set_text(focus_clue_label_name, *clue);
    }
    return true;
}

void KeypadScreen::Lancer_le_calcul() {
    Ui& ui = core_.services().ui;
    if (!tidy_clues_as_go()) return;
    assistant_.before_go();

    const std::optional<ScreenSolve> solved = core_.solve_clue_widgets();
    keep_clues();  // the focused clue's '.' and the empty labels' "0" of this Go
    if (!solved) return;

    core_.paint(solved->result_string);
    const bool saved = assistant_.after_go(solved_clue_texts(), solved->result_string, solved->impossible);
    if (solved->impossible) {
        ui.set_text(warning_label_name, impossible_message);
    } else if (!saved) {
        ui.set_text(warning_label_name, not_saved_message);
    }
}

std::optional<CheckedClues> KeypadScreen::checked_clues() {
    Ui& ui = core_.services().ui;
    if (!tidy_clues_as_go()) return std::nullopt;
    // A label missing from the layout reads as empty and counts as "0", as Go solves it.
    for (std::int32_t position = 1; position <= size_.lines(); ++position) {
        const std::string name = focused_line_name(position);
        if (ui.text(name).value_or("").empty()) ui.set_text(name, "0");
    }
    keep_clues();
    KeptClues texts = solved_clue_texts();
    auto made = puzzle_of_kept_clues(texts);
    if (const auto* error = std::get_if<LineLoadError>(&made)) {
        ui.set_text(warning_label_name, error->message());
        return std::nullopt;
    }
    return CheckedClues{std::move(texts), std::get<complete::Puzzle>(std::move(made))};
}

void KeypadScreen::finish() {
    if (std::optional<CheckedClues> clues = checked_clues()) assistant_.finish(*clues);
}

void KeypadScreen::cancel_search() { assistant_.cancel(); }

void KeypadScreen::hint() {
    if (std::optional<CheckedClues> clues = checked_clues()) assistant_.hint(*clues);
}

void KeypadScreen::toggle_why() { assistant_.toggle_why(); }

void KeypadScreen::press_cell(std::string_view name) { assistant_.press_cell(name, solved_clue_texts()); }

void KeypadScreen::export_picture() {
    ScreenServices& services = core_.services();
    const std::optional<RgbPicture> picture =
        grid_picture(core_.Resultat_a_afficher_sans_retour_ligne, size_.width(), size_.height());
    if (!picture) {
        services.ui.set_text(explanation_name, picture_needs_result_message);
        return;
    }
    const std::vector<std::uint8_t> png = encode_png(*picture);
    const FileOfferOutcome offered = services.system.offer_file(picture_file_name(size_.size_text()), "image/png", png);
    // Said where the operations' sentences go, so that the next operation's answer replaces it.
    services.ui.set_text(explanation_name, picture_offered_message(offered.how, offered.detail));
}

}  // namespace nonogram::screens
