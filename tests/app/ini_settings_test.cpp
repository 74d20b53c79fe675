// The INI settings store: values of both kinds survive a new store on the same file, every write
// is on disk when it returns, a write that cannot reach the disk says so and is kept for the run,
// a run that loses the race to set a damaged file aside uses the winner's fresh file, and a lock
// left by a killed writer does not hold the next write up.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

#include <unistd.h>

#include "app/ini_settings.h"
#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

TEST(IniSettings, IntegersAndTextsComeBackFromTheFile) {
    SettingsFile file;
    {
        IniSettings store(file.path());
        EXPECT_FALSE(store.has("Demo"));
        EXPECT_EQ(store.get_int("Demo"), std::nullopt);
        EXPECT_EQ(store.get_text("Saugarde_X8"), std::nullopt);
        EXPECT_TRUE(store.set_int("Demo", 1));
        EXPECT_TRUE(store.set_int("Negative", -2147483647 - 1));
        EXPECT_TRUE(store.set_text("Saugarde_X8", std::string(64, '5')));
        EXPECT_TRUE(store.set_text("Spaces and commas", " a, b "));
    }
    IniSettings store(file.path());
    EXPECT_TRUE(store.has("Demo"));
    EXPECT_EQ(store.get_int("Demo"), 1);
    EXPECT_EQ(store.get_int("Negative"), -2147483647 - 1);
    EXPECT_EQ(store.get_text("Saugarde_X8"), std::string(64, '5'));
    EXPECT_EQ(store.get_text("Spaces and commas"), " a, b ");
    EXPECT_EQ(store.get_int("Saugarde_X8"), std::nullopt) << "64 digits are no 32-bit integer";
    EXPECT_EQ(file.disk_value("Demo"), "1");
    EXPECT_EQ(file.disk_value("Saugarde_X8"), QString(64, QLatin1Char('5')));
}

TEST(IniSettings, RemoveDeletesOnlyThatKeyFromTheDisk) {
    SettingsFile file;
    IniSettings store(file.path());
    ASSERT_TRUE(store.set_text("Saugarde_X15", "01"));
    ASSERT_TRUE(store.set_int("Demo", 1));
    EXPECT_TRUE(store.remove("Saugarde_X15"));
    EXPECT_TRUE(store.remove("Saugarde_X15")) << "removing a missing key is no failure";
    EXPECT_FALSE(store.has("Saugarde_X15"));
    EXPECT_FALSE(file.disk_text().contains("Saugarde_X15"));
    EXPECT_EQ(file.disk_value("Demo"), "1");
}

TEST(IniSettings, EmptyKeyIsRefusedRatherThanTakenForEveryKey) {
    SettingsFile file;
    IniSettings store(file.path());
    ASSERT_TRUE(store.set_int("Demo", 1));
    EXPECT_FALSE(store.set_int("", 3));
    EXPECT_FALSE(store.remove(""));  // QSettings::remove("") would clear the whole file
    EXPECT_FALSE(store.has(""));
    EXPECT_EQ(store.get_int("Demo"), 1);
}

TEST(IniSettings, WriteToAFolderThatCannotBeWrittenFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through any permission";
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    IniSettings store(folder.filePath(QStringLiteral("settings.ini")));
    EXPECT_FALSE(store.set_int("Demo", 1));
    EXPECT_FALSE(store.set_text("Saugarde_X8", "0"));
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(IniSettings, WriteThroughAPathThatIsAFolderFails) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("settings.ini")));
    IniSettings store(path);
    EXPECT_FALSE(store.set_int("Demo", 1));
    EXPECT_FALSE(IniSettings(path).has("Demo")) << "nothing reached the disk";
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(IniSettings, AnUnsavedChangeIsKeptForTheRestOfTheRun) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("settings.ini")));
    IniSettings store(path);
    EXPECT_FALSE(store.set_int("Demo", 1));
    EXPECT_FALSE(store.set_text("Saugarde_X8", "0101"));
    EXPECT_EQ(store.get_int("Demo"), 1);
    EXPECT_EQ(store.get_text("Saugarde_X8"), "0101");
    EXPECT_FALSE(store.remove("Saugarde_X8"));
    EXPECT_FALSE(store.has("Saugarde_X8"));
    EXPECT_TRUE(store.has("Demo"));

    // Once the file can be written, a change saves and no longer stands apart from the disk.
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_TRUE(store.set_int("Demo", 2));
    EXPECT_EQ(IniSettings(path).get_int("Demo"), 2);
}

