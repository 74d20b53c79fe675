// The main menu: the hub of navigation and the first-run rule that sends a new user to the tutorial.
#pragma once

#include <string>
#include <string_view>

#include "screens/screen.h"

namespace nonogram::screens {

/// Settings key of the tutorial-finished marker (an integer; absent or 0: not finished).
inline constexpr std::string_view tutorial_finished_key = "Demo";

/// True for an address the rate button may hand to the browser: "http://" or "https://" (either
/// case) and a host that is not empty, with no spaces or control characters anywhere.
[[nodiscard]] bool is_web_address(std::string_view address);

class Script_menu_principal final : public Screen {
public:
    /// `store_page_address`: the app's store page; empty when the build has none. Touches no UI.
    explicit Script_menu_principal(ScreenServices services, std::string store_page_address = {});

    /// The first-run rule: while "Demo" is absent or 0, load the tutorial at once. Otherwise
    /// "Noter_appli" can be pressed only where it opens a store page.
    void creation_step() override;
    /// Nothing: the Back key has no effect on the menu.
    void frame_step() override {}

    void X8();
    void X10();
    void X12();
    void X15();
    /// Opens the size choice, for a grid of any width and height from 2 to 30.
    void other_size();
    /// Replays the tutorial.
    void Demo();
    /// Opens the store page in the browser, except on macOS and iOS, and only a web address.
    void Noter_appli();
    void Quitter();

    /// True where `Noter_appli` opens a page: a web address, on a platform other than macOS and iOS.
    [[nodiscard]] bool can_rate() const;

private:
    ScreenServices services_;
    std::string store_page_address_;
};

}  // namespace nonogram::screens
