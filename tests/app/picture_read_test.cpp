// Read picture through the real QML and the real reader (the native decoder and Tesseract on the
// reader's worker thread): a screenshot chosen in the size choice's picture dialog, or pasted
// from the clipboard, opens its grid with every clue filled in, the lines read with doubt marked
// on their labels and each line's strip shown beside its clue when focused; a picture that holds
// no puzzle the app can read says why in one sentence and changes nothing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <string>
#include <vector>

#include "app_harness.h"
#include "engine/clue_text.h"
#include "qt_leaks.h"
#include "reading/native/native_decoder.h"
#include "reading/native/tesseract_recognizer.h"
#include "reading/reading.h"
#include "screens/picture_lines.h"
#include "support/test_pictures.h"

namespace nonogram::app::testing {
namespace {

using nonogram::testing::make_bad_picture;
using nonogram::testing::make_test_picture;
using nonogram::testing::PictureFlaw;
using nonogram::testing::PictureSpec;
using nonogram::testing::TestPicture;

// A reading takes Tesseract's start (about 0.1 s) and a tenth of a second a 10 x 10; the deadline
// only keeps a broken read from hanging the suite.
constexpr int read_deadline_ms = 60000;

// A 10 x 10 screenshot, clues beside the grid, in FreeSerif: read right, with columns 7 and 8
// (both "0") read with doubt.
PictureSpec doubtful_screenshot() {
    PictureSpec spec;
    spec.kind = nonogram::testing::PictureKind::Screenshot;
    spec.width = 10;
    spec.height = 10;
    spec.seed = 200000050;
    spec.font = nonogram::testing::PictureFont::FreeSerif;
    spec.layout = nonogram::testing::ClueLayout::Beside;
    return spec;
}

// A 10 x 10 screenshot, clues beside the grid, in DejaVu Sans: read right, every line sure.
PictureSpec clean_screenshot() {
    PictureSpec spec;
    spec.kind = nonogram::testing::PictureKind::Screenshot;
    spec.width = 10;
    spec.height = 10;
    spec.seed = 10000;
    spec.font = nonogram::testing::PictureFont::DejaVuSans;
    spec.layout = nonogram::testing::ClueLayout::Beside;
    return spec;
}

// A picture of the window in <build>/screenshots, to judge the screens by.
void save_screenshot(AppHarness& app, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(NONOGRAM_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(NONOGRAM_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    ASSERT_TRUE(app.session().window()->grabWindow().save(path)) << path.toStdString();
}

std::string clue_text_of(const std::vector<std::int32_t>& blocks) { return format_clue_text(blocks); }

// What the native reading makes of `picture`, as the app's reader reads it.
reading::PuzzleReading native_reading(const TestPicture& picture) {
    reading::NativeDecoder decoder;
    auto opened = reading::TesseractRecognizer::open();
    if (!std::holds_alternative<std::unique_ptr<reading::TesseractRecognizer>>(opened)) {
        ADD_FAILURE() << std::get<std::string>(opened);
        return {};
    }
    reading::ReadingOutcome outcome =
        reading::read_puzzle(picture.bytes, decoder, *std::get<std::unique_ptr<reading::TesseractRecognizer>>(opened));
    if (const auto* error = std::get_if<reading::ReadingError>(&outcome)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<reading::PuzzleReading>(std::move(outcome));
}

class PictureRead : public ::testing::Test {
protected:
    void SetUp() override {
        finish_tutorial(settings);
        ASSERT_TRUE(folder.isValid());
        app = std::make_unique<AppHarness>(settings.path(), QStringLiteral("Size_choice"));
        ASSERT_TRUE(app->started());
    }
    QString write_picture(const TestPicture& picture) {
        QString file = folder.filePath(QString::fromStdString(picture.name + "." + picture.extension));
        EXPECT_TRUE(write_bytes(file, QByteArray(reinterpret_cast<const char*>(picture.bytes.data()),
                                                 static_cast<qsizetype>(picture.bytes.size()))));
        return file;
    }
    // The picture dialog's choice and its Open, as a user makes them.
    bool choose_picture(const QString& file) {
        auto* dialog = app->session().screen_item()->findChild<QObject*>(QStringLiteral("Picture file dialog"));
        if (dialog == nullptr) return false;
        {
            const LeaksOfQtIgnored qt_dialog;
            if (!app->click(QStringLiteral("Read picture"))) return false;
            if (!wait_until([&] { return dialog->property("visible").toBool(); })) return false;
        }
        if (!dialog->setProperty("selectedFile", QUrl::fromLocalFile(file)) ||
            !QMetaObject::invokeMethod(dialog, "close")) {
            return false;
        }
        if (!wait_until([&] { return !dialog->property("visible").toBool(); })) return false;
        return QMetaObject::invokeMethod(dialog, "accepted");
    }
    [[nodiscard]] bool marked(const QString& label) const {
        QQuickItem* item = app->item(label);
        const screens::Rgba8 mark = screens::doubtful_line_color;
        return item != nullptr && item->property("outline").value<QColor>() == QColor(mark.r, mark.g, mark.b, mark.a);
    }
    // Every line's label holds the clue read, marked exactly where it was read with doubt.
    void expect_read(const reading::PuzzleReading& read) {
        for (std::size_t k = 0; k < read.puzzle.rows.size(); ++k) {
            const QString name = QStringLiteral("Row %1").arg(k + 1);
            EXPECT_EQ(app->text(name).toStdString(), clue_text_of(read.puzzle.rows[k].blocks)) << k + 1;
            EXPECT_EQ(marked(name), read.rows[k].uncertain) << k + 1;
        }
        for (std::size_t k = 0; k < read.puzzle.columns.size(); ++k) {
            const QString name = QStringLiteral("Column %1").arg(k + 1);
            EXPECT_EQ(app->text(name).toStdString(), clue_text_of(read.puzzle.columns[k].blocks)) << k + 1;
            EXPECT_EQ(marked(name), read.columns[k].uncertain) << k + 1;
        }
    }

    SettingsFile settings;
    QTemporaryDir folder;
    std::unique_ptr<AppHarness> app;
};

TEST_F(PictureRead, AScreenshotChosenInTheDialogOpensItsGridWithTheDoubtfulLinesMarked) {
    const TestPicture picture = make_test_picture(doubtful_screenshot());
    const reading::PuzzleReading expected = native_reading(picture);
    std::vector<std::int32_t> doubtful;
    for (std::size_t k = 0; k < expected.columns.size(); ++k) {
        if (expected.columns[k].uncertain) doubtful.push_back(static_cast<std::int32_t>(k + 1));
    }
    ASSERT_FALSE(doubtful.empty()) << "the picture must have a column read with doubt: choose another seed";
    // Read right: every clue is the picture's, the doubtful ones too.
    for (std::size_t k = 0; k < 10; ++k) {
        ASSERT_EQ(expected.puzzle.rows[k].blocks, picture.rows[k]) << "row " << k + 1;
        ASSERT_EQ(expected.puzzle.columns[k].blocks, picture.columns[k]) << "column " << k + 1;
    }

    ASSERT_TRUE(app->resize_window(QSize(360, 640)));
    ASSERT_TRUE(choose_picture(write_picture(picture)));
    EXPECT_FALSE(app->text(QStringLiteral("Picture progress")).isEmpty()) << "no progress shown as the read starts";
    save_screenshot(*app, QStringLiteral("phone_picture_reading"));
    ASSERT_TRUE(wait_until([&] { return app->screen_name() == QStringLiteral("Niveau_X10"); }, read_deadline_ms))
        << app->text(QStringLiteral("Texte_avertissement")).toStdString();
    expect_read(expected);
    EXPECT_FALSE(app->text(QStringLiteral("Explanation")).isEmpty());

    // Focusing a doubtful column shows its strip, upright, over the board's corner, where no clue is.
    const QString column = QStringLiteral("Column %1").arg(doubtful.front());
    ASSERT_TRUE(app->click(column));
    QQuickItem* strip = app->item(QStringLiteral("Read strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(wait_until([&] { return strip->isVisible(); }));
    const QImage shown = strip->property("picture").value<QImage>();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LT(shown.width(), shown.height());
    EXPECT_TRUE(strip->property("inCorner").toBool());
    save_screenshot(*app, QStringLiteral("phone_picture_column_strip"));
    ASSERT_TRUE(app->click(QStringLiteral("Row 3")));
    EXPECT_GT(strip->property("picture").value<QImage>().width(), strip->property("picture").value<QImage>().height());
    save_screenshot(*app, QStringLiteral("phone_picture_row_strip"));
    ASSERT_TRUE(app->resize_window(QSize(390, 844)));
    save_screenshot(*app, QStringLiteral("tall_phone_picture_row_strip"));

    // An edit of the doubtful column clears its mark.
    ASSERT_TRUE(app->click(column));
    ASSERT_TRUE(app->click(QStringLiteral("Key delete")));
    EXPECT_FALSE(marked(column));
}

TEST_F(PictureRead, APictureOnTheClipboardIsReadByPaste) {
    const TestPicture picture = make_test_picture(clean_screenshot());
    QImage image;
    ASSERT_TRUE(image.loadFromData(picture.bytes.data(), static_cast<int>(picture.bytes.size())));
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->setImage(image);
    ASSERT_TRUE(app->click(QStringLiteral("Paste puzzle")));
    ASSERT_TRUE(wait_until([&] { return app->screen_name() == QStringLiteral("Niveau_X10"); }, read_deadline_ms))
        << app->text(QStringLiteral("Texte_avertissement")).toStdString();
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(app->text(QStringLiteral("Row %1").arg(k + 1)).toStdString(), clue_text_of(picture.rows[k])) << k + 1;
        EXPECT_EQ(app->text(QStringLiteral("Column %1").arg(k + 1)).toStdString(), clue_text_of(picture.columns[k]))
            << k + 1;
    }
    ASSERT_TRUE(app->click(QStringLiteral("Calculer")));
    EXPECT_TRUE(app->text(QStringLiteral("Texte_avertissement")).isEmpty());
}

struct BadCase {
    const char* name;
    PictureFlaw flaw;
    const char* sentence;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadPicture : public PictureRead, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPicture, SaysWhyInOneSentenceAndChangesNothing) {
    const BadCase& c = GetParam();
    const QString before = settings.disk_text();
    ASSERT_TRUE(choose_picture(write_picture(make_bad_picture(c.flaw, 1))));
    const QString warning = QStringLiteral("Texte_avertissement");
    ASSERT_TRUE(wait_until([&] { return !app->text(warning).isEmpty(); }, read_deadline_ms));
    EXPECT_EQ(app->text(warning).toStdString(), c.sentence);
    EXPECT_TRUE(app->text(QStringLiteral("Picture progress")).isEmpty());
    EXPECT_EQ(app->screen_name(), QStringLiteral("Size_choice"));
    EXPECT_EQ(settings.disk_text(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPicture,
    ::testing::Values(BadCase{"HugePicture", PictureFlaw::HugePicture,
                              "This picture is 20000 x 20000 pixels; the largest read is 40 megapixels."},
                      BadCase{"TruncatedPng", PictureFlaw::TruncatedPng, "The picture's file is cut short."},
                      BadCase{"NotAPicture", PictureFlaw::NotAPicture,
                              "This file is not a picture the app can read (PNG or JPEG)."}),
    [](const ::testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nonogram::app::testing
