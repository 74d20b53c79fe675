// The screen factory of the app.
#include "screens/screen_factory.h"

#include "engine/size_table.h"
#include "screens/keypad_screen.h"

namespace nonogram::screens {

std::unique_ptr<Screen> make_screen(std::string_view screen_name, ScreenServices services,
                                    const ScreenConfig& config) {
    (void)config;
    for (const SizeVariant& variant : size_variants) {
        if (variant.screen_name != screen_name) continue;
        if (variant.clue_widgets == ClueWidgetKind::Label) return std::make_unique<KeypadScreen>(variant, services);
    }
    return nullptr;
}

ScreenFactory screen_factory(ScreenConfig config) {
    return [config = std::move(config)](std::string_view screen_name, ScreenServices services) {
        return make_screen(screen_name, services, config);
    };
}

}  // namespace nonogram::screens
