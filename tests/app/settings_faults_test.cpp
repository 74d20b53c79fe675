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

#include <QProcess>

#include <algorithm>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/ini_settings.h"
#include "app_harness.h"
#include "app_puzzles.h"
#include "special_files.h"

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

// A valid INI file of exactly `size` bytes: the tutorial finished, the 8 x 8 result `result`,
// and as many keys of padding as it takes.
QByteArray valid_ini_of_size(const QByteArray& result, qsizetype size) {
    QByteArray bytes = "[General]\nDemo=1\nSaugarde_X8=" + result + "\n[Padding]\n";
    for (int i = 0; bytes.size() < size; ++i) {
        const QByteArray key = "k" + QByteArray::number(i) + "=";
        const qsizetype room = size - bytes.size() - key.size() - 1;
        bytes += key + QByteArray(std::clamp<qsizetype>(room, 1, 1000), 'x') + "\n";
    }
    bytes.truncate(size - 1);
    bytes += '\n';
    return bytes;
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
                      DamagedCase{"Text_of_another_format", "{\"Demo\": 1,\n \"Saugarde_X8\": \"0101\"}\n"},
                      // Valid, but every Go would read and rewrite it whole.
                      DamagedCase{"One_byte_over_the_size_bound",
                                  valid_ini_of_size(QByteArray(64, '1'), IniSettings::largest_file_bytes + 1)}),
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
                                                   std::string(64, '?'), "1"},
                                           OddCase{"Close_to_the_size_bound",
                                                   valid_ini_of_size("1015", IniSettings::largest_file_bytes - 4096),
                                                   "1015" + std::string(60, '?'), "1"}),
                         [](const ::testing::TestParamInfo<OddCase>& row) { return std::string(row.param.name); });

// At the bound the file is still read, but a save could take it past the bound, after which
// the next run would set it aside with the result just saved: the save is not made.
TEST(FullSettings, AFileAtTheSizeBoundIsReadAndKeptButTakesNoMoreSaves) {
    SettingsFile settings;
    const QByteArray bytes = valid_ini_of_size("1015", IniSettings::largest_file_bytes);
    ASSERT_TRUE(write_bytes(settings.path(), bytes));
    {
        AppHarness app(settings.path(), "Niveau_X8");
        ASSERT_TRUE(app.started());
        EXPECT_TRUE(app.session().settings().notice().isEmpty());
        EXPECT_EQ(app.painted_codes(8), "1015" + std::string(60, '?'));
        solve_arrow(app);
        EXPECT_EQ(app.text("Texte_avertissement"), not_saved);
    }
    EXPECT_EQ(file_bytes(settings.path()), bytes);
    EXPECT_TRUE(set_aside_files(settings.path()).isEmpty());
    AppHarness app(settings.path(), "Niveau_X8");
    ASSERT_TRUE(app.started());
    EXPECT_EQ(app.painted_codes(8), "1015" + std::string(60, '?'));
}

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

// Things other than a regular file at the settings path, each made in `folder`; the path, or
// empty when this machine does not let the test make one.
struct NodeCase {
    const char* name;
    QString (*make)(const QTemporaryDir& folder);
};

void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }

QString fifo(const QTemporaryDir& folder) { return make_fifo(folder, QStringLiteral("fifo.ini")); }

// A copy of /dev/null: the node the app would replace, were it run as root on the real one.
QString device_node(const QTemporaryDir& folder) { return make_device_node(folder, QStringLiteral("null"), 1, 3); }

QString unix_socket(const QTemporaryDir& folder) { return make_unix_socket(folder, QStringLiteral("socket.ini")); }

QString link_to(const QTemporaryDir& folder, const QString& target) {
    return make_link(folder, QStringLiteral("settings.ini"), target);
}

QString link_to_a_fifo(const QTemporaryDir& folder) { return link_to(folder, fifo(folder)); }
QString link_to_a_device_node(const QTemporaryDir& folder) { return link_to(folder, device_node(folder)); }

// The file type and device of what is at `path`, and of what a link there points to.
std::string node_of(const QString& path) {
    struct stat own {};
    struct stat target {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &own) != 0) return "nothing";
    if (::stat(name.constData(), &target) != 0) return "a broken link";
    return std::to_string(own.st_mode & S_IFMT) + " to " + std::to_string(target.st_mode & S_IFMT) + " device " +
           std::to_string(target.st_rdev);
}

class NotARegularFile : public ::testing::TestWithParam<NodeCase> {};

// The app on another process, so that a read that blocks on a FIFO fails the test at a deadline
// instead of holding the suite.
TEST_P(NotARegularFile, IsNamedInOneLineNeverBlocksAndIsNeverReplaced) {
    QTemporaryDir folder;
    const QString path = GetParam().make(folder);
    if (path.isEmpty()) GTEST_SKIP() << "cannot make one here";
    const std::string before = node_of(path);

    QProcess app;
    app.start(QStringLiteral(NONOGRAM_BIN_DIR "/app_go_loop"),
              {QStringLiteral("--settings"), path, QStringLiteral("--size"), QStringLiteral("8"),
               QStringLiteral("--presses"), QStringLiteral("1"), QStringLiteral("--unchecked")});
    const bool finished = app.waitForFinished(20000);
    if (!finished) {
        app.kill();
        app.waitForFinished();
    }
    EXPECT_EQ(node_of(path), before) << "what is at the settings path was replaced";
    ASSERT_TRUE(finished) << "the app hangs on its settings file";
    EXPECT_EQ(app.exitCode(), 0);
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("\nwarning ") + not_saved + QLatin1Char('\n'))) << out.toStdString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(app.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("app_go_loop: "))) lines.append(line);
    }
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.front().contains(path)) << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(QLatin1String("not a regular file"))) << lines.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Settings, NotARegularFile,
                         ::testing::Values(NodeCase{"Fifo", fifo}, NodeCase{"Link_to_a_fifo", link_to_a_fifo},
                                           NodeCase{"Device_node", device_node},
                                           NodeCase{"Link_to_a_device_node", link_to_a_device_node},
                                           NodeCase{"Socket", unix_socket}),
                         [](const ::testing::TestParamInfo<NodeCase>& row) { return std::string(row.param.name); });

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
