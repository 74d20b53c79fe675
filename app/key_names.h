// Qt key events named as the screens name keys: the `key` of a browser's keyboard event.
#pragma once

#include <QString>
#include <Qt>

namespace nonogram::app {

/// The name of a pressed key: the character it types ("3", ".", " ", "!"), else its name
/// ("Backspace", "Enter", "Tab", "ArrowLeft", "Escape", "F5"; letters typed with Ctrl as the
/// letter, "v"), "Unidentified" for a key with neither. Held modifiers come first, in the order
/// "Ctrl+", "Alt+", "Meta+", "Shift+" ("Shift+Tab", "Ctrl+v"); Qt's Backtab is "Shift+Tab"; a
/// modifier key alone is its own name ("Shift"). The number pad types its digits as the others.
[[nodiscard]] QString key_name(int key, Qt::KeyboardModifiers modifiers, const QString& text);

/// Whether the key, with these modifiers, is a paste of the platform (Ctrl+V, Shift+Insert, the
/// Paste key).
[[nodiscard]] bool is_paste_key(int key, Qt::KeyboardModifiers modifiers);

}  // namespace nonogram::app
