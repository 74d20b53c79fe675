// A colour puzzle through the real QML: pasted on the size choice, it opens its colour grid with
// each clue number drawn in its colour; Go and Finish paint the cells in their colours. Writes
// the colour grid at 360 x 640 and 390 x 844 into <build>/screenshots.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <string>
#include <vector>

#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

// These three must match the hex values in the color lines colour_non_of writes, because the tests
// compare painted cells with them. The markup expected for Row 3 repeats the red and blue values
// as text.
const QColor red{0xE4, 0x1A, 0x1C, 255};
const QColor blue{0x37, 0x7E, 0xB8, 255};
const QColor green{0x4D, 0xAF, 0x4A, 255};

// The .non text of a picture of colour letters ('0' the background): red a, blue b, green c.
std::string colour_non_of(const std::vector<std::string>& picture) {
    // Turns one line into its clue by measuring runs of the same letter. Blocks of different
    // colours may touch, so a change of letter ends a block just as a background cell does:
    // "00aabbaa00" gives "2a,2b,2a".
    const auto clue = [](const std::string& line) {
        std::string text;
        for (std::size_t i = 0; i < line.size();) {
            const char c = line[i];
            std::size_t end = i;
            while (end < line.size() && line[end] == c) ++end;
            if (c != '0') text += (text.empty() ? "" : ",") + std::to_string(end - i) + c;
            // The inner loop has moved end at least one past i, so the scan always advances.
            // Background runs are skipped here too, without adding text.
            i = end;
        }
        // A line with no coloured cell still needs an entry, so it is written as "0".
        return text.empty() ? std::string("0") : text;
    };
    // The width comes from the first row, so the picture needs at least one row, and each row must
    // be as long as the first for the column loop below. All three colours are declared even when
    // a picture uses fewer.
    std::string text = "width " + std::to_string(picture[0].size()) + "\nheight " + std::to_string(picture.size()) +
                       "\ncolor a #E41A1C\ncolor b #377EB8\ncolor c #4DAF4A\nrows\n";
    for (const std::string& row : picture) text += clue(row) + "\n";
    text += "columns\n";
    for (std::size_t k = 0; k < picture[0].size(); ++k) {
        std::string column;
        for (const std::string& row : picture) column += row[k];
        text += clue(column) + "\n";
    }
    return text;
}

