// The tutorial through the real QML: clues typed into its fields with the keyboard, a space
// moving to the next field, the steps, the solve and the way back to the menu.
#include <gtest/gtest.h>

#include <QFont>
#include <QQuickItem>
#include <QSettings>

#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

const QString step_2_text = QStringLiteral("Step 2:\n\nClick on 'Go' button and the result will appear.");

// Types every row clue, then every column clue, a space after each; an empty line gets only the
// space. Starts by clicking into the first row's field.
bool type_tutorial_clues(AppHarness& app, const std::vector<std::string>& picture) {
    if (!app.click("Ligne1")) return false;
    // Rows come before columns because the focus moves in that order; the other order would put
    // each clue in the wrong field.
    for (const std::vector<std::string>& clues : {row_clues_of(picture), column_clues_of(picture)}) {
        for (const std::string& clue : clues) {
            // An empty line's clue is "0" in the list but is left blank here, so the solve has to
            // deal with an empty field. The trailing space moves the focus on, even from a blank
            // field.
            app.type_keys(QString::fromStdString(clue == "0" ? std::string() : clue) + QLatin1Char(' '));
        }
    }
    return true;
}

// Walks the whole first run on one settings file: the tutorial opens, takes the clues, solves and
// leads to the menu. A second launch then shows that the tutorial does not come back.
TEST(Tutorial, FirstTimeUserSolvesTheTutorialAndReachesTheMenuForGood) {
    SettingsFile settings;
    {
        // Lives in an inner scope so that this app is gone before the second one starts on the
        // same settings.
        AppHarness app(settings.path(), "Menu_principal");
        ASSERT_TRUE(app.started());
        // The menu was asked for, but settings without a finished tutorial lead to Demo.
        ASSERT_EQ(app.screen_name(), "Demo");
        EXPECT_TRUE(app.text("Texte_step").startsWith("Step 1:"));
        EXPECT_FALSE(app.enabled("Calculer"));
        EXPECT_FALSE(app.enabled("Menu_principal"));
        EXPECT_TRUE(app.enabled("Next"));

        ASSERT_TRUE(type_tutorial_clues(app, boat_15));
        const std::vector<std::string> rows = row_clues_of(boat_15);
        const std::vector<std::string> columns = column_clues_of(boat_15);
        // Fields are numbered from 1 and the clue lists from 0, hence k - 1.
        for (int k = 1; k <= 15; ++k) {
            // Mirrors the blank typed for an empty row. The columns are compared without this
            // change, so the picture must have no empty column.
            const std::string row = rows[k - 1] == "0" ? "" : rows[k - 1];
            EXPECT_EQ(app.text(QStringLiteral("Ligne%1").arg(k)).toStdString(), row) << "row " << k;
            EXPECT_EQ(app.text(QStringLiteral("Colonne%1").arg(k)).toStdString(), columns[k - 1]) << "column " << k;
        }
        EXPECT_EQ(app.text("Texte_avertissement"), "");

        // Go is disabled during step 1, so Next has to come before it.
        ASSERT_TRUE(app.click("Next"));
        EXPECT_EQ(app.text("Texte_step"), step_2_text);
        EXPECT_TRUE(app.enabled("Calculer"));
        EXPECT_FALSE(app.enabled("Next"));

        ASSERT_TRUE(app.click("Calculer"));
        EXPECT_EQ(app.text("Resultats"), printed(boat_15));
        // The painted cells must equal the picture itself, which holds only because line logic
        // settles all of it.
        EXPECT_EQ(app.painted_codes(15), joined(boat_15));
        // Row 13 of the picture is empty and its field was left blank; the solve writes the 0 into
        // it.
        EXPECT_EQ(app.text("Ligne13"), "0") << "an empty field is solved as 0";
        EXPECT_FALSE(app.item("Step1")->isVisible());
        EXPECT_FALSE(app.enabled("Calculer"));
        EXPECT_TRUE(app.enabled("Menu_principal"));
        EXPECT_FALSE(settings.disk_text().contains("Saugarde_X15")) << "the tutorial saves no result";

        ASSERT_TRUE(app.click("Menu_principal"));
        EXPECT_EQ(app.screen_name(), "Menu_principal");
        // This value on disk is what the second launch depends on to skip the tutorial.
        EXPECT_EQ(settings.disk_value("Demo"), "1");
    }
    AppHarness relaunched(settings.path(), "Menu_principal");
    ASSERT_TRUE(relaunched.started());
    EXPECT_EQ(relaunched.screen_name(), "Menu_principal");
}

TEST(Tutorial, SpaceMovesTheTypingFocusRowsThenColumnsIntoView) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.click("Ligne1"));
    app.type_keys("12");
    EXPECT_TRUE(app.item("Ligne1")->hasActiveFocus()) << "digits stay in their field";
    // Fourteen moves lead from the first row's field to the fifteenth.
    app.type_keys(QString(14, QLatin1Char(' ')));
    EXPECT_EQ(app.text("Ligne1"), "12") << "the space itself is filtered out";
    ASSERT_TRUE(app.item("Ligne15")->hasActiveFocus());
    EXPECT_TRUE(app.click("Ligne15")) << "the focused field is scrolled into view";
    app.type_keys(" ");
    EXPECT_TRUE(app.item("Colonne1")->hasActiveFocus()) << "after the last row comes the first column";
    // Fourteen spaces reach the fifteenth column and one more wraps round to the first row.
    app.type_keys(QString(15, QLatin1Char(' ')));
    EXPECT_TRUE(app.item("Ligne1")->hasActiveFocus()) << "after the last column comes the first row";
}

