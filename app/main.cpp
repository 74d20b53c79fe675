// nonogram-app: the phone app on the desktop, opening on the main menu.
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "app/app_session.h"
#include "app/display_check.h"

namespace {

using nonogram::app::AppOptions;
using nonogram::app::AppSession;

// Writes the window as it is now, then ends the event loop with 0, or 1 when it cannot be saved.
void save_screenshot(QQuickWindow& window, const QString& path) {
    const QImage image = window.grabWindow();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "nonogram-app: cannot write the screenshot %s\n", qPrintable(path));
        QCoreApplication::exit(1);
        return;
    }
    QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer since_start;
    since_start.start();

    const bool headless_wanted = nonogram::app::has_argument(argc, argv, "--screenshot") ||
                                 nonogram::app::has_argument(argc, argv, "--measure-start");
    nonogram::app::prefer_offscreen_if(headless_wanted, argc, argv);
    if (const QString problem = nonogram::app::display_problem(argc, argv); !problem.isEmpty()) {
        std::fprintf(stderr, "nonogram-app: %s\n", qPrintable(problem));
        return 2;
    }

    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("nonogram"));
    QCoreApplication::setApplicationName(QStringLiteral("nonogram-app"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nonogram solver: type the clues, press Go."));
    parser.addHelpOption();
    const QCommandLineOption screen_option(QStringLiteral("screen"),
                                           QStringLiteral("Open on the screen <name> (default Menu_principal)."),
                                           QStringLiteral("name"), QStringLiteral("Menu_principal"));
    const QCommandLineOption settings_option(QStringLiteral("settings"),
                                             QStringLiteral("Keep the settings in the INI file <file>."),
                                             QStringLiteral("file"));
    const QCommandLineOption assets_option(QStringLiteral("assets"),
                                           QStringLiteral("Read the combination files from <dir>."),
                                           QStringLiteral("dir"));
    const QCommandLineOption store_option(QStringLiteral("store-page"),
                                          QStringLiteral("Address the rate button opens."), QStringLiteral("url"));
    const QCommandLineOption screenshot_option(
        QStringLiteral("screenshot"), QStringLiteral("Write the first shown screen to <file> (PNG) and quit."),
        QStringLiteral("file"));
    const QCommandLineOption measure_option(
        QStringLiteral("measure-start"),
        QStringLiteral("Print the milliseconds from start to the first shown frame, then quit."));
    parser.addOptions({screen_option, settings_option, assets_option, store_option, screenshot_option, measure_option});
    parser.process(application);

    AppOptions options;
    options.start_screen = parser.value(screen_option);
    options.settings_path = parser.value(settings_option);
    options.assets_dir = parser.value(assets_option);
    options.store_page = parser.value(store_option);

    AppSession session(options);
    if (const QString& notice = session.settings().notice(); !notice.isEmpty()) {
        std::fprintf(stderr, "nonogram-app: %s\n", qPrintable(notice));
    }
    QObject::connect(&session.system(), &nonogram::app::DesktopSystem::quitRequested, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    if (!session.start()) {
        for (const QString& error : session.errors()) std::fprintf(stderr, "nonogram-app: %s\n", qPrintable(error));
        return 1;
    }

    QQuickWindow& window = *session.window();
    if (parser.isSet(screenshot_option)) {
        const QString path = parser.value(screenshot_option);
        QObject::connect(&window, &QQuickWindow::frameSwapped, &application,
                         [&window, path] { QTimer::singleShot(0, &window, [&window, path] { save_screenshot(window, path); }); },
                         Qt::SingleShotConnection);
    } else if (parser.isSet(measure_option)) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &application,
            [&since_start] {
                std::printf("first frame after %.1f ms\n", static_cast<double>(since_start.nsecsElapsed()) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            Qt::SingleShotConnection);
    }
    return QGuiApplication::exec();
}
