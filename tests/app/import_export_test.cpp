// Import and picture through the real QML: a puzzle file chosen in the size choice's file
// dialog or pasted from the clipboard opens its grid with every clue, anything but a regular
// file in the dialog's path is refused without waiting on it, and the keypad screen's picture
// button writes a PNG of the painted grid into the pictures folder.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <ostream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app_harness.h"
#include "app_puzzles.h"
#include "engine/puzzle_file.h"
#include "qt_leaks.h"
#include "screens/messages.h"
#include "special_files.h"

namespace nonogram::app::testing {
namespace {

// The dialog's choice and its Open: the dialog's own list of files is Qt's, so the test gives
// the choice and signals the acceptance as the dialog does.
bool choose_in_dialog(AppHarness& app, const QString& file) {
    auto* dialog = app.session().screen_item()->findChild<QObject*>(QStringLiteral("Puzzle file dialog"));
    if (dialog == nullptr) return false;
    {
        // Qt 6.4's own file dialog (QtQuick.Dialogs without a native one) never frees the helper
        // it makes when first opened, with its icons: not a leak of the app's.
        const LeaksOfQtIgnored qt_dialog;
        if (!app.click(QStringLiteral("Import"))) return false;
        if (!wait_until([&] { return dialog->property("visible").toBool(); })) return false;
    }
    if (!dialog->setProperty("selectedFile", QUrl::fromLocalFile(file)) ||
        !QMetaObject::invokeMethod(dialog, "close")) {
        return false;
    }
    if (!wait_until([&] { return !dialog->property("visible").toBool(); })) return false;
    return QMetaObject::invokeMethod(dialog, "accepted");
}

class ImportExport : public ::testing::Test {
protected:
    void SetUp() override {
        finish_tutorial(settings);
        ASSERT_TRUE(pictures.isValid());
    }
    void start(const QString& screen) {
        AppOptions options;
        options.settings_path = settings.path();
        options.start_screen = screen;
        options.pictures_dir = pictures.filePath(QStringLiteral("Pictures"));
        app = std::make_unique<AppHarness>(options);
        ASSERT_TRUE(app->started());
    }
    // Every row and column label holds the clue of `picture`.
    void expect_clues_of(const std::vector<std::string>& picture) {
        const std::vector<std::string> rows = row_clues_of(picture);
        const std::vector<std::string> columns = column_clues_of(picture);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(app->text(QStringLiteral("Row %1").arg(k + 1)).toStdString(), rows[k]) << k + 1;
        }
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_EQ(app->text(QStringLiteral("Column %1").arg(k + 1)).toStdString(), columns[k]) << k + 1;
        }
    }

    SettingsFile settings;
    QTemporaryDir pictures;
    std::unique_ptr<AppHarness> app;
};

TEST_F(ImportExport, AFileChosenInTheDialogOpensItsGridWithEveryClue) {
    const QString file = pictures.filePath(QStringLiteral("sign.non"));
    ASSERT_TRUE(write_bytes(file, non_text_of(sign_25x10)));
    start(QStringLiteral("Size_choice"));
    // An empty file is no puzzle: the reader's message, and the screen stays.
    const QString empty = pictures.filePath(QStringLiteral("empty.non"));
    ASSERT_TRUE(write_bytes(empty, {}));
    ASSERT_TRUE(choose_in_dialog(*app, empty));
    EXPECT_EQ(app->screen_name(), QStringLiteral("Size_choice"));
    EXPECT_EQ(app->text(QStringLiteral("Texte_avertissement")).toStdString(),
              screens::not_a_puzzle_message(std::get<ParseError>(parse_puzzle("", SizeRule::AnySize))));
    ASSERT_TRUE(choose_in_dialog(*app, file));
    ASSERT_TRUE(wait_until([&] { return app->screen_name() == QStringLiteral("Niveau_X25x10"); }))
        << app->text(QStringLiteral("Texte_avertissement")).toStdString();
    expect_clues_of(sign_25x10);
    ASSERT_TRUE(app->click(QStringLiteral("Calculer")));
    EXPECT_EQ(app->text(QStringLiteral("Resultats")), line_solver_output(sign_25x10));
}

