// The main menu and the screen graph: first-run rule, every trigger, rate and quit, the factory.
#include <gtest/gtest.h>

#include <functional>

#include "screen_fixture.h"
#include "screens/layout_names.h"

namespace nonogram::screens::testing {
namespace {

struct DemoMarkerCase {
    const char* name;
    std::function<void(MemorySettings&)> store;
    std::string lands_on;
    friend void PrintTo(const DemoMarkerCase& c, std::ostream* os) { *os << c.name; }
};

class FirstRunRule : public ScreenTest, public ::testing::WithParamInterface<DemoMarkerCase> {};

TEST_P(FirstRunRule, SendsAnUnfinishedTutorialUserStraightOn) {
    GetParam().store(settings);
    open(menu_screen_name);
    EXPECT_EQ(host.current_name(), GetParam().lands_on);
    EXPECT_EQ(layouts.shown().front(), "Menu_principal") << "the menu is created first";
    // The rule holds at every creation of the menu, not only at launch.
    open(menu_screen_name);
    EXPECT_EQ(host.current_name(), GetParam().lands_on);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, FirstRunRule,
    ::testing::Values(DemoMarkerCase{"Missing", [](MemorySettings&) {}, "Demo"},
                      DemoMarkerCase{"Zero", [](MemorySettings& s) { s.set_int("Demo", 0); }, "Demo"},
                      DemoMarkerCase{"One", [](MemorySettings& s) { s.set_int("Demo", 1); }, "Menu_principal"},
                      DemoMarkerCase{"Two", [](MemorySettings& s) { s.set_int("Demo", 2); }, "Menu_principal"},
                      DemoMarkerCase{"Negative", [](MemorySettings& s) { s.set_int("Demo", -1); }, "Menu_principal"},
                      DemoMarkerCase{"StoredAsText", [](MemorySettings& s) { s.set_text("Demo", "1"); }, "Demo"}),
    [](const auto& test) { return std::string(test.param.name); });

struct MoveCase {
    const char* name;
    std::string_view from;
    std::function<void(ScreenTest&)> trigger;
    std::string_view to;
    std::size_t loads = 1;  // screens loaded by the trigger: 0 when it stays where it is
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class ScreenGraph : public ScreenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ScreenGraph, EachTriggerLeadsWhereTheGraphSays) {
    finish_tutorial();
    open(GetParam().from);
    ASSERT_EQ(host.current_name(), GetParam().from);
    const Screen* before = host.current();
    const std::size_t loads = layouts.shown().size();
    GetParam().trigger(*this);
    EXPECT_EQ(host.current_name(), GetParam().to);
    EXPECT_EQ(layouts.shown().size() - loads, GetParam().loads);
    if (GetParam().loads == 0) {
        EXPECT_EQ(host.current(), before) << "the same screen object stays";
    }
}

void back_key(ScreenTest& t) {
    t.input.escape = true;
    t.host.frame();
}

template <auto operation, typename ScreenType>
void call(ScreenTest& t) {
    auto& screen = t.current<ScreenType>();
    t.host.run([&] { (screen.*operation)(); });
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScreenGraph,
    ::testing::Values(
        MoveCase{"MenuX8", "Menu_principal", call<&Script_menu_principal::X8, Script_menu_principal>, "Niveau_X8"},
        MoveCase{"MenuX10", "Menu_principal", call<&Script_menu_principal::X10, Script_menu_principal>, "Niveau_X10"},
        MoveCase{"MenuX12", "Menu_principal", call<&Script_menu_principal::X12, Script_menu_principal>, "Niveau_X12"},
        MoveCase{"MenuX15", "Menu_principal", call<&Script_menu_principal::X15, Script_menu_principal>, "SampleScene"},
        MoveCase{"MenuOtherSize", "Menu_principal",
                 call<&Script_menu_principal::other_size, Script_menu_principal>, "Size_choice"},
        MoveCase{"SizeChoiceBackKey", "Size_choice", back_key, "Menu_principal"},
        MoveCase{"SizeChoiceMenuButton", "Size_choice",
                 call<&SizeChoiceScreen::Afficher_Menu_principal, SizeChoiceScreen>, "Menu_principal"},
        MoveCase{"SizeChoiceOpen", "Size_choice", call<&SizeChoiceScreen::open_size, SizeChoiceScreen>, "Niveau_X20"},
        MoveCase{"OtherSizeBackKey", "Niveau_X20x30", back_key, "Menu_principal"},
        MoveCase{"OtherSizeMenuButton", "Niveau_X5", call<&KeypadScreen::Afficher_Menu_principal, KeypadScreen>,
                 "Menu_principal"},
        MoveCase{"OtherSizeErase", "Niveau_X30x2", call<&KeypadScreen::Effacer_sauvergarde, KeypadScreen>,
                 "Niveau_X30x2"},
        MoveCase{"MenuDemo", "Menu_principal", call<&Script_menu_principal::Demo, Script_menu_principal>, "Demo"},
        MoveCase{"MenuRate", "Menu_principal", call<&Script_menu_principal::Noter_appli, Script_menu_principal>,
                 "Menu_principal", 0},
        MoveCase{"MenuQuit", "Menu_principal", call<&Script_menu_principal::Quitter, Script_menu_principal>,
                 "Menu_principal", 0},
        MoveCase{"MenuBackKey", "Menu_principal", back_key, "Menu_principal", 0},
        MoveCase{"X8BackKey", "Niveau_X8", back_key, "Menu_principal"},
        MoveCase{"X10BackKey", "Niveau_X10", back_key, "Menu_principal"},
        MoveCase{"X12BackKey", "Niveau_X12", back_key, "Menu_principal"},
        MoveCase{"X15BackKey", "SampleScene", back_key, "Menu_principal"},
        MoveCase{"X8MenuButton", "Niveau_X8", call<&KeypadScreen::Afficher_Menu_principal, KeypadScreen>,
                 "Menu_principal"},
        MoveCase{"X15MenuButton", "SampleScene", call<&KeypadScreen::Afficher_Menu_principal, KeypadScreen>,
                 "Menu_principal"},
        MoveCase{"X8Erase", "Niveau_X8", call<&KeypadScreen::Effacer_sauvergarde, KeypadScreen>, "Niveau_X8"},
        MoveCase{"X12Erase", "Niveau_X12", call<&KeypadScreen::Effacer_sauvergarde, KeypadScreen>, "Niveau_X12"},
        MoveCase{"TutorialBackKey", "Demo", back_key, "Demo", 0},
        MoveCase{"TutorialMenuButton", "Demo", call<&TutorialScreen::Afficher_Menu_principal, TutorialScreen>,
                 "Menu_principal"},
        MoveCase{"TutorialErase", "Demo", call<&TutorialScreen::Effacer_sauvergarde, TutorialScreen>, "SampleScene"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, TheBackKeyLeavesASolverScreenOnTheFirstFrameItIsHeld) {
    finish_tutorial();
    open(Resolution_x10.screen_name);
    host.frame();
    EXPECT_EQ(host.current_name(), "Niveau_X10");
    input.escape = true;
    host.frame();
    EXPECT_EQ(host.current_name(), "Menu_principal");
    host.frame();  // still held: the menu ignores it
    EXPECT_EQ(host.current_name(), "Menu_principal");
}

TEST_F(ScreenTest, LeavingTheTutorialByItsMenuButtonMakesTheMenuUsable) {
    open(menu_screen_name);
    ASSERT_EQ(host.current_name(), "Demo") << "first launch";
    press([&] { tutorial().Etape_Suivante(); });
    press([&] { tutorial().Lancer_le_calcul(); });
    press([&] { tutorial().Afficher_Menu_principal(); });
    EXPECT_EQ(host.current_name(), "Menu_principal");
    EXPECT_EQ(settings.get_int("Demo"), 1);

    // Replaying it keeps the menu reachable and writes the marker again.
    press([&] { menu().Demo(); });
    ASSERT_EQ(host.current_name(), "Demo");
    settings.set_int("Demo", 5);
    press([&] { tutorial().Afficher_Menu_principal(); });
    EXPECT_EQ(settings.get_int("Demo"), 1);
    EXPECT_EQ(host.current_name(), "Menu_principal");
}

TEST_F(ScreenTest, LeavingTheTutorialAnyOtherWayLeavesTheMarkerUnwritten) {
    open(menu_screen_name);
    press([&] { tutorial().Effacer_sauvergarde(); });
    ASSERT_EQ(host.current_name(), "SampleScene");
    EXPECT_FALSE(settings.has("Demo"));
    press([&] { keypad().Afficher_Menu_principal(); });
    EXPECT_EQ(host.current_name(), "Demo");
}

// The store page a front end is given comes first; without one, the settings' is opened.
TEST(StorePage, IsTheOneGivenElseTheOneTheSettingsKeep) {
    MemorySettings settings;
    EXPECT_EQ(screen_config("", settings).store_page_address, "");
    EXPECT_EQ(screen_config("https://example.org/given", settings).store_page_address, "https://example.org/given");
    settings.set_text(store_page_key, "https://example.org/kept");
    EXPECT_EQ(screen_config("", settings).store_page_address, "https://example.org/kept");
    EXPECT_EQ(screen_config("https://example.org/given", settings).store_page_address, "https://example.org/given");
}

struct RateCase {
    const char* name;
    PlatformId platform;
    std::string address;
    bool opens;
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

class RateButton : public ScreenTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateButton, OpensOnlyAWebStorePageWhereThereIsOne) {
    config.store_page_address = GetParam().address;
    system.platform_id = GetParam().platform;
    finish_tutorial();
    open(menu_screen_name);
    EXPECT_EQ(interactive("Noter_appli"), GetParam().opens) << "a button that would do nothing is off";
    press([&] { menu().Noter_appli(); });
    if (GetParam().opens) {
        EXPECT_EQ(system.opened, std::vector<std::string>{GetParam().address});
    } else {
        EXPECT_TRUE(system.opened.empty());
    }
    EXPECT_EQ(host.current_name(), "Menu_principal");
}

const std::string store = "https://play.example.com/store/apps/details?id=example.nonogram";

INSTANTIATE_TEST_SUITE_P(
    Platforms, RateButton,
    ::testing::Values(RateCase{"AndroidHttps", PlatformId::Android, store, true},
                      RateCase{"OtherHttp", PlatformId::Other, "http://example.com/app", true},
                      RateCase{"UpperCaseScheme", PlatformId::Other, "HTTPS://EXAMPLE.COM", true},
                      RateCase{"MacOS", PlatformId::MacOS, store, false},
                      RateCase{"IOS", PlatformId::IOS, store, false},
                      RateCase{"NoAddress", PlatformId::Android, "", false},
                      RateCase{"SchemeOnly", PlatformId::Android, "https://", false},
                      RateCase{"NoHost", PlatformId::Android, "https:///store/apps", false},
                      RateCase{"OnlyUserAndPort", PlatformId::Other, "http://user@:8080/x", false},
                      RateCase{"OnlyQuery", PlatformId::Other, "https://?id=1", false},
                      RateCase{"UserHostPort", PlatformId::Other, "https://user@example.com:8443/app", true},
                      RateCase{"Ipv6Host", PlatformId::Other, "http://[::1]:8080/", true},
                      RateCase{"EmptyIpv6Host", PlatformId::Other, "http://[]/", false},
                      RateCase{"OtherScheme", PlatformId::Android, "file:///etc/passwd", false},
                      RateCase{"Script", PlatformId::Other, "javascript:alert(1)", false},
                      RateCase{"Spaces", PlatformId::Other, "https://example.com/a b", false},
                      RateCase{"LeadingSpace", PlatformId::Other, " https://example.com", false},
                      RateCase{"PortAndPath", PlatformId::Android, "https://example.com:8443/app", true},
                      RateCase{"NoHostBeforeThePath", PlatformId::Other, "http:///etc/passwd", false},
                      RateCase{"NoHostBeforeTheQuery", PlatformId::Other, "https://?id=1", false},
                      RateCase{"PortWithoutHost", PlatformId::Other, "https://:443/app", false},
                      RateCase{"UserWithoutHost", PlatformId::Other, "https://user@/app", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, QuitAsksThePlatformToEndTheApp) {
    finish_tutorial();
    open(menu_screen_name);
    press([&] { menu().Quitter(); });
    EXPECT_EQ(system.quit_requests, 1);
}

TEST_F(ScreenTest, TheFactoryMakesOneScreenClassPerName) {
    ReadStrips strips;
    ScreenServices services{ui, settings, host, input, system, assets, search, pictures, strips};
    for (std::string_view name : all_screen_names()) {
        std::unique_ptr<Screen> screen = make_screen(name, services, config);
        ASSERT_NE(screen, nullptr) << name;
        if (name == "Menu_principal") {
            EXPECT_NE(dynamic_cast<Script_menu_principal*>(screen.get()), nullptr);
        } else if (name == "Demo") {
            EXPECT_NE(dynamic_cast<TutorialScreen*>(screen.get()), nullptr);
        } else if (name == "Size_choice") {
            EXPECT_NE(dynamic_cast<SizeChoiceScreen*>(screen.get()), nullptr);
        } else {
            auto* keypad_screen = dynamic_cast<KeypadScreen*>(screen.get());
            ASSERT_NE(keypad_screen, nullptr) << name;
            EXPECT_EQ(keypad_screen->size().screen_name(), name);
        }
    }
    EXPECT_EQ(make_screen("Niveau_X31", services, config), nullptr);
    EXPECT_EQ(make_screen("", services, config), nullptr);
}

}  // namespace
}  // namespace nonogram::screens::testing
