// nonogram-app as a program: no display or one that does not answer, a display that does, a
// screenshot, a damaged settings file, a FIFO as the settings file, an unknown screen, the start
// measure.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

// Launches the built nonogram-app as a child process and judges it from outside, by its exit code,
// its two output streams and the files it leaves. run_app carries out each launch and packs the
// outcome into this struct, so the tests differ mainly in the arguments and environment they pass.
// without_display is the usual starting environment, to which some tests add a display that stays
// silent or one served by Xvfb. app_lines then picks the program's own messages out of stderr. The
// tests that need Xvfb skip themselves when it does not start.
struct AppRun {
    // -1 stands for a run with no exit code of its own: it never started, ran out of time or
    // crashed. The tests expect 0, 1 or 2, so it fails their checks.
    int exit_code = -1;
    QString out;
    QString err;
};

AppRun run_app(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    // Replaces the child's whole environment, so a variable removed from `environment` is really
    // absent in the app and not inherited from the test process.
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NONOGRAM_BIN_DIR "/nonogram-app"), arguments);
    AppRun run;
    // The limit turns a hanging app into a failed test. waitForFinished also answers false when
    // the program could not be started. After the kill, the second wait lets the child be gone
    // before the QProcess is destroyed; both output texts stay empty in that case.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode means something only after a normal exit, so an abort inside Qt is reported as -1
    // and cannot pass for one of the app's own codes.
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The test's environment without any way to reach a display.
QProcessEnvironment without_display() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM has to go as well: a test run started with it set to offscreen would pass it
    // on, and the app would have a platform to run on after all.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    return environment;
}

// Qt's own notes on stderr (XDG_RUNTIME_DIR and the like) are not the app's.
QStringList app_lines(const QString& err) {
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Keeps only lines that carry the program's prefix. If a message were broken by a line
        // feed, its second part would be dropped here, which the tests on quoted names make use
        // of.
        if (line.startsWith(QLatin1String("nonogram-app:"))) lines.append(line);
    }
    return lines;
}

// An X display number no server is expected to serve.
constexpr const char* silent_x_display = ":4171";

// One launch without a usable display. A variable given as nullptr is left out of the environment
// altogether, not set to an empty text.
struct NoDisplayCase {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM, or nullptr for none
    const char* display;   // DISPLAY, or nullptr for none
    const char* wayland;   // WAYLAND_DISPLAY, or nullptr for none
    const char* named;     // what the message says did not answer, or nullptr
};

// googletest finds this through the argument's namespace and prints the case's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// The first four name no display; the others name one that does not answer, where Qt itself
// aborts the process.
TEST_P(NoDisplay, ItSaysSoInOneLineAndFails) {
    const NoDisplayCase& c = GetParam();
    SettingsFile settings;
    QProcessEnvironment environment = without_display();
    const std::pair<const char*, const char*> variables[] = {
        {"QT_QPA_PLATFORM", c.platform}, {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}};
    for (const auto& [name, value] : variables) {
        if (value != nullptr) environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    // Neither --screenshot nor --measure-start is given, since both also work without a display
    // and the run would then succeed.
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path()}, environment);
    EXPECT_EQ(run.exit_code, 2);
    // Counts over all of stderr, not over app_lines, so that a line added by Qt fails the test as
    // well as a second one from the app.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QLatin1String("nonogram-app: no display"))) << run.err.toStdString();
    if (c.named != nullptr) {
        EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << run.err.toStdString();
    }
}

// "wayland;xcb:nodpi" is a list of platforms to try in order, the second with a parameter after
// its colon, so the display check has to cope with both forms. The lambda at the end names each
// test after its case; such names must be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AppMain, NoDisplay,
    ::testing::Values(NoDisplayCase{"NothingChosen", nullptr, nullptr, nullptr, nullptr},
                      NoDisplayCase{"X11", "xcb", nullptr, nullptr, nullptr},
                      NoDisplayCase{"Wayland", "wayland", nullptr, nullptr, nullptr},
                      NoDisplayCase{"WaylandThenX11", "wayland;xcb:nodpi", nullptr, nullptr, nullptr},
                      NoDisplayCase{"DisplayWithoutXServer", nullptr, silent_x_display, nullptr, "\":4171\""},
                      NoDisplayCase{"X11ChosenDisplayWithoutXServer", "xcb", silent_x_display, nullptr, "\":4171\""},
                      NoDisplayCase{"WaylandSocketWithoutCompositor", "wayland", nullptr, "/nonexistent/wayland-9",
                                    "\"/nonexistent/wayland-9\""},
                      NoDisplayCase{"NeitherAnswers", nullptr, silent_x_display, "/nonexistent/wayland-9",
                                    "no Wayland compositor answers"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& row) { return std::string(row.param.name); });

