// The front ends' entry to the screens: the table of each layout's operations, the screen-type
// check, the guard against nesting, the catch-all.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/screen_operations.h"

namespace nonogram::screens::testing {
namespace {

// Drives the screens through named operations, as a front end would, and checks both the outcome
// that comes back and the state the screen is left in. The fixture joins the shared in-memory app
// to a table-driven runner whose report lines collect in a list. Its helpers fix the kind of
// layout and look the name up in that kind's table, so a test can name an operation of a screen
// that is not showing. An empty result means nothing was matched to run; otherwise the outcome
// tells whether it ran, met the wrong screen, was nested or threw. A screen must be started first.
class Operations : public ScreenTest {
public:
    std::vector<std::string> reports;
    // The host belongs to the base class and so exists before this member, and the list declared
    // above outlives the callback that appends to it.
    ScreenOperations operations{host, [this](const std::string& line) { reports.push_back(line); }};

    // Each kind of layout's operations, by their names in the table.
    std::optional<OperationOutcome> menu(std::string_view name) {
        return run_operation(operations, LayoutKind::Menu, name);
    }
    std::optional<OperationOutcome> keypad(std::string_view name, const OperationArgument& argument = {}) {
        return run_operation(operations, LayoutKind::Keypad, name, argument);
    }
    std::optional<OperationOutcome> tutorial(std::string_view name, const OperationArgument& argument = {}) {
        return run_operation(operations, LayoutKind::Tutorial, name, argument);
    }
    std::optional<OperationOutcome> size_choice(std::string_view name, const OperationArgument& argument = {}) {
        return run_operation(operations, LayoutKind::SizeChoice, name, argument);
    }
};

// The menu entry replaces the current screen within its own call, so the next line can already
// address the keypad. The key 3 lands in "Column 1", which has the focus on a newly opened keypad.
TEST_F(Operations, EachEntryRunsOnItsOwnScreenAndItsLoadTakesEffect) {
    finish_tutorial();
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    EXPECT_EQ(menu("X12"), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Niveau_X12");
    EXPECT_EQ(keypad("Clic_clavier", 3), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "3");
    EXPECT_EQ(keypad("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Menu_principal");
    EXPECT_TRUE(reports.empty());
}

// The pasted blank and the space key both end up as dots: "4 4", a space and 9 give "4.4.9". That
// clue needs 4+1+4+1+9 = 19 cells, which fits the 20 of a row. The reports are checked before the
// last call, since a wrong screen adds one.
TEST_F(Operations, KeyboardPasteAndPressedLinesReachTheKeypad) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X20x5"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("focus_line", "Row 2"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("paste_clue", "4 4"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("press_key", " "), OperationOutcome::Ran);
    EXPECT_EQ(keypad("press_key", "9"), OperationOutcome::Ran);
    EXPECT_EQ(text("Row 2"), "4.4.9");
    EXPECT_EQ(keypad("press_key", "Tab"), OperationOutcome::Ran);
    EXPECT_EQ(text("Texte_focus"), "Row 3:");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(keypad("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("press_key", "1"), OperationOutcome::WrongScreen);
}

// finish_tutorial() is left out on purpose: without it, starting on the menu leads to "Demo",
// where the tutorial's entries apply.
TEST_F(Operations, TheTutorialsExampleEntryFillsItsFields) {
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    ASSERT_EQ(operations.current_name(), "Demo");
    EXPECT_EQ(tutorial("fill_example"), OperationOutcome::Ran);
    EXPECT_EQ(text("Ligne10"), "15");
    EXPECT_EQ(keypad("paste_clue", "1"), OperationOutcome::WrongScreen);
}

// Asking only shows the question. Cancelling hides it and keeps the typed 3, while the erase entry
// puts the label back to "0" and leaves no saved clues under the size's key.
TEST_F(Operations, EraseAsksThroughItsOwnEntriesFirst) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("Clic_clavier", 3), OperationOutcome::Ran);
    EXPECT_EQ(keypad("ask_erase"), OperationOutcome::Ran);
    EXPECT_TRUE(visible("Erase question"));
    EXPECT_EQ(keypad("cancel_erase"), OperationOutcome::Ran);
    EXPECT_FALSE(visible("Erase question"));
    EXPECT_EQ(text("Column 1"), "3");
    EXPECT_EQ(keypad("ask_erase"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("Effacer_sauvergarde"), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "0");
    EXPECT_FALSE(settings.has("Indices_X8"));
    EXPECT_TRUE(reports.empty());
}

// The fields start at 20 by 20. One step down makes the width 19; "7 " is trimmed to "7" by the
// check and stepped up to 8, hence "Niveau_X19x8". The single report comes from the second
// open_size, called when the keypad is already showing.
TEST_F(Operations, TheSizeChoiceEntriesStepCheckAndOpen) {
    finish_tutorial();
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    EXPECT_EQ(menu("other_size"), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Size_choice");
    EXPECT_EQ(size_choice("change_width", -1), OperationOutcome::Ran);
    ui.set_text("Height", "7 ");
    EXPECT_EQ(size_choice("check_size_field", "Height"), OperationOutcome::Ran);
    EXPECT_EQ(text("Height"), "7");
    EXPECT_EQ(size_choice("change_height", 1), OperationOutcome::Ran);
    EXPECT_EQ(size_choice("open_size"), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Niveau_X19x8");
    EXPECT_EQ(size_choice("open_size"), OperationOutcome::WrongScreen);
    EXPECT_EQ(keypad("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(menu("other_size"), OperationOutcome::Ran);
    EXPECT_EQ(size_choice("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(operations.current_name(), "Menu_principal");
    EXPECT_EQ(reports.size(), 1U);
}

TEST_F(Operations, AnOperationTheScreenLacksIsReportedAndChangesNothing) {
    finish_tutorial();
    ASSERT_EQ(operations.start(menu_screen_name), OperationOutcome::Ran);
    EXPECT_EQ(keypad("Lancer_le_calcul"), OperationOutcome::WrongScreen);
    EXPECT_EQ(tutorial("Etape_Suivante"), OperationOutcome::WrongScreen);
    EXPECT_EQ(operations.current_name(), "Menu_principal");
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0], "the screen \"Menu_principal\" has no operation Lancer_le_calcul");
}

// The inner call is made while the outer one still runs, so it must come back as Busy without
// typing its 5 and without a report. The result starts empty, so the comparison also fails if the
// outer operation never ran.
TEST_F(Operations, ACallDuringAnotherOperationIsIgnored) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    std::optional<OperationOutcome> nested;
    EXPECT_EQ(operations.run<KeypadScreen>("outer", [&](KeypadScreen&) { nested = keypad("Clic_clavier", 5); }),
              OperationOutcome::Ran);
    EXPECT_EQ(nested, OperationOutcome::Busy);
    EXPECT_EQ(text("Column 1"), "0");
    EXPECT_TRUE(reports.empty());
}

// The exception stops at the runner, which reports its text under the operation's name. The key
// press that follows shows that the nesting guard was released; otherwise it would be Busy.
TEST_F(Operations, AThrowingOperationIsReportedAndTheNextOneRuns) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    EXPECT_EQ(operations.run<KeypadScreen>("broken", [](KeypadScreen&) { throw std::runtime_error("boom"); }),
              OperationOutcome::Failed);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "screen operation broken failed: boom");
    EXPECT_EQ(keypad("Clic_clavier", 7), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "7");
}

// The table tests loop over this list, so a new kind of layout is covered by them only once it is
// added here.
constexpr LayoutKind all_kinds[] = {LayoutKind::Menu, LayoutKind::Keypad, LayoutKind::Tutorial, LayoutKind::SizeChoice};

std::string kind_name(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Menu: return "Menu";
        case LayoutKind::Keypad: return "Keypad";
        case LayoutKind::Tutorial: return "Tutorial";
        case LayoutKind::SizeChoice: return "SizeChoice";
    }
    return "Unknown";
}

// The lookup must return the very row of the table, compared by address, so the loop has to bind
// each row by reference; a copy would have another address.
TEST(OperationTable, EachKindOfLayoutHasOperationsEachNamedOnce) {
    for (const LayoutKind kind : all_kinds) {
        std::set<std::string_view> names;
        for (const OperationRow& row : operation_rows(kind)) {
            EXPECT_TRUE(names.insert(row.name).second) << kind_name(kind) << " lists " << row.name << " twice";
            EXPECT_EQ(find_operation(kind, row.name), &row);
        }
        EXPECT_FALSE(names.empty()) << kind_name(kind);
        EXPECT_EQ(find_operation(kind, "no_such_operation"), nullptr);
    }
}

struct RowCase {
    LayoutKind kind;
    // Points into the operation table rather than owning a copy, so the rows must stay in place
    // for as long as the tests run.
    const OperationRow* row;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << kind_name(c.kind) << "." << c.row->name; }

std::vector<RowCase> every_row() {
    std::vector<RowCase> rows;
    for (const LayoutKind kind : all_kinds) {
        for (const OperationRow& row : operation_rows(kind)) rows.push_back({kind, &row});
    }
    return rows;
}

// A screen that each kind of layout shows.
std::string_view screen_of(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Menu: return menu_screen_name;
        case LayoutKind::Keypad: return "Niveau_X8";
        case LayoutKind::Tutorial: return tutorial_screen_name;
        case LayoutKind::SizeChoice: return size_choice_screen_name;
    }
    return menu_screen_name;
}

// Gives a value of the type the row asks for, since another type would run nothing. The number 1
// serves as a key and as a step, and "Row 1" is a line of the keypad; the text is a literal, so
// the view stays valid.
OperationArgument some_argument(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return std::monostate{};
        case ArgumentKind::Number: return 1;
        case ArgumentKind::Text: return std::string_view("Row 1");
    }
    return std::monostate{};
}

// Adds the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second such base.
class EveryOperation : public Operations, public ::testing::WithParamInterface<RowCase> {};

// Each row runs a method of the screen its kind of layout shows, under the row's own name: on a
// screen of another kind it is that screen's fault report, naming the row.
TEST_P(EveryOperation, RunsOnTheScreenOfItsLayoutAndIsReportedByItsNameElsewhere) {
    const RowCase& c = GetParam();
    finish_tutorial();
    // Any kind but the row's own will do: the menu, or the keypad for the menu's rows. The
    // tutorial is marked done beforehand, or starting on the menu would show "Demo" and the
    // expected report would name the wrong screen.
    const LayoutKind other = c.kind == LayoutKind::Menu ? LayoutKind::Keypad : LayoutKind::Menu;
    ASSERT_EQ(operations.start(screen_of(other)), OperationOutcome::Ran);
    EXPECT_EQ(run_operation(operations, c.kind, c.row->name, some_argument(c.row->argument)),
              OperationOutcome::WrongScreen);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0],
              "the screen \"" + std::string(screen_of(other)) + "\" has no operation " + std::string(c.row->name));

