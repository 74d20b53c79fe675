// Clues kept per grid across visits: the stored value, its restoring, and erasing after a question.
#include <gtest/gtest.h>

#include "puzzles.h"
#include "screen_fixture.h"
#include "screens/kept_clues.h"
#include "screens/layout_names.h"
#include "screens/messages.h"

namespace nonogram::screens::testing {
namespace {

struct CodingCase {
    const char* name;
    KeptClues clues;
    std::string value;
    friend void PrintTo(const CodingCase& c, std::ostream* os) { *os << c.name; }
};

class KeptCluesCoding : public ::testing::TestWithParam<CodingCase> {};

TEST_P(KeptCluesCoding, WritesTheValueAndReadsTheSameTextsBack) {
    const CodingCase& c = GetParam();
    EXPECT_EQ(encode_kept_clues(c.clues), c.value);
    const auto width = static_cast<std::int32_t>(c.clues.columns.size());
    const auto height = static_cast<std::int32_t>(c.clues.rows.size());
    EXPECT_EQ(decode_kept_clues(c.value, width, height), c.clues);
    EXPECT_EQ(decode_kept_clues(c.value, width + 1, height), std::nullopt) << "another grid's value";
    EXPECT_EQ(decode_kept_clues(c.value, width, height + 1), std::nullopt) << "another grid's value";
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeptCluesCoding,
    ::testing::Values(
        CodingCase{"Clues", {{"1", "2.1", "0"}, {"3", "1.1"}}, "1/2.1/0|3/1.1"},
        CodingCase{"EmptyAndTrailingDot", {{"", "3."}, {"3..2", ""}}, "/3.|3..2/"},
        // Texts no keypad types still come back byte for byte.
        CodingCase{"Separators", {{"/", "|"}, {"%", "%2F"}}, "%2F/%7C|%25/%252%46"},
        CodingCase{"IniCharacters", {{",", ";"}, {"=", "\""}}, "%2C/%3B|%3D/%22"},
        CodingCase{"SpacesAndLetters", {{"5 5", "a"}, {"x", "\n"}}, "5%205/%61|%78/%0A"},
        CodingCase{"NonAscii", {{"\xC3\xA9", std::string("\0", 1)}, {"\xFF", "9"}}, "%C3%A9/%00|%FF/9"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(KeptCluesCoding, AValueTheEncoderNeverWritesIsNone) {
    for (const char* value : {"", "1/2", "1/2|3", "1|2|3", "1/2/3|4/5", "1/2|3/4/5", "1/2|%4", "1/2|%4g", "1/2|%41x",
                              "1/2|%31/4", "1/2|%2E/4", "1 /2|3/4", "1/2|3/%2f", "1,2;3,4"}) {
        EXPECT_EQ(decode_kept_clues(value, 2, 2), std::nullopt) << value;
    }
    EXPECT_EQ(decode_kept_clues("|", 1, 1), (KeptClues{{""}, {""}}));
    EXPECT_EQ(decode_kept_clues("1|1", 0, 1), std::nullopt);
}

class KeptCluesOnScreen : public ScreenTest {
protected:
    void SetUp() override { finish_tutorial(); }
    void go() {
        press([&] { keypad().Lancer_le_calcul(); });
    }
};

TEST_F(KeptCluesOnScreen, TypedCluesComeBackOnTheNextVisitOfTheSameGridOnly) {
    open("Niveau_X20x30");
    type_clue("Row 30", "4.5.");
    type_clue("Column 20", "30");
    type_clue("Column 1", "1..2");
    EXPECT_EQ(settings.get_text("Indices_X20x30").value_or("").substr(0, 8), "1..2/0/0");

    open(menu_screen_name);
    open("Niveau_X30x20");
    EXPECT_EQ(text("Column 20"), "0") << "another grid keeps clues of its own";
    open("Niveau_X20");
    EXPECT_EQ(text("Row 30"), "<missing>");
    EXPECT_EQ(text("Column 20"), "0");

    open("Niveau_X20x30");
    EXPECT_EQ(text("Row 30"), "4.5") << "the focus left it and took its trailing '.'";
    EXPECT_EQ(text("Column 20"), "30");
    EXPECT_EQ(text("Column 1"), "1..2");
    EXPECT_EQ(text("Texte_valeur_case"), "1..2") << "the focused line shows its restored clue";
    EXPECT_EQ(keypad().focus_actuel(), 1);
    EXPECT_EQ(text("Row 1"), "0");
}

TEST_F(KeptCluesOnScreen, TheFourSquaresKeepTheirCluesBesideTheirSavedResults) {
    for (const SizeVariant& variant : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        open(variant.screen_name);
        type_picture(picture_for(variant));
        go();
    }
    for (const SizeVariant& variant : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        open(variant.screen_name);
        const PictureClues clues = clues_of_picture(picture_for(variant));
        for (std::int32_t k = 1; k <= variant.size; ++k) {
            EXPECT_EQ(text(row_label_name(k)), clues.rows[static_cast<std::size_t>(k - 1)]) << variant.screen_name;
            EXPECT_EQ(text(column_label_name(k)), clues.columns[static_cast<std::size_t>(k - 1)]) << variant.screen_name;
        }
        EXPECT_EQ(cell_colors(variant.size), joined(picture_for(variant)));
        // Go on the restored clues solves the same picture again.
        ui.set_text("Resultats", "");
        go();
        EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), joined(picture_for(variant)));
    }
    EXPECT_TRUE(settings.has("Indices_X8"));
    EXPECT_TRUE(settings.has("Indices_X15"));
}

TEST_F(KeptCluesOnScreen, GoKeepsTheCluesAsItTidiedThem) {
    open("Niveau_X9");
    type_clue("Row 2", "3.");
    key(9);  // "3.9" asks for 13 of the 9 cells: refused, the label stays "3."
    ASSERT_EQ(text("Row 2"), "3.");
    ui.set_text("Column 4", "");
    go();
    open("Niveau_X9");
    EXPECT_EQ(text("Row 2"), "3");
    EXPECT_EQ(text("Column 4"), "0");
}

struct RestoreCase {
    const char* name;
    std::string value;
    std::string column_1;  // the labels after creation
    std::string column_2;
    std::string row_1;
    friend void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }
};

class KeptCluesRestore : public KeptCluesOnScreen, public ::testing::WithParamInterface<RestoreCase> {};

// On a grid of 3 columns of 2 cells and 2 rows of 3 cells.
TEST_P(KeptCluesRestore, RestoresOnlyWhatTheKeypadCouldHaveTyped) {
    settings.set_text("Indices_X3x2", GetParam().value);
    open("Niveau_X3x2");
    EXPECT_EQ(text("Column 1"), GetParam().column_1);
    EXPECT_EQ(text("Column 2"), GetParam().column_2);
    EXPECT_EQ(text("Row 1"), GetParam().row_1);
    EXPECT_EQ(text("Texte_avertissement"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeptCluesRestore,
    ::testing::Values(RestoreCase{"Whole", "2/1./0|3/1.1", "2", "1.", "3"},
                      RestoreCase{"Empty", "//|/", "", "", ""},
                      RestoreCase{"ColumnInExcessOfItsTwoCells", "3/1/1|3/1", "0", "1", "3"},
                      RestoreCase{"RowOfThreeTakesWhatAColumnCannot", "2/2/2|3/1", "2", "2", "3"},
                      RestoreCase{"OpeningDot", ".1/1/1|1/1", "0", "1", "1"},
                      RestoreCase{"Letters", "%61/1/1|1/1", "0", "1", "1"},
                      RestoreCase{"HugeNumber", "99999999999/1/1|1/1", "0", "1", "1"},
                      RestoreCase{"AnotherGridsValue", "1/1|1/1/1", "0", "0", "0"},
                      RestoreCase{"Damaged", "1/1/1|1/1|", "0", "0", "0"},
                      RestoreCase{"NotAValue", "hello", "0", "0", "0"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KeptCluesOnScreen, KeptCluesStoredAsANumberAreIgnored) {
    settings.set_int("Indices_X8", 5);
    open("Niveau_X8");
    EXPECT_EQ(text("Column 1"), "0");
    key(3);
    EXPECT_EQ(settings.get_text("Indices_X8").value_or("").substr(0, 4), "3/0/");
}

TEST_F(KeptCluesOnScreen, AStoreThatCannotKeepThemStillTypesAndSolves) {
    open("Niveau_X5");
    settings.writable = false;
    type_clue("Row 1", "5");
    EXPECT_EQ(text("Row 1"), "5");
    EXPECT_EQ(text("Texte_avertissement"), "");
    go();
    EXPECT_EQ(text("Texte_avertissement"), impossible_message);
    settings.writable = true;
    open("Niveau_X5");
    EXPECT_EQ(text("Row 1"), "0");
}

// Erase asks first: the question and its two answers.
class EraseQuestion : public KeptCluesOnScreen, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        KeptCluesOnScreen::SetUp();
        settings.set_text("Saugarde_X8", std::string(64, '1'));
        settings.set_text("Indices_X20x30", "kept elsewhere");
        open(GetParam());
        type_clue("Row 2", "1");
        type_clue("Column 2", "2");
        go();
        saved_result_key = keypad().size().saved_result_key();
        kept_clues_key = keypad().size().kept_clues_key();
    }
    std::string saved_result_key;
    std::string kept_clues_key;
};

TEST_P(EraseQuestion, NoKeepsEverythingAndYesErasesTheResultAndTheClues) {
    const std::string result = settings.get_text(saved_result_key).value_or("");
    const std::string clues = settings.get_text(kept_clues_key).value_or("");
    ASSERT_FALSE(clues.empty());
    EXPECT_FALSE(visible("Erase question")) << "hidden at creation";

    press([&] { keypad().ask_erase(); });
    EXPECT_TRUE(visible("Erase question"));
    EXPECT_EQ(text("Erase question text"), erase_question_text);
    EXPECT_EQ(settings.get_text(saved_result_key), result) << "asking erases nothing";

    press([&] { keypad().cancel_erase(); });
    EXPECT_FALSE(visible("Erase question"));
    EXPECT_EQ(settings.get_text(saved_result_key), result);
    EXPECT_EQ(settings.get_text(kept_clues_key), clues);
    EXPECT_EQ(text("Row 2"), "1");
    EXPECT_EQ(host.current_name(), GetParam()) << "no reload";

    press([&] { keypad().ask_erase(); });
    const std::size_t loads = layouts.shown().size();
    press([&] { keypad().Effacer_sauvergarde(); });
    EXPECT_FALSE(settings.has(saved_result_key));
    EXPECT_FALSE(settings.has(kept_clues_key));
    EXPECT_EQ(layouts.shown().size(), loads + 1);
    EXPECT_EQ(host.current_name(), GetParam());
    EXPECT_EQ(text("Row 2"), "0");
    EXPECT_EQ(text("Column 2"), "0");
    EXPECT_FALSE(visible("Erase question"));
    EXPECT_EQ(cell_colors(keypad().size().width(), keypad().size().height()),
              std::string(static_cast<std::size_t>(keypad().size().cells()), '-'));
    // Other grids keep theirs.
    if (GetParam() != "Niveau_X8") {
        EXPECT_TRUE(settings.has("Saugarde_X8"));
    }
    if (GetParam() != "Niveau_X20x30") {
        EXPECT_TRUE(settings.has("Indices_X20x30"));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EraseQuestion, ::testing::Values("Niveau_X8", "SampleScene", "Niveau_X20x30", "Niveau_X2"),
                         [](const auto& test) { return test.param; });

TEST_F(KeptCluesOnScreen, TheTutorialsEraseForgetsThe15x15ScreensCluesToo) {
    settings.set_text("Indices_X15", encode_kept_clues({std::vector<std::string>(15, "1"), std::vector<std::string>(15, "1")}));
    settings.set_text("Indices_X8", "kept");
    open(tutorial_screen_name);
    press([&] { tutorial().Effacer_sauvergarde(); });
    EXPECT_FALSE(settings.has("Indices_X15"));
    EXPECT_TRUE(settings.has("Indices_X8"));
    ASSERT_EQ(host.current_name(), "SampleScene");
    EXPECT_EQ(text("Column 1"), "0");
}

}  // namespace
}  // namespace nonogram::screens::testing
