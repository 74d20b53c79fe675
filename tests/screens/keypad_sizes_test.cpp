// Keypad screens of every grid from 2 x 2 to 30 x 30: names, layouts, focus, clue bounds, and
// solves that agree with the complete solver's line logic on the same clues.
#include <gtest/gtest.h>

#include <set>

#include "complete/families.h"
#include "complete/puzzle.h"
#include "complete/solver.h"
#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "solver_pictures.h"

namespace nonogram::screens::testing {
namespace {

KeypadSize size_of(std::int32_t width, std::int32_t height) { return *KeypadSize::of(width, height); }

struct NameCase {
    const char* name;
    std::string screen_name;
    std::optional<std::pair<std::int32_t, std::int32_t>> sides;  // width, height; nothing: no screen
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class ScreenNames : public ScreenTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ScreenNames, ANameStandsForOneGridOrForNone) {
    const NameCase& c = GetParam();
    const std::optional<KeypadSize> size = keypad_size_for_screen(c.screen_name);
    finish_tutorial();
    open(menu_screen_name);
    open(c.screen_name);
    if (!c.sides) {
        EXPECT_FALSE(size.has_value());
        EXPECT_TRUE(required_objects(c.screen_name).empty());
        EXPECT_EQ(host.current_name(), "Menu_principal") << "an unknown name leaves the screen in place";
        return;
    }
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width(), c.sides->first);
    EXPECT_EQ(size->height(), c.sides->second);
    EXPECT_EQ(size->screen_name(), c.screen_name) << "one name per grid";
    ASSERT_EQ(host.current_name(), c.screen_name);
    EXPECT_EQ(keypad().size(), *size);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ScreenNames,
    ::testing::Values(NameCase{"Square8", "Niveau_X8", std::pair{8, 8}},
                      NameCase{"Square15", "SampleScene", std::pair{15, 15}},
                      NameCase{"Square2", "Niveau_X2", std::pair{2, 2}},
                      NameCase{"Square20", "Niveau_X20", std::pair{20, 20}},
                      NameCase{"Rectangle20x30", "Niveau_X20x30", std::pair{20, 30}},
                      NameCase{"Rectangle30x2", "Niveau_X30x2", std::pair{30, 2}},
                      NameCase{"Square15ByItsSide", "Niveau_X15", std::nullopt},
                      NameCase{"SquareAsRectangle", "Niveau_X8x8", std::nullopt},
                      NameCase{"LeadingZero", "Niveau_X08", std::nullopt},
                      NameCase{"Side31", "Niveau_X31", std::nullopt},
                      NameCase{"Side1", "Niveau_X1", std::nullopt},
                      NameCase{"Side0", "Niveau_X0", std::nullopt},
                      NameCase{"Height31", "Niveau_X20x31", std::nullopt},
                      NameCase{"Width1", "Niveau_X1x20", std::nullopt},
                      NameCase{"Side100", "Niveau_X100", std::nullopt},
                      NameCase{"NoSides", "Niveau_X", std::nullopt},
                      NameCase{"NoHeight", "Niveau_X20x", std::nullopt},
                      NameCase{"NoWidth", "Niveau_Xx20", std::nullopt},
                      NameCase{"ThreeSides", "Niveau_X2x3x4", std::nullopt},
                      NameCase{"Sign", "Niveau_X+9", std::nullopt},
                      NameCase{"UpperCaseCross", "Niveau_X20X30", std::nullopt},
                      NameCase{"Lowercase", "niveau_X20", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(KeypadSizes, TheFourSquaresKeepTheirRowOfTheSizeTableAndTheirKeys) {
    for (const SizeVariant& variant : {Resolution_x8, Resolution_x10, Resolution_x12, Resolution_x15}) {
        const KeypadSize size = size_of(variant.size, variant.size);
        ASSERT_TRUE(size.combination_variant().has_value()) << variant.class_name;
        EXPECT_EQ(size.combination_variant()->class_name, variant.class_name);
        EXPECT_EQ(size.screen_name(), variant.screen_name);
        EXPECT_EQ(size.saved_result_key(), variant.saved_result_key());
    }
    EXPECT_FALSE(size_of(9, 9).combination_variant().has_value());
    EXPECT_FALSE(size_of(8, 10).combination_variant().has_value());
    EXPECT_EQ(size_of(20, 30).saved_result_key(), "Saugarde_X20x30");
    EXPECT_EQ(size_of(30, 20).kept_clues_key(), "Indices_X30x20");
    EXPECT_EQ(size_of(2, 2).saved_result_key(), "Saugarde_X2");
    EXPECT_EQ(size_of(15, 15).kept_clues_key(), "Indices_X15");
    EXPECT_FALSE(KeypadSize::of(1, 5).has_value());
    EXPECT_FALSE(KeypadSize::of(5, 31).has_value());
}

// Every grid the size choice can open: a layout contract, a screen object of its size, and
// names and keys of its own.
TEST_F(ScreenTest, EveryKeypadScreenNameHasALayoutContractAndAScreenObject) {
    ReadStrips strips;
    ScreenServices services{ui, settings, host, input, system, assets, search, pictures, strips};
    std::set<std::string> names;
    std::set<std::string> keys;
    const std::vector<std::string> all = keypad_screen_names();
    EXPECT_EQ(all.size(), 29U * 29U);
    for (const std::string& name : all) {
        const std::optional<KeypadSize> size = keypad_size_for_screen(name);
        ASSERT_TRUE(size.has_value()) << name;
        const std::vector<UiObjectName> objects = required_objects(name);
        // Per cell its image, per line its label and focus image, and 18 more.
        ASSERT_EQ(objects.size(), 18U + static_cast<std::size_t>(size->cells() + 2 * size->lines())) << name;
        std::unique_ptr<Screen> screen = make_screen(name, services, config);
        auto* keypad_screen = dynamic_cast<KeypadScreen*>(screen.get());
        ASSERT_NE(keypad_screen, nullptr) << name;
        EXPECT_EQ(keypad_screen->size(), *size);
        names.insert(name);
        keys.insert(size->saved_result_key());
        keys.insert(size->kept_clues_key());
        keys.insert(result_clues_key(*size));
    }
    EXPECT_EQ(names.size(), all.size());
    EXPECT_EQ(keys.size(), 3 * all.size());
    for (const char* existing : {"Niveau_X8", "Niveau_X10", "Niveau_X12", "SampleScene"}) {
        EXPECT_EQ(names.count(existing), 1U) << existing;
    }
}

TEST_F(ScreenTest, ARectanglesLayoutHoldsItsCellsFocusImagesAndClueLabels) {
    const std::vector<UiObjectName> objects = required_objects("Niveau_X30x2");
    std::set<std::string> names;
    for (const UiObjectName& object : objects) names.insert(object.name);
    EXPECT_EQ(names.count("Image1 (59)"), 1U);
    EXPECT_EQ(names.count("Image1 (60)"), 0U);
    EXPECT_EQ(names.count("Image2 (32)"), 1U);
    EXPECT_EQ(names.count("Image2 (33)"), 0U);
    EXPECT_EQ(names.count("Column 30"), 1U);
    EXPECT_EQ(names.count("Row 2"), 1U);
    EXPECT_EQ(names.count("Row 3"), 0U);
}

// The focus ring of a rectangle: the W columns, then the H rows.
TEST_F(ScreenTest, TheFocusRingOfARectangleWalksItsColumnsThenItsRows) {
    open("Niveau_X5x3");
    std::vector<std::string> walked;
    for (int step = 0; step < 8; ++step) {
        key(key_next_line);
        walked.push_back(text("Texte_focus"));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Column 2:", "Column 3:", "Column 4:", "Column 5:", "Row 1:", "Row 2:",
                                                "Row 3:", "Column 1:"}));
    key(key_previous_line);
    EXPECT_EQ(keypad().focus_actuel(), 8);
    EXPECT_EQ(text("Texte_focus"), "Row 3:");
    EXPECT_EQ(color("Image2 (8)"), focused_line_color);
    EXPECT_EQ(color("Image2 (1)"), unfocused_line_color);
}

struct BoundCase {
    const char* name;
    std::string screen;
    std::string line;
    std::string typed;
    std::string after;
    std::string warning;
    friend void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }
};

class ClueBound : public ScreenTest, public ::testing::WithParamInterface<BoundCase> {};

// A row holds as many cells as the grid is wide, a column as many as it is high.
TEST_P(ClueBound, TheMaximumIsTheLinesOwnLength) {
    const BoundCase& c = GetParam();
    open(c.screen);
    type_clue(c.line, c.typed);
    EXPECT_EQ(text(c.line), c.after);
    EXPECT_EQ(text("Texte_avertissement"), c.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ClueBound,
    ::testing::Values(BoundCase{"ColumnOf20Takes20", "Niveau_X30x20", "Column 3", "20", "20", ""},
                      BoundCase{"ColumnOf20Refuses21", "Niveau_X30x20", "Column 3", "21", "2", maximum_message(20)},
                      BoundCase{"RowOf30Takes30", "Niveau_X30x20", "Row 3", "30", "30", ""},
                      BoundCase{"RowOf30Takes14Dot15", "Niveau_X30x20", "Row 3", "14.15", "14.15", ""},
                      BoundCase{"RowOf30Refuses31", "Niveau_X30x20", "Row 3", "31", "3", maximum_message(30)},
                      BoundCase{"ColumnOf30Takes30", "Niveau_X2x30", "Column 2", "30", "30", ""},
                      BoundCase{"RowOf2Refuses1Dot1", "Niveau_X2x30", "Row 30", "1.1", "1.", maximum_message(2)},
                      BoundCase{"RowOf2RefusesA3", "Niveau_X2x30", "Row 1", "3", "", maximum_message(2)}),
    [](const auto& test) { return std::string(test.param.name); });

struct SolveCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    double density;
    std::uint64_t seed;
    bool through_size_choice = false;  // opened from the menu's size choice rather than by name
    friend void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }
};

