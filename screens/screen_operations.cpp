// Screen operations as front ends call them, and the table of every layout's operations.
#include "screens/screen_operations.h"

#include <array>
#include <charconv>
#include <exception>

#include "screens/colour_keypad_screen.h"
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

namespace {

// What a screen method takes, read from its type: the screen type it belongs to and the kind of
// its one argument.
template <typename Method>
struct MethodTraits;
template <typename ScreenType>
struct MethodTraits<void (ScreenType::*)()> {
    using Screen = ScreenType;
    static constexpr ArgumentKind argument = ArgumentKind::None;
};
template <typename ScreenType>
struct MethodTraits<void (ScreenType::*)(std::int32_t)> {
    using Screen = ScreenType;
    static constexpr ArgumentKind argument = ArgumentKind::Number;
};
template <typename ScreenType>
struct MethodTraits<void (ScreenType::*)(std::string_view)> {
    using Screen = ScreenType;
    static constexpr ArgumentKind argument = ArgumentKind::Text;
};

template <auto method>
void invoke(typename MethodTraits<decltype(method)>::Screen& screen, const OperationArgument& argument) {
    using Traits = MethodTraits<decltype(method)>;
    if constexpr (Traits::argument == ArgumentKind::None) {
        (screen.*method)();
    } else if constexpr (Traits::argument == ArgumentKind::Number) {
        (screen.*method)(std::get<std::int32_t>(argument));
    } else {
        (screen.*method)(std::get<std::string_view>(argument));
    }
}

template <auto method>
OperationOutcome call(ScreenOperations& operations, std::string_view name, const OperationArgument& argument) {
    using Traits = MethodTraits<decltype(method)>;
    return operations.run<typename Traits::Screen>(
        name, [&](typename Traits::Screen& screen) { invoke<method>(screen, argument); });
}

// An operation of both keypad screens, the black-and-white one's and the colour one's.
template <auto method, auto colour_method>
OperationOutcome call_either(ScreenOperations& operations, std::string_view name, const OperationArgument& argument) {
    using First = typename MethodTraits<decltype(method)>::Screen;
    using Second = typename MethodTraits<decltype(colour_method)>::Screen;
    static_assert(MethodTraits<decltype(method)>::argument == MethodTraits<decltype(colour_method)>::argument);
    return operations.run_either<First, Second>(
        name, [&](First& screen) { invoke<method>(screen, argument); },
        [&](Second& screen) { invoke<colour_method>(screen, argument); });
}

// An operation of the colour keypad screen alone, which the black-and-white one, sharing its
// layout, takes and ignores: its palette row is hidden there.
template <auto colour_method>
OperationOutcome call_colour(ScreenOperations& operations, std::string_view name, const OperationArgument& argument) {
    using Second = typename MethodTraits<decltype(colour_method)>::Screen;
    return operations.run_either<KeypadScreen, Second>(
        name, [](KeypadScreen&) {}, [&](Second& screen) { invoke<colour_method>(screen, argument); });
}

// A build without colour grids (NONOGRAM_BLACK_AND_WHITE) has no colour keypad screen: its
// rows are the black-and-white screen's, and the palette's operation is taken and ignored.
template <auto colour_method>
constexpr OperationRow colour_row(std::string_view name) {
#ifdef NONOGRAM_BLACK_AND_WHITE
    constexpr auto ignored = [](ScreenOperations& operations, std::string_view operation, const OperationArgument&) {
        return operations.run<KeypadScreen>(operation, [](KeypadScreen&) {});
    };
    return OperationRow{name, MethodTraits<decltype(colour_method)>::argument, ignored};
#else
    return OperationRow{name, MethodTraits<decltype(colour_method)>::argument, &call_colour<colour_method>};
#endif
}

// The row of a screen method: its argument kind is the method's own.
template <auto method>
constexpr OperationRow row(std::string_view name) {
    return OperationRow{name, MethodTraits<decltype(method)>::argument, &call<method>};
}

// The row of a keypad operation that the colour keypad screen has too.
template <auto method, auto colour_method>
constexpr OperationRow row(std::string_view name) {
#ifdef NONOGRAM_BLACK_AND_WHITE
    return row<method>(name);
#else
    return OperationRow{name, MethodTraits<decltype(method)>::argument, &call_either<method, colour_method>};
#endif
}

using Menu = Script_menu_principal;
using Keypad = KeypadScreen;
using Colour = ColourKeypadScreen;
using Tutorial = TutorialScreen;
using SizeChoice = SizeChoiceScreen;

constexpr std::array menu_rows{
    row<&Menu::X8>("X8"),
    row<&Menu::X10>("X10"),
    row<&Menu::X12>("X12"),
    row<&Menu::X15>("X15"),
    row<&Menu::other_size>("other_size"),
    row<&Menu::Demo>("Demo"),
    row<&Menu::Noter_appli>("Noter_appli"),
    row<&Menu::Quitter>("Quitter"),
};

constexpr std::array keypad_rows{
    row<&Keypad::Lancer_le_calcul, &Colour::Lancer_le_calcul>("Lancer_le_calcul"),
    row<&Keypad::Clic_clavier, &Colour::Clic_clavier>("Clic_clavier"),
    row<&Keypad::press_key, &Colour::press_key>("press_key"),
    row<&Keypad::paste_clue, &Colour::paste_clue>("paste_clue"),
    row<&Keypad::focus_line, &Colour::focus_line>("focus_line"),
    row<&Keypad::ask_erase, &Colour::ask_erase>("ask_erase"),
    row<&Keypad::cancel_erase, &Colour::cancel_erase>("cancel_erase"),
    row<&Keypad::Effacer_sauvergarde, &Colour::Effacer_sauvergarde>("Effacer_sauvergarde"),
    row<&Keypad::export_picture, &Colour::export_picture>("export_picture"),
    row<&Keypad::Afficher_Menu_principal, &Colour::Afficher_Menu_principal>("Afficher_Menu_principal"),
    row<&Keypad::finish, &Colour::finish>("finish"),
    row<&Keypad::cancel_search, &Colour::cancel_search>("cancel_search"),
    row<&Keypad::hint, &Colour::hint>("hint"),
    row<&Keypad::toggle_why, &Colour::toggle_why>("toggle_why"),
    row<&Keypad::press_cell, &Colour::press_cell>("press_cell"),
    // The palette row, shown on a colour grid alone.
    colour_row<&Colour::choose_colour>("choose_colour"),
};

constexpr std::array tutorial_rows{
    row<&Tutorial::Lancer_le_calcul>("Lancer_le_calcul"),
    row<&Tutorial::Etape_Suivante>("Etape_Suivante"),
    row<&Tutorial::fill_example>("fill_example"),
    row<&Tutorial::Verification_clavier>("Verification_clavier"),
    row<&Tutorial::Verification_focus>("Verification_focus"),
    row<&Tutorial::Afficher_Menu_principal>("Afficher_Menu_principal"),
    row<&Tutorial::Effacer_sauvergarde>("Effacer_sauvergarde"),
};

constexpr std::array size_choice_rows{
    row<&SizeChoice::change_width>("change_width"),
    row<&SizeChoice::change_height>("change_height"),
    row<&SizeChoice::check_size_field>("check_size_field"),
    row<&SizeChoice::open_size>("open_size"),
    row<&SizeChoice::import_puzzle>("import_puzzle"),
    row<&SizeChoice::import_unreadable>("import_unreadable"),
    row<&SizeChoice::change_colours>("change_colours"),
    row<&SizeChoice::open_colour_size>("open_colour_size"),
    row<&SizeChoice::read_picture>("read_picture"),
    row<&SizeChoice::Afficher_Menu_principal>("Afficher_Menu_principal"),
};

bool is_of_kind(const OperationArgument& argument, ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return std::holds_alternative<std::monostate>(argument);
        case ArgumentKind::Number: return std::holds_alternative<std::int32_t>(argument);
        case ArgumentKind::Text: return std::holds_alternative<std::string_view>(argument);
    }
    return false;
}

