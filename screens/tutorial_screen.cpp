// The tutorial's steps around the shared solve of its clue fields.
#include "screens/tutorial_screen.h"

#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "screens/layout_names.h"
#include "screens/menu_screen.h"
#include "screens/messages.h"

namespace nonogram::screens {

// A sailing boat: a mast with its sail, the hull below. Every line's clue is short, and line
// logic alone settles every cell.
const std::array<std::string_view, 15> tutorial_example{
    "000000000000000",
    "000000010000000",
    "000000011000000",
    "000000011100000",
    "000000011110000",
    "000000011111000",
    "000000011111100",
    "000000010000000",
    "000000010000000",
    "111111111111111",
    "011111111111110",
    "001111111111100",
    "000111111111000",
    "000000000000000",
    "000000000000000",
};

// Resolution_demo gives both the sides and the size-table row, so the core's check for a matching
// square holds. As a row is always passed, the core always has a solver, which
// total_combi_restante dereferences without a test.
TutorialScreen::TutorialScreen(ScreenServices services)
    : core_(Resolution_demo.size, Resolution_demo.size, ClueWidgetKind::Field, Resolution_demo, services) {}

// Both buttons start off and are released in turn: `Calculer` by Etape_Suivante, the menu button
// by a successful Lancer_le_calcul.
void TutorialScreen::creation_step() {
    Ui& ui = core_.services().ui;
    ui.set_interactive(go_button_name, false);
    ui.set_interactive(tutorial_menu_button_name, false);
    ui.set_text(tutorial_step_text_name, tutorial_step1_text);
    ui.set_visible(colour_key_name, false);
}

void TutorialScreen::fill_example() {
    Ui& ui = core_.services().ui;
    const std::int32_t n = Resolution_demo.size;
    for (std::int32_t k = 1; k <= n; ++k) {
        ui.set_text(core_.row_clue_name(k), clue_text_from_combination(tutorial_example[static_cast<std::size_t>(k - 1)]));
        std::string column;
        // Column k is character k - 1 of each row, read downwards. Column 8 gives
        // "011111111111100", a single block of 12 for the mast and hull. The indexing needs
        // Resolution_demo.size to be no more than 15.
        for (std::string_view row : tutorial_example) column += row[static_cast<std::size_t>(k - 1)];
        ui.set_text(core_.column_clue_name(k), clue_text_from_combination(column));
    }
    ui.set_text(warning_label_name, "");
}

void TutorialScreen::Etape_Suivante() {
    if (etape_ != 1) return;
    Ui& ui = core_.services().ui;
    ui.set_text(tutorial_step_text_name, tutorial_step2_text);
    ui.set_interactive(go_button_name, true);
    ui.set_interactive(tutorial_next_button_name, false);
}

void TutorialScreen::Verification_focus(std::string_view Prochain_focus) {
    if (core_.services().input.button_held("space")) core_.services().ui.activate_field(Prochain_focus);
}

void TutorialScreen::Verification_clavier(std::string_view Case_active) { core_.Verification_clavier(Case_active); }

void TutorialScreen::Lancer_le_calcul() {
    if (!core_.solve_clue_widgets()) return;  // Step1 and the buttons stay as they are
    // Must follow the solve, which has just stored the string painted here.
    core_.paint(core_.Resultat_a_afficher_sans_retour_ligne);
    Ui& ui = core_.services().ui;
    ui.set_visible(tutorial_steps_name, false);
    ui.set_interactive(go_button_name, false);
    ui.set_interactive(tutorial_menu_button_name, true);
    ui.set_text(colour_key_name, tutorial_colour_key_text);
    ui.set_visible(colour_key_name, true);
}

void TutorialScreen::Afficher_Menu_principal() {
    // Stored before the menu loads, since the menu depends on the tutorial being finished. The
    // answer is not looked at: under TextSettings a refused write still counts for the rest of the
    // run.
    core_.services().settings.set_int(tutorial_finished_key, 1);
    core_.services().navigator.load_screen(menu_screen_name);
}

void TutorialScreen::Effacer_sauvergarde() {
    // The dereference relies on the x15 size being one that KeypadSize::of accepts.
    const KeypadSize x15 = *KeypadSize::of(Resolution_x15.size, Resolution_x15.size);
    // Erased before the load, because a solver screen reads its saved result at creation.
    SavedResult(core_.services().settings, x15).erase_with_clues();
    core_.services().navigator.load_screen(Resolution_x15.screen_name);
}

void TutorialScreen::Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule) {
    core_.Colorier_case(Image_a_colorer, valeur_cellule);
}

}  // namespace nonogram::screens
