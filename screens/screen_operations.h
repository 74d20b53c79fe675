// The one way a front end runs screen operations: one entry per operation, each on the current
// screen object of its own type, never nested in another, with nothing thrown past it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screens/screen_host.h"

namespace nonogram::screens {

class KeypadScreen;
class Script_menu_principal;
class SizeChoiceScreen;
class TutorialScreen;

/// How one call from a front end ended.
enum class OperationOutcome {
    Ran,          ///< the operation (or start, or frame step) ran, and any load it asked for took effect
    Busy,         ///< another operation or frame step was running: the call was ignored
    WrongScreen,  ///< the current screen does not have this operation: a fault of the layout that called it
    Failed,       ///< it threw; the screen stays as the operation left it
};

/// Runs operations through a `ScreenHost`. Front ends call it from their UI thread only; a call
/// that arrives while another runs (a field's change event fired by the operation's own writes)
/// is ignored, so every operation runs to its end before the next one starts.
class ScreenOperations {
public:
    /// Told of every WrongScreen and Failed call, in one line.
    using Report = std::function<void(const std::string&)>;

    /// `host` must outlive this object.
    explicit ScreenOperations(ScreenHost& host, Report report = {});

    /// Loads the first screen. Ran only when a screen is shown afterwards.
    OperationOutcome start(std::string_view screen_name);
    /// The current screen's frame step.
    OperationOutcome frame();

    /// Runs `operation(screen)` on the current screen when it is a `ScreenType`, then applies the
    /// load it asked for. `name` names the operation in reports.
    template <typename ScreenType, typename Operation>
    OperationOutcome run(std::string_view name, Operation&& operation) {
        return guarded(name, [&]() -> bool {
            auto* screen = dynamic_cast<ScreenType*>(host_.current());
            if (screen == nullptr) return false;
            host_.run([&] { operation(*screen); });
            return true;
        });
    }

    [[nodiscard]] const std::string& current_name() const { return host_.current_name(); }
    [[nodiscard]] ScreenHost& host() { return host_; }
    /// True while an operation or frame step runs.
    [[nodiscard]] bool busy() const { return busy_; }

private:
    // Runs `step` unless busy; a step returning false means the screen lacks the operation.
    OperationOutcome guarded(std::string_view name, const std::function<bool()>& step);

    ScreenHost& host_;
    Report report_;
    bool busy_ = false;
};

/// The operations the main menu's layout calls.
class MenuOperations {
public:
    explicit MenuOperations(ScreenOperations& operations) : operations_(operations) {}
    OperationOutcome X8();
    OperationOutcome X10();
    OperationOutcome X12();
    OperationOutcome X15();
    /// Bound to "Other size".
    OperationOutcome other_size();
    OperationOutcome Demo();
    OperationOutcome Noter_appli();
    OperationOutcome Quitter();

private:
    ScreenOperations& operations_;
};

/// The operations a keypad solver screen's layout calls.
class KeypadOperations {
public:
    explicit KeypadOperations(ScreenOperations& operations) : operations_(operations) {}
    OperationOutcome Lancer_le_calcul();
    OperationOutcome Clic_clavier(std::int32_t valeur_touche);
    /// Every key event of a physical keyboard, with the key's name (`keypad_code_for_key`).
    OperationOutcome press_key(std::string_view key);
    /// A paste (Ctrl+V or the platform's paste) with the pasted text, for the focused line.
    OperationOutcome paste_clue(std::string_view text);
    /// Bound to every clue label and focus image, with the pressed object's name.
    OperationOutcome focus_line(std::string_view name);
    /// Bound to "Erase": shows the erase question.
    OperationOutcome ask_erase();
    /// Bound to "Erase no".
    OperationOutcome cancel_erase();
    /// Bound to "Erase yes".
    OperationOutcome Effacer_sauvergarde();
    /// Bound to "Export": the painted grid as a PNG picture.
    OperationOutcome export_picture();
    OperationOutcome Afficher_Menu_principal();
    /// Bound to "Finish": the whole picture, searched away from the screens' thread.
    OperationOutcome finish();
    /// Bound to "Cancel", shown in Finish's place while the search runs.
    OperationOutcome cancel_search();
    /// Bound to "Hint": one more step, with its reason.
    OperationOutcome hint();
    /// Bound to "Why": turns the explanation of pressed cells on or off.
    OperationOutcome toggle_why();
    /// Bound to every cell image, with the pressed object's name.
    OperationOutcome press_cell(std::string_view name);

private:
    ScreenOperations& operations_;
};

/// The operations the tutorial's layout calls.
class TutorialOperations {
public:
    explicit TutorialOperations(ScreenOperations& operations) : operations_(operations) {}
    OperationOutcome Lancer_le_calcul();
    OperationOutcome Etape_Suivante();
    /// Bound to "Example".
    OperationOutcome fill_example();
    OperationOutcome Verification_clavier(std::string_view Case_active);
    OperationOutcome Verification_focus(std::string_view Prochain_focus);
    OperationOutcome Afficher_Menu_principal();
    OperationOutcome Effacer_sauvergarde();

private:
    ScreenOperations& operations_;
};

/// The operations the size choice's layout calls.
class SizeChoiceOperations {
public:
    explicit SizeChoiceOperations(ScreenOperations& operations) : operations_(operations) {}
    /// Bound to "Width down" (-1) and "Width up" (+1).
    OperationOutcome change_width(std::int32_t step);
    /// Bound to "Height down" (-1) and "Height up" (+1).
    OperationOutcome change_height(std::int32_t step);
    /// Bound to every change of the fields "Width" and "Height", with the field's name.
    OperationOutcome check_size_field(std::string_view field);
    /// Bound to "Open".
    OperationOutcome open_size();
    /// Bound to "Import" and "Paste puzzle", with the text of the file or of the clipboard.
    OperationOutcome import_puzzle(std::string_view text);
    /// A file or a clipboard of an import that the front end could not read, with the reason.
    OperationOutcome import_unreadable(std::string_view reason);
    /// Bound to "Menu".
    OperationOutcome Afficher_Menu_principal();

private:
    ScreenOperations& operations_;
};

}  // namespace nonogram::screens
