// The binding tables of the web layouts: one row per operation a layout's element may name.
#include "web/web_bindings.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <span>

#include "engine/size_table.h"
#include "screens/layout_names.h"

namespace nonogram::web {
namespace {

using screens::OperationOutcome;

struct Binding {
    std::string_view operation;
    std::optional<OperationOutcome> (*run)(BoundOperations&, std::string_view argument);
};

std::optional<std::int32_t> key_code(std::string_view argument) {
    if (argument.empty()) return std::nullopt;
    std::int32_t code = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), code);
    if (error != std::errc{} || end != argument.data() + argument.size()) return std::nullopt;
    return code;
}

// An operation without argument of one group of `BoundOperations`.
template <auto group, auto operation>
std::optional<OperationOutcome> plain(BoundOperations& operations, std::string_view) {
    return ((operations.*group).*operation)();
}

// An operation whose argument is the name of a field.
template <auto group, auto operation>
std::optional<OperationOutcome> on_field(BoundOperations& operations, std::string_view field) {
    return ((operations.*group).*operation)(field);
}

std::optional<OperationOutcome> clic_clavier(BoundOperations& operations, std::string_view argument) {
    const std::optional<std::int32_t> code = key_code(argument);
    if (!code) return std::nullopt;
    return operations.keypad.Clic_clavier(*code);
}

using screens::KeypadOperations;
using screens::MenuOperations;
using screens::TutorialOperations;
constexpr auto menu = &BoundOperations::menu;
constexpr auto keypad = &BoundOperations::keypad;
constexpr auto tutorial = &BoundOperations::tutorial;

constexpr std::array menu_bindings{
    Binding{"X8", plain<menu, &MenuOperations::X8>},
    Binding{"X10", plain<menu, &MenuOperations::X10>},
    Binding{"X12", plain<menu, &MenuOperations::X12>},
    Binding{"X15", plain<menu, &MenuOperations::X15>},
    Binding{"Demo", plain<menu, &MenuOperations::Demo>},
    Binding{"Noter_appli", plain<menu, &MenuOperations::Noter_appli>},
    Binding{"Quitter", plain<menu, &MenuOperations::Quitter>},
};

constexpr std::array keypad_bindings{
    Binding{"Lancer_le_calcul", plain<keypad, &KeypadOperations::Lancer_le_calcul>},
    Binding{"Clic_clavier", clic_clavier},
    Binding{"Effacer_sauvergarde", plain<keypad, &KeypadOperations::Effacer_sauvergarde>},
    Binding{"Afficher_Menu_principal", plain<keypad, &KeypadOperations::Afficher_Menu_principal>},
};

constexpr std::array tutorial_bindings{
    Binding{"Lancer_le_calcul", plain<tutorial, &TutorialOperations::Lancer_le_calcul>},
    Binding{"Etape_Suivante", plain<tutorial, &TutorialOperations::Etape_Suivante>},
    Binding{"Verification_clavier", on_field<tutorial, &TutorialOperations::Verification_clavier>},
    Binding{"Verification_focus", on_field<tutorial, &TutorialOperations::Verification_focus>},
    Binding{"Afficher_Menu_principal", plain<tutorial, &TutorialOperations::Afficher_Menu_principal>},
    Binding{"Effacer_sauvergarde", plain<tutorial, &TutorialOperations::Effacer_sauvergarde>},
};

std::span<const Binding> bindings_of(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Menu:
            return menu_bindings;
        case LayoutKind::Keypad:
            return keypad_bindings;
        case LayoutKind::Tutorial:
            return tutorial_bindings;
    }
    return {};
}

}  // namespace

std::optional<LayoutKind> layout_kind_of(std::string_view screen_name) {
    if (screen_name == screens::menu_screen_name) return LayoutKind::Menu;
    if (screen_name == screens::tutorial_screen_name) return LayoutKind::Tutorial;
    for (const SizeVariant& variant : size_variants) {
        if (variant.screen_name == screen_name && variant.clue_widgets == ClueWidgetKind::Label) return LayoutKind::Keypad;
    }
    return std::nullopt;
}

std::optional<OperationOutcome> run_bound(BoundOperations& operations, LayoutKind kind, std::string_view operation,
                                          std::string_view argument) {
    for (const Binding& binding : bindings_of(kind)) {
        if (binding.operation == operation) return binding.run(operations, argument);
    }
    return std::nullopt;
}

}  // namespace nonogram::web
