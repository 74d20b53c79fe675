// The QML layouts' calls into the screens.
#include "app/screen_bridges.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <string>
#include <variant>

#include "app/app_log.h"
#include "app/key_names.h"
#include "app/qt_picture_reader.h"
#include "screens/keypad_screen.h"
#include "screens/puzzle_import.h"

namespace nonogram::app {
namespace {

QColor to_qcolor(screens::Rgba8 color) { return QColor(color.r, color.g, color.b, color.a); }

std::string to_utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// Before `attach` this returns silently. Callers get no result either way: a refused row shows up
// only as a log warning.
void LayoutOperations::run(std::string_view name, const screens::OperationArgument& argument) const {
    if (operations_ == nullptr) return;
    // `kind_` goes with the name because layouts share names: `Lancer_le_calcul` is run by both
    // the keypad and the tutorial bridge.
    if (!screens::run_operation(*operations_, kind_, name, argument)) {
        // A bridge method whose row is gone or takes another argument: a fault of the app.
        qCWarning(app_log, "no screen operation %.*s of this layout takes this argument", static_cast<int>(name.size()),
                  name.data());
    }
}

// Converts the text to UTF-8 and hands it to the other overload as a view.
void LayoutOperations::run(std::string_view name, const QString& text) const {
    if (operations_ == nullptr) return;
    // A named local, so that the bytes behind the view live until `run` returns.
    const std::string utf8 = to_utf8(text);
    run(name, std::string_view(utf8));
}

// Reads a constant rather than `operations_`, so the colour is right even before `attach`.
QColor KeypadBridge::focusedLineColor() const { return to_qcolor(screens::focused_line_color); }
QColor KeypadBridge::unfocusedLineColor() const { return to_qcolor(screens::unfocused_line_color); }

// A paste counts as taken even when the clipboard is empty.
bool KeypadBridge::press_key(int key, int modifiers, const QString& text) {
    const auto held = Qt::KeyboardModifiers::fromInt(modifiers);
    if (is_paste_key(key, held)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        paste_clue(clipboard != nullptr ? clipboard->text() : QString());
        return true;
    }
    const std::string name = to_utf8(key_name(key, held, text));
    // Runs for every other key; the result below comes from the key's name alone, not from what
    // the operation did.
    operations_.run("press_key", std::string_view(name));
    return screens::keypad_code_for_key(name).has_value();
}

void SizeChoiceBridge::import_file(const QUrl& file) {
    if (!operations_.attached()) return;
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    // Not through QFile: a dialog lists no FIFO, but its path field takes one, and QFile would
    // wait in open(2) for a writer with the window frozen.
    std::variant<std::string, screens::UnreadableImport> text =
        screens::read_import_file(QFile::encodeName(path).toStdString());
    // A failed read still reaches the screen, as an operation of its own that carries the reason.
    if (const auto* unreadable = std::get_if<screens::UnreadableImport>(&text)) {
        operations_.run("import_unreadable", unreadable->reason);
        return;
    }
    operations_.run("import_puzzle", std::get<std::string>(text));
}

void SizeChoiceBridge::paste_puzzle() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    // The picture wins when the clipboard holds both a picture and text. Only a fixed name is
    // passed on, not the image.
    if (data != nullptr && data->hasImage()) {
        operations_.run("read_picture", std::string_view(clipboard_picture_name));
        return;
    }
    import_puzzle(clipboard != nullptr ? clipboard->text() : QString());
}

}  // namespace nonogram::app
