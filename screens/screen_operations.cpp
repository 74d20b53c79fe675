// Screen operations as front ends call them.
#include "screens/screen_operations.h"

#include <exception>

#include "screens/keypad_screen.h"
#include "screens/menu_screen.h"
#include "screens/size_choice_screen.h"
#include "screens/tutorial_screen.h"

namespace nonogram::screens {

ScreenOperations::ScreenOperations(ScreenHost& host, Report report) : host_(host), report_(std::move(report)) {}

OperationOutcome ScreenOperations::guarded(std::string_view name, const std::function<bool()>& step) {
    if (busy_) return OperationOutcome::Busy;
    busy_ = true;
    OperationOutcome outcome = OperationOutcome::Ran;
    std::string problem;
    try {
        if (!step()) {
            outcome = OperationOutcome::WrongScreen;
            problem = "the screen \"" + host_.current_name() + "\" has no operation " + std::string(name);
        }
    } catch (const std::exception& error) {
        // Nothing may escape into the front end's event dispatch.
        outcome = OperationOutcome::Failed;
        problem = "screen operation " + std::string(name) + " failed: " + error.what();
    } catch (...) {
        outcome = OperationOutcome::Failed;
        problem = "screen operation " + std::string(name) + " failed";
    }
    busy_ = false;
    if (!problem.empty() && report_) report_(problem);
    return outcome;
}

OperationOutcome ScreenOperations::start(std::string_view screen_name) {
    const OperationOutcome outcome = guarded("start", [&] {
        host_.start(screen_name);
        return true;
    });
    if (outcome == OperationOutcome::Ran && host_.current() == nullptr) return OperationOutcome::Failed;
    return outcome;
}

OperationOutcome ScreenOperations::frame() {
    return guarded("frame step", [&] {
        host_.frame();
        return true;
    });
}

OperationOutcome MenuOperations::X8() {
    return operations_.run<Script_menu_principal>("X8", [](auto& screen) { screen.X8(); });
}
OperationOutcome MenuOperations::X10() {
    return operations_.run<Script_menu_principal>("X10", [](auto& screen) { screen.X10(); });
}
OperationOutcome MenuOperations::X12() {
    return operations_.run<Script_menu_principal>("X12", [](auto& screen) { screen.X12(); });
}
OperationOutcome MenuOperations::X15() {
    return operations_.run<Script_menu_principal>("X15", [](auto& screen) { screen.X15(); });
}
OperationOutcome MenuOperations::other_size() {
    return operations_.run<Script_menu_principal>("other_size", [](auto& screen) { screen.other_size(); });
}
OperationOutcome MenuOperations::Demo() {
    return operations_.run<Script_menu_principal>("Demo", [](auto& screen) { screen.Demo(); });
}
OperationOutcome MenuOperations::Noter_appli() {
    return operations_.run<Script_menu_principal>("Noter_appli", [](auto& screen) { screen.Noter_appli(); });
}
OperationOutcome MenuOperations::Quitter() {
    return operations_.run<Script_menu_principal>("Quitter", [](auto& screen) { screen.Quitter(); });
}

OperationOutcome KeypadOperations::Lancer_le_calcul() {
    return operations_.run<KeypadScreen>("Lancer_le_calcul", [](auto& screen) { screen.Lancer_le_calcul(); });
}
OperationOutcome KeypadOperations::Clic_clavier(std::int32_t valeur_touche) {
    return operations_.run<KeypadScreen>("Clic_clavier",
                                         [valeur_touche](auto& screen) { screen.Clic_clavier(valeur_touche); });
}
OperationOutcome KeypadOperations::press_key(std::string_view key) {
    return operations_.run<KeypadScreen>("press_key", [key](auto& screen) { screen.press_key(key); });
}
OperationOutcome KeypadOperations::paste_clue(std::string_view text) {
    return operations_.run<KeypadScreen>("paste_clue", [text](auto& screen) { screen.paste_clue(text); });
}
OperationOutcome KeypadOperations::focus_line(std::string_view name) {
    return operations_.run<KeypadScreen>("focus_line", [name](auto& screen) { screen.focus_line(name); });
}
OperationOutcome KeypadOperations::ask_erase() {
    return operations_.run<KeypadScreen>("ask_erase", [](auto& screen) { screen.ask_erase(); });
}
OperationOutcome KeypadOperations::cancel_erase() {
    return operations_.run<KeypadScreen>("cancel_erase", [](auto& screen) { screen.cancel_erase(); });
}
OperationOutcome KeypadOperations::Effacer_sauvergarde() {
    return operations_.run<KeypadScreen>("Effacer_sauvergarde", [](auto& screen) { screen.Effacer_sauvergarde(); });
}
OperationOutcome KeypadOperations::export_picture() {
    return operations_.run<KeypadScreen>("export_picture", [](auto& screen) { screen.export_picture(); });
}
OperationOutcome KeypadOperations::Afficher_Menu_principal() {
    return operations_.run<KeypadScreen>("Afficher_Menu_principal",
                                         [](auto& screen) { screen.Afficher_Menu_principal(); });
}

OperationOutcome KeypadOperations::finish() {
    return operations_.run<KeypadScreen>("finish", [](auto& screen) { screen.finish(); });
}
OperationOutcome KeypadOperations::cancel_search() {
    return operations_.run<KeypadScreen>("cancel_search", [](auto& screen) { screen.cancel_search(); });
}
OperationOutcome KeypadOperations::hint() {
    return operations_.run<KeypadScreen>("hint", [](auto& screen) { screen.hint(); });
}
OperationOutcome KeypadOperations::toggle_why() {
    return operations_.run<KeypadScreen>("toggle_why", [](auto& screen) { screen.toggle_why(); });
}
OperationOutcome KeypadOperations::press_cell(std::string_view name) {
    return operations_.run<KeypadScreen>("press_cell", [name](auto& screen) { screen.press_cell(name); });
}

OperationOutcome TutorialOperations::Lancer_le_calcul() {
    return operations_.run<TutorialScreen>("Lancer_le_calcul", [](auto& screen) { screen.Lancer_le_calcul(); });
}
OperationOutcome TutorialOperations::Etape_Suivante() {
    return operations_.run<TutorialScreen>("Etape_Suivante", [](auto& screen) { screen.Etape_Suivante(); });
}
OperationOutcome TutorialOperations::fill_example() {
    return operations_.run<TutorialScreen>("fill_example", [](auto& screen) { screen.fill_example(); });
}
OperationOutcome TutorialOperations::Verification_clavier(std::string_view Case_active) {
    return operations_.run<TutorialScreen>("Verification_clavier",
                                           [Case_active](auto& screen) { screen.Verification_clavier(Case_active); });
}
OperationOutcome TutorialOperations::Verification_focus(std::string_view Prochain_focus) {
    return operations_.run<TutorialScreen>(
        "Verification_focus", [Prochain_focus](auto& screen) { screen.Verification_focus(Prochain_focus); });
}
OperationOutcome TutorialOperations::Afficher_Menu_principal() {
    return operations_.run<TutorialScreen>("Afficher_Menu_principal",
                                           [](auto& screen) { screen.Afficher_Menu_principal(); });
}
OperationOutcome TutorialOperations::Effacer_sauvergarde() {
    return operations_.run<TutorialScreen>("Effacer_sauvergarde", [](auto& screen) { screen.Effacer_sauvergarde(); });
}

OperationOutcome SizeChoiceOperations::change_width(std::int32_t step) {
    return operations_.run<SizeChoiceScreen>("change_width", [step](auto& screen) { screen.change_width(step); });
}
OperationOutcome SizeChoiceOperations::change_height(std::int32_t step) {
    return operations_.run<SizeChoiceScreen>("change_height", [step](auto& screen) { screen.change_height(step); });
}
OperationOutcome SizeChoiceOperations::check_size_field(std::string_view field) {
    return operations_.run<SizeChoiceScreen>("check_size_field",
                                             [field](auto& screen) { screen.check_size_field(field); });
}
OperationOutcome SizeChoiceOperations::open_size() {
    return operations_.run<SizeChoiceScreen>("open_size", [](auto& screen) { screen.open_size(); });
}
OperationOutcome SizeChoiceOperations::import_puzzle(std::string_view text) {
    return operations_.run<SizeChoiceScreen>("import_puzzle", [&](auto& screen) { screen.import_puzzle(text); });
}
OperationOutcome SizeChoiceOperations::import_unreadable(std::string_view reason) {
    return operations_.run<SizeChoiceScreen>("import_unreadable",
                                             [&](auto& screen) { screen.import_unreadable(reason); });
}
OperationOutcome SizeChoiceOperations::Afficher_Menu_principal() {
    return operations_.run<SizeChoiceScreen>("Afficher_Menu_principal",
                                             [](auto& screen) { screen.Afficher_Menu_principal(); });
}

}  // namespace nonogram::screens