// A key code or a step: a 32-bit number in decimal, nothing else.
std::optional<std::int32_t> number_argument(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

std::span<const OperationRow> operation_rows(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Menu: return menu_rows;
        case LayoutKind::Keypad: return keypad_rows;
        case LayoutKind::Tutorial: return tutorial_rows;
        case LayoutKind::SizeChoice: return size_choice_rows;
    }
    return {};
}

const OperationRow* find_operation(LayoutKind kind, std::string_view name) {
    for (const OperationRow& row : operation_rows(kind)) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::optional<OperationOutcome> run_operation(ScreenOperations& operations, LayoutKind kind, std::string_view name,
                                              const OperationArgument& argument) {
    const OperationRow* row = find_operation(kind, name);
    if (row == nullptr || !is_of_kind(argument, row->argument)) return std::nullopt;
    return row->call(operations, row->name, argument);
}

std::optional<OperationOutcome> run_operation_text(ScreenOperations& operations, LayoutKind kind, std::string_view name,
                                                   std::string_view argument_text) {
    const OperationRow* row = find_operation(kind, name);
    if (row == nullptr) return std::nullopt;
    switch (row->argument) {
        case ArgumentKind::None: return row->call(operations, row->name, std::monostate{});
        case ArgumentKind::Number: {
            const std::optional<std::int32_t> number = number_argument(argument_text);
            if (!number) return std::nullopt;
            return row->call(operations, row->name, *number);
        }
        case ArgumentKind::Text: return row->call(operations, row->name, argument_text);
    }
    return std::nullopt;
}

}  // namespace nonogram::screens
