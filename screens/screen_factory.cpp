// The screen factory of the app.
#include "screens/screen_factory.h"

#include "engine/size_table.h"
#include "screens/colour_keypad_screen.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/menu_screen.h"
#include "screens/size_choice_screen.h"
#include "screens/tutorial_screen.h"

namespace nonogram::screens {

std::unique_ptr<Screen> make_screen(std::string_view screen_name, ScreenServices services,
                                    const ScreenConfig& config) {
    if (screen_name == menu_screen_name) {
        return std::make_unique<Script_menu_principal>(services, config.store_page_address);
    }
    if (screen_name == tutorial_screen_name) return std::make_unique<TutorialScreen>(services);
    if (screen_name == size_choice_screen_name) return std::make_unique<SizeChoiceScreen>(services);
    if (const std::optional<KeypadSize> keypad = keypad_size_for_screen(screen_name)) {
        return std::make_unique<KeypadScreen>(*keypad, services);
    }
#ifndef NONOGRAM_BLACK_AND_WHITE
    if (const std::optional<KeypadSize> colour = colour_size_for_screen(screen_name)) {
        return std::make_unique<ColourKeypadScreen>(*colour, services);
    }
#endif
    return nullptr;
}

ScreenConfig screen_config(std::string_view store_page, const Settings& settings) {
    if (!store_page.empty()) return ScreenConfig{std::string(store_page)};
    return ScreenConfig{settings.get_text(store_page_key).value_or("")};
}

ScreenFactory screen_factory(ScreenConfig config) {
    return [config = std::move(config)](std::string_view screen_name, ScreenServices services) {
        return make_screen(screen_name, services, config);
    };
}

}  // namespace nonogram::screens
