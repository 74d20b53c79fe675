// Whether the app has somewhere to show its window, checked before Qt is started: Qt aborts the
// process when its platform plugin finds no display.
#pragma once

namespace nonogram::app {

/// True when argv holds `name` as an argument of its own, or as "name=value".
[[nodiscard]] bool has_argument(int argc, char** argv, const char* name);

/// When `wanted` and no platform is chosen (QT_QPA_PLATFORM or -platform), chooses "offscreen".
void prefer_offscreen_if(bool wanted, int argc, char** argv);

/// Why no window can be shown, or nullptr when one can: on Linux without X11 or Wayland and
/// without a chosen platform plugin.
[[nodiscard]] const char* display_problem(int argc, char** argv);

}  // namespace nonogram::app
