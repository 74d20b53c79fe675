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

/// The settings key of the store page, read where the front end is given none.
inline constexpr std::string_view store_page_key = "store_page_address";

/// The configuration of a run: the store page `store_page` a front end is given (on the command
/// line, built into the page), or else the one the settings keep under `store_page_key`.
[[nodiscard]] ScreenConfig screen_config(std::string_view store_page, const Settings& settings);

/// The screen object of `screen_name`; nothing for a name the app does not have.
[[nodiscard]] std::unique_ptr<Screen> make_screen(std::string_view screen_name, ScreenServices services,
                                                  const ScreenConfig& config);

/// `make_screen` with `config` bound, in the shape `ScreenHost` takes.
[[nodiscard]] ScreenFactory screen_factory(ScreenConfig config);

}  // namespace nonogram::screens
