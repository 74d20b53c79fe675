// Clue entry on the keypad screens beyond the keypad, through the real QML: a press on a clue
// label or a focus image moves the focus there, keys typed on the window's keyboard type and
// move as the keypad does, a paste fills the focused clue, and the labels show the clues in
// their one display form.
#include <gtest/gtest.h>

#include <ostream>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

// The text a clue label shows, as drawn (its Text child).
QString shown_text(AppHarness& app, const QString& label) {
    // The first direct child with a "text" property wins. QObject::property gives an invalid
    // QVariant for a name the object lacks, so children such as images are passed over.
    for (QQuickItem* child : app.item(label)->childItems()) {
        const QVariant text = child->property("text");
        if (text.isValid()) return text.toString();
    }
    // A label without a text child must not look like one that shows an empty text, so the two
    // give different strings.
    return QStringLiteral("<none>");
}

TEST(LabelPress, ALabelOrAFocusImagePressedTakesTheFocus) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X30x20");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.click("Row 3"));
    EXPECT_EQ(app.text("Texte_focus"), "Row 3:");
    // Focus images are numbered through the columns first, then the rows: with 30 columns, row 3
    // has image 30 + 3 = 33.
    EXPECT_EQ(app.color("Image2 (33)"), focused);
    EXPECT_EQ(app.color("Image2 (1)"), unfocused);
    // Typing after the press shows that the keypad's target moved too, not just the title and the
    // colour.
    ASSERT_TRUE(app.type_on_keypad("4"));
    EXPECT_EQ(app.text("Row 3"), "4");

    ASSERT_TRUE(app.click("Image2 (7)"));
    EXPECT_EQ(app.text("Texte_focus"), "Column 7:");
    EXPECT_EQ(app.color("Image2 (7)"), focused);
    EXPECT_EQ(app.color("Image2 (33)"), unfocused);
    // Column 30 is the last one here, so the next key must cross from the columns to the rows.
    ASSERT_TRUE(app.click("Column 30"));
    EXPECT_EQ(app.text("Texte_focus"), "Column 30:");
    ASSERT_TRUE(app.click("Key next"));
    EXPECT_EQ(app.text("Texte_focus"), "Row 1:") << "after the last column, the first row";
}

TEST(LabelPress, ALabelLeftLosesItsTrailingDot) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X12");
    ASSERT_TRUE(app.started());
    // The dot is a block separator still waiting for its next number. It stays while the line has
    // the focus and goes when the focus leaves: "3." becomes "3".
    ASSERT_TRUE(app.type_on_keypad("3."));
    ASSERT_TRUE(app.click("Row 12"));
    EXPECT_EQ(app.text("Column 1"), "3");
    // This label follows the focus: it now shows row 12, whose untouched clue reads "0", and no
    // longer column 1.
    EXPECT_EQ(app.text("Texte_valeur_case"), "0");
}

struct KeyCase {
    // Also used as the test's name, so it must be unique in the table and hold just letters,
    // digits and underscores.
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char* focus;       // Texte_focus afterwards
    // Checked even when the focus ends on another line, which lets a case see what leaving column
    // 1 did to its clue.
    const char* column_1;    // the text of Column 1 afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

// Keys sent to the window reach the screen with no click first: the screen has the keyboard.
TEST_P(WindowKeys, TypeAndMoveAsTheKeypadDoes) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X9");
    ASSERT_TRUE(app.started());
    for (const auto& [key, modifiers] : GetParam().keys) app.press(key, modifiers);
    // With a std::string on one side the comparison is by content; two const char pointers would
    // be compared as addresses.
    EXPECT_EQ(app.text("Texte_focus").toStdString(), GetParam().focus);
    EXPECT_EQ(app.text("Column 1").toStdString(), GetParam().column_1);
}

// The screen has nine columns and nine rows, which decides several results. Number pad 4 then 2
// would make 42, too long for nine cells, so "4" stays. Left from column 1 wraps to row 9. A space
// at the start or after a separator adds nothing, so space, 3, space, space, 2 gives "3.2".
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(
        KeyCase{"Digits_and_a_dot", {{Qt::Key_3, none}, {Qt::Key_Period, none}, {Qt::Key_2, none}}, "Column 1:", "3.2"},
        KeyCase{"Spaces_separate_blocks_once",
                {{Qt::Key_Space, none}, {Qt::Key_3, none}, {Qt::Key_Space, none}, {Qt::Key_Space, none},
                 {Qt::Key_2, none}},
                "Column 1:",
                "3.2"},
        KeyCase{"Comma_is_a_dot", {{Qt::Key_1, none}, {Qt::Key_Comma, none}, {Qt::Key_1, none}}, "Column 1:", "1.1"},
        KeyCase{"Number_pad_digits", {{Qt::Key_4, Qt::KeypadModifier}, {Qt::Key_2, Qt::KeypadModifier}}, "Column 1:",
                "4"},
        KeyCase{"Backspace_deletes", {{Qt::Key_5, none}, {Qt::Key_Backspace, none}}, "Column 1:", "0"},
        KeyCase{"Tab_and_Enter_move_on", {{Qt::Key_Tab, none}, {Qt::Key_Return, none}}, "Column 3:", "0"},
        KeyCase{"Arrows_move_both_ways",
                {{Qt::Key_Right, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}, {Qt::Key_Left, none},
                 {Qt::Key_Left, none}},
                "Row 9:",
                "0"},
        KeyCase{"Shift_Tab_moves_back_and_tidies",
                {{Qt::Key_7, none}, {Qt::Key_Period, none}, {Qt::Key_Backtab, Qt::ShiftModifier}},
                "Row 9:",
                "7"},
        KeyCase{"Shortcuts_type_nothing",
                {{Qt::Key_5, Qt::ControlModifier}, {Qt::Key_6, Qt::AltModifier}, {Qt::Key_Tab, Qt::ControlModifier}},
                "Column 1:",
                "0"},
        KeyCase{"Letters_type_nothing", {{Qt::Key_A, none}, {Qt::Key_X, Qt::ShiftModifier}}, "Column 1:", "0"}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

// The parameterised tests run under the suite name Keys/WindowKeys, so this plain TEST can share
// the name WindowKeys without mixing two fixtures in one suite.
TEST(WindowKeys, ATooLongClueIsRefusedWithTheMaximumMessage) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X2x30");
    ASSERT_TRUE(app.started());
    app.type_keys("25");  // column 1 has 30 cells
    EXPECT_EQ(app.text("Column 1"), "25");
    // Two columns only: the first Tab reaches column 2, the second row 1.
    app.press(Qt::Key_Tab);
    app.press(Qt::Key_Tab);  // row 1: 2 cells
    app.type_keys("3");
    // Refusing the very first digit leaves an empty text, not the "0" of an untouched line.
    EXPECT_EQ(app.text("Row 1"), "");
    // The limit named is the focused line's own length: 2 for a row, though a column here takes
    // 25.
    EXPECT_EQ(app.text("Texte_avertissement"), "Maximum value: 2");
}