// Two runs of the app start on one damaged file: both find it damaged, and the other one moves
// it aside first, between this run finding it damaged and moving it. This run then uses what the
// other one left at the path, and moves nothing else aside.
struct RaceCase {
    const char* name;
    QByteArray fresh;  // what the other run has saved at the path by then; empty: nothing yet
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

class LostSetAsideRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(LostSetAsideRace, TheLoserUsesTheFreshStoreTheWinnerMade) {
    SettingsFile file;
    const QByteArray damaged("[General\n\0x\n", 12);
    ASSERT_TRUE(write_bytes(file.path(), damaged));
    const QString winners = file.path() + QStringLiteral(".corrupt-by-the-other-run");
    int races = 0;
    IniSettings store(file.path(), [&] {
        ++races;
        ASSERT_TRUE(QFile::rename(file.path(), winners));
        if (!GetParam().fresh.isEmpty()) {
            ASSERT_TRUE(write_bytes(file.path(), GetParam().fresh));
        }
    });
    EXPECT_EQ(races, 1);
    EXPECT_TRUE(store.notice().isEmpty()) << store.notice().toStdString() << ": this run moved nothing";
    EXPECT_EQ(file_bytes(winners), damaged);
    const QFileInfo path(file.path());
    EXPECT_EQ(path.dir().entryList({path.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files).join(' ').toStdString(),
              QFileInfo(winners).fileName().toStdString());

    EXPECT_EQ(store.get_int("Demo"), GetParam().fresh.isEmpty() ? std::nullopt : std::optional<std::int32_t>(1));
    EXPECT_TRUE(store.set_text("Saugarde_X8", "0101"));
    EXPECT_EQ(file.disk_value("Saugarde_X8"), "0101");
    if (!GetParam().fresh.isEmpty()) {
        EXPECT_EQ(file.disk_value("Demo"), "1") << "the other run's save is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(IniSettings, LostSetAsideRace,
                         ::testing::Values(RaceCase{"Moved_aside_only", {}},
                                           RaceCase{"Moved_aside_and_saved_anew", "[General]\nDemo=1\n"}),
                         [](const ::testing::TestParamInfo<RaceCase>& row) { return std::string(row.param.name); });

// What a writer killed between creating a lock file and filling it leaves behind.
void leave_empty_lock(const QString& path) {
    QFile lock(path);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-2), QFileDevice::FileModificationTime));
    lock.close();
}

// The lock of the file, and the lock under which QLockFile removes a stale one.
class AbandonedLocks : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(AbandonedLocks, DoNotHoldUpTheWrite) {
    SettingsFile file;
    ASSERT_TRUE(IniSettings(file.path()).set_int("Demo", 1));
    for (const char* suffix : GetParam()) leave_empty_lock(file.path() + QLatin1String(suffix));

    QElapsedTimer clock;
    clock.start();
    IniSettings store(file.path());
    EXPECT_TRUE(store.set_text("Saugarde_X8", "01"));
    EXPECT_LT(clock.elapsed(), 20000) << "waited for QLockFile's 30 s stale-lock time";
    EXPECT_EQ(file.disk_value("Saugarde_X8"), "01");
    EXPECT_FALSE(QFileInfo::exists(file.path() + QStringLiteral(".lock")));
}

INSTANTIATE_TEST_SUITE_P(IniSettings, AbandonedLocks,
                         ::testing::Values(std::vector<const char*>{".lock"},
                                           std::vector<const char*>{".lock", ".lock.rmlock"}),
                         [](const ::testing::TestParamInfo<std::vector<const char*>>& case_info) {
                             return case_info.param.size() == 1 ? std::string("EmptyLock") : std::string("EmptyLockAndRemovalLock");
                         });

}  // namespace
}  // namespace nonogram::app::testing
