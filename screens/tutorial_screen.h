// The tutorial (Resolution_demo): a 15x15 solver screen with clue fields, walked through in steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screens/screen.h"
#include "screens/solver_screen_core.h"

namespace nonogram::screens {

/// The tutorial's example, row by row: '1' filled, '0' empty.
extern const std::array<std::string_view, 15> tutorial_example;

class TutorialScreen final : public Screen {
public:
    /// Touches no UI.
    explicit TutorialScreen(ScreenServices services);

    /// Makes `Calculer` and `Menu_principal` non-interactive, writes the step-1 guidance into
    /// `Texte_step` and hides the colour key; paints nothing.
    void creation_step() override;
    /// Nothing: the Back key has no effect on the tutorial.
    void frame_step() override {}

    /// Step 1 to step 2: the step-2 guidance, `Calculer` on, `Next` off.
    void Etape_Suivante();
    /// Fills every clue field with the clues of a small ready example (a sailing boat, solved
    /// whole by line logic), which the user may then change. Bound to "Example".
    void fill_example();
    /// While the "space" input button is held, hands the typing focus to the field `Prochain_focus`.
    void Verification_focus(std::string_view Prochain_focus);
    /// The field check of the clue field named `Case_active`.
    void Verification_clavier(std::string_view Case_active);
    /// Solves the typed clues, shows and paints the result (never saved), then hides `Step1`,
    /// turns `Calculer` off and `Menu_principal` on, and shows the colour key ("Colour key")
    /// saying what the colours mean.
    void Lancer_le_calcul();
    /// Marks the tutorial finished ("Demo" = 1) and loads the main menu.
    void Afficher_Menu_principal();
    /// Deletes the 15x15 solver screen's saved result and kept clues and opens that screen.
    void Effacer_sauvergarde();
    /// Paints one cell image: "0" white, "1" black, anything else yellow.
    void Colorier_case(std::string_view Image_a_colorer, std::string_view valeur_cellule);

    [[nodiscard]] std::int32_t etape() const { return etape_; }
    [[nodiscard]] std::int32_t total_combi_restante() const { return core_.solver()->total_combi_restante; }
    [[nodiscard]] const std::string& Resultat_a_afficher_sans_retour_ligne() const {
        return core_.Resultat_a_afficher_sans_retour_ligne;
    }

private:
    SolverScreenCore core_;
    std::int32_t etape_ = 1;
};

}  // namespace nonogram::screens
