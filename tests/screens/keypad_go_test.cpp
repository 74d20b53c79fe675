// The keypad Go operation with the real combination files: checks, solve, display, saving, painting.
#include <gtest/gtest.h>

#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"

namespace nonogram::screens::testing {
namespace {

// Each test types clues, runs the solve through Lancer_le_calcul and compares the printed grid,
// the cell colours, the saved setting, the warning and the number of combinations left. In cell
// strings '1' is black, '0' white and '5' undetermined. The solve may be stopped by its checks,
// which leaves the earlier display and saved result alone, or run to a picture, a partial grid or
// a contradiction, which replaces them. Saved results are read when a screen opens, so a test that
// relies on one stores it and then opens the screen again.
std::string all_cells(const SizeVariant& variant, char code) {
    return std::string(static_cast<std::size_t>(variant.size * variant.size), code);
}

class GoBySize : public ScreenTest, public ::testing::WithParamInterface<SizeVariant> {
protected:
    void SetUp() override { open(GetParam().screen_name); }
    void go() {
        KeypadScreen& screen = keypad();
        press([&] { screen.Lancer_le_calcul(); });
    }
    // The fallback text can never equal a cell string, so a missing setting shows up as such in a
    // failed comparison.
    std::string saved() const { return settings.get_text(GetParam().saved_result_key()).value_or("<none>"); }
};

TEST_P(GoBySize, SolvesTypedCluesShowsSavesAndPaints) {
    // Every other size holds a saved result of its own that this solve must leave alone.
    for (const SizeVariant& other : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        // The stored text contains its own key, so a result written under another size's key, or
        // two settings swapped, would be noticed.
        if (other.size != GetParam().size) settings.set_text(other.saved_result_key(), "other " + other.saved_result_key());
    }
    const std::vector<std::string>& picture = picture_for(GetParam());
    type_picture(picture);
    go();

    EXPECT_EQ(text("Resultats"), printed(picture));
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), joined(picture));
    EXPECT_EQ(saved(), joined(picture));
    EXPECT_EQ(cell_colors(GetParam().size), joined(picture));
    // The total covers rows and columns together: a solved 8x8 grid gives 16, one for each of its
    // 8 rows and 8 columns.
    EXPECT_EQ(keypad().total_combi_restante(), 2 * GetParam().size) << "one combination left per line";
    EXPECT_EQ(keypad().nbr_combi_du_dernier_tour(), -10);
    EXPECT_EQ(text("Texte_avertissement"), "");
    for (const SizeVariant& other : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        if (other.size == GetParam().size) continue;
        EXPECT_EQ(settings.get_text(other.saved_result_key()), "other " + other.saved_result_key());
    }
}

TEST_P(GoBySize, OnlyZerosShowsOnlyZeroAndChangesNothingElse) {
    settings.set_text(GetParam().saved_result_key(), all_cells(GetParam(), '1'));
    // SetUp has already opened the screen, before the setting existed, so it has to be opened
    // again to show the saved cells.
    open(GetParam().screen_name);  // reopened: the saved result paints every cell black
    ui.set_text("Resultats", "earlier grid");
    go();
    EXPECT_EQ(text("Texte_avertissement"), "Only 0");
    EXPECT_EQ(text("Resultats"), "earlier grid");
    EXPECT_EQ(cell_colors(GetParam().size), all_cells(GetParam(), '1'));
    EXPECT_EQ(saved(), all_cells(GetParam(), '1'));
    // The three outcomes differ in this total: -1 when no solve ran, 0 when the clues contradict
    // each other, and one per line when the picture is fully determined.
    EXPECT_EQ(keypad().total_combi_restante(), -1) << "no solve ran";
    for (std::int32_t k = 1; k <= GetParam().size; ++k) {
        EXPECT_EQ(text(row_label_name(k)), "0");
        EXPECT_EQ(text(column_label_name(k)), "0");
    }
}

