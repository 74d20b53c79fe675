// The QML layouts' calls into the screens.
#include "app/screen_bridges.h"

#include <string>

#include "screens/keypad_screen.h"

namespace nonogram::app {
namespace {

QColor to_qcolor(screens::Rgba8 color) { return QColor(color.r, color.g, color.b, color.a); }

}  // namespace

void MenuBridge::X8() {
    if (operations_) operations_->X8();
}
void MenuBridge::X10() {
    if (operations_) operations_->X10();
}
void MenuBridge::X12() {
    if (operations_) operations_->X12();
}
void MenuBridge::X15() {
    if (operations_) operations_->X15();
}
void MenuBridge::Demo() {
    if (operations_) operations_->Demo();
}
void MenuBridge::Noter_appli() {
    if (operations_) operations_->Noter_appli();
}
void MenuBridge::Quitter() {
    if (operations_) operations_->Quitter();
}

QColor KeypadBridge::focusedLineColor() const { return to_qcolor(screens::focused_line_color); }
QColor KeypadBridge::unfocusedLineColor() const { return to_qcolor(screens::unfocused_line_color); }

void KeypadBridge::Lancer_le_calcul() {
    if (operations_) operations_->Lancer_le_calcul();
}
void KeypadBridge::Clic_clavier(int valeur_touche) {
    if (operations_) operations_->Clic_clavier(valeur_touche);
}
void KeypadBridge::Effacer_sauvergarde() {
    if (operations_) operations_->Effacer_sauvergarde();
}
void KeypadBridge::Afficher_Menu_principal() {
    if (operations_) operations_->Afficher_Menu_principal();
}

void TutorialBridge::Lancer_le_calcul() {
    if (operations_) operations_->Lancer_le_calcul();
}
void TutorialBridge::Etape_Suivante() {
    if (operations_) operations_->Etape_Suivante();
}
void TutorialBridge::Verification_clavier(const QString& Case_active) {
    if (operations_) operations_->Verification_clavier(Case_active.toStdString());
}
void TutorialBridge::Verification_focus(const QString& Prochain_focus) {
    if (operations_) operations_->Verification_focus(Prochain_focus.toStdString());
}
void TutorialBridge::Afficher_Menu_principal() {
    if (operations_) operations_->Afficher_Menu_principal();
}
void TutorialBridge::Effacer_sauvergarde() {
    if (operations_) operations_->Effacer_sauvergarde();
}

}  // namespace nonogram::app
