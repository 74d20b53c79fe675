// The web layouts' calls over the real screens on the in-memory platform, as the page makes them:
// each layout's names reach the operations of its screen through the screens' table, and a name
// or argument it does not bind reaches nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "library/memory_files.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "screens/screen_operations.h"
#include "support/memory_platform.h"
#include "web/web_bindings.h"

namespace nonogram::web::testing {
namespace {

using screens::OperationOutcome;

class WebBindings : public ::testing::Test {
protected:
    WebBindings() { settings.set_int("Demo", 1); }

    // Looks the layout up again on each call, so an operation that changes the screen makes the
    // next call go by the new screen's kind. Nothing comes back both when the current screen has
    // no layout and when the name or argument is not bound; OperationOutcome::Ran means only that
    // the operation was reached, not that it changed anything.
    std::optional<OperationOutcome> run(std::string_view operation, std::string_view argument = {}) {
        const std::optional<screens::ScreenLayout> layout = screens::layout_of(host.current_name());
        if (!layout) return std::nullopt;
        return screens::run_operation_text(operations, layout->kind, operation, argument);
    }
    // False for an object that is absent as well as for one that is hidden, so a check that
    // something is not shown does not prove that it exists.
    bool shown(std::string_view name) const { return ui.find(name) != nullptr && ui.find(name)->visible; }