TEST_P(GoBySize, ContradictingCluesPaintAllWhiteAndSaveZeros) {
    // A full first row crosses columns that must stay empty.
    type_clue("Row 1", std::string(GetParam().full_line_clue));
    go();
    EXPECT_EQ(keypad().total_combi_restante(), 0);
    EXPECT_EQ(text("Texte_avertissement"), "No result / impossible combination");
    // A contradiction is a completed solve: it replaces the colours and the saved result with
    // zeros, where a refused clue leaves both as they were.
    EXPECT_EQ(cell_colors(GetParam().size), all_cells(GetParam(), '0'));
    EXPECT_EQ(saved(), all_cells(GetParam(), '0'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GoBySize,
                         ::testing::Values(Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15),
                         [](const auto& test) { return "Size_" + size_name(test.param); });

class Go8 : public ScreenTest {
protected:
    void SetUp() override { open(Resolution_x8.screen_name); }
    void go() {
        KeypadScreen& screen = keypad();
        press([&] { screen.Lancer_le_calcul(); });
    }
};

TEST_F(Go8, EmptyLabelsAreNotZerosButAreSolvedAsZeros) {
    // The refused 9 is the way to get an empty label, since it takes the place of the "0" before
    // being removed.
    key(9);  // refused on 8x8: Column 1 is left empty
    ASSERT_EQ(text("Column 1"), "");
    // One empty label is enough to get past the "Only 0" check, although the solve then treats it
    // as "0" and every line has its single empty arrangement, 16 in all.
    go();
    EXPECT_EQ(text("Column 1"), "0");
    // Go rewrites the label but not the value display, so the two differ until something refreshes
    // the display.
    EXPECT_EQ(text("Texte_valeur_case"), "");
    EXPECT_EQ(cell_colors(8), std::string(64, '0'));
    EXPECT_EQ(settings.get_text("Saugarde_X8"), std::string(64, '0'));
    EXPECT_EQ(keypad().total_combi_restante(), 16);
    EXPECT_EQ(text("Texte_avertissement"), "Maximum value: 8") << "Go itself shows nothing here";
}

TEST_F(Go8, TheFocusedClueLosesATrailingDotBeforeTheSolve) {
    type_picture(house_8);
    // The trailing dot passes the size check, 1 + 1 + 2 = 4 on 8x8, and remains because the focus
    // has not left the row. Go has to remove it, or the clue would end in a missing number.
    type_clue("Row 5", "1.1.");
    ASSERT_EQ(text("Row 5"), "1.1.");
    go();
    EXPECT_EQ(text("Row 5"), "1.1");
    EXPECT_EQ(text("Texte_valeur_case"), "1.1");
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), joined(house_8));
}

TEST_F(Go8, AClueWithoutCombinationsStopsTheSolveAndSaysWhich) {
    settings.set_text("Saugarde_X8", std::string(64, '1'));
    open(Resolution_x8.screen_name);
    ui.set_text("Resultats", "earlier grid");
    // Moving on to Row 2 removes one of the two dots, and the "3." that is left still has an empty
    // number after its dot.
    type_clue("Column 3", "3..");
    type_clue("Row 2", "9");  // refused: Row 2 is left empty and keeps the focus
    ASSERT_EQ(text("Column 3"), "3.");
    // Go trims only the line with the focus, now Row 2, so the dot in Column 3 survives and the
    // solve is refused before any cell changes.
    go();
    EXPECT_EQ(text("Texte_avertissement"), "Column 3: no arrangement fits \"3.\"");
    EXPECT_EQ(text("Row 2"), "0") << "empty clues are set to 0 before the solve";
    EXPECT_EQ(text("Column 3"), "3.") << "only the focused clue is trimmed";
    EXPECT_EQ(text("Resultats"), "earlier grid");
    EXPECT_EQ(cell_colors(8), std::string(64, '1'));
    EXPECT_EQ(settings.get_text("Saugarde_X8"), std::string(64, '1'));
    EXPECT_EQ(keypad().total_combi_restante(), -1);
}

