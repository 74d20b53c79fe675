// Screen operations called from QML.
#include "app/screen_bridge.h"

#include <QtGlobal>

#include <exception>
#include <string>

#include "screens/keypad_screen.h"
#include "screens/menu_screen.h"
#include "screens/screen_host.h"
#include "screens/tutorial_screen.h"

namespace nonogram::app {
namespace {

using screens::KeypadScreen;
using screens::Script_menu_principal;
using screens::TutorialScreen;

// Calls `operation` on `screen` as the first of the listed types it is; false when it is none.
template <typename First, typename... Rest, typename Operation>
bool call_as(screens::Screen* screen, Operation& operation) {
    // The cast of a null screen is null too, so with no current screen the whole list is passed
    // over and the result is false.
    if (auto* typed = dynamic_cast<First*>(screen)) {
        operation(*typed);
        return true;
    }
    // For <KeypadScreen, TutorialScreen> the first call tries KeypadScreen and the second
    // TutorialScreen, where Rest is empty and the search ends. The test must be `constexpr`, since
    // a call with no types left would not compile.
    if constexpr (sizeof...(Rest) > 0) {
        return call_as<Rest...>(screen, operation);
    } else {
        return false;
    }
}

}  // namespace

ScreenBridge::ScreenBridge(QObject* parent) : QObject(parent) {}

QString ScreenBridge::screenName() const { return shown_name_; }

// Runs one step with `busy_` set, so a call that comes back in through QML during the step is
// turned away with false. True means the step was run, not that it succeeded: an exception is
// logged and still gives true.
template <typename Step>
bool ScreenBridge::guarded(Step step) {
    if (host_ == nullptr || busy_) return false;
    busy_ = true;
    try {
        step();
    } catch (const std::exception& error) {
        // Nothing may escape into Qt's event dispatch; the screen simply stays as it is.
        qWarning("nonogram-app: screen operation failed: %s", error.what());
    } catch (...) {
        qWarning("nonogram-app: screen operation failed");
    }
    // Reached after an exception as well, since both handlers fall through to here; otherwise one
    // failed step would block all later ones.
    busy_ = false;
    // Compared after the step because the step may have changed the screen. `busy_` is already
    // false, so handlers of the signal may call operations again.
    const QString name = QString::fromStdString(host_->current_name());
    if (name != shown_name_) {
        shown_name_ = name;
        emit screenNameChanged();
    }
    return true;
}

// The screen is looked up inside the step, when the operation is about to run. The result of
// `call_as` is dropped, which is how an operation foreign to the current screen is ignored.
template <typename... Screens, typename Operation>
void ScreenBridge::on_current(Operation operation) {
    guarded([&] { host_->run([&] { call_as<Screens...>(host_->current(), operation); }); });
}

// The result is judged by whether a screen exists afterwards, because `guarded` also returns true
// for a step that threw.
bool ScreenBridge::start(std::string_view screen_name) {
    guarded([&] { host_->start(screen_name); });
    return host_ != nullptr && host_->current() != nullptr;
}

bool ScreenBridge::frame() {
    return guarded([&] { host_->frame(); });
}

void ScreenBridge::Lancer_le_calcul() {
    // The generic lambda is compiled once for each listed type, so a type may be listed only if it
    // has this method.
    on_current<KeypadScreen, TutorialScreen>([](auto& screen) { screen.Lancer_le_calcul(); });
}

void ScreenBridge::Clic_clavier(int valeur_touche) {
    on_current<KeypadScreen>([valeur_touche](auto& screen) { screen.Clic_clavier(valeur_touche); });
}

void ScreenBridge::Effacer_sauvergarde() {
    on_current<KeypadScreen, TutorialScreen>([](auto& screen) { screen.Effacer_sauvergarde(); });
}

void ScreenBridge::Afficher_Menu_principal() {
    on_current<KeypadScreen, TutorialScreen>([](auto& screen) { screen.Afficher_Menu_principal(); });
}

void ScreenBridge::Verification_clavier(const QString& Case_active) {
    // Converted into a local that outlives the call, since the lambda holds only a reference to
    // it.
    const std::string name = Case_active.toStdString();
    on_current<KeypadScreen, TutorialScreen>([&name](auto& screen) { screen.Verification_clavier(name); });
}

void ScreenBridge::Verification_focus(const QString& Prochain_focus) {
    const std::string name = Prochain_focus.toStdString();
    on_current<TutorialScreen>([&name](auto& screen) { screen.Verification_focus(name); });
}

void ScreenBridge::Etape_Suivante() {
    on_current<TutorialScreen>([](auto& screen) { screen.Etape_Suivante(); });
}

void ScreenBridge::X8() {
    // Only the menu type is listed, so a press that arrives once another screen is current does
    // nothing; the operations below work the same way.
    on_current<Script_menu_principal>([](auto& screen) { screen.X8(); });
}

void ScreenBridge::X10() {
    on_current<Script_menu_principal>([](auto& screen) { screen.X10(); });
}

void ScreenBridge::X12() {
    on_current<Script_menu_principal>([](auto& screen) { screen.X12(); });
}

void ScreenBridge::X15() {
    on_current<Script_menu_principal>([](auto& screen) { screen.X15(); });
}

void ScreenBridge::Demo() {
    on_current<Script_menu_principal>([](auto& screen) { screen.Demo(); });
}

void ScreenBridge::Noter_appli() {
    on_current<Script_menu_principal>([](auto& screen) { screen.Noter_appli(); });
}

void ScreenBridge::Quitter() {
    on_current<Script_menu_principal>([](auto& screen) { screen.Quitter(); });
}

}  // namespace nonogram::app
