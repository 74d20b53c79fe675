// Keys held down, tracked from the key events of the app's window.
#pragma once

#include <QObject>
#include <QSet>

#include "screens/platform.h"

class QWindow;

namespace nonogram::app {

/// Escape (or a phone's Back key) and the named input buttons, as held in the current frame.
/// A key counts as held in a frame if it was down at any moment since the previous frame ended,
/// so a tap shorter than one frame still reaches the frame step. Named buttons: "space" is the
/// Space key.
class KeyInput final : public QObject, public screens::Input {
    Q_OBJECT
public:
    /// Watches the key events sent to `window`, before its items see them.
    explicit KeyInput(QWindow* window, QObject* parent = nullptr);

    [[nodiscard]] bool escape_held() const override;
    [[nodiscard]] bool button_held(std::string_view button_name) const override;

    /// Called once a frame step has run: keys released during the frame stop counting.
    void end_frame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool held(int key) const { return held_.contains(key); }

    QSet<int> down_;  // keys down now
    QSet<int> held_;  // keys down at some moment since the last frame step: down_ and the taps
};

}  // namespace nonogram::app
