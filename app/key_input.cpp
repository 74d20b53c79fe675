// Key tracking for the frame step.
#include "app/key_input.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

namespace nonogram::app {

// A null window is accepted: no filter is installed, so both key sets stay empty and nothing
// counts as held.
KeyInput::KeyInput(QWindow* window, QObject* parent) : QObject(parent) {
    if (window != nullptr) window->installEventFilter(this);
}

bool KeyInput::escape_held() const {
    return down_this_frame_.contains(Qt::Key_Escape) || down_this_frame_.contains(Qt::Key_Back);
}

bool KeyInput::button_held(std::string_view button_name) const {
    if (button_name == "space") return down_.contains(Qt::Key_Space);
    return false;
}

// Copies the set instead of clearing it: a key still down sends only auto-repeat presses, which
// the filter ignores, so after a clear it would stop counting as held.
void KeyInput::end_frame() { down_this_frame_ = down_; }

bool KeyInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat can arrive as release and press pairs; acting on them would make a held key
        // seem let go.
        if (!key->isAutoRepeat()) {
            down_.insert(key->key());
            down_this_frame_.insert(key->key());
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) down_.remove(key->key());
        break;
    }
    // Only the current set is emptied, so an Escape pressed earlier in this frame still reaches
    // the frame step.
    case QEvent::FocusOut:
    case QEvent::Hide:
        // A release that happens while another window has the keyboard never arrives here.
        down_.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nonogram::app
