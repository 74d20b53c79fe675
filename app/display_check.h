// Whether the app has somewhere to show its window, checked before Qt is started: Qt aborts the
// process when its platform plugin finds no display.
#pragma once

#include <QString>

namespace nonogram::app {

/// True when argv holds `name` as an argument of its own, or as "name=value".
[[nodiscard]] bool has_argument(int argc, char** argv, const char* name);

/// When `wanted` and no platform is chosen (-platform or QT_QPA_PLATFORM), chooses "offscreen".
void prefer_offscreen_if(bool wanted, int argc, char** argv);

/// Whether a window can be shown, asked before Qt starts. On Linux, a display answers when one of
/// the chosen platform plugins (by default X11 or Wayland) has one: the X server is asked through
/// libxcb, as the X11 plugin would ask it; a Wayland compositor by connecting to its socket.
/// Other plugins (offscreen, vnc, eglfs ...) are left to Qt.
///
/// The X server's connection is kept until `release`, to be called once Qt has its own: a server
/// that resets when its last client leaves (Xvfb without -noreset) would otherwise reset between
/// the check and Qt's connection and refuse Qt. A server that is resetting as the check asks
/// (its last client just left) is asked again a few times over about a second.
class DisplayCheck {
public:
    DisplayCheck(int argc, char** argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    /// Why no window can be shown, in one line, or empty when one can.
    [[nodiscard]] const QString& problem() const { return problem_; }
    /// Lets go of the display's connection.
    void release();

private:
    QString problem_;
    void* library_ = nullptr;     // libxcb, while a connection is held
    void* connection_ = nullptr;  // the xcb connection that answered
};

}  // namespace nonogram::app
