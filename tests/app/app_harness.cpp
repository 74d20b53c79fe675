// The app under test and the user's hands.
#include "app_harness.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "support/pictures.h"

namespace nonogram::app::testing {
namespace {

// Runs an app session inside a test and drives it as a user would, with mouse and key events sent
// to its window. A harness starts the session, then finds items by name to click them or read
// their text, colour and state. A message handler for the whole process turns app warnings into
// test failures, unless an ExpectedAppWarnings object is alive to collect them. Other helpers read
// the settings file from disk and turn pictures into clues, .non text and line solver output.
QtMessageHandler qt_handler = nullptr;
// Null while no ExpectedAppWarnings lives. There is a single slot, so two of them must not
// overlap: the first one destroyed would clear it for both.
ExpectedAppWarnings* expected_warnings = nullptr;

// Debug and info messages do not count. QML warnings come under a category of Qt's own, so they
// are recognised by the app's resource path in their text.
bool is_app_warning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return false;
    return qstrcmp(context.category, "nonogram-app") == 0 || message.contains(QLatin1String("qrc:/qt/qml/Nonogram/"));
}

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (is_app_warning(type, context, message)) {
        if (expected_warnings != nullptr) {
            expected_warnings->add(message);
        } else {
            ADD_FAILURE() << "warning from the app: " << message.toStdString();
        }
    }
    // Forwarded whether counted or not, so the handler that was there before still sees the
    // message.
    if (qt_handler != nullptr) qt_handler(type, context, message);
}

}  // namespace

// To be called once: a second call would get on_message back as the previous handler, and it would
// then call itself without end.
void fail_on_app_warnings() { qt_handler = qInstallMessageHandler(on_message); }

ExpectedAppWarnings::ExpectedAppWarnings() { expected_warnings = this; }
ExpectedAppWarnings::~ExpectedAppWarnings() { expected_warnings = nullptr; }

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0, and it is tested again after the last wait. qWait processes events in between, which lets
// the app make progress.
bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout_ms) return false;
        QTest::qWait(5);
    }
    return true;
}

SettingsFile::SettingsFile() = default;

QString SettingsFile::path() const { return folder_.filePath(QStringLiteral("settings.ini")); }

void finish_tutorial(const SettingsFile& settings) {
    // The temporary QSettings writes its change out when it is destroyed at the end of this
    // statement, so the value is in the file before a harness starts on it.
    QSettings(settings.path(), QSettings::IniFormat).setValue(QStringLiteral("Demo"), 1);
}

QString SettingsFile::disk_text() const { return QString::fromUtf8(file_bytes(path())); }