struct PasteCase {
    const char* name;
    const char* clipboard;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* column_1;
    const char* warning;
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, ThePastedTextIsTheFocusedClue) {
    const PasteCase& c = GetParam();
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X20");
    ASSERT_TRUE(app.started());
    // A clue is there before the paste, to tell replacing from appending: "5 5" must give "5.5",
    // not "95.5". A refused paste must leave this "9" as it was.
    app.type_keys("9");
    // The clipboard belongs to the whole process, so each case sets its own text right before
    // pasting.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    app.press(c.key, c.modifiers);
    EXPECT_EQ(app.text("Column 1").toStdString(), c.column_1);
    EXPECT_EQ(app.text("Texte_avertissement").toStdString(), c.warning);
    EXPECT_EQ(app.text("Texte_focus"), "Column 1:");
}

// Any run of spaces, commas and line breaks between numbers becomes one dot, and blanks at the
// ends are dropped: " 3, 1\n2 " gives "3.1.2". "10 10 10" needs 10 + 1 + 10 + 1 + 10 = 32 cells,
// more than 20, so the paste is refused whole.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, Paste,
    ::testing::Values(PasteCase{"Spaces_between_numbers", "5 5", Qt::Key_V, Qt::ControlModifier, "5.5", ""},
                      PasteCase{"Commas_and_a_line_break", " 3, 1\n2 ", Qt::Key_V, Qt::ControlModifier, "3.1.2", ""},
                      PasteCase{"Shift_Insert", "7 1", Qt::Key_Insert, Qt::ShiftModifier, "7.1", ""},
                      PasteCase{"Longer_than_the_line", "10 10 10", Qt::Key_V, Qt::ControlModifier, "9",
                                "Maximum value: 20"}),
    [](const ::testing::TestParamInfo<PasteCase>& row) { return std::string(row.param.name); });

TEST(Paste, APastedClueIsKeptForTheNextVisit) {
    SettingsFile settings;
    {
        // The inner scope ends this app before the second one opens the same file. Go is never
        // pressed, so the clue must be kept without a solve.
        AppHarness app(settings.path(), "Niveau_X25x10");
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(app.click("Row 10"));
        QGuiApplication::clipboard()->setText(QStringLiteral("4 4"));
        app.press(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(app.text("Row 10"), "4.4");
    }
    AppHarness again(settings.path(), "Niveau_X25x10");
    ASSERT_TRUE(again.started());
    EXPECT_EQ(again.text("Row 10"), "4.4");
}

struct ShownCase {
    const char* clue;
    const char* row_shows;
    const char* column_shows;
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.clue; }

class ClueDisplay : public ::testing::TestWithParam<ShownCase> {};

// A row label shows its clue as typed; a column label stacks it, a line for each block.
TEST_P(ClueDisplay, RowsShowTheClueAsTypedAndColumnsStackIt) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X20");
    ASSERT_TRUE(app.started());
    // A fresh screen has its focus on column 1, so this first typing fills the column; the press
    // on row 2 then directs the second one.
    ASSERT_TRUE(app.type_on_keypad(GetParam().clue));
    ASSERT_TRUE(app.click("Row 2"));
    ASSERT_TRUE(app.type_on_keypad(GetParam().clue));
    // The drawn text is read here because app.text gives a column's clue on one line, without the
    // line breaks under test.
    EXPECT_EQ(shown_text(app, "Row 2").toStdString(), GetParam().row_shows);
    EXPECT_EQ(shown_text(app, "Column 1").toStdString(), GetParam().column_shows);
}

// Each line break follows a dot, which stays at the end of its line. So "3..2" takes three lines,
// the middle one a lone dot, while the digits of 12 stay together.
INSTANTIATE_TEST_SUITE_P(Clues, ClueDisplay,
                         ::testing::Values(ShownCase{"3.1.2", "3.1.2", "3.\n1.\n2"},
                                           ShownCase{"3..2", "3..2", "3.\n.\n2"},
                                           ShownCase{"0", "0", "0"},
                                           ShownCase{"12.1", "12.1", "12.\n1"}),
                         [](const ::testing::TestParamInfo<ShownCase>& row) {
                             std::string name;
                             // Dots are not allowed in test names, so each becomes an underscore:
                             // "3..2" gives Clue_3__2, still distinct from the other clues.
                             for (const char* c = row.param.clue; *c != '\0'; ++c) name += *c == '.' ? '_' : *c;
                             return "Clue_" + name;
                         });

}  // namespace
}  // namespace nonogram::app::testing
