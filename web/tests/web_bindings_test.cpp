// The binding tables of the web layouts over the real screens on the in-memory platform: each
// layout's names reach the operations of its screen, and a name or argument it does not bind
// reaches nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "library/memory_files.h"
#include "support/memory_platform.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "web/web_bindings.h"

namespace nonogram::web::testing {
namespace {

using screens::OperationOutcome;

class WebBindings : public ::testing::Test {
protected:
    WebBindings() { settings.set_int("Demo", 1); }

    std::optional<OperationOutcome> run(std::string_view operation, std::string_view argument = {}) {
        const std::optional<LayoutKind> kind = layout_kind_of(host.current_name());
        if (!kind) return std::nullopt;
        return run_bound(bound, *kind, operation, argument);
    }

    screens::MemoryUi ui;
    screens::MemoryLayouts layouts{ui};
    screens::MemorySettings settings;
    screens::MemoryInput input;
    screens::MemorySystem system;
    library::OnDemandAssets assets;
    screens::ScreenHost host{layouts, ui, settings, input, system, assets, screens::screen_factory({})};
    screens::ScreenOperations operations{host};
    BoundOperations bound{operations};
};

TEST_F(WebBindings, EveryScreenNameHasItsLayoutKind) {
    EXPECT_EQ(layout_kind_of("Menu_principal"), LayoutKind::Menu);
    EXPECT_EQ(layout_kind_of("Demo"), LayoutKind::Tutorial);
    for (const char* keypad : {"Niveau_X8", "Niveau_X10", "Niveau_X12", "SampleScene"}) {
        EXPECT_EQ(layout_kind_of(keypad), LayoutKind::Keypad) << keypad;
    }
    for (const char* other : {"", "Niveau_X15", "menu_principal", "Resolution_x8"}) {
        EXPECT_EQ(layout_kind_of(other), std::nullopt) << other;
    }
}

TEST_F(WebBindings, EachLayoutsNamesReachItsScreensOperations) {
    ASSERT_EQ(operations.start("Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(run("Lancer_le_calcul"), std::nullopt);  // the menu binds no Go
    EXPECT_EQ(run("X12"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Niveau_X12");

    EXPECT_EQ(run("Clic_clavier", "7"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Column 1"), "7");
    EXPECT_EQ(run("Clic_clavier", "-1"), OperationOutcome::Ran);  // a key code the keypad ignores
    EXPECT_EQ(ui.text("Column 1"), "7");
    for (const char* argument : {"", "7x", " 7", "2147483648", "0x7"}) {
        EXPECT_EQ(run("Clic_clavier", argument), std::nullopt) << '"' << argument << '"';
    }
    EXPECT_EQ(ui.text("Column 1"), "7");
    EXPECT_EQ(run("Lancer_le_calcul"), OperationOutcome::Ran);
    EXPECT_TRUE(settings.has("Saugarde_X12"));
    EXPECT_EQ(run("Effacer_sauvergarde"), OperationOutcome::Ran);
    EXPECT_FALSE(settings.has("Saugarde_X12"));
    EXPECT_EQ(run("X8"), std::nullopt);
    EXPECT_EQ(run("Afficher_Menu_principal"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Menu_principal");

    EXPECT_EQ(run("Demo"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "Demo");
    EXPECT_EQ(run("Clic_clavier", "1"), std::nullopt);  // the tutorial has no keypad
    ui.set_text("Ligne1", "a3..");
    EXPECT_EQ(run("Verification_clavier", "Ligne1"), OperationOutcome::Ran);
    EXPECT_EQ(ui.text("Ligne1"), "3.");
    input.held_buttons.insert("space");
    EXPECT_EQ(run("Verification_focus", "Ligne2"), OperationOutcome::Ran);
    EXPECT_EQ(ui.active_field(), "Ligne2");
    EXPECT_EQ(run("Etape_Suivante"), OperationOutcome::Ran);
    EXPECT_TRUE(ui.find("Calculer")->interactive);
    EXPECT_EQ(run("Effacer_sauvergarde"), OperationOutcome::Ran);
    EXPECT_EQ(host.current_name(), "SampleScene");
}

}  // namespace
}  // namespace nonogram::web::testing