// Xvfb's display number on the pipe it is told to write it to; -1 when it did not start. Without
// -noreset (`resets`), Xvfb resets when its last client leaves, and refuses connections while it
// does.
int start_xvfb(QProcess& xvfb, bool resets = false) {
    // With -displayfd the server picks a free number itself, so test runs side by side do not
    // clash over one. It writes the number once it is ready for clients, which makes the read
    // below a wait for readiness too. Descriptor 1 is its stdout, the channel QProcess reads.
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")};
    if (!resets) arguments.append(QStringLiteral("-noreset"));
    xvfb.start(QStringLiteral("Xvfb"), arguments);
    if (!xvfb.waitForStarted(5000) || !xvfb.waitForReadyRead(10000)) return -1;
    bool ok = false;
    // toInt answers 0 for a text that is no number, and 0 is also a valid display number; `ok`
    // tells the two apart.
    const int number = xvfb.readLine().trimmed().toInt(&ok);
    return ok ? number : -1;
}

// The environment of the app on the X server at `display`.
QProcessEnvironment on_x_display(int display, const QTemporaryDir& folder) {
    QProcessEnvironment environment = without_display();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    // Named outright because --measure-start can also succeed with no display, as the last test
    // shows; this ties the run to the X server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));  // Xvfb may lack GLX
    // Under LeakSanitizer: libdbus, which the X11 plugin loads, leaves a buffer at exit.
    QFile suppressions(folder.filePath(QStringLiteral("lsan.supp")));
    if (suppressions.open(QIODevice::WriteOnly)) suppressions.write("leak:libdbus-1.so\n");
    // Closing flushes the line to disk before the app starts and reads it. The file lies in
    // `folder`, so the caller must keep that folder alive until its last run has ended.
    suppressions.close();
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions.fileName());
    return environment;
}

TEST(AppMain, AnXServerThatAnswersIsUsed) {
    QProcess xvfb;
    const int display = start_xvfb(xvfb);
    // A machine without Xvfb says nothing about the app, so the test is skipped there, not failed.
    if (display < 0) GTEST_SKIP() << "no Xvfb to serve a display";
    SettingsFile settings;
    QTemporaryDir folder;
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--measure-start")},
                               on_x_display(display, folder));
    // terminate asks the server to leave by itself, so it can clear away its lock file and socket;
    // the wait gives it time to do so before the QProcess is destroyed, which would kill it.
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QLatin1String("first frame after "))) << run.out.toStdString();
}

// An X server with no other client resets as each run leaves it, and the display check was its
// last client just before Qt connected: launches aborted with "could not connect to display".
TEST(AppMain, AnXServerThatResetsWhenItsLastClientLeavesTakesEveryLaunch) {
    QProcess xvfb;
    const int display = start_xvfb(xvfb, true);
    if (display < 0) GTEST_SKIP() << "no Xvfb to serve a display";
    SettingsFile settings;
    QTemporaryDir folder;
    const QProcessEnvironment environment = on_x_display(display, folder);
    // Whether a launch meets the server during a reset is a matter of timing, so one success would
    // prove little. EXPECT lets the remaining launches run after a failure, and the message tells
    // which of them failed.
    for (int launch = 0; launch < 12; ++launch) {
        const AppRun run =
            run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--measure-start")}, environment);
        EXPECT_EQ(run.exit_code, 0) << "launch " << launch << ": " << run.err.toStdString();
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}

TEST(AppMain, ScreenshotWritesTheFirstShownScreenWithoutADisplay) {
    SettingsFile settings;
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("menu.png"));
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screen"),
                             QStringLiteral("Niveau_X10"), QStringLiteral("--screenshot"), png},
                            without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QImage image(png);
    // QImage is null both when the file is missing and when it cannot be decoded, so this covers a
    // screenshot that was never written.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(450, 800));
}

