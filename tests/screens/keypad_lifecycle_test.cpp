// Keypad screen lifecycle: repaint of the saved result, erasing it, layouts missing objects.
#include <gtest/gtest.h>

#include <optional>

#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/layout_names.h"

namespace nonogram::screens::testing {
namespace {

std::string layout_cells(std::int32_t n, std::size_t painted = 0, char code = '0') {
    std::string cells(static_cast<std::size_t>(n * n), '-');
    for (std::size_t i = 0; i < painted; ++i) cells[i] = code;
    return cells;
}

struct RepaintCase {
    const char* name;
    SizeVariant variant;
    std::optional<std::string> saved;  // nothing: no saved result
    std::string cells;                 // colours after creation, as `cell_colors` writes them
    friend void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }
};

class RepaintAtCreation : public ScreenTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintAtCreation, PaintsWhatTheSavedResultHolds) {
    const RepaintCase& c = GetParam();
    if (c.saved) settings.set_text(c.variant.saved_result_key(), *c.saved);
    open(c.variant.screen_name);
    EXPECT_EQ(cell_colors(c.variant.size), c.cells);
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), c.saved.value_or(""));
    EXPECT_EQ(text("Resultats"), "") << "only the colours come back";
}

INSTANTIATE_TEST_SUITE_P(
    SavedResults, RepaintAtCreation,
    ::testing::Values(
        RepaintCase{"NoSavedResult", Resolution_x8, std::nullopt, layout_cells(8)},
        RepaintCase{"Full15", Resolution_x15, joined(tree_15), joined(tree_15)},
        RepaintCase{"Full12", Resolution_x12, joined(heart_12), joined(heart_12)},
        RepaintCase{"Full10", Resolution_x10, joined(arrow_10), joined(arrow_10)},
        RepaintCase{"Full8", Resolution_x8, joined(house_8), joined(house_8)},
        RepaintCase{"Empty", Resolution_x8, "", layout_cells(8)},
        // Cells past the end of a short result keep the layout's colour.
        RepaintCase{"Short", Resolution_x8, "0110", "0110" + std::string(60, '-')},
        // Any character but '0' and '1' paints yellow; a non-ASCII one takes one cell.
        RepaintCase{"OddCharacters", Resolution_x10, "01x5\xC3\xA9" "9", "015555" + std::string(94, '-')},
        RepaintCase{"Longer", Resolution_x8, std::string(64, '1') + "000", std::string(64, '1')}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, ASavedResultStoredAsANumberPaintsNothing) {
    settings.set_int("Saugarde_X12", 7);
    open(Resolution_x12.screen_name);
    EXPECT_EQ(cell_colors(12), layout_cells(12));
}

TEST_F(ScreenTest, SizesNeverReadEachOthersSavedResult) {
    settings.set_text("Saugarde_X8", std::string(64, '1'));
    for (const SizeVariant& other : {Resolution_x10, Resolution_x12, Resolution_x15}) {
        open(other.screen_name);
        EXPECT_EQ(cell_colors(other.size), layout_cells(other.size)) << other.screen_name;
    }
    open(Resolution_x8.screen_name);
    EXPECT_EQ(cell_colors(8), std::string(64, '1'));
}

TEST_F(ScreenTest, ReopeningShowsTheLastResultAndTheKeptCluesButNotThePrintedGrid) {
    open(Resolution_x8.screen_name);
    type_picture(house_8);
    press([&] { keypad().Lancer_le_calcul(); });
    const std::string column_4 = text("Column 4");
    const std::string column_1 = text("Column 1");
    open(Resolution_x8.screen_name);
    EXPECT_EQ(cell_colors(8), joined(house_8));
    EXPECT_EQ(text("Column 4"), column_4);
    EXPECT_EQ(text("Texte_valeur_case"), column_1) << "the focused line's clue";
    EXPECT_EQ(text("Resultats"), "");
    EXPECT_EQ(keypad().focus_actuel(), 1);
}

class EraseSavedResult : public ScreenTest, public ::testing::WithParamInterface<SizeVariant> {};

TEST_P(EraseSavedResult, DeletesOnlyThisSizesKeyAndReloadsTheScreen) {
    for (const SizeVariant& variant : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        settings.set_text(variant.saved_result_key(), std::string(static_cast<std::size_t>(variant.size * variant.size), '1'));
    }
    open(GetParam().screen_name);
    key(key_next_line);
    const std::size_t loads = layouts.shown().size();
    press([&] { keypad().Effacer_sauvergarde(); });

    EXPECT_FALSE(settings.has(GetParam().saved_result_key()));
    for (const SizeVariant& other : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        if (other.size != GetParam().size) {
            EXPECT_TRUE(settings.has(other.saved_result_key())) << other.screen_name;
        }
    }
    ASSERT_EQ(layouts.shown().size(), loads + 1);
    EXPECT_EQ(layouts.shown().back(), GetParam().screen_name);
    EXPECT_EQ(host.current_name(), GetParam().screen_name);
    EXPECT_EQ(keypad().focus_actuel(), 1) << "a fresh screen object";
    EXPECT_EQ(cell_colors(GetParam().size), layout_cells(GetParam().size));

    // Without a saved result it only reloads.
    press([&] { keypad().Effacer_sauvergarde(); });
    EXPECT_EQ(layouts.shown().size(), loads + 2);
    EXPECT_EQ(host.current_name(), GetParam().screen_name);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EraseSavedResult,
                         ::testing::Values(Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15),
                         [](const auto& test) { return "Size_" + size_name(test.param); });

TEST_F(ScreenTest, ALayoutWithoutSomeObjectsNeverBreaksTheScreen) {
    layouts.omitted = {"Column 1",          "Row 8",     "Image1 (0)", "Image1 (63)", "Image2 (1)", "Image2 (2)",
                       "Texte_focus",       "Resultats", "Texte_valeur_case",         "Texte_avertissement"};
    settings.set_text("Saugarde_X8", std::string(64, '1'));
    open(Resolution_x8.screen_name);
    EXPECT_EQ(cell_colors(8), "x" + std::string(62, '1') + "x");

    // The focused label is missing: edits find nothing to edit, moves still go round the ring.
    for (std::int32_t code : {3, key_dot, key_delete, 9}) key(code);
    keys(key_previous_line, 1);
    EXPECT_EQ(keypad().focus_actuel(), 16);
    keys(key_next_line, 2);
    EXPECT_EQ(keypad().focus_actuel(), 2);
    type_clue("Column 2", "4.4");
    press([&] { keypad().Verification_clavier("Column 1"); });
    press([&] { keypad().Verification_clavier("Column 2"); });
    EXPECT_EQ(text("Column 2"), "4.");

    // The missing clues are solved as "0"; the painting skips the missing cell images.
    type_clue("Column 2", "0");
    type_clue("Row 1", "1");
    type_clue("Column 2", "1");
    press([&] { keypad().Lancer_le_calcul(); });
    std::string expected = "x1" + std::string(61, '0') + "x";
    EXPECT_EQ(cell_colors(8), expected);
    EXPECT_EQ(settings.get_text("Saugarde_X8"), "01" + std::string(62, '0'));
    press([&] { keypad().Effacer_sauvergarde(); });
    EXPECT_FALSE(settings.has("Saugarde_X8"));
}

}  // namespace
}  // namespace nonogram::screens::testing