    screens::MemoryUi ui;
    screens::MemoryLayouts layouts{ui};
    screens::MemorySettings settings;
    screens::MemoryInput input;
    screens::MemorySystem system;
    library::OnDemandAssets assets;
    screens::ScreenHost host{layouts, ui, settings, input, system, assets, screens::screen_factory({})};
    screens::ScreenOperations operations{host};
};

TEST(LayoutJson, EveryScreenNameHasTheLayoutThePageBuilds) {
    struct Case {
        const char* screen;
        const char* json;
    };
    // Keypad sizes read width first, so Niveau_X30x20 is 30 wide and 20 high. The 15 x 15 grid
    // goes by SampleScene, which is why Niveau_X15 gives null; 31 is refused, and so is a name
    // that differs only in the case of a letter.
    for (const Case& c : {
             Case{"Menu_principal", R"({"kind":"menu","width":0,"height":0})"},
             Case{"Size_choice", R"({"kind":"size-choice","width":0,"height":0})"},
             Case{"Demo", R"({"kind":"tutorial","width":15,"height":15})"},
             Case{"Niveau_X8", R"({"kind":"keypad","width":8,"height":8})"},
             Case{"SampleScene", R"({"kind":"keypad","width":15,"height":15})"},
             Case{"Niveau_X2", R"({"kind":"keypad","width":2,"height":2})"},
             Case{"Niveau_X30x20", R"({"kind":"keypad","width":30,"height":20})"},
             Case{"Niveau_X2x30", R"({"kind":"keypad","width":2,"height":30})"},
             Case{"", "null"},
             Case{"Niveau_X15", "null"},
             Case{"Niveau_X31", "null"},
             Case{"menu_principal", "null"},
             Case{"Resolution_x8", "null"},
         }) {
        EXPECT_EQ(layout_json(c.screen), c.json) << c.screen;
    }
    // The table above holds chosen names; this loop covers every name the screens list as a
    // keypad, so a size added there without a layout fails here.
    for (const std::string& screen : screens::keypad_screen_names()) {
        EXPECT_NE(layout_json(screen), "null") << screen;
    }
}

// A file that cannot be opened gives an empty text and no error, so callers must assert that the
// text is not empty before they search it.
std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The page's layouts (its templates "layout-<kind>") name operations of the screens' table, each
// of its own kind.
TEST(PageOperations, EveryDataOpOfALayoutTemplateIsARowOfItsKind) {
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time.
    const std::string page = file_text(NONOGRAM_SITE_SOURCE_DIR "/index.html");
    ASSERT_FALSE(page.empty());
    // [\s\S] also matches line ends, which a dot would not, and the lazy *? stops at the first
    // closing tag, so that one match does not swallow the templates after it. The raw string needs
    // its own delimiter because the pattern contains a bracket followed by a quote.
    const std::regex template_pattern(R"re(<template id="layout-([a-z-]+)">([\s\S]*?)</template>)re");
    const std::regex op_pattern(R"re(data-op="([^"]*)")re");
    int templates = 0;
    for (auto found = std::sregex_iterator(page.begin(), page.end(), template_pattern); found != std::sregex_iterator();
         ++found) {
        ++templates;
        const std::string kind_name = (*found)[1];
        std::optional<screens::LayoutKind> kind;
        // Goes from name to kind by comparing with the name of each kind, so a new LayoutKind must
        // be added to this list before its template can pass.
        for (const screens::LayoutKind k : {screens::LayoutKind::Menu, screens::LayoutKind::Keypad,
                                            screens::LayoutKind::Tutorial, screens::LayoutKind::SizeChoice}) {
            if (layout_kind_name(k) == kind_name) kind = k;
        }
        // Has to stop the test, not just record a failure, because kind is dereferenced below.
        ASSERT_TRUE(kind.has_value()) << "the page has a layout of no kind: " << kind_name;
        // A named copy, because the regex iterators below keep pointing into the string they
        // search; a temporary would be gone by the first match.
        const std::string body = (*found)[2];
        int ops = 0;
        for (auto op = std::sregex_iterator(body.begin(), body.end(), op_pattern); op != std::sregex_iterator(); ++op) {
            ++ops;
            EXPECT_NE(screens::find_operation(*kind, (*op)[1].str()), nullptr)
                << "the " << kind_name << " layout names " << (*op)[1] << ", which is no operation of its kind";
        }
        // A template in which the pattern finds no data-op would otherwise pass without a single
        // check.
        EXPECT_GT(ops, 0) << kind_name;
    }
    // One template for each of the four kinds above. Without this, a change in the page's markup
    // that stops the pattern from matching would let the test pass on nothing.
    EXPECT_EQ(templates, 4);
}

// The operations a layout's module runs by name (run('name', ...)) are rows of that layout's kind,
// and no other module of the page runs one by name.
TEST(PageOperations, EveryOperationALayoutModuleRunsIsARowOfItsKind) {
    struct Module {
        const char* file;
        std::optional<screens::LayoutKind> kind;
    };
    // Finds only names written as a single-quoted literal right after the bracket. The \b keeps
    // out longer names that end in run, such as rerun('x').
    const std::regex run_pattern(R"re(\brun\('([^']*)')re");
    // A module listed with no kind may run nothing by name: any call found in it fails below.
    for (const Module& module :
         {Module{"layout_menu.mjs", screens::LayoutKind::Menu},
          Module{"layout_keypad.mjs", screens::LayoutKind::Keypad},
          Module{"layout_tutorial.mjs", screens::LayoutKind::Tutorial},
          Module{"layout_size_choice.mjs", screens::LayoutKind::SizeChoice}, Module{"layout_parts.mjs", std::nullopt},
          Module{"platform.mjs", std::nullopt}, Module{"app.mjs", std::nullopt}, Module{"input.mjs", std::nullopt},
          Module{"search.mjs", std::nullopt}, Module{"page.mjs", std::nullopt}}) {
        const std::string text = file_text(std::string(NONOGRAM_SITE_SOURCE_DIR "/") + module.file);
        // A renamed or moved module would read as empty, hold no calls and pass unnoticed.
        ASSERT_FALSE(text.empty()) << module.file;
        for (auto call = std::sregex_iterator(text.begin(), text.end(), run_pattern); call != std::sregex_iterator();
             ++call) {
            const std::string name = (*call)[1];
            // The kind is tested first, since a module without one has nothing to dereference.
            EXPECT_TRUE(module.kind && screens::find_operation(*module.kind, name) != nullptr)
                << module.file << " runs " << name << ", which is no operation of its layout";
        }
    }
}

TEST(JsonString, QuotesAndControlCharactersAreEscaped) {
    EXPECT_EQ(json_string("Row 3"), R"("Row 3")");
    EXPECT_EQ(json_string("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(json_string("3.\n1"), R"("3.\u000a1")");
    EXPECT_EQ(json_string(std::string("\x1f\x01", 2)), R"("\u001f\u0001")");
}

TEST_F(WebBindings, EachLayoutsNamesReachItsScreensOperations) {
    // Asserted because run goes by the current screen: without one, the checks below would say
    // nothing about the bindings.
    ASSERT_EQ(operations.start("Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(run("Lancer_le_calcul"), std::nullopt);  // the menu binds no Go
    EXPECT_EQ(run("X12"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Niveau_X12");

    EXPECT_EQ(run("Clic_clavier", "7"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Column 1"), "7");
    // Ran, unlike the arguments in the loop below: -1 is a whole number, so the call is bound and
    // reaches the keypad, which then leaves the clue alone.
    EXPECT_EQ(run("Clic_clavier", "-1"), OperationOutcome::Ran);  // a key code the keypad ignores
    EXPECT_EQ(ui.text("Column 1"), "7");
    // None of these reads as an int: nothing at all, a letter after the digit, a space before it,
    // one more than the largest 32-bit value (2147483647), and hexadecimal.
    for (const char* argument : {"", "7x", " 7", "2147483648", "0x7"}) {
        EXPECT_EQ(run("Clic_clavier", argument), std::nullopt) << '"' << argument << '"';
    }
    EXPECT_EQ(ui.text("Column 1"), "7");
    EXPECT_EQ(run("Lancer_le_calcul"), OperationOutcome::Ran);
    // Go saves under a key that carries the grid's size, and the erase below removes that same
    // key.
    EXPECT_TRUE(settings.has("Saugarde_X12"));
    EXPECT_EQ(run("Effacer_sauvergarde"), OperationOutcome::Ran);
    EXPECT_FALSE(settings.has("Saugarde_X12"));
    // X8 is bound on the menu only, as X12 was above, so from a keypad screen it reaches nothing.
    EXPECT_EQ(run("X8"), std::nullopt);
    EXPECT_EQ(run("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Menu_principal");

    EXPECT_EQ(run("Demo"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Demo");
    EXPECT_EQ(run("Clic_clavier", "1"), std::nullopt);  // the tutorial has no keypad
    EXPECT_EQ(run("press_key", "1"), std::nullopt);
    ui.set_text("Ligne1", "a3..");
    EXPECT_EQ(run("Verification_clavier", "Ligne1"), OperationOutcome::Ran);
    // The letter is dropped and the two dots become one, so "a3.." ends as "3.".
    EXPECT_EQ(ui.text("Ligne1"), "3.");
    input.held_buttons.insert("space");
    EXPECT_EQ(run("Verification_focus", "Ligne2"), OperationOutcome::Ran);
    EXPECT_EQ(ui.active_field(), "Ligne2");
    EXPECT_EQ(run("fill_example"), OperationOutcome::Ran);
    EXPECT_NE(ui.text("Ligne10"), "");
    // The step after the example is filled in is what makes Calculer interactive, so the order of
    // these calls matters.
    EXPECT_EQ(run("Etape_Suivante"), OperationOutcome::Ran);
    EXPECT_TRUE(ui.find("Calculer")->interactive);
    // Checked before and after Go, to show that the search is what brings the colour key up.
    EXPECT_FALSE(shown("Colour key"));
    EXPECT_EQ(run("Lancer_le_calcul"), OperationOutcome::Ran);
    EXPECT_TRUE(shown("Colour key"));
    EXPECT_EQ(run("Effacer_sauvergarde"), OperationOutcome::Ran);
    // On the tutorial this operation ends on the 15 x 15 screen, while a keypad screen stays where
    // it is after an erase.
    EXPECT_EQ(host.current_name(), "SampleScene");
}

TEST_F(WebBindings, TheSizeChoiceOpensTheChosenGrid) {
    ASSERT_EQ(operations.start("Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(run("other_size"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Size_choice");
    EXPECT_EQ(run("change_width", "1"), OperationOutcome::Ran);
    EXPECT_EQ(run("change_height", "-1"), OperationOutcome::Ran);
    // Both sides start at 20, so one step up gives 21 and one step down gives 19.
    EXPECT_EQ(ui.text("Width"), "21");
    EXPECT_EQ(ui.text("Height"), "19");
    // An argument that is not a whole number is refused before the operation: a sign alone or a
    // fraction does not count as a step.
    for (const char* argument : {"", "+", "1.5", "one"}) {
        EXPECT_EQ(run("change_width", argument), std::nullopt) << '"' << argument << '"';
    }
    ui.set_text("Height", "1a23");
    EXPECT_EQ(run("check_size_field", "Height"), OperationOutcome::Ran);
    // The letter goes and two digits are kept, so "1a23" becomes 12, which is the height of the
    // screen opened below.
    EXPECT_EQ(ui.text("Height"), "12");
    EXPECT_EQ(run("Lancer_le_calcul"), std::nullopt);  // the size choice binds no Go
    EXPECT_EQ(run("open_size"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Niveau_X21x12");
    // other_size belongs to the menu: it is refused from the keypad screen and works again after
    // the return below.
    EXPECT_EQ(run("other_size"), std::nullopt);
    EXPECT_EQ(run("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(run("other_size"), OperationOutcome::Ran);
    EXPECT_EQ(run("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Menu_principal");
}

TEST_F(WebBindings, TheSizeChoiceImportsAPuzzleAndAKeypadScreenPicturesItsGrid) {
    ASSERT_EQ(operations.start("Size_choice"), OperationOutcome::Ran);
    EXPECT_EQ(run("import_unreadable", "NotReadableError"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Texte_avertissement"), "The puzzle could not be read: NotReadableError");
    // The clues fit one another: row 1 is full and row 2 has its first and last cells, so the
    // columns hold 2, 1 and 2. Rows and columns both add up to 5.
    EXPECT_EQ(run("import_puzzle", "width 3\nheight 2\nrows\n3\n1 1\ncolumns\n2\n1\n2\n"), OperationOutcome::Ran);
    // The screen's name comes from the width and height in the text; the rest of the test works on
    // that screen, so a failure stops it here.
    ASSERT_EQ(host.current_name(), "Niveau_X3x2");
    // The file separates blocks with a space and the screen shows them with a dot.
    EXPECT_EQ(ui.text("Row 2"), "1.1");
    EXPECT_EQ(run("import_puzzle", ""), std::nullopt);  // a keypad screen imports nothing
    EXPECT_EQ(run("Lancer_le_calcul"), OperationOutcome::Ran);
    EXPECT_EQ(run("export_picture"), OperationOutcome::Ran);
    // Asserted, because front() on an empty list below would be undefined.
    ASSERT_EQ(system.offered.size(), 1U);
    EXPECT_EQ(system.offered.front().name, "nonogram-3x2.png");
}

TEST_F(WebBindings, AKeypadScreenTakesKeysPastesFocusPressesAndTheEraseQuestion) {
    ASSERT_EQ(operations.start("Niveau_X20x10"), OperationOutcome::Ran);
    EXPECT_EQ(run("focus_line", "Row 3"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Texte_focus"), "Row 3:");
    // The first three keys type into Row 3, where the space becomes the dot of "5.4"; Shift+Tab
    // then moves back one line, to Row 2.
    for (const char* key : {"5", " ", "4", "Shift+Tab"}) EXPECT_EQ(run("press_key", key), OperationOutcome::Ran) << key;
    EXPECT_EQ(ui.text("Row 3"), "5.4");
    EXPECT_EQ(ui.text("Texte_focus"), "Row 2:");
    EXPECT_EQ(run("press_key", "Ctrl+v"), OperationOutcome::Ran);  // a shortcut: nothing typed
    // An untouched line shows 0, so the shortcut left no v in it.
    EXPECT_EQ(ui.text("Row 2"), "0");
    // Goes to the line in focus, which Shift+Tab left at Row 2, and the space becomes a dot as it
    // does for typed keys.
    EXPECT_EQ(run("paste_clue", "5 5"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Row 2"), "5.5");
    EXPECT_EQ(run("focus_line", "Image2 (1)"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Texte_focus"), "Column 1:");

    EXPECT_FALSE(shown("Erase question"));
    EXPECT_EQ(run("ask_erase"), OperationOutcome::Ran);
    EXPECT_TRUE(shown("Erase question"));
    EXPECT_EQ(run("cancel_erase"), OperationOutcome::Ran);
    EXPECT_FALSE(shown("Erase question"));
    // Cancel must leave the saved clues in place; the same key is gone only after the question is
    // asked again and the erase is run.
    EXPECT_TRUE(settings.has("Indices_X20x10"));
    EXPECT_EQ(run("ask_erase"), OperationOutcome::Ran);
    EXPECT_EQ(run("Effacer_sauvergarde"), OperationOutcome::Ran);
    EXPECT_FALSE(settings.has("Indices_X20x10"));
    EXPECT_EQ(host.current_name(), "Niveau_X20x10");
    // The erase clears the clues on the screen as well as the saved ones: Row 3 held "5.4" before.
    EXPECT_EQ(ui.text("Row 3"), "0");
}

// Finish, Cancel, Hint, Why and the cell presses reach the keypad screen: here on the host's own
// runner, which searches at once; the page's runner in a Web Worker is tried in the browser.
TEST_F(WebBindings, AKeypadScreensFinishHintAndWhyAreBound) {
    ASSERT_EQ(operations.start("Niveau_X2"), OperationOutcome::Ran);
    // Columns 2 and 0, rows 1 and 1: the left column filled, and nothing else fits.
    for (const char* key : {"2", "Tab", "Tab", "1", "Tab", "1"}) {
        EXPECT_EQ(run("press_key", key), OperationOutcome::Ran) << key;
    }
    EXPECT_EQ(run("hint"), OperationOutcome::Ran);
    // Only asks that the hint says something, since its wording is not this test's subject.
    EXPECT_NE(ui.text("Explanation"), "");
    EXPECT_EQ(run("finish"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Explanation"), screens::unique_message);
    // One character a cell, row by row: "10" for row 1 and "10" for row 2, the left column filled.
    // Column by column it would be "1100".
    EXPECT_EQ(settings.get_text("Saugarde_X2"), "1010");
    EXPECT_EQ(run("cancel_search"), OperationOutcome::Ran);  // nothing runs: nothing happens
    EXPECT_EQ(ui.text("Explanation"), screens::unique_message);
    EXPECT_EQ(run("toggle_why"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Why"), screens::why_on_text);
    EXPECT_EQ(run("press_cell", "Image1 (1)"), OperationOutcome::Ran);
    // With Why on, pressing a cell must replace the message of the finished search with a text
    // about that cell, so both the old message and an empty one fail.
    EXPECT_NE(ui.text("Explanation"), screens::unique_message);
    EXPECT_NE(ui.text("Explanation"), "");
    EXPECT_EQ(run("press_cell", "Image1 (4)"), OperationOutcome::Ran);  // no such cell: ignored
    EXPECT_EQ(run("toggle_why"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Why"), screens::why_off_text);
}

// What the page's search worker hands back: a reply as the screens write it, "" from a worker that
// failed, anything else a reply the screens cannot use.
TEST(WorkerReply, IsTheReplyWrittenOrARefusalThatSaysWhy) {
    screens::SearchReply unique;
    unique.verdict = screens::SearchReply::Verdict::Unique;
    unique.completed = true;
    unique.solutions = {"1010"};
    unique.known_cells = "1010";
    // A round trip: the text written from a reply must read back equal to it, solutions and known
    // cells included.
    EXPECT_EQ(reply_of_worker_text(screens::search_reply_text(unique)), unique);

    // The empty text has a message of its own, so that a worker that failed can be told from one
    // whose reply is damaged.
    const screens::SearchReply failed = reply_of_worker_text("");
    EXPECT_EQ(failed.verdict, screens::SearchReply::Verdict::Refused);
    EXPECT_EQ(failed.refusal, search_failed_message);
    // A proper first line with an unknown verdict, a word without that line, and a lone line end.
    // The last shows that only a truly empty text counts as a failed worker.
    for (const char* text : {"nonogram search reply 1\nverdict maybe\n", "unique", "\n"}) {
        const screens::SearchReply damaged = reply_of_worker_text(text);
        EXPECT_EQ(damaged.verdict, screens::SearchReply::Verdict::Refused) << text;
        EXPECT_EQ(damaged.refusal, screens::damaged_reply_message) << text;
    }
}

}  // namespace
}  // namespace nonogram::web::testing
