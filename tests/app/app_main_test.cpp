// nonogram-app as a program: no display, a screenshot, an unknown screen, the start measure.
#include <gtest/gtest.h>

#include <ostream>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app_harness.h"

namespace nonogram::app::testing {
namespace {

struct AppRun {
    int exit_code = -1;
    QString out;
    QString err;
};

AppRun run_app(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NONOGRAM_BIN_DIR "/nonogram-app"), arguments);
    AppRun run;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The test's environment without any way to reach a display.
QProcessEnvironment without_display() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    return environment;
}

// Qt's own notes on stderr (XDG_RUNTIME_DIR and the like) are not the app's.
QStringList app_lines(const QString& err) {
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("nonogram-app:"))) lines.append(line);
    }
    return lines;
}

struct NoDisplayCase {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM, or nullptr for none
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, ItSaysSoInOneLineAndFails) {
    SettingsFile settings;
    QProcessEnvironment environment = without_display();
    if (GetParam().platform != nullptr) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(GetParam().platform));
    }
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path()}, environment);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QLatin1String("nonogram-app: no display"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AppMain, NoDisplay,
                         ::testing::Values(NoDisplayCase{"NothingChosen", nullptr}, NoDisplayCase{"X11", "xcb"},
                                           NoDisplayCase{"Wayland", "wayland"},
                                           NoDisplayCase{"WaylandThenX11", "wayland;xcb:nodpi"}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& row) { return std::string(row.param.name); });

TEST(AppMain, ScreenshotWritesTheFirstShownScreenWithoutADisplay) {
    SettingsFile settings;
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("menu.png"));
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screen"),
                             QStringLiteral("Niveau_X10"), QStringLiteral("--screenshot"), png},
                            without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(450, 800));
}

TEST(AppMain, ADamagedSettingsFileIsReportedInOneLineAndTheAppRunsOn) {
    SettingsFile settings;
    {
        QFile file(settings.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nDemo=1\nSaugar");
    }
    QTemporaryDir folder;
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screenshot"),
                                folder.filePath(QStringLiteral("menu.png"))},
                               without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QStringList lines = app_lines(run.err);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines.front().contains(settings.path() + QStringLiteral(".corrupt-"))) << lines.front().toStdString();
}

TEST(AppMain, UnknownScreenIsAnErrorMessage) {
    SettingsFile settings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--screen"),
                             QStringLiteral("Niveau_X9")},
                            environment);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(app_lines(run.err).join('\n').contains(QLatin1String("Niveau_X9"))) << run.err.toStdString();
}

TEST(AppMain, MeasureStartPrintsTheTimeToTheFirstFrame) {
    SettingsFile settings;
    const AppRun run = run_app({QStringLiteral("--settings"), settings.path(), QStringLiteral("--measure-start")},
                            without_display());
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QLatin1String("first frame after "))) << run.out.toStdString();
}

}  // namespace
}  // namespace nonogram::app::testing