TEST_F(ImportExport, APastedPuzzleOpensItsGridAndABadOneSaysWhyAndStays) {
    start(QStringLiteral("Size_choice"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);

    clipboard->setText(QStringLiteral("width 8\nheight 8\nrows\n1\n"));
    ASSERT_TRUE(app->click(QStringLiteral("Paste puzzle")));
    EXPECT_EQ(app->screen_name(), QStringLiteral("Size_choice"));
    const ParseOutcome parsed = parse_puzzle(clipboard->text().toStdString(), SizeRule::AnySize);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed));
    EXPECT_EQ(app->text(QStringLiteral("Texte_avertissement")).toStdString(),
              screens::not_a_puzzle_message(std::get<ParseError>(parsed)))
        << "the reader's own message";

    clipboard->setText(QString::fromUtf8(non_text_of(arrow_8)));
    ASSERT_TRUE(app->click(QStringLiteral("Paste puzzle")));
    ASSERT_EQ(app->screen_name(), QStringLiteral("Niveau_X8"));
    expect_clues_of(arrow_8);
    ASSERT_TRUE(app->click(QStringLiteral("Calculer")));
    EXPECT_EQ(app->painted_codes(8), joined(arrow_8));
}

// Things other than a regular puzzle file at the path a user types into the dialog, each made in
// `folder`; the path, or empty when this machine does not let the test make one.
struct UnusualFileCase {
    const char* name;
    QString (*make)(const QTemporaryDir& folder);
    std::string_view reason;  ///< what the warning says after "The puzzle could not be read: "
};

void PrintTo(const UnusualFileCase& c, std::ostream* out) { *out << c.name; }

QString fifo(const QTemporaryDir& folder) { return make_fifo(folder, QStringLiteral("puzzle.non")); }

QString link_to_a_fifo(const QTemporaryDir& folder) {
    return make_link(folder, QStringLiteral("link.non"), fifo(folder));
}

// A copy of /dev/zero: endless bytes, which a read bounded by the size alone would take 1 MiB of.
QString device_node(const QTemporaryDir& folder) { return make_device_node(folder, QStringLiteral("zero.non"), 1, 5); }

QString unix_socket(const QTemporaryDir& folder) { return make_unix_socket(folder, QStringLiteral("socket.non")); }

QString folder_named_like_a_puzzle(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("folder.non"));
    return QDir().mkdir(path) ? path : QString();
}

QString larger_than_an_import_reads(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("large.non"));
    QByteArray text = "width 5\nheight 5\n";
    text.append(QByteArray((1 << 20) + 1, '#'));
    return write_bytes(path, text) ? path : QString();
}

