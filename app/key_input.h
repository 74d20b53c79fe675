// Keys held down, tracked from the key events of the app's window.
#pragma once

#include <QObject>
#include <QSet>

#include "screens/platform.h"

class QWindow;

namespace nonogram::app {

/// Escape (or a phone's Back key) as held in the current frame, and the named input buttons as
/// held at the moment they are asked about. Escape counts as held in a frame if it was down at any
/// moment since the previous frame step, so a tap shorter than one frame still reaches the frame
/// step. The buttons are asked from inside an operation (a space typed into a field), where only
/// "down now" is right: a space tapped a moment ago must not move the focus again on the next
/// character. Named buttons: "space" is the Space key.
class KeyInput final : public QObject, public screens::Input {
    Q_OBJECT
public:
    /// Watches the key events sent to `window`, before its items see them.
    explicit KeyInput(QWindow* window, QObject* parent = nullptr);

    [[nodiscard]] bool escape_held() const override;
    [[nodiscard]] bool button_held(std::string_view button_name) const override;

    /// Called once a frame step has run: keys released during that frame stop counting.
    void end_frame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<int> down_;             // keys down now
    QSet<int> down_this_frame_;  // keys down at some moment since the last frame step
};

}  // namespace nonogram::app