// A failed ASSERT returns from this helper only; the calling test is marked as failed but runs on.
void save_screenshot(AppHarness& app, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(NONOGRAM_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(NONOGRAM_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    const QImage image = app.session().window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// A flower of three colours, 10 x 10.
const std::vector<std::string> flower{
    "000aaaa000", "00aaaaaa00", "00aabbaa00", "00aabbaa00", "000aaaa000",
    "00000c0000", "0cc00c00cc", "00cc0c0cc0", "000ccccc00", "00000c0000",
};

class ColourGrid : public ::testing::Test {
protected:
    void SetUp() override { finish_tutorial(settings); }
    // Needs app to exist and to show the screen with the "Paste puzzle" button. The clipboard is
    // filled before the click that asks for it.
    void paste(const std::string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        ASSERT_TRUE(app->click(QStringLiteral("Paste puzzle")));
    }
    // Declared before app, so it is destroyed after it and the settings file outlives the app
    // using it. Each test creates app itself, once SetUp has prepared these settings.
    SettingsFile settings;
    std::unique_ptr<AppHarness> app;
};

TEST_F(ColourGrid, APastedColourPuzzleShowsItsColouredCluesAndGoPaintsItsColours) {
    app = std::make_unique<AppHarness>(settings.path(), QStringLiteral("Size_choice"));
    ASSERT_TRUE(app->started());
    paste(colour_non_of(flower));
    ASSERT_TRUE(wait_until([&] { return app->screen_name() == QStringLiteral("Couleur_X10"); }))
        << app->text(QStringLiteral("Texte_avertissement")).toStdString();
    // Row labels count from 1, so this is flower[2], "00aabbaa00". The label joins blocks with
    // dots where the pasted text had commas.
    EXPECT_EQ(app->text(QStringLiteral("Row 3")).toStdString(), "2a.2b.2a");
    const QString markup = app->item(QStringLiteral("Row 3"))->property("numberMarkup").toString();
    EXPECT_EQ(markup, QStringLiteral("<font color=\"#E41A1C\">2</font>.<font color=\"#377EB8\">2</font>."
                                     "<font color=\"#E41A1C\">2</font>"));
    // A column's numbers stacked, a line each.
    EXPECT_TRUE(
        app->item(QStringLiteral("Column 6"))->property("numberMarkup").toString().contains(QStringLiteral("<br>")));

    // The palette row: the three colours, the first chosen; a tap chooses another.
    EXPECT_TRUE(app->item(QStringLiteral("Colour 3"))->isVisible());
    // The fourth palette item can be looked up but stays hidden, as the puzzle declares three
    // colours.
    EXPECT_FALSE(app->item(QStringLiteral("Colour 4"))->isVisible());
    EXPECT_EQ(app->color(QStringLiteral("Colour 2")), blue);
    ASSERT_TRUE(app->click(QStringLiteral("Colour 2")));
    EXPECT_EQ(app->text(QStringLiteral("Colour 2")), QStringLiteral("\u2713"));
    EXPECT_EQ(app->text(QStringLiteral("Colour 1")), QString());

    ASSERT_TRUE(app->click(QStringLiteral("Calculer")));
    // Cells are numbered from 0, row by row, so on this 10-wide grid 24 is row 2, column 4 (a b)
    // and 95 is row 9, column 5 (a c).
    EXPECT_EQ(app->color(QStringLiteral("Image1 (3)")), red);
    EXPECT_EQ(app->color(QStringLiteral("Image1 (24)")), blue);
    EXPECT_EQ(app->color(QStringLiteral("Image1 (95)")), green);
    EXPECT_EQ(app->color(QStringLiteral("Image1 (0)")), white);

    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        ASSERT_TRUE(app->resize_window(size));
        // Waits for the pending layout work after the resize, so that the grab shows the new size.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(app->session().window()));
        save_screenshot(*app, QStringLiteral("phone_colour_%1x%2").arg(size.width()).arg(size.height()));
    }
}

TEST_F(ColourGrid, OtherSizeOpensAColourGridOfTheChosenColours) {
    app = std::make_unique<AppHarness>(settings.path(), QStringLiteral("Size_choice"));
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(app->click(QStringLiteral("Colours up")));
    EXPECT_EQ(app->text(QStringLiteral("Colours")), QStringLiteral("3"));
    ASSERT_TRUE(app->resize_window(QSize(360, 640)));
    save_screenshot(*app, QStringLiteral("phone_colour_size_choice"));
    ASSERT_TRUE(app->click(QStringLiteral("Open in colour")));
    // Only the prefix is compared, since the test never sets the size.
    ASSERT_TRUE(wait_until([&] { return app->screen_name().startsWith(QStringLiteral("Couleur_X")); }));
    EXPECT_TRUE(app->item(QStringLiteral("Colour 3"))->isVisible());
    EXPECT_FALSE(app->item(QStringLiteral("Colour 4"))->isVisible());
    ASSERT_TRUE(app->click(QStringLiteral("Colour 3")));
    ASSERT_TRUE(app->click(QStringLiteral("Key 4")));
    // The key's digit takes the letter of the chosen palette entry, the third being c. No label is
    // clicked first, so this also expects Column 1 to receive the input when the grid opens.
    EXPECT_EQ(app->text(QStringLiteral("Column 1")), QStringLiteral("4c"));
}

TEST_F(ColourGrid, FinishOffTheUiThreadPaintsTheWholePicture) {
    app = std::make_unique<AppHarness>(settings.path(), QStringLiteral("Size_choice"));
    ASSERT_TRUE(app->started());
    // Each line holds two touching blocks of one cell, such as "1a,1b", which fill its width of 2
    // and leave one solution.
    paste(colour_non_of({"ab", "ba"}));
    ASSERT_TRUE(wait_until([&] { return app->screen_name() == QStringLiteral("Couleur_X2"); }));
    ASSERT_TRUE(app->click(QStringLiteral("Finish")));
    // The result can arrive after the click has returned, so the test polls cell 1, the b of the
    // first row. The two cells below are read without another wait, so they must be painted by
    // then.
    ASSERT_TRUE(wait_until([&] { return app->color(QStringLiteral("Image1 (1)")) == blue; }))
        << app->text(QStringLiteral("Explanation")).toStdString();
    EXPECT_EQ(app->color(QStringLiteral("Image1 (0)")), red);
    EXPECT_EQ(app->color(QStringLiteral("Image1 (3)")), red);
}

}  // namespace
}  // namespace nonogram::app::testing