// A writer for the FIFO at a path, waiting in open(2) until a reader opens it: a reader that
// opens the FIFO to wait for data is let through at once and reads an empty text, so that an
// import that would hang shows the reader's message for an empty text instead. Gone with the
// object; a FIFO never opened is opened here, so that the writer ends either way.
class FifoWriter {
public:
    explicit FifoWriter(const QString& path) : name_(QFile::encodeName(path)) {
        struct stat node {};
        if (::stat(name_.constData(), &node) != 0 || !S_ISFIFO(node.st_mode)) return;
        writer_ = std::thread([name = name_] {
            const int end = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
            if (end >= 0) ::close(end);
        });
    }
    ~FifoWriter() {
        if (!writer_.joinable()) return;
        // Held open until the writer is done: its open then returns, whenever it comes.
        const int reader = ::open(name_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0) ::close(reader);
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    QByteArray name_;
    std::thread writer_;
};

class ImportOfAnUnusualFile : public ImportExport, public ::testing::WithParamInterface<UnusualFileCase> {};

// A file dialog lists no FIFO, but its path field takes one: the import must not wait in open(2)
// for a writer that never comes, with the window frozen, Cancel included.
TEST_P(ImportOfAnUnusualFile, IsRefusedInOneLineWithoutWaitingAndChangesNothing) {
    const UnusualFileCase& c = GetParam();
    const QString path = c.make(pictures);
    if (path.isEmpty()) GTEST_SKIP() << "cannot make one here";
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
    start(QStringLiteral("Size_choice"));
    const QString settings_before = settings.disk_text();
    {
        const FifoWriter writer(path);
        ASSERT_TRUE(choose_in_dialog(*app, path));
    }
    EXPECT_EQ(app->screen_name(), QStringLiteral("Size_choice"));
    EXPECT_EQ(app->text(QStringLiteral("Texte_avertissement")).toStdString(),
              screens::unreadable_file_message(c.reason));
    EXPECT_EQ(settings.disk_text(), settings_before) << "no clues kept, no size remembered";
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "what is at the path was replaced";

    // The screen still answers: the next import goes through.
    const QString sound = pictures.filePath(QStringLiteral("arrow.non"));
    ASSERT_TRUE(write_bytes(sound, non_text_of(arrow_8)));
    ASSERT_TRUE(choose_in_dialog(*app, sound));
    ASSERT_TRUE(wait_until([&] { return app->screen_name() == QStringLiteral("Niveau_X8"); }))
        << app->text(QStringLiteral("Texte_avertissement")).toStdString();
    expect_clues_of(arrow_8);
    ASSERT_TRUE(app->click(QStringLiteral("Calculer")));
    EXPECT_EQ(app->painted_codes(8), joined(arrow_8));
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ImportOfAnUnusualFile,
    ::testing::Values(UnusualFileCase{"Fifo", fifo, "it is not a regular file (a FIFO)"},
                      UnusualFileCase{"Link_to_a_fifo", link_to_a_fifo, "it is not a regular file (a FIFO)"},
                      UnusualFileCase{"Device_node", device_node, "it is not a regular file (a character device)"},
                      UnusualFileCase{"Socket", unix_socket, "it is not a regular file (a socket)"},
                      UnusualFileCase{"Folder", folder_named_like_a_puzzle, "it is a folder"},
                      UnusualFileCase{"Larger_than_an_import_reads", larger_than_an_import_reads,
                                      "it is larger than 1 MiB, more than any puzzle of the app"}),
    [](const ::testing::TestParamInfo<UnusualFileCase>& row) { return std::string(row.param.name); });

TEST_F(ImportExport, ThePictureButtonWritesThePaintedGridIntoThePicturesFolder) {
    QSettings(settings.path(), QSettings::IniFormat)
        .setValue(QStringLiteral("Saugarde_X6x4"), QStringLiteral("011005"
                                                                  "150001"
                                                                  "000000"
                                                                  "111111"));
    start(QStringLiteral("Niveau_X6x4"));
    ASSERT_TRUE(app->click(QStringLiteral("Export")));
    const QString path =
        QDir(pictures.filePath(QStringLiteral("Pictures"))).filePath(QStringLiteral("nonogram-6x4.png"));
    EXPECT_EQ(
        app->text(QStringLiteral("Explanation")).toStdString(),
        screens::picture_offered_message(screens::FileOffer::Written, QDir::toNativeSeparators(path).toStdString()));

    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << "Qt reads the PNG";
    ASSERT_EQ(image.width(), 6 * 13 + 1);
    ASSERT_EQ(image.height(), 4 * 13 + 1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            const QString cell = QStringLiteral("Image1 (%1)").arg(row * 6 + column);
            EXPECT_EQ(image.pixelColor(column * 13 + 7, row * 13 + 7), app->color(cell)) << cell.toStdString();
        }
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x5d, 0x66, 0x75));

    // A second picture keeps the first.
    ASSERT_TRUE(app->click(QStringLiteral("Export")));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(path).dir().filePath(QStringLiteral("nonogram-6x4-2.png"))));
}

}  // namespace
}  // namespace nonogram::app::testing