    // Starting again replaces the screen, and the same call must now run. The count of reports
    // stays at the one from the first half, which also makes reports.back() valid in the failure
    // message.
    ASSERT_EQ(operations.start(screen_of(c.kind)), OperationOutcome::Ran);
    EXPECT_EQ(run_operation(operations, c.kind, c.row->name, some_argument(c.row->argument)), OperationOutcome::Ran);
    EXPECT_EQ(reports.size(), 1U) << reports.back();
}

// GoogleTest needs unique test names, and the kind in front provides that:
// "Afficher_Menu_principal" is an entry of both the keypad and the size choice.
INSTANTIATE_TEST_SUITE_P(Table, EveryOperation, ::testing::ValuesIn(every_row()),
                         [](const ::testing::TestParamInfo<RowCase>& row) {
                             return kind_name(row.param.kind) + "_" + std::string(row.param.row->name);
                         });

struct ArgumentCase {
    const char* name;
    LayoutKind kind;
    const char* operation;
    const char* argument_text;
    bool bound;  // the text is an argument the operation takes
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class ArgumentTexts : public Operations, public ::testing::WithParamInterface<ArgumentCase> {};

// The arguments as a page's elements carry them: a number in decimal alone, any text as it is.
TEST_P(ArgumentTexts, AreTakenOnlyInTheFormOfTheOperationsArgument) {
    const ArgumentCase& c = GetParam();
    finish_tutorial();
    ASSERT_EQ(operations.start(screen_of(c.kind)), OperationOutcome::Ran);
    // The text is turned into the operation's argument before anything runs. Text that does not
    // fit, or a name the kind's table lacks, gives an empty result and, as checked below, no
    // report.
    const std::optional<OperationOutcome> outcome =
        run_operation_text(operations, c.kind, c.operation, c.argument_text);
    if (c.bound) {
        EXPECT_EQ(outcome, OperationOutcome::Ran);
    } else {
        EXPECT_EQ(outcome, std::nullopt);
    }
    EXPECT_TRUE(reports.empty());
}

// 2147483647 is the largest 32-bit signed value and is taken; one more is refused, not wrapped. A
// minus sign is part of a number, but a plus sign, a blank, a fraction or a trailing letter is
// not. Empty text is refused as a number yet valid as text. The last case looks up a keypad entry
// in the menu's table, so it gives no outcome at all, unlike the same entry asked of the keypad's
// table while the menu shows, which is WrongScreen.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentTexts,
    ::testing::Values(ArgumentCase{"Key_7", LayoutKind::Keypad, "Clic_clavier", "7", true},
                      ArgumentCase{"Key_minus_1", LayoutKind::Keypad, "Clic_clavier", "-1", true},
                      ArgumentCase{"Key_largest", LayoutKind::Keypad, "Clic_clavier", "2147483647", true},
                      ArgumentCase{"Key_empty", LayoutKind::Keypad, "Clic_clavier", "", false},
                      ArgumentCase{"Key_trailing_letter", LayoutKind::Keypad, "Clic_clavier", "7x", false},
                      ArgumentCase{"Key_leading_space", LayoutKind::Keypad, "Clic_clavier", " 7", false},
                      ArgumentCase{"Key_past_32_bits", LayoutKind::Keypad, "Clic_clavier", "2147483648", false},
                      ArgumentCase{"Key_hexadecimal", LayoutKind::Keypad, "Clic_clavier", "0x7", false},
                      ArgumentCase{"Step_plus_sign", LayoutKind::SizeChoice, "change_width", "+1", false},
                      ArgumentCase{"Step_fraction", LayoutKind::SizeChoice, "change_height", "1.5", false},
                      ArgumentCase{"Step_minus_1", LayoutKind::SizeChoice, "change_height", "-1", true},
                      ArgumentCase{"Text_empty", LayoutKind::Keypad, "press_key", "", true},
                      ArgumentCase{"Text_any", LayoutKind::Keypad, "paste_clue", "3, 1 2", true},
                      ArgumentCase{"No_argument_ignores_the_text", LayoutKind::Menu, "X8", "anything", true},
                      ArgumentCase{"Unknown_name", LayoutKind::Keypad, "Clic_clavier2", "7", false},
                      ArgumentCase{"Name_of_another_layout", LayoutKind::Menu, "Lancer_le_calcul", "", false}),
    [](const ::testing::TestParamInfo<ArgumentCase>& row) { return std::string(row.param.name); });

