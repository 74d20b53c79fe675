// The app on a settings file it cannot trust: damaged bytes are set aside before a fresh store
// is used, odd but readable values are kept, and a store that cannot be written still lets the
// user solve, with the screen saying that the result was not saved.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>

#include <unistd.h>

#include "app/ini_settings.h"
#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

const QString not_saved = QStringLiteral("The result could not be saved");


// The files beside the settings file that hold a damaged one's bytes.
QStringList set_aside_files(const QString& settings_path) {
    const QFileInfo info(settings_path);
    return info.dir().entryList({info.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files, QDir::Name);
}

// Bytes of every value, in an order no text editor would write.
QByteArray garbage() {
    QByteArray bytes;
    for (int i = 0; i < 2048; ++i) bytes.append(static_cast<char>((i * 167 + 13) % 256));
    return bytes;
}

// Solves the arrow on the 8 x 8 screen through the keypad and Go.
void solve_arrow(AppHarness& app) {
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(arrow_8), row_clues_of(arrow_8)));
    ASSERT_TRUE(app.click("Calculer"));
    EXPECT_EQ(app.text("Resultats"), printed(arrow_8));
    EXPECT_EQ(app.painted_codes(8), joined(arrow_8));
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, BytesAreSetAsideAndTheAppSolvesAndSavesInAFreshFile) {
    SettingsFile settings;
    ASSERT_TRUE(write_bytes(settings.path(), GetParam().bytes));

    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    const QStringList aside = set_aside_files(settings.path());
    ASSERT_EQ(aside.size(), 1) << "the damaged file is kept beside the fresh one";
    EXPECT_EQ(file_bytes(QFileInfo(settings.path()).dir().filePath(aside.front())), GetParam().bytes);
    EXPECT_FALSE(app.session().settings().notice().isEmpty());
    EXPECT_EQ(app.painted_codes(8), std::string(64, '?')) << "nothing of the damaged file is painted";

    solve_arrow(app);
    EXPECT_EQ(app.text("Texte_avertissement"), "");
    EXPECT_EQ(settings.disk_value("Saugarde_X8").toStdString(), joined(arrow_8));
    EXPECT_EQ(set_aside_files(settings.path()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedSettings,
    ::testing::Values(DamagedCase{"Garbage_bytes", garbage()}, DamagedCase{"Nul_bytes", QByteArray(512, '\0')},
                      DamagedCase{"Truncated_in_a_key", "[General]\nDemo=1\nSaugarde_X8=0001100000111100\nSaugar"},
                      DamagedCase{"Truncated_in_a_section_name", "[General]\nDemo=1\n[Gene"},
                      DamagedCase{"Text_of_another_format", "{\"Demo\": 1,\n \"Saugarde_X8\": \"0101\"}\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& row) { return std::string(row.param.name); });

struct OddCase {
    const char* name;
    QByteArray bytes;
    std::string painted;  // the 8 x 8 screen's cells when it opens
    QString demo;         // "Demo" on disk after the next save
};

void PrintTo(const OddCase& c, std::ostream* out) { *out << c.name; }

class OddButReadableSettings : public ::testing::TestWithParam<OddCase> {};

// QSettings reads these without a format error: the screens cope with any value, so nothing is
// set aside and the other keys survive the next save.
TEST_P(OddButReadableSettings, AreKeptAsTheyAre) {
    const OddCase& c = GetParam();
    SettingsFile settings;
    ASSERT_TRUE(write_bytes(settings.path(), c.bytes));

    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(set_aside_files(settings.path()).isEmpty());
    EXPECT_TRUE(app.session().settings().notice().isEmpty());
    EXPECT_EQ(app.painted_codes(8), c.painted);

    solve_arrow(app);
    EXPECT_EQ(app.text("Texte_avertissement"), "");
    EXPECT_EQ(settings.disk_value("Saugarde_X8").toStdString(), joined(arrow_8));
    EXPECT_EQ(settings.disk_value("Demo"), c.demo) << "the other keys are kept";
    EXPECT_TRUE(set_aside_files(settings.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Settings, OddButReadableSettings,
                         ::testing::Values(OddCase{"Empty_file", "", std::string(64, '?'), ""},
                                           OddCase{"Result_cut_short", "[General]\nDemo=1\nSaugarde_X8=1015\n",
                                                   "1015" + std::string(60, '?'), "1"},
                                           OddCase{"Result_with_other_characters",
                                                   "[General]\nDemo=2\nSaugarde_X8=1x\n", "15" + std::string(62, '?'),
                                                   "2"},
                                           OddCase{"Comments_and_unknown_keys",
                                                   "; kept by hand\n[General]\nDemo=1\nColour=blue\n[Other]\nx=2\n",
                                                   std::string(64, '?'), "1"}),
                         [](const ::testing::TestParamInfo<OddCase>& row) { return std::string(row.param.name); });

TEST(DamagedSettings, AFileDamagedWhileTheAppRunsIsSetAsideBeforeTheNextSave) {
    SettingsFile settings;
    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.session().settings().set_int("Demo", 1));
    // Another program writes over the file while the screen is shown.
    ASSERT_TRUE(write_bytes(settings.path(), garbage()));

    solve_arrow(app);
    EXPECT_EQ(app.text("Texte_avertissement"), "");
    const QStringList aside = set_aside_files(settings.path());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(file_bytes(QFileInfo(settings.path()).dir().filePath(aside.front())), garbage());
    EXPECT_EQ(settings.disk_value("Saugarde_X8").toStdString(), joined(arrow_8));
}

// Ways to make a settings path that cannot be written even by root, who writes through any
// permission bits.
struct UnwritableCase {
    const char* name;
    QString (*make)(const QTemporaryDir& folder);  // returns the settings path
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

QString folder_in_place_of_the_file(const QTemporaryDir& folder) {
    QString path = folder.filePath(QStringLiteral("settings.ini"));
    QDir().mkdir(path);
    return path;
}

QString path_under_a_regular_file(const QTemporaryDir& folder) {
    const QString blocker = folder.filePath(QStringLiteral("config"));
    write_bytes(blocker, "a file where the settings folder should be\n");
    return blocker + QStringLiteral("/settings.ini");
}

class UnwritableSettings : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableSettings, GoSolvesAndPaintsAndSaysTheResultWasNotSaved) {
    QTemporaryDir folder;
    const QString path = GetParam().make(folder);
    AppHarness app(path, "Niveau_X8");
    ASSERT_TRUE(app.started());
    solve_arrow(app);
    EXPECT_EQ(app.text("Texte_avertissement"), not_saved);
    EXPECT_TRUE(set_aside_files(path).isEmpty()) << "what stands in the file's place is not moved";
}

TEST_P(UnwritableSettings, AFirstRunStillGetsPastTheTutorialToEveryScreen) {
    QTemporaryDir folder;
    const QString path = GetParam().make(folder);
    AppHarness app(path, "Menu_principal");
    ASSERT_TRUE(app.started());
    ASSERT_EQ(app.screen_name(), "Demo");
    ASSERT_TRUE(app.click("Ligne1"));
    for (const std::vector<std::string>& clues : {row_clues_of(boat_15), column_clues_of(boat_15)}) {
        for (const std::string& clue : clues) {
            app.type_keys(QString::fromStdString(clue == "0" ? std::string() : clue) + QLatin1Char(' '));
        }
    }
    ASSERT_TRUE(app.click("Next"));
    ASSERT_TRUE(app.click("Calculer"));
    ASSERT_EQ(app.painted_codes(15), joined(boat_15));
    ASSERT_TRUE(app.click("Menu_principal"));
    // The marker could not reach the disk, but the run remembers it: the menu stays usable.
    EXPECT_EQ(app.screen_name(), "Menu_principal");

    ASSERT_TRUE(app.click("X8"));
    ASSERT_EQ(app.screen_name(), "Niveau_X8");
    solve_arrow(app);
    EXPECT_EQ(app.text("Texte_avertissement"), not_saved);
    app.hold_key_until_screen_changes(Qt::Key_Escape);
    ASSERT_EQ(app.screen_name(), "Menu_principal");
    app.run_frames(2);  // a frame after the release, or the next screen would still see Escape held
    ASSERT_TRUE(app.click("X8"));
    ASSERT_EQ(app.screen_name(), "Niveau_X8");
    EXPECT_EQ(app.painted_codes(8), joined(arrow_8)) << "the unsaved result stays for the rest of the run";
}

INSTANTIATE_TEST_SUITE_P(Settings, UnwritableSettings,
                         ::testing::Values(UnwritableCase{"Folder_in_place_of_the_file", folder_in_place_of_the_file},
                                           UnwritableCase{"Path_under_a_regular_file", path_under_a_regular_file}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(UnreadableSettings, AFileThatCannotBeOpenedIsNeitherSetAsideNorOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads through any permission";
    SettingsFile settings;
    const QByteArray bytes = "[General]\nDemo=1\nSaugarde_X8=" + QByteArray(64, '1') + "\n";
    ASSERT_TRUE(write_bytes(settings.path(), bytes));
    ASSERT_TRUE(QFile::setPermissions(settings.path(), QFileDevice::Permissions()));
    {
        AppHarness app(settings.path(), "Niveau_X8");
        ASSERT_TRUE(app.started());
        solve_arrow(app);
        EXPECT_EQ(app.text("Texte_avertissement"), not_saved);
        EXPECT_TRUE(set_aside_files(settings.path()).isEmpty());
    }
    ASSERT_TRUE(QFile::setPermissions(settings.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(file_bytes(settings.path()), bytes);
}

}  // namespace
}  // namespace nonogram::app::testing
