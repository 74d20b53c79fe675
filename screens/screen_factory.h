// Makes the screen object of a screen name, for the host that switches screens.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "screens/screen.h"

namespace nonogram::screens {

/// Settings of the app that screens need and that are not in the settings store.
struct ScreenConfig {
    /// The app's store page, opened by the menu's rate button; empty: no page to open.
    std::string store_page_address;
};

/// The screen object of `screen_name`; nothing for a name the app does not have.
[[nodiscard]] std::unique_ptr<Screen> make_screen(std::string_view screen_name, ScreenServices services,
                                                  const ScreenConfig& config);

/// `make_screen` with `config` bound, in the shape `ScreenHost` takes.
[[nodiscard]] ScreenFactory screen_factory(ScreenConfig config);

}  // namespace nonogram::screens