TEST_F(Go8, UndeterminedCellsArePaintedYellow) {
    // Two filled cells on a diagonal of the top-left 2x2 square, either diagonal.
    type_clue("Row 1", "1");
    type_clue("Row 2", "1");
    type_clue("Column 1", "1");
    type_clue("Column 2", "1");
    go();
    std::string expected(64, '0');
    // Row by row on a width of 8, cells 0 and 1 are the start of row 1, and 8 and 9 the start of
    // row 2. Each is filled in one diagonal and empty in the other, so no line can settle it.
    for (int i : {0, 1, 8, 9}) expected[static_cast<std::size_t>(i)] = '5';
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), expected);
    EXPECT_EQ(cell_colors(8), expected);
    // An undetermined grid is a valid outcome and gives no warning, unlike a contradiction.
    EXPECT_EQ(text("Texte_avertissement"), "");
}

TEST_F(Go8, AResultThatCannotBeSavedIsStillShownAndTheUserIsTold) {
    type_picture(house_8);
    // Saving is blocked only once the clues are typed. The result must still reach the display,
    // and the missing setting confirms that the write really failed.
    settings.writable = false;
    go();
    EXPECT_EQ(text("Resultats"), printed(house_8));
    EXPECT_EQ(cell_colors(8), joined(house_8));
    EXPECT_FALSE(settings.has("Saugarde_X8"));
    EXPECT_EQ(text("Texte_avertissement"), "The result could not be saved");
}

TEST_F(Go8, AnImpossiblePuzzleOutranksTheUnsavedResult) {
    type_clue("Row 1", "8");
    // Both warnings apply here, a full row over empty columns and a failed save, but there is one
    // text to hold them; the puzzle's own failure must win.
    settings.writable = false;
    go();
    EXPECT_EQ(text("Texte_avertissement"), "No result / impossible combination");
}

TEST_F(Go8, EachSolveDependsOnlyOnItsOwnClues) {
    type_picture(house_8);
    go();
    const std::int32_t first_total = keypad().total_combi_restante();
    // The second solve starts from the full combinations again. State kept from the first would
    // show as a different total even when the picture came out the same.
    go();
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), joined(house_8));
    EXPECT_EQ(keypad().total_combi_restante(), first_total);

    // Other clues on the same screen object would expose cells or combinations carried over from
    // the house, and the new picture must replace the saved one.
    type_picture(frame_8);
    go();
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), joined(frame_8));
    EXPECT_EQ(settings.get_text("Saugarde_X8"), joined(frame_8));
}

struct PlatformCase {
    const char* name;
    PlatformId platform;
    // Selects which of the two read counters must rise; the other must stay at zero.
    bool whole_files;
    friend void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }
};

class GoOnPlatform : public ScreenTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(GoOnPlatform, ReadsCombinationFilesAsThePlatformNeeds) {
    // The platform is set before the screen opens, so it is in place for everything the screen
    // does from then on.
    system.platform_id = GetParam().platform;
    open(Resolution_x15.screen_name);
    type_picture(tree_15);
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), joined(tree_15));
    EXPECT_GT(GetParam().whole_files ? assets.whole_reads() : assets.line_reads(), 0);
    // The unused way of reading is checked as well, because a solve that read the files both ways
    // would still produce the right picture.
    EXPECT_EQ(GetParam().whole_files ? assets.line_reads() : assets.whole_reads(), 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, GoOnPlatform,
                         ::testing::Values(PlatformCase{"Android", PlatformId::Android, true},
                                           PlatformCase{"MacOS", PlatformId::MacOS, false},
                                           PlatformCase{"IOS", PlatformId::IOS, false},
                                           PlatformCase{"Other", PlatformId::Other, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace nonogram::screens::testing