// A typed argument must match exactly: the text "7" is not read as a number, a missing one is not
// filled in, and "hint", which takes none, refuses one. Arguments given as text differ there,
// since an operation without an argument ignores them. The final key press proves that the
// refusals left the screen usable.
TEST_F(Operations, AnArgumentOfAnotherKindRunsNothing) {
    finish_tutorial();
    ASSERT_EQ(operations.start("Niveau_X8"), OperationOutcome::Ran);
    EXPECT_EQ(keypad("Clic_clavier", "7"), std::nullopt);
    EXPECT_EQ(keypad("Clic_clavier"), std::nullopt);
    EXPECT_EQ(keypad("focus_line", 3), std::nullopt);
    EXPECT_EQ(keypad("hint", "Row 1"), std::nullopt);
    EXPECT_EQ(text("Column 1"), "0");
    EXPECT_EQ(keypad("Clic_clavier", 7), OperationOutcome::Ran);
    EXPECT_EQ(text("Column 1"), "7");
    EXPECT_TRUE(reports.empty());
}

// The failed start leaves no current screen, so this also covers a frame run with nothing to
// update.
TEST_F(Operations, StartingOnAnUnknownScreenFails) {
    EXPECT_EQ(operations.start("Nowhere"), OperationOutcome::Failed);
    EXPECT_EQ(operations.frame(), OperationOutcome::Ran) << "a frame without a screen does nothing";
}

}  // namespace
}  // namespace nonogram::screens::testing
