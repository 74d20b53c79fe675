// Browser names of Qt keys.
#include "app/key_names.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>

namespace nonogram::app {
namespace {

// The keys that type no character, by the names browsers give them.
QString named_key(int key) {
    // An empty result means the key has no name here, and the caller goes on to other sources.
    // Space is listed, so its name never depends on the typed text.
    switch (key) {
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Left: return QStringLiteral("ArrowLeft");
    case Qt::Key_Right: return QStringLiteral("ArrowRight");
    case Qt::Key_Up: return QStringLiteral("ArrowUp");
    case Qt::Key_Down: return QStringLiteral("ArrowDown");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_PageUp: return QStringLiteral("PageUp");
    case Qt::Key_PageDown: return QStringLiteral("PageDown");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Back: return QStringLiteral("GoBack");
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Paste: return QStringLiteral("Paste");
    case Qt::Key_Shift: return QStringLiteral("Shift");
    case Qt::Key_Control: return QStringLiteral("Control");
    case Qt::Key_Alt: return QStringLiteral("Alt");
    case Qt::Key_Meta: return QStringLiteral("Meta");
    case Qt::Key_AltGr: return QStringLiteral("AltGraph");
    case Qt::Key_CapsLock: return QStringLiteral("CapsLock");
    default: break;
    }
    // Qt numbers the function keys consecutively, so the distance from F1 gives the number: Key_F5
    // - Key_F1 + 1 = 5, hence "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return QStringLiteral("F") + QString::number(key - Qt::Key_F1 + 1);
    return {};
}

bool is_modifier_key(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Typed text counts when it is one printable character (a surrogate pair included); Ctrl
// turns letters into control characters, which do not.
bool is_printable(const QString& text) {
    // The size counts UTF-16 units, so two units pass only as a high surrogate followed by a low
    // one; two ordinary characters are refused.
    if (text.isEmpty() || text.size() > 2) return false;
    if (text.size() == 2 && !(text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())) return false;
    // Half of a surrogate pair is not printable by itself, so a pair is accepted by its high half.
    return text.at(0).isPrint() || text.at(0).isHighSurrogate();
}

}  // namespace

// Tries the sources in order, each only while the name is still empty: the fixed names, the typed
// text, then the key code. Ctrl+Shift+A, typing a control character, falls through to the code:
// 'a' + 0, raised by Shift, gives "Ctrl+Shift+A".
QString key_name(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Returned before the prefixes are built, as Shift pressed alone may carry its own flag and
    // would become "Shift+Shift".
    if (is_modifier_key(key)) return named_key(key);
    // Qt reports Shift+Tab as a key of its own; turned back into Tab with Shift set, it comes out
    // as "Shift+Tab".
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    QString name = named_key(key);
    // Text comes before the key code because it reflects the keyboard layout and letter case.
    if (name.isEmpty() && is_printable(text)) name = text;
    if (name.isEmpty() && key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(QLatin1Char(static_cast<char>('a' + (key - Qt::Key_A))));
        name = modifiers.testFlag(Qt::ShiftModifier) ? letter.toUpper() : letter;
    }
    if (name.isEmpty() && key >= Qt::Key_0 && key <= Qt::Key_9) name = QChar(QLatin1Char(static_cast<char>('0' + (key - Qt::Key_0))));
    // In this range Qt's key codes equal ASCII, so the cast yields the character itself, as for
    // the "[" of Ctrl+[.
    if (name.isEmpty() && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) name = QChar(QLatin1Char(static_cast<char>(key)));
    if (name.isEmpty()) name = QStringLiteral("Unidentified");

    // The prefix order is fixed, so one combination always gives one spelling; other flags, such
    // as the number pad's, add nothing.
    QString prefix;
    if (modifiers.testFlag(Qt::ControlModifier)) prefix += QStringLiteral("Ctrl+");
    if (modifiers.testFlag(Qt::AltModifier)) prefix += QStringLiteral("Alt+");
    if (modifiers.testFlag(Qt::MetaModifier)) prefix += QStringLiteral("Meta+");
    if (modifiers.testFlag(Qt::ShiftModifier)) prefix += QStringLiteral("Shift+");
    return prefix + name;
}

// The dedicated Paste key counts whatever the modifiers; other keys must match one of the
// platform's paste shortcuts exactly, modifiers included.
bool is_paste_key(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Paste) return true;
    // The number pad's flag says where a key is, not what it means.
    const QKeyCombination pressed(modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier), static_cast<Qt::Key>(key));
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::Paste);
    for (const QKeySequence& binding : bindings) {
        // A single press can only match a binding of one combination, so longer sequences are
        // passed over.
        if (binding.count() == 1 && binding[0] == pressed) return true;
    }
    return false;
}

}  // namespace nonogram::app