TEST(AppMain, ADamagedSettingsFileIsReportedInOneLineAndTheAppRunsOn) {
    SettingsFile settings;
    {
        // The inner block closes the file, and so puts its bytes on disk, before the app is
        // started on it.
        QFile file(settings.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text breaks off inside a key, with neither '=' nor a line feed after it, the way an
        // interrupted write would leave a file. The entry before it is whole.
        file.write("[General]\nDemo=1\nSaugar");
    }
    QTemporaryDir folder;
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screenshot"),
                                folder.filePath(QStringLiteral("menu.png"))},
                               without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QStringList lines = app_lines(run.err);
    // ASSERT, because front() on an empty list below would be undefined.
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    // The message has to give the settings path followed by ".corrupt-"; what comes after that is
    // left open.
    EXPECT_TRUE(lines.front().contains(settings.path() + QStringLiteral(".corrupt-"))) << lines.front().toStdString();
}

TEST(AppMain, AFifoGivenAsTheSettingsFileIsReportedInOneLineAndDoesNotHoldTheStart) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here. An app that simply opened its settings would hang until run_app gives up and
    // reports -1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    const AppRun run = run_app({QStringLiteral("--settings"), path, QStringLiteral("--screenshot"),
                                folder.filePath(QStringLiteral("menu.png"))},
                               without_display());
    ASSERT_EQ(run.exit_code, 0) << "the app did not get past its settings file: " << run.err.toStdString();
    const QStringList lines = app_lines(run.err);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines.front().contains(path)) << lines.front().toStdString();
    struct stat node {};
    // Saving settings by writing a new file and renaming it over the old one would put a regular
    // file in the FIFO's place, so the node's type is checked after the run.
    EXPECT_TRUE(::stat(QFile::encodeName(path).constData(), &node) == 0 && S_ISFIFO(node.st_mode)) << "the FIFO was replaced";
}

// A name that a message shows, made of what would break its line and act on a terminal: the
// message shows it escaped, in quotes, on the one line of the message.
const QString hostile_name = QStringLiteral("a\nb\x1b[31mc");
// The doubled backslashes make this the printable spelling: a backslash and an n for the line
// feed, a backslash and x1b for the escape character.
const QString hostile_name_escaped = QStringLiteral("a\\nb\\x1b[31mc");

// Each case brings the hostile name into a message by another way: a settings path, a screen name,
// a screenshot path or a display address.
struct NameCase {
    const char* name;
    // Sets up the run in `folder`; returns its arguments and changes its environment.
    QStringList (*arrange)(const QTemporaryDir& folder, QProcessEnvironment& environment);
    int exit_code;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

QString settings_named_hostile(const QTemporaryDir& folder) { return folder.filePath(hostile_name + ".ini"); }

QStringList damaged_settings_file(const QTemporaryDir& folder, QProcessEnvironment&) {
    write_bytes(settings_named_hostile(folder), "[General\n\0x\n");
    return {QStringLiteral("--settings"), settings_named_hostile(folder), QStringLiteral("--screenshot"),
            folder.filePath(QStringLiteral("menu.png"))};
}

QStringList fifo_settings_file(const QTemporaryDir& folder, QProcessEnvironment&) {
    ::mkfifo(QFile::encodeName(settings_named_hostile(folder)).constData(), 0644);
    return {QStringLiteral("--settings"), settings_named_hostile(folder), QStringLiteral("--screenshot"),
            folder.filePath(QStringLiteral("menu.png"))};
}

QStringList unknown_screen(const QTemporaryDir& folder, QProcessEnvironment&) {
    return {QStringLiteral("--settings"), folder.filePath(QStringLiteral("settings.ini")), QStringLiteral("--screen"),
            hostile_name, QStringLiteral("--screenshot"), folder.filePath(QStringLiteral("menu.png"))};
}

QStringList unwritable_screenshot(const QTemporaryDir& folder, QProcessEnvironment&) {
    // Nothing creates the folder "missing", so the picture cannot be written, and the path that
    // the message shows ends in the hostile name.
    return {QStringLiteral("--settings"), folder.filePath(QStringLiteral("settings.ini")), QStringLiteral("--screen"),
            QStringLiteral("Niveau_X8"), QStringLiteral("--screenshot"),
            folder.filePath(QStringLiteral("missing/") + hostile_name + QStringLiteral(".png"))};
}

QStringList silent_wayland_display(const QTemporaryDir& folder, QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The path is absolute, so it is taken as the socket itself, and the new folder holds no such
    // socket. No screenshot is asked for, as that would run without a display.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), folder.filePath(hostile_name));
    return {QStringLiteral("--settings"), folder.filePath(QStringLiteral("settings.ini"))};
}

class NamesInMessages : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesInMessages, AreQuotedAndEscapedOnTheMessagesLine) {
    QTemporaryDir folder;
    QProcessEnvironment environment = without_display();
    const QStringList arguments = GetParam().arrange(folder, environment);
    const AppRun run = run_app(arguments, environment);
    EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.err.toStdString();
    // Looks for the bare escape character in all of stderr, Qt's lines included, while the next
    // check looks for the whole raw name. A name with only its line feed left raw would pass both;
    // it is caught by the last check, which needs the full escaped name on one line.
    EXPECT_FALSE(run.err.contains(QChar(0x1b))) << "an escape character reached the terminal";
    EXPECT_FALSE(run.err.contains(hostile_name)) << run.err.toStdString();
    // In quotes, with whatever else the quoted name holds (the folder of a file).
    const QRegularExpression in_quotes(QStringLiteral("\"[^\"]*") + QRegularExpression::escape(hostile_name_escaped) +
                                       QStringLiteral("[^\"]*\""));
    // The parts that match anything but a quote allow a folder before the name and an ending such
    // as ".ini" after it, inside the same pair of quotes. Exactly one line may match, so a message
    // given twice fails too.
    EXPECT_EQ(app_lines(run.err).filter(in_quotes).size(), 1) << run.err.toStdString();
}

