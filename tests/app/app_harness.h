// Runs the real app (QML, platform layer, screens) in the test process and works it the way a
// user does: clicks at the centre of buttons, keys sent to the window.
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_session.h"
#include "support/pictures.h"

class QQuickItem;

namespace nonogram::app::testing {

/// The colours the screens paint cells with, and the layouts' colours before any painting.
inline const QColor white{255, 255, 255, 255};
inline const QColor black{0, 0, 0, 255};
inline const QColor yellow{255, 235, 4, 255};
inline const QColor layout_cell_grey{0xc3, 0xc8, 0xcf, 255};
inline const QColor unfocused{32, 217, 248, 111};
inline const QColor focused{255, 0, 0, 255};

/// Makes every warning of the app fail the running test: the app's own (its log category) and
/// the QML engine's about the app's layouts (a TypeError for a call of an operation that a
/// layout's bridge lacks, a binding that cannot be evaluated). Installed once, by main().
void fail_on_app_warnings();

/// While one lives, the app's warnings are collected in it instead of failing the test.
class ExpectedAppWarnings {
public:
    ExpectedAppWarnings();
    ~ExpectedAppWarnings();
    ExpectedAppWarnings(const ExpectedAppWarnings&) = delete;
    ExpectedAppWarnings& operator=(const ExpectedAppWarnings&) = delete;
    [[nodiscard]] const QStringList& lines() const { return lines_; }
    void add(const QString& line) { lines_.append(line); }

private:
    QStringList lines_;
};

/// Waits, running the event loop, until `condition` holds; false after `timeout_ms`.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 3000);

/// A settings file of its own in a temporary folder, kept across the app runs of one test.
class SettingsFile {
public:
    SettingsFile();
    [[nodiscard]] QString path() const;
    /// The file as it is on disk now.
    [[nodiscard]] QString disk_text() const;
    /// The value of `key` as it is on disk now, read by a separate QSettings; empty when absent.
    [[nodiscard]] QString disk_value(const QString& key) const;

private:
    QTemporaryDir folder_;
};

/// Marks the tutorial as finished in the settings file, so that the menu opens as itself.
void finish_tutorial(const SettingsFile& settings);

class AppHarness {
public:
    /// Starts the app on `screen` with the settings file at `settings_path`.
    AppHarness(const QString& settings_path, const QString& screen);
    /// Starts the app with these options, the build's combination files unless they name others.
    explicit AppHarness(AppOptions options);
    ~AppHarness();

    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] AppSession& session() { return *session_; }
    [[nodiscard]] QString screen_name() const { return session_->screen_name(); }

    /// The named item of the shown screen; nullptr when it has none.
    [[nodiscard]] QQuickItem* item(const QString& name) const;
    [[nodiscard]] QString text(const QString& name) const;
    [[nodiscard]] QColor color(const QString& name) const;
    [[nodiscard]] bool enabled(const QString& name) const;

    /// Presses and releases the left button at the centre of the named item. False when the
    /// item is missing or not on screen.
    bool click(const QString& name);
    /// Sends the characters of `text` as key clicks to the window, which hands them to the item
    /// with the typing focus.
    void type_keys(const QString& text);
    /// Types a clue on the keypad: digits and '.'.
    bool type_on_keypad(std::string_view clue);
    /// Types every column clue, then every row clue, moving on with the next-line key after each.
    bool type_puzzle_on_keypad(const std::vector<std::string>& column_clues, const std::vector<std::string>& row_clues);

    /// Holds `key` down until the screen changes or a second passes, then lets it go.
    void hold_key_until_screen_changes(Qt::Key key);
    /// Lets the frame step run a few times.
    void run_frames(int count = 5);

    /// Every cell image's colour, as the codes 0 (white), 1 (black), 5 (yellow), '?' otherwise,
    /// row after row: of an N x N grid, and of a grid `width` columns wide and `height` rows high.
    [[nodiscard]] std::string painted_codes(int n) const;
    [[nodiscard]] std::string painted_codes(int width, int height) const;

    /// Presses and releases a key of the window's keyboard.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Resizes the window and waits until the shown screen is laid out for the new size; false
    /// when it is not.
    bool resize_window(QSize size);
    /// The named item's rectangle in the window, as `visible_rect` cuts it; empty when missing.
    [[nodiscard]] QRectF visible_rect(const QString& name) const;

private:
    std::unique_ptr<AppSession> session_;
    bool started_ = false;
    /// The screen whose layout a click last waited for.
    QPointer<QQuickItem> laid_out_screen_;
};

/// The part of an item a user can see: its rectangle in the window, cut by every clipping view
/// it sits in (the keypad's board, the tutorial's fields).
[[nodiscard]] QRectF visible_rect(const QQuickItem& item);

/// The row clues and the column clues of a picture.
[[nodiscard]] std::vector<std::string> row_clues_of(const std::vector<std::string>& picture);
[[nodiscard]] std::vector<std::string> column_clues_of(const std::vector<std::string>& picture);
/// The picture as the app prints it in Resultats: its rows, each ended by a line feed (also
/// the grid as `nonogram-solve` prints it).
[[nodiscard]] QString printed(const std::vector<std::string>& picture);
/// A picture's rows as printed: the lines of `text`, each without its line feed.
[[nodiscard]] std::vector<std::string> rows_of_printed(const QString& text);
/// The .non text of the clues of `picture`, block lengths separated by commas.
[[nodiscard]] QByteArray non_text_of(const std::vector<std::string>& picture);
/// What `nonogram-solve --line` prints for the clues of `picture` (its .non text in a temporary
/// file); empty when it does not run or fails.
[[nodiscard]] QString line_solver_output(const std::vector<std::string>& picture);
/// The bytes of a file; empty when it cannot be read.
[[nodiscard]] QByteArray file_bytes(const QString& path);
/// Replaces a file's content; false when it cannot be written whole.
bool write_bytes(const QString& path, const QByteArray& bytes);
/// The picture as one string of N*N codes.
using nonogram::testing::joined;

}  // namespace nonogram::app::testing