class SolveBySize : public ScreenTest, public ::testing::WithParamInterface<SolveCase> {};

// The clues of a random picture typed on the keypad and solved by Go give what the complete
// solver's line logic gives on the same clues (nonogram-solve --line), cell for cell: the
// printed grid, the saved result and the painted cells. The pictures are dense enough that some
// of them keep undetermined cells, so the fixpoint itself is compared, not only solved grids.
TEST_P(SolveBySize, GoAgreesWithTheCompleteSolversLineLogic) {
    const SolveCase& c = GetParam();
    const KeypadSize size = size_of(c.width, c.height);
    const complete::Puzzle puzzle = complete::puzzle_of(complete::random_grid(c.width, c.height, c.density, c.seed));
    const complete::LineSolveResult line = complete::solve_by_lines(puzzle);
    ASSERT_EQ(line.status, complete::LineSolveResult::Status::Fixpoint);
    const std::string expected = print_grid(line.grid);

    if (c.through_size_choice) {
        open_size_choice();
        ui.set_text("Width", std::to_string(c.width));
        ui.set_text("Height", std::to_string(c.height));
        press([&] { current<SizeChoiceScreen>().open_size(); });
        ASSERT_EQ(host.current_name(), size.screen_name());
    } else {
        open(size.screen_name());
    }
    for (std::int32_t k = 0; k < c.height; ++k) {
        type_clue(row_label_name(k + 1), clue_text(puzzle.rows()[static_cast<std::size_t>(k)]));
    }
    for (std::int32_t k = 0; k < c.width; ++k) {
        type_clue(column_label_name(k + 1), clue_text(puzzle.columns()[static_cast<std::size_t>(k)]));
    }
    press([&] { keypad().Lancer_le_calcul(); });

    EXPECT_EQ(text("Resultats"), expected);
    EXPECT_EQ(settings.get_text(size.saved_result_key()), without_line_feeds(expected));
    EXPECT_EQ(cell_colors(c.width, c.height), without_line_feeds(expected));
    EXPECT_EQ(text("Texte_avertissement"), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SolveBySize,
                         ::testing::Values(SolveCase{"Square2", 2, 2, 0.5, 1}, SolveCase{"Square5", 5, 5, 0.5, 2},
                                           SolveCase{"Square8", 8, 8, 0.5, 3},
                                           SolveCase{"Square8ThroughTheSizeChoice", 8, 8, 0.5, 13, true},
                                           SolveCase{"Square9", 9, 9, 0.6, 4},
                                           SolveCase{"Square15", 15, 15, 0.5, 5}, SolveCase{"Square20", 20, 20, 0.55, 6},
                                           SolveCase{"Rectangle30x20", 30, 20, 0.6, 7},
                                           SolveCase{"Rectangle20x30", 20, 30, 0.5, 8},
                                           SolveCase{"Rectangle2x30", 2, 30, 0.5, 9},
                                           SolveCase{"Rectangle2x30ThroughTheSizeChoice", 2, 30, 0.6, 14, true},
                                           SolveCase{"Rectangle30x2", 30, 2, 0.5, 10},
                                           SolveCase{"Square30", 30, 30, 0.65, 11},
                                           SolveCase{"Square30HalfFilled", 30, 30, 0.5, 12}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ImpossibleCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    friend void PrintTo(const ImpossibleCase& c, std::ostream* os) { *os << c.name; }
};

class ImpossibleBySize : public ScreenTest, public ::testing::WithParamInterface<ImpossibleCase> {};

// A full first row crosses columns that must stay empty: every cell white, the message, and
// the all-"0" result saved, on every grid alike.
TEST_P(ImpossibleBySize, ContradictingCluesPaintAllWhiteAndSaveZeros) {
    const ImpossibleCase& c = GetParam();
    const KeypadSize size = size_of(c.width, c.height);
    open(size.screen_name());
    type_clue("Row 1", std::to_string(c.width));
    press([&] { keypad().Lancer_le_calcul(); });
    const std::string zeros(static_cast<std::size_t>(size.cells()), '0');
    EXPECT_EQ(text("Texte_avertissement"), impossible_message);
    EXPECT_EQ(cell_colors(c.width, c.height), zeros);
    EXPECT_EQ(settings.get_text(size.saved_result_key()), zeros);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImpossibleBySize,
                         ::testing::Values(ImpossibleCase{"Square8", 8, 8}, ImpossibleCase{"Square20", 20, 20},
                                           ImpossibleCase{"Rectangle7x3", 7, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

struct NoArrangementCase {
    const char* name;
    std::string screen;
    std::string line;
    std::string clue;
    friend void PrintTo(const NoArrangementCase& c, std::ostream* os) { *os << c.name; }
};

class NoArrangement : public ScreenTest, public ::testing::WithParamInterface<NoArrangementCase> {};

// A clue that names no arrangement stops the solve with the same message on every grid, whether
// combination files or line logic would have solved it.
TEST_P(NoArrangement, StopsTheSolveAndSaysWhich) {
    const NoArrangementCase& c = GetParam();
    settings.set_text(keypad_size_for_screen(c.screen)->saved_result_key(), "1111");
    open(c.screen);
    type_clue(c.line, c.clue);
    key(key_next_line);  // a focus move keeps one trailing '.' of "3.."
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(text("Texte_avertissement"), c.line + ": no arrangement fits \"" + text(c.line) + "\"");
    EXPECT_EQ(text("Resultats"), "");
    EXPECT_EQ(settings.get_text(keypad_size_for_screen(c.screen)->saved_result_key()), "1111");
}

INSTANTIATE_TEST_SUITE_P(
    Clues, NoArrangement,
    ::testing::Values(NoArrangementCase{"TrailingDotOn12", "Niveau_X12", "Column 3", "3.."},
                      NoArrangementCase{"TrailingDotOn20", "Niveau_X20", "Column 3", "3.."},
                      NoArrangementCase{"DoubleDotOn10", "Niveau_X10", "Row 2", "3..2"},
                      NoArrangementCase{"DoubleDotOn20x9", "Niveau_X20x9", "Row 2", "3..2"},
                      NoArrangementCase{"LeadingZeroOn8", "Niveau_X8", "Row 4", "1.05"},
                      NoArrangementCase{"LeadingZeroOn9", "Niveau_X9", "Row 4", "1.05"},
                      NoArrangementCase{"ZeroBlockOn25", "Niveau_X25", "Column 25", "3.0.2"}),
    [](const auto& test) { return std::string(test.param.name); });

struct RepaintCase {
    const char* name;
    std::string screen;
    std::string saved;
    std::string cells;
    friend void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }
};

class RepaintBySize : public ScreenTest, public ::testing::WithParamInterface<RepaintCase> {};

// The saved result of W x H cells paints row after row; a shorter one paints what it holds and
// a longer one its first W * H characters.
TEST_P(RepaintBySize, PaintsWhatTheSavedResultHolds) {
    const RepaintCase& c = GetParam();
    const KeypadSize size = *keypad_size_for_screen(c.screen);
    settings.set_text(size.saved_result_key(), c.saved);
    open(c.screen);
    EXPECT_EQ(cell_colors(size.width(), size.height()), c.cells);
    EXPECT_EQ(keypad().Resultat_a_afficher_sans_retour_ligne(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    SavedResults, RepaintBySize,
    ::testing::Values(RepaintCase{"Whole3x2", "Niveau_X3x2", "100015", "100015"},
                      RepaintCase{"Short3x2", "Niveau_X3x2", "10", "10----"},
                      RepaintCase{"Long2x3", "Niveau_X2x3", "0110011111", "011001"},
                      RepaintCase{"Whole30", "Niveau_X30", std::string(900, '1'), std::string(900, '1')}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, EachGridKeepsItsOwnSavedResult) {
    for (const char* other : {"Saugarde_X8", "Saugarde_X20", "Saugarde_X3x2"}) settings.set_text(other, "111111");
    open("Niveau_X2x3");
    type_clue("Row 1", "2");
    type_clue("Column 1", "1");
    type_clue("Column 2", "1");
    press([&] { keypad().Lancer_le_calcul(); });
    EXPECT_EQ(settings.get_text("Saugarde_X2x3"), "110000");
    for (const char* other : {"Saugarde_X8", "Saugarde_X20", "Saugarde_X3x2"}) {
        EXPECT_EQ(settings.get_text(other), "111111") << other;
    }
    open("Niveau_X3x2");
    EXPECT_EQ(cell_colors(3, 2), "111111");
}

}  // namespace
}  // namespace nonogram::screens::testing
