// A screen object, created when its screen is loaded and destroyed when another replaces it,
// and the services every screen is handed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets.h"
#include "screens/platform.h"

namespace nonogram::screens {

class SearchRunner;
class PictureReader;
class ReadStrips;

struct ScreenServices {
    Ui& ui;
    Settings& settings;
    Navigator& navigator;
    Input& input;
    System& system;
    const AssetReader& assets;
    /// Searches that run away from the screens' thread (screens/search_runner.h).
    SearchRunner& search;
    /// Pictures read away from the screens' thread (screens/picture_reader.h).
    PictureReader& pictures;
    /// The strips of the last picture read, for its grid's keypad screen (screens/picture_lines.h).
    ReadStrips& read_strips;
};

class Screen {
public:
    virtual ~Screen() = default;
    /// Runs once, after the screen's layout is shown and before its first frame.
    virtual void creation_step() {}
    /// Runs once per frame.
    virtual void frame_step() {}
};

/// Makes the screen object of a screen name; nothing for an unknown name.
using ScreenFactory = std::function<std::unique_ptr<Screen>(std::string_view screen_name, ScreenServices services)>;

/// Shows the layout of a screen in place of the current one (the platform's side of a load).
class LayoutShower {
public:
    virtual ~LayoutShower() = default;
    /// False when the platform has no layout of that name.
    virtual bool show_layout(std::string_view screen_name) = 0;
};

}  // namespace nonogram::screens