QString SettingsFile::disk_value(const QString& key) const {
    // Parsed from the file's text rather than through QSettings, whose in-process cache could
    // answer with a value that never reached the disk.
    const QStringList lines = disk_text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The equals sign is part of the match, so "Demo" does not pick up "Demo2=1". Section
        // headings are ignored and the first match wins.
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

namespace {

AppOptions options_for(const QString& settings_path, const QString& screen) {
    AppOptions options;
    options.start_screen = screen;
    options.settings_path = settings_path;
    return options;
}

}  // namespace

AppHarness::AppHarness(const QString& settings_path, const QString& screen)
    : AppHarness(options_for(settings_path, screen)) {}

AppHarness::AppHarness(AppOptions options) {
    // An empty folder stands for the assets the build was configured with.
    if (options.assets_dir.isEmpty()) options.assets_dir = QStringLiteral(NONOGRAM_ASSETS_DIR);
    session_ = std::make_unique<AppSession>(options);
    started_ = session_->start() && QTest::qWaitForWindowExposed(session_->window());
    // A failed start does not throw: the errors are logged and started_ stays false for the test
    // to check.
    if (!started_) {
        for (const QString& error : session_->errors()) qWarning("%s", qPrintable(error));
    }
}

AppHarness::~AppHarness() = default;

QQuickItem* AppHarness::item(const QString& name) const { return session_->ui().item(name.toStdString()); }

QString AppHarness::text(const QString& name) const {
    QQuickItem* found = item(name);
    // The marker lets a test tell an absent item from one whose text is empty.
    return found == nullptr ? QStringLiteral("<missing>") : found->property("text").toString();
}

QColor AppHarness::color(const QString& name) const {
    QQuickItem* found = item(name);
    return found == nullptr ? QColor() : found->property("color").value<QColor>();
}

bool AppHarness::enabled(const QString& name) const {
    QQuickItem* found = item(name);
    return found != nullptr && found->isEnabled();
}

bool AppHarness::click(const QString& name) {
    // A newly loaded screen has its positioners laid out at the window's next polish; until then
    // its buttons overlap where they were created, as no user ever sees them.
    if (session_->screen_item() != laid_out_screen_) {
        QQuickTest::qWaitForPolish(session_->window());
        // Remembered so that further clicks on the same screen skip the wait.
        laid_out_screen_ = session_->screen_item();
    }
    QQuickItem* found = item(name);
    if (found == nullptr || !found->isVisible() || found->width() <= 0 || found->height() <= 0) return false;
    // Only the centre has to be reachable, so an item partly cut off can still be clicked.
    const QPointF centre = found->mapToScene(QPointF(found->width() / 2, found->height() / 2));
    QQuickWindow* window = session_->window();
    if (!QRectF(0, 0, window->width(), window->height()).contains(centre)) return false;
    // Scrolled out of a clipping view (the tutorial's fields): a user could not press it there.
    for (QQuickItem* up = found->parentItem(); up != nullptr; up = up->parentItem()) {
        if (up->clip() && !up->contains(up->mapFromScene(centre))) return false;
    }
    // The enabled state is not looked at: a click on a disabled item is sent too, and answers
    // true.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

void AppHarness::type_keys(const QString& text) {
    // toLatin1 gives 0 for a character outside Latin-1, so the text has to stay within that set.
    for (QChar c : text) QTest::keyClick(session_->window(), c.toLatin1());
}

bool AppHarness::type_on_keypad(std::string_view clue) {
    for (char c : clue) {
        // The clue "10.2" presses "Key 1", "Key 0", "Key dot" and "Key 2". On a failure the keys
        // before it stay typed.
        const QString key = c == '.' ? QStringLiteral("Key dot") : QStringLiteral("Key ") + QChar(QLatin1Char(c));
        if (!click(key)) return false;
    }
    return true;
}

bool AppHarness::type_puzzle_on_keypad(const std::vector<std::string>& column_clues,
                                       const std::vector<std::string>& row_clues) {
    // "Key next" is relied on to walk through all the columns first, then the rows.
    for (const std::vector<std::string>* clues : {&column_clues, &row_clues}) {
        for (const std::string& clue : *clues) {
            // A label reads "0" until typed on; an empty line keeps it.
            if (clue != "0" && !type_on_keypad(clue)) return false;
            // Pressed after the last clue as well, so 5 columns and 5 rows take 10 presses.
            if (!click(QStringLiteral("Key next"))) return false;
        }
    }
    return true;
}

void AppHarness::hold_key_until_screen_changes(Qt::Key key) {
    const QString before = screen_name();
    QTest::keyPress(session_->window(), key);
    // The outcome is dropped so that the key is released even if the screen stays the same for a
    // second; the caller has to check which screen is shown.
    wait_until([&] { return screen_name() != before; }, 1000);
    QTest::keyRelease(session_->window(), key);
}

void AppHarness::run_frames(int count) {
    for (int i = 0; i < count; ++i) session_->frame();
}

std::string AppHarness::painted_codes(int n) const { return painted_codes(n, n); }

std::string AppHarness::painted_codes(int width, int height) const {
    std::string codes;
    for (int i = 0; i < width * height; ++i) {
        const QColor c = color(QStringLiteral("Image1 (%1)").arg(i));
        // '?' stands for any other colour and for a missing image, whose colour is invalid.
        codes += c == white ? '0' : c == black ? '1' : c == yellow ? '5' : '?';
    }
    return codes;
}

void AppHarness::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(session_->window(), key, modifiers);
}

bool AppHarness::resize_window(QSize size) {
    session_->window()->resize(size);
    // The new size reaches the screen item through later events, so it is waited for, and the
    // layouts are polished only after that.
    if (!wait_until([&] { return session_->screen_item()->size() == QSizeF(size); })) return false;
    return QQuickTest::qWaitForPolish(session_->window());  // the layouts follow the new size
}

QRectF AppHarness::visible_rect(const QString& name) const {
    const QQuickItem* found = item(name);
    // Qualified because the plain name would find this member function instead of the free one.
    return found == nullptr ? QRectF() : testing::visible_rect(*found);
}

QRectF visible_rect(const QQuickItem& item) {
    QRectF rect = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    for (const QQuickItem* up = item.parentItem(); up != nullptr; up = up->parentItem()) {
        // Each clipping ancestor cuts the rectangle further, so an item scrolled wholly out of
        // view ends up empty. The window's own edges are not applied.
        if (up->clip()) rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return rect;
}

std::vector<std::string> row_clues_of(const std::vector<std::string>& picture) {
    return nonogram::testing::clues_of_picture(picture).rows;
}

std::vector<std::string> column_clues_of(const std::vector<std::string>& picture) {
    return nonogram::testing::clues_of_picture(picture).columns;
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString printed(const std::vector<std::string>& picture) {
    return QString::fromStdString(nonogram::testing::printed(picture));
}

std::vector<std::string> rows_of_printed(const QString& text) {
    std::vector<std::string> rows;
    // Skipping empty parts drops the piece after a final line break, which would otherwise count
    // as a row.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) rows.push_back(line.toStdString());
    return rows;
}

// The width is taken from the first row, so the rows must be equally long; an empty picture gives
// width 0.
QByteArray non_text_of(const std::vector<std::string>& picture) {
    // The .non form of the clues: numbers separated by commas, one line's clue a line.
    QByteArray text = "width " + QByteArray::number(picture.empty() ? 0 : static_cast<qsizetype>(picture.front().size())) +
                      "\nheight " + QByteArray::number(static_cast<qsizetype>(picture.size())) + "\n\nrows\n";
    auto add_clues = [&text](const std::vector<std::string>& clues) {
        for (std::string clue : clues) {
            // "3.1" becomes "3,1". The loop works on a copy of each clue, as the list is const.
            for (char& c : clue) c = c == '.' ? ',' : c;
            text += QByteArray::fromStdString(clue) + '\n';
        }
    };
    add_clues(row_clues_of(picture));
    text += "\ncolumns\n";
    add_clues(column_clues_of(picture));
    return text;
}

QString line_solver_output(const std::vector<std::string>& picture) {
    // Deleted with its contents on return, so the solver has to finish within this function.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("puzzle.non"));
    const QByteArray text = non_text_of(picture);
    if (!write_bytes(path, text)) return {};
    QProcess solver;
    solver.start(QStringLiteral(NONOGRAM_BIN_DIR "/nonogram-solve"), {QStringLiteral("--line"), path});
    // Empty text covers a solver that did not start, took over 30 seconds, crashed or returned a
    // nonzero code.
    if (!solver.waitForFinished(30000) || solver.exitStatus() != QProcess::NormalExit || solver.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(solver.readAllStandardOutput());
}

}  // namespace nonogram::app::testing
