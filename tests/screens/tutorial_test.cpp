// The tutorial: its steps and buttons, its clue fields, its solve, and what it leaves alone.
#include <gtest/gtest.h>

#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"

namespace nonogram::screens::testing {
namespace {

// Drives the tutorial as a user does: clues go into row and column fields, Next moves to the
// second step, and Go solves. SetUp opens the screen anew for each test, and the derived fixtures
// add parameters for the steps and for the check of a single field. Results are read back from the
// UI, mostly as a string with one char per cell, row by row, where '-' is a cell not painted yet
// and 'x' one whose image the layout lacks.
class Tutorial : public ScreenTest {
protected:
    void SetUp() override { open(tutorial_screen_name); }

    void next() {
        press([&] { tutorial().Etape_Suivante(); });
    }
    void go() {
        press([&] { tutorial().Lancer_le_calcul(); });
    }
    /// Types a clue into a field one character at a time, the field check running after each.
    void type_field(const std::string& field, std::string_view clue) {
        // Starts from what the field already holds, so a clue typed into a filled field is
        // appended to it.
        std::string typed = text(field);
        for (char c : clue) {
            typed += c;
            ui.set_text(field, typed);
            press([&] { tutorial().Verification_clavier(field); });
            // The check may have rewritten the field, so the next character must follow what it
            // left there.
            typed = text(field);
        }
    }
    void type_picture_into_fields(const std::vector<std::string>& picture) {
        const PictureClues clues = clues_of_picture(picture);
        // One index serves rows and columns alike, so the picture must be square: with more rows
        // than columns, the column clues would be read past their end. Field names count from 1,
        // hence k + 1.
        for (std::size_t k = 0; k < clues.rows.size(); ++k) {
            type_field(row_field_name(static_cast<std::int32_t>(k + 1)), clues.rows[k]);
            type_field(column_field_name(static_cast<std::int32_t>(k + 1)), clues.columns[k]);
        }
    }
};

struct StepCase {
    const char* name;
    int presses;  // 0: as created; 1: Next pressed; 2: Next then Go
    bool calculer;
    bool menu_principal;
    bool next;
    bool step1_shown;
    std::string texte_step;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class TutorialSteps : public Tutorial, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TutorialSteps, ButtonsAndGuidanceOfTheStep) {
    ui.set_text("Texte_step", "Step 1: type the clues");  // the layout's step-1 guidance
    if (GetParam().presses >= 1) next();
    if (GetParam().presses >= 2) go();
    EXPECT_EQ(interactive("Calculer"), GetParam().calculer);
    EXPECT_EQ(interactive("Menu_principal"), GetParam().menu_principal);
    EXPECT_EQ(interactive("Next"), GetParam().next);
    EXPECT_EQ(visible("Step1"), GetParam().step1_shown);
    EXPECT_EQ(text("Texte_step"), GetParam().texte_step);
    // This stays 1 in all three cases, so it cannot tell the steps apart; the buttons and Step1
    // do.
    EXPECT_EQ(tutorial().etape(), 1);

    // The Back key does nothing in any step.
    const Screen* before = host.current();
    input.escape = true;
    // Escape stays held for two frames, so a change of screen that took effect one frame late
    // would still show.
    host.frame();
    host.frame();
    EXPECT_EQ(host.current(), before);
    EXPECT_EQ(host.current_name(), "Demo");
    EXPECT_EQ(interactive("Calculer"), GetParam().calculer);
}

const std::string step2 = "Step 2:\n\nClick on 'Go' button and the result will appear.";

// Next and Go each disable themselves once pressed. A solve keeps the step 2 text, and what marks
// its end is that Step1 is hidden and the menu button is enabled again.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialSteps,
                         ::testing::Values(StepCase{"Created", 0, false, false, true, true, "Step 1: type the clues"},
                                           StepCase{"AfterNext", 1, true, false, false, true, step2},
                                           StepCase{"Solved", 2, false, true, false, false, step2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Tutorial, SolvesTheTypedFieldsWithoutTouchingThe15x15SavedResult) {
    const std::string saved(225, '1');
    settings.set_text("Saugarde_X15", saved);
    // Opened again so that the screen is created with the saved result already present; the screen
    // from SetUp was created before it.
    open(tutorial_screen_name);
    EXPECT_EQ(cell_colors(15), std::string(225, '-')) << "the tutorial paints nothing at creation";

    next();
    type_picture_into_fields(tree_15);
    go();
    EXPECT_EQ(tutorial().Resultat_a_afficher_sans_retour_ligne(), joined(tree_15));
    EXPECT_EQ(cell_colors(15), joined(tree_15));
    // 240 is the 225 cells plus one more character for each of the 15 rows.
    EXPECT_EQ(text("Resultats").size(), 240u);
    EXPECT_EQ(settings.get_text("Saugarde_X15"), saved);
}

TEST_F(Tutorial, EmptyFieldsAreSolvedAsZerosWithoutAnOnlyZeroCheck) {
    next();
    go();
    EXPECT_EQ(text("Ligne1"), "0");
    EXPECT_EQ(text("Colonne15"), "0");
    EXPECT_EQ(cell_colors(15), std::string(225, '0'));
    // A clue of 0 has exactly one arrangement, the empty line, so 15 rows and 15 columns leave 30.
    EXPECT_EQ(tutorial().total_combi_restante(), 30);
    EXPECT_EQ(text("Texte_avertissement"), "");
    EXPECT_FALSE(settings.has("Saugarde_X15"));
}

TEST_F(Tutorial, ContradictingCluesShowNoImpossibleMessage) {
    next();
    // A full first row needs a filled cell in every column, but the untouched columns are solved
    // as 0, so no grid fits.
    type_field("Ligne1", "15");
    go();
    EXPECT_EQ(tutorial().total_combi_restante(), 0);
    EXPECT_EQ(cell_colors(15), std::string(225, '0'));
    EXPECT_EQ(text("Texte_avertissement"), "");
    EXPECT_FALSE(visible("Step1"));
}

TEST_F(Tutorial, AFieldEndingWithADotStopsTheSolveAndTheStepStays) {
    next();
    // The field check lets a single trailing dot through, since a further block may follow it, so
    // the unfinished clue reaches Go.
    type_field("Colonne2", "3.");
    go();
    EXPECT_EQ(text("Colonne2"), "3.") << "the tutorial trims nothing";
    EXPECT_EQ(text("Texte_avertissement"), "Column 2: no arrangement fits \"3.\"");
    // The screen is still in its second step: Go stays enabled for another try, and no cell has
    // been painted.
    EXPECT_TRUE(visible("Step1"));
    EXPECT_TRUE(interactive("Calculer"));
    EXPECT_FALSE(interactive("Menu_principal"));
    EXPECT_EQ(text("Ligne1"), "0") << "empty fields were set to 0 before the solve";
    EXPECT_EQ(cell_colors(15), std::string(225, '-'));
}

struct FieldCase {
    const char* name;
    std::string before;  // the field's text before the last typed character
    char typed;
    std::string after;
    std::string warning;
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

class TutorialFieldCheck : public Tutorial, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(TutorialFieldCheck, RepairsTheFieldAsItIsTyped) {
    ui.set_text("Texte_avertissement", "earlier warning");
    // The text is set whole and checked once, unlike type_field, which checks after each
    // character.
    ui.set_text("Ligne4", GetParam().before + GetParam().typed);
    press([&] { tutorial().Verification_clavier("Ligne4"); });
    EXPECT_EQ(text("Ligne4"), GetParam().after);
    EXPECT_EQ(text("Texte_avertissement"), GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TutorialFieldCheck,
    ::testing::Values(FieldCase{"LettersAndSpacesGo", "a1 b", '2', "12", ""},
                      FieldCase{"LeadingDotDiscardsAll", ".", '5', "", "earlier warning"},
                      FieldCase{"DoubleDot", "3.", '.', "3.", "You can't use '..'"},
                      FieldCase{"InExcess", "4.4.4.", '4', "4.4.4.", "Maximum value: 15"},
                      FieldCase{"FullLine", "1", '5', "15", ""},
                      FieldCase{"PastedHugeNumber", "9999999999", '9', "9999999999", "Maximum value: 15"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Tutorial, AnEmptyFieldIsLeftAlone) {
    ui.set_text("Texte_avertissement", "earlier warning");
    press([&] { tutorial().Verification_clavier("Colonne7"); });
    EXPECT_EQ(text("Colonne7"), "");
    EXPECT_EQ(text("Texte_avertissement"), "earlier warning");
}

TEST_F(Tutorial, SpaceHeldMovesTheTypingFocusToTheNamedField) {
    press([&] { tutorial().Verification_focus("Ligne2"); });
    EXPECT_EQ(ui.active_field(), "") << "space not held: the focus stays";
    input.held_buttons.insert("space");
    press([&] { tutorial().Verification_focus("Ligne2"); });
    EXPECT_EQ(ui.active_field(), "Ligne2");
    // With space released, the request for Ligne3 is ignored and the focus stays where it was.
    input.held_buttons.clear();
    press([&] { tutorial().Verification_focus("Ligne3"); });
    EXPECT_EQ(ui.active_field(), "Ligne2");
}

TEST_F(Tutorial, TheStepOneGuidanceSaysThatASpaceMovesOnToTheNextField) {
    EXPECT_EQ(text("Texte_step"), tutorial_step1_text);
    EXPECT_NE(text("Texte_step").find("A space does not separate blocks here: it jumps to the next field."),
              std::string::npos);
    EXPECT_FALSE(visible("Colour key"));
}

// Joins the example's rows in the order cell_colors reports the cells, so the two strings can be
// compared.
std::string example_cells() {
    std::string cells;
    for (std::string_view row : tutorial_example) cells += row;
    return cells;
}

TEST_F(Tutorial, TheExampleFillsEveryFieldAndSolvesWhole) {
    // A warning is planted first, to show that filling in the example clears it.
    ui.set_text("Texte_avertissement", "Maximum value: 15");
    press([&] { tutorial().fill_example(); });
    const PictureClues clues = clues_of_picture(std::vector<std::string>(tutorial_example.begin(), tutorial_example.end()));
    for (std::int32_t k = 1; k <= 15; ++k) {
        EXPECT_EQ(text(row_field_name(k)), clues.rows[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(text(column_field_name(k)), clues.columns[static_cast<std::size_t>(k - 1)]);
    }
    EXPECT_EQ(text("Texte_avertissement"), "");
    EXPECT_FALSE(interactive("Calculer")) << "the steps go on as before";

    next();
    go();
    EXPECT_EQ(cell_colors(15), example_cells()) << "every cell settled, black and white";
    EXPECT_TRUE(visible("Colour key"));
    EXPECT_EQ(text("Colour key"), tutorial_colour_key_text);
    EXPECT_NE(text("Colour key").find("yellow cells cannot be told"), std::string::npos);
    EXPECT_TRUE(interactive("Menu_principal"));
}

TEST_F(Tutorial, TheUserMayChangeTheExampleBeforeTheSolve) {
    press([&] { tutorial().fill_example(); });
    next();
    // Cleared first because type_field appends: otherwise "14" would be added to the example's own
    // clue.
    ui.set_text("Ligne10", "");
    type_field("Ligne10", "14");  // the hull's top row one cell shorter: the puzzle has no solution
    go();
    EXPECT_EQ(cell_colors(15), std::string(225, '0'));
    EXPECT_EQ(tutorial().total_combi_restante(), 0);
    EXPECT_TRUE(visible("Colour key")) << "the colours are told after every solve";
}

TEST_F(Tutorial, EraseDeletesThe15x15SavedResultAndOpensThatScreen) {
    settings.set_text("Saugarde_X15", std::string(225, '1'));
    settings.set_text("Saugarde_X8", std::string(64, '1'));
    press([&] { tutorial().Effacer_sauvergarde(); });
    EXPECT_FALSE(settings.has("Saugarde_X15"));
    EXPECT_TRUE(settings.has("Saugarde_X8"));
    EXPECT_FALSE(settings.has("Demo"));
    EXPECT_EQ(host.current_name(), "SampleScene");
    // With its saved result gone, the screen that opens has nothing to paint.
    EXPECT_EQ(cell_colors(15), std::string(225, '-'));
}

TEST_F(Tutorial, ALayoutWithoutSomeObjectsNeverBreaksTheTutorial) {
    // Omissions apply to layouts shown later, so they are set before the screen is opened again;
    // SetUp has already shown the full layout.
    layouts.omitted = {"Step1", "Next", "Calculer", "Texte_step", "Ligne3", "Colonne15", "Image1 (224)", "Resultats"};
    open(tutorial_screen_name);
    next();
    press([&] { tutorial().Verification_clavier("Ligne3"); });
    input.held_buttons.insert("space");
    press([&] { tutorial().Verification_focus("Ligne3"); });
    EXPECT_EQ(ui.active_field(), "");
    type_field("Ligne1", "15");
    type_field("Colonne1", "1");
    go();
    // The images count from 0, so number 224 is the last of 225 and its missing place reads 'x'.
    // The contradiction leaves the other 224 cells at '0', and the steps still go on to the end.
    EXPECT_EQ(cell_colors(15), std::string(224, '0') + "x") << "Row 1 \"15\" crosses Column 15 read as 0";
    EXPECT_TRUE(interactive("Menu_principal"));
}

}  // namespace
}  // namespace nonogram::screens::testing
