// The front ends' entry to the screens: the screen-type check, the guard against nesting, the catch-all.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/screen_operations.h"

namespace nonogram::screens::testing {
namespace {

// Drives one ScreenOperations over the fixture's host through the four entry groups that share it,
// and checks the outcome each call returns: Ran, WrongScreen, Busy or Failed. A call is matched
// against the type of the current screen, and a load it asks for has taken effect by the time it
// returns. Report lines collect in `reports`, declared before `operations` because members
// initialise in that order and the reporting lambda writes into it. Tests start on a named screen
// before they use the entries.
class Operations : public ScreenTest {
public:
    std::vector<std::string> reports;
    ScreenOperations operations{host, [this](const std::string& line) { reports.push_back(line); }};
    MenuOperations menu_operations{operations};
    KeypadOperations keypad_operations{operations};
    TutorialOperations tutorial_operations{operations};
    SizeChoiceOperations size_choice_operations{operations};
};

TEST_F(Operations, EachEntryRunsOnItsOwnScreenAndItsLoadTakesEffect) {
    finish_tutorial();
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    EXPECT_EQ(menu_operations.X12(), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Niveau_X12");
    EXPECT_EQ(keypad_operations.Clic_clavier(3), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "3");
    EXPECT_EQ(keypad_operations.Afficher_Menu_principal(), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Menu_principal");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Operations, KeyboardPasteAndPressedLinesReachTheKeypad) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X20x5"), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.focus_line("Row 2"), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.paste_clue("4 4"), OperationOutcome::Ran);
    // The inputs add up: the paste turns "4 4" into "4.4", the space key adds a dot and 9
    // completes "4.4.9". That takes 4+1+4+1+9 = 19 cells, within the row's 20.
    EXPECT_EQ(keypad_operations.press_key(" "), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.press_key("9"), OperationOutcome::Ran);
    EXPECT_EQ(text("Row 2"), "4.4.9");
    EXPECT_EQ(keypad_operations.press_key("Tab"), OperationOutcome::Ran);
    EXPECT_EQ(text("Texte_focus"), "Row 3:");
    // Checked before the last call, which tries a keypad entry on the menu and so adds a report.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(keypad_operations.Afficher_Menu_principal(), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.press_key("1"), OperationOutcome::WrongScreen);
}

TEST_F(Operations, TheTutorialsExampleEntryFillsItsFields) {
    // With the tutorial unfinished, asking for the menu ends on "Demo"; tests that want the menu
    // itself call finish_tutorial() first.
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    ASSERT_EQ(operations.current_name(), "Demo");
    EXPECT_EQ(tutorial_operations.fill_example(), OperationOutcome::Ran);
    EXPECT_EQ(text("Ligne10"), "15");
    EXPECT_EQ(keypad_operations.paste_clue("1"), OperationOutcome::WrongScreen);
}

TEST_F(Operations, EraseAsksThroughItsOwnEntriesFirst) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.Clic_clavier(3), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.ask_erase(), OperationOutcome::Ran);
    EXPECT_TRUE(visible("Erase question"));
    EXPECT_EQ(keypad_operations.cancel_erase(), OperationOutcome::Ran);
    EXPECT_FALSE(visible("Erase question"));
    EXPECT_EQ(text("Column 1"), "3");
    // Asked again after the cancel; this time the erase goes through, so the clue falls back to
    // "0" and no saved clues remain.
    EXPECT_EQ(keypad_operations.ask_erase(), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.Effacer_sauvergarde(), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "0");
    EXPECT_FALSE(settings.has("Indices_X8"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Operations, TheSizeChoiceEntriesStepCheckAndOpen) {
    finish_tutorial();
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    EXPECT_EQ(menu_operations.other_size(), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Size_choice");
    EXPECT_EQ(size_choice_operations.change_width(-1), OperationOutcome::Ran);
    // Set straight into the field, so the trailing space stays until check_size_field removes it.
    // The width has gone from 20 to 19 and the height then goes from 7 to 8, hence Niveau_X19x8.
    ui.set_text("Height", "7 ");
    EXPECT_EQ(size_choice_operations.check_size_field("Height"), OperationOutcome::Ran);
    EXPECT_EQ(text("Height"), "7");
    EXPECT_EQ(size_choice_operations.change_height(+1), OperationOutcome::Ran);
    EXPECT_EQ(size_choice_operations.open_size(), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Niveau_X19x8");
    EXPECT_EQ(size_choice_operations.open_size(), OperationOutcome::WrongScreen);
    EXPECT_EQ(keypad_operations.Afficher_Menu_principal(), OperationOutcome::Ran);
    EXPECT_EQ(menu_operations.other_size(), OperationOutcome::Ran);
    EXPECT_EQ(size_choice_operations.Afficher_Menu_principal(), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Menu_principal");
    // The one report comes from open_size called on the keypad screen.
    EXPECT_EQ(reports.size(), 1U);
}

TEST_F(Operations, AnOperationTheScreenLacksIsReportedAndChangesNothing) {
    finish_tutorial();
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    EXPECT_EQ(keypad_operations.Lancer_le_calcul(), OperationOutcome::WrongScreen);
    EXPECT_EQ(tutorial_operations.Etape_Suivante(), OperationOutcome::WrongScreen);
    EXPECT_EQ(operations.current_name(), "Menu_principal");
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0], "the screen \"Menu_principal\" has no operation Lancer_le_calcul");
}

TEST_F(Operations, ACallDuringAnotherOperationIsIgnored) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    // Starts as Ran so that the Busy check below fails if the inner call never happens.
    OperationOutcome nested = OperationOutcome::Ran;
    // The outer operation holds the guard while its body runs, so the keypad entry inside returns
    // Busy without typing its 5. Busy is not reported, unlike WrongScreen, and the outer call
    // still ends as Ran.
    EXPECT_EQ(operations.run<KeypadScreen>("outer",
                                           [&](KeypadScreen&) { nested = keypad_operations.Clic_clavier(5); }),
              OperationOutcome::Ran);
    EXPECT_EQ(nested, OperationOutcome::Busy);
    EXPECT_EQ(text("Column 1"), "0");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Operations, AThrowingOperationIsReportedAndTheNextOneRuns) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    // The exception stops at run(), which puts its what() text into the report. The guard must be
    // released on this path too, or the key press below would return Busy instead of typing 7.
    EXPECT_EQ(operations.run<KeypadScreen>("broken", [](KeypadScreen&) { throw std::runtime_error("boom"); }),
              OperationOutcome::Failed);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "screen operation broken failed: boom");
    EXPECT_EQ(keypad_operations.Clic_clavier(7), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "7");
}

TEST_F(Operations, StartingOnAnUnknownScreenFails) {
    EXPECT_EQ(operations.start("Nowhere"), OperationOutcome::Failed);
    EXPECT_EQ(operations.frame(), OperationOutcome::Ran) << "a frame without a screen does nothing";
}

}  // namespace
}  // namespace nonogram::screens::testing
