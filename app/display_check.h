// Whether the app has somewhere to show its window, checked before Qt is started: Qt aborts the
// process when its platform plugin finds no display.
#pragma once

#include <QString>

namespace nonogram::app {

/// True when argv holds `name` as an argument of its own, or as "name=value".
[[nodiscard]] bool has_argument(int argc, char** argv, const char* name);

/// When `wanted` and no platform is chosen (-platform or QT_QPA_PLATFORM), chooses "offscreen".
void prefer_offscreen_if(bool wanted, int argc, char** argv);

/// Why no window can be shown, in one line, or empty when one can: on Linux, when none of the
/// chosen platform plugins (by default X11 or Wayland) has a display that answers. The X server
/// is asked through libxcb, as the X11 plugin would ask it; a Wayland compositor by connecting to
/// its socket. Other plugins (offscreen, vnc, eglfs ...) are left to Qt.
[[nodiscard]] QString display_problem(int argc, char** argv);

}  // namespace nonogram::app
