// The main menu's operations and first-run rule.
#include "screens/menu_screen.h"

#include "engine/size_table.h"
#include "screens/layout_names.h"

namespace nonogram::screens {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool is_web_address(std::string_view address) {
    std::size_t scheme = 0;
    if (starts_with_ignoring_case(address, "https://")) {
        scheme = 8;
    } else if (starts_with_ignoring_case(address, "http://")) {
        scheme = 7;
    } else {
        return false;
    }
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    // The authority runs to the path, query or fragment; its host follows any "user@" and comes
    // before any ":port" (a bracketed IPv6 address holds colons of its own).
    std::string_view authority = address.substr(scheme);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close != std::string_view::npos && close > 1;
    }
    return !authority.substr(0, authority.find(':')).empty();
}

Script_menu_principal::Script_menu_principal(ScreenServices services, std::string store_page_address)
    : services_(services), store_page_address_(std::move(store_page_address)) {}

void Script_menu_principal::creation_step() {
    // A marker stored as something else than a number reads as 0, like an absent one.
    if (services_.settings.get_int(tutorial_finished_key).value_or(0) == 0) {
        services_.navigator.load_screen(tutorial_screen_name);
        return;
    }
    // A button that would do nothing is not offered.
    services_.ui.set_interactive(rate_button_name, can_rate());
}

bool Script_menu_principal::can_rate() const {
    const PlatformId platform = services_.system.platform();
    // macOS and iOS have no store page to rate here; nor has a build whose address is no web page.
    if (platform == PlatformId::MacOS || platform == PlatformId::IOS) return false;
    return is_web_address(store_page_address_);
}

void Script_menu_principal::X8() { services_.navigator.load_screen(Resolution_x8.screen_name); }
void Script_menu_principal::X10() { services_.navigator.load_screen(Resolution_x10.screen_name); }
void Script_menu_principal::X12() { services_.navigator.load_screen(Resolution_x12.screen_name); }
void Script_menu_principal::X15() { services_.navigator.load_screen(Resolution_x15.screen_name); }
void Script_menu_principal::other_size() { services_.navigator.load_screen(size_choice_screen_name); }
void Script_menu_principal::Demo() { services_.navigator.load_screen(tutorial_screen_name); }

void Script_menu_principal::Noter_appli() {
    if (can_rate()) services_.system.open_url(store_page_address_);
}

void Script_menu_principal::Quitter() { services_.system.quit(); }

}  // namespace nonogram::screens
