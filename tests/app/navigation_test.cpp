// Moving between the screens with the real buttons and keys: the first-run rule, the menu's
// buttons, the Escape key on each kind of screen, the rate and quit buttons.
#include <gtest/gtest.h>

#include <ostream>

#include <QDesktopServices>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

// Stands in for the system browser: QDesktopServices hands it every https address.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by its name at run time, so "open" must stay a slot that takes one QUrl.
    // The handler serves the whole process, not one app under test.
    BrowserStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Gives https back to the system, so that a later test in this process does not reach an
    // object that is gone.
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // In the order of opening, which the tests rely on when they read it by index.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The rule looks at the value and not only at whether the key exists: no key and 0 both lead to
// the tutorial, 2 leads to the menu.
TEST(FirstRun, MenuSendsAFirstTimeUserToTheTutorialUntilDemoIsSet) {
    SettingsFile settings;
    {
        // The inner block ends this run before the file is changed, so the next run starts from
        // what the file then holds.
        AppHarness app(settings.path(), "Menu_principal");
        ASSERT_TRUE(app.started());
        EXPECT_EQ(app.screen_name(), "Demo");
    }
    // The temporary QSettings writes its change when it is destroyed at the end of the statement,
    // so the value is on disk before the next app starts.
    QSettings(settings.path(), QSettings::IniFormat).setValue(QStringLiteral("Demo"), 0);
    {
        AppHarness app(settings.path(), "Menu_principal");
        EXPECT_EQ(app.screen_name(), "Demo") << "0 is no finished tutorial";
    }
    QSettings(settings.path(), QSettings::IniFormat).setValue(QStringLiteral("Demo"), 2);
    AppHarness app(settings.path(), "Menu_principal");
    EXPECT_EQ(app.screen_name(), "Menu_principal");
}

// The two names have to be listed as pairs because one does not follow from the other: "X15" opens
// "SampleScene".
struct MenuTarget {
    const char* button;
    const char* screen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MenuTarget. Without it a failure would print the struct as raw bytes.
void PrintTo(const MenuTarget& t, std::ostream* out) { *out << t.button << " opens " << t.screen; }

class MenuOpens : public ::testing::TestWithParam<MenuTarget> {};

TEST_P(MenuOpens, ButtonOpensItsSolverScreenAndEscapeComesBack) {
    SettingsFile settings;
    // Without this the first-run rule would show "Demo" in place of the menu, and the button would
    // not be there to click.
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Menu_principal");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.click(GetParam().button));
    EXPECT_EQ(app.screen_name(), GetParam().screen);
    app.hold_key_until_screen_changes(Qt::Key_Escape);
    EXPECT_EQ(app.screen_name(), "Menu_principal");
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuOpens,
                         ::testing::Values(MenuTarget{"X8", "Niveau_X8"}, MenuTarget{"X10", "Niveau_X10"},
                                           MenuTarget{"X12", "Niveau_X12"}, MenuTarget{"X15", "SampleScene"},
                                           MenuTarget{"Other size", "Size_choice"}),
                         [](const ::testing::TestParamInfo<MenuTarget>& row) {
                             std::string name = row.param.button;
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "Other size" becomes "Other_size".
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

TEST(BackKey, PhoneBackKeyTappedBetweenFramesLeavesASolverScreen) {
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Niveau_X12");
    ASSERT_TRUE(app.started());
    // Press and release are sent back to back, so the key is already up when the frame runs. The
    // tap has to be remembered until then, as a look at the keys held during the frame would miss
    // it.
    QTest::keyClick(app.session().window(), Qt::Key_Back);
    app.run_frames(1);
    EXPECT_EQ(app.screen_name(), "Menu_principal");
}

class EscapeIgnored : public ::testing::TestWithParam<const char*> {};

TEST_P(EscapeIgnored, HeldEscapeChangesNothingHere) {
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), GetParam());
    ASSERT_TRUE(app.started());
    // Press and release are sent apart, so that the key stays down through the three frames and
    // the wait.
    QTest::keyPress(app.session().window(), Qt::Key_Escape);
    app.run_frames(3);
    QTest::qWait(50);  // the frame timer too
    QTest::keyRelease(app.session().window(), Qt::Key_Escape);
    EXPECT_EQ(app.screen_name(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, EscapeIgnored, ::testing::Values("Menu_principal", "Demo"),
                         [](const ::testing::TestParamInfo<const char*>& row) { return std::string(row.param); });

TEST(Menu, TutorialButtonReplaysTheTutorial) {
    SettingsFile settings;
    // With the tutorial finished the app starts on the menu, so only the button can account for
    // "Demo" at the end.
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Menu_principal");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.click("Demo"));
    EXPECT_EQ(app.screen_name(), "Demo");
}

TEST(Menu, RateOpensTheStorePageGivenOnTheCommandLineOrElseInTheSettings) {
    BrowserStandIn browser;
    SettingsFile settings;
    finish_tutorial(settings);
    // This address stays in the file for both runs, so the first run shows that the command line
    // wins over it and the second that it is used when nothing else is given.
    QSettings(settings.path(), QSettings::IniFormat)
        .setValue(QStringLiteral("store_page_address"), QStringLiteral("https://example.org/from-settings"));
    {
        AppOptions options;
        options.settings_path = settings.path();
        options.store_page = QStringLiteral("https://example.org/from-command-line");
        AppHarness app(options);
        ASSERT_TRUE(app.started());
        EXPECT_TRUE(app.enabled("Noter_appli"));
        ASSERT_TRUE(app.click("Noter_appli"));
        EXPECT_EQ(app.screen_name(), "Menu_principal");
    }
    AppHarness app(settings.path(), "Menu_principal");
    ASSERT_TRUE(app.click("Noter_appli"));
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://example.org/from-command-line")));
    EXPECT_EQ(browser.opened[1], QUrl(QStringLiteral("https://example.org/from-settings")));
}

TEST(Menu, RateWithoutAStorePageOpensNothing) {
    BrowserStandIn browser;
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Menu_principal");
    EXPECT_FALSE(app.enabled("Noter_appli")) << "the button is off where it would open nothing";
    // Shows that the check above is about this one button and not about a menu that is off as a
    // whole.
    EXPECT_TRUE(app.enabled("Demo"));
    // The click reports success on a button that is off too, so its result proves nothing about an
    // opened page. The empty list does.
    ASSERT_TRUE(app.click("Noter_appli"));
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(Menu, QuitAsksTheAppToEnd) {
    SettingsFile settings;
    finish_tutorial(settings);
    AppHarness app(settings.path(), "Menu_principal");
    // The spy must be connected before the click, as it counts only the signals sent after it was
    // made.
    QSignalSpy quit(&app.session().system(), &QtSystem::quitRequested);
    ASSERT_TRUE(app.click("Quitter"));
    EXPECT_EQ(quit.count(), 1);
}

}  // namespace
}  // namespace nonogram::app::testing

#include "navigation_test.moc"