// The codes follow what the app can still do: 0 when it runs on despite its settings file, 1 when
// the screen or the screenshot asked for cannot be had, 2 when no display answers.
INSTANTIATE_TEST_SUITE_P(AppMain, NamesInMessages,
                         ::testing::Values(NameCase{"Damaged_settings_file", damaged_settings_file, 0},
                                           NameCase{"Fifo_as_settings_file", fifo_settings_file, 0},
                                           NameCase{"Unknown_screen", unknown_screen, 1},
                                           NameCase{"Screenshot_that_cannot_be_written", unwritable_screenshot, 1},
                                           NameCase{"Wayland_display_that_does_not_answer", silent_wayland_display, 2}),
                         [](const ::testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });

class UnknownScreen : public ::testing::TestWithParam<const char*> {};

// Names next to those of real screens: a side beyond 30, a square written as a rectangle.
TEST_P(UnknownScreen, IsAnErrorMessage) {
    SettingsFile settings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without --screenshot the app needs a platform to show its window on. The offscreen one is
    // always there, so exit code 1 comes from the screen's name, not code 2 from a missing
    // display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screen"),
                             QLatin1String(GetParam())},
                            environment);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(app_lines(run.err).join('\n').contains(QLatin1String(GetParam()))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownScreen, ::testing::Values("Niveau_X31", "Niveau_X9x9", "Niveau_X15"),
                         [](const ::testing::TestParamInfo<const char*>& row) { return std::string(row.param); });

class ScreenOption : public ::testing::TestWithParam<const char*> {};

// The settings file is new, so the tutorial is not marked as finished in it, and the named screen
// must still open without a message. The picture is checked for being readable, not for what it
// shows.
TEST_P(ScreenOption, OpensTheScreenStraightAway) {
    SettingsFile settings;
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("screen.png"));
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screen"),
                             QLatin1String(GetParam()), QStringLiteral("--screenshot"), png},
                            without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(app_lines(run.err).isEmpty()) << run.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
}

// Covers sides of 2 and 30, squares and rectangles, the latter with the longer side named first
// and named second.
INSTANTIATE_TEST_SUITE_P(Names, ScreenOption,
                         ::testing::Values("Size_choice", "Niveau_X2", "Niveau_X9", "Niveau_X30", "Niveau_X30x20",
                                           "Niveau_X2x30"),
                         [](const ::testing::TestParamInfo<const char*>& row) { return std::string(row.param); });

TEST(AppMain, MeasureStartPrintsTheTimeToTheFirstFrame) {
    SettingsFile settings;
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--measure-start")},
                            without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    // Only the fixed start of the line is compared, since the time after it differs from run to
    // run.
    EXPECT_TRUE(run.out.startsWith(QLatin1String("first frame after "))) << run.out.toStdString();
}

}  // namespace
}  // namespace nonogram::app::testing