TEST(Tutorial, FieldsAreCheckedAsTheyAreTyped) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.click("Colonne4"));
    // The second dot is refused and raises the warning, while the first one stays in the field.
    app.type_keys("3..");
    EXPECT_EQ(app.text("Colonne4"), "3.");
    EXPECT_EQ(app.text("Texte_avertissement"), "You can't use '..'");
    // The letter is dropped and the 9 accepted, giving 3.9; valid input also clears the earlier
    // warning.
    app.type_keys("a9");
    EXPECT_EQ(app.text("Colonne4"), "3.9");
    EXPECT_EQ(app.text("Texte_avertissement"), "");
    // Another 9 would make the block 99, above the 15 cells of a line, so the digit is refused and
    // the field keeps 3.9.
    app.type_keys("9");
    EXPECT_EQ(app.text("Colonne4"), "3.9");
    EXPECT_EQ(app.text("Texte_avertissement"), "Maximum value: 15");
}

TEST(Tutorial, ExampleFillsEveryFieldAndTheColourKeyComesWithTheSolve) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    EXPECT_FALSE(app.item("Colour key")->isVisible()) << "hidden until the grid is solved";
    EXPECT_TRUE(app.item("Step1")->isVisible());
    EXPECT_TRUE(app.text("Texte_step").contains("a space") || app.text("Texte_step").contains("A space"))
        << app.text("Texte_step").toStdString();

    ASSERT_TRUE(app.click("Example"));
    int filled = 0;
    for (int k = 1; k <= 15; ++k) {
        for (const QString& field : {QStringLiteral("Ligne%1").arg(k), QStringLiteral("Colonne%1").arg(k)}) {
            const QString text = app.text(field);
            EXPECT_FALSE(text.isEmpty()) << field.toStdString();
            // A line without blocks shows 0 and is not counted. With 30 fields in all, more than
            // 15 counted means over half have blocks.
            if (text != "0") ++filled;
        }
    }
    EXPECT_GT(filled, 15) << "most lines of the example have blocks";

    // The example only fills the fields; the step still has to be advanced before Go can be
    // clicked.
    ASSERT_TRUE(app.click("Next"));
    ASSERT_TRUE(app.click("Calculer"));
    EXPECT_FALSE(app.text("Resultats").contains(QLatin1Char('5'))) << "line logic settles the whole example";
    // The guidance and the colour key swap: before the solve only the guidance shows, after it
    // only the key.
    EXPECT_FALSE(app.item("Step1")->isVisible());
    ASSERT_TRUE(app.item("Colour key")->isVisible());
    EXPECT_TRUE(app.text("Colour key").contains("Black")) << app.text("Colour key").toStdString();
    // The colour key stands where the guidance stood, whole and in the window.
    EXPECT_EQ(app.visible_rect("Colour key"), app.item("Step1")->mapRectToScene(
                                                  QRectF(0, 0, app.item("Step1")->width(), app.item("Step1")->height())));
}

// The step-1 guidance is the longest text of the tutorial; on a 360 x 640 phone it fits its
// room without shrinking below 11 px.
TEST(Tutorial, GuidanceIsReadableOnASmallPhone) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.resize_window(QSize(360, 640)));
    QQuickItem* guidance = app.item("Texte_step");
    ASSERT_NE(guidance, nullptr);
    ASSERT_TRUE(app.text("Texte_step").startsWith("Step 1:"));
    // Laid out at 11 px, the text takes no more than its room.
    QFont font = guidance->property("font").value<QFont>();
    // Read before the size is overwritten, so that a failure can report the size the layout had
    // set.
    const int set_size = font.pixelSize();
    font.setPixelSize(11);
    // In any fitting mode the text could shrink by itself, and the height measured would not be
    // that of 11 px.
    guidance->setProperty("fontSizeMode", 0);  // Text.FixedSize
    // The font was fetched as a copy, so the new size has no effect until it is written back.
    guidance->setProperty("font", font);
    // The implicit height is what the wrapped text needs; the height is the room the layout gives
    // it.
    EXPECT_LE(guidance->implicitHeight(), guidance->height()) << "set at " << set_size << " px";
}

TEST(Tutorial, EraseOpensTheSolverScreenWithoutItsSavedResult) {
    SettingsFile settings;
    // The temporary QSettings writes its value out when it is destroyed at the end of the
    // statement, so the saved result is on disk before the app starts. Its 225 characters are one
    // for each cell of 15 x 15.
    QSettings(settings.path(), QSettings::IniFormat)
        .setValue(QStringLiteral("Saugarde_X15"), QString(225, QLatin1Char('1')));
    AppHarness app(settings.path(), "Demo");
    ASSERT_TRUE(app.started());
    // Had the saved result been loaded, the cells would read as 1.
    EXPECT_EQ(app.painted_codes(15), std::string(225, '?')) << "the tutorial ignores the saved result";
    app.session().tutorial_bridge().Effacer_sauvergarde();  // the tutorial's layout has no erase button
    EXPECT_EQ(app.screen_name(), "SampleScene");
    EXPECT_EQ(app.painted_codes(15), std::string(225, '?'));
    // An unpainted grid alone could mean the result was just not loaded; this shows that erasing
    // removed it from disk.
    EXPECT_FALSE(settings.disk_text().contains("Saugarde_X15"));
}

}  // namespace
}  // namespace nonogram::app::testing
