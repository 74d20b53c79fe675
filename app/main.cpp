// nonogram-app: the phone app on the desktop, opening on the main menu.
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

#include "app/app_session.h"
#include "app/display_check.h"
#if NONOGRAM_TEST_EXPORTS
#include "app/unattended_run.h"
#endif

int main(int argc, char** argv) {
#if NONOGRAM_TEST_EXPORTS
    // The runs the tests and the benchmarks start with nobody at the app (--screenshot,
    // --measure-start), offscreen unless a platform is chosen.
    QElapsedTimer since_start;
    since_start.start();
    nonogram::app::prefer_offscreen_if(nonogram::app::UnattendedRun::requested(argc, argv), argc, argv);
#endif
    nonogram::app::DisplayCheck display(argc, argv);
    if (!display.problem().isEmpty()) {
        std::fprintf(stderr, "nonogram-app: %s\n", qPrintable(display.problem()));
        return 2;
    }

    QGuiApplication application(argc, argv);
    display.release();  // the platform plugin has its own connection now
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
    parser.addOptions({screen_option, settings_option, assets_option, store_option});
#if NONOGRAM_TEST_EXPORTS
    const nonogram::app::UnattendedRun unattended(parser);
#endif
    parser.process(application);

    nonogram::app::AppOptions options;
    options.start_screen = parser.value(screen_option);
    options.settings_path = parser.value(settings_option);
    options.assets_dir = parser.value(assets_option);
    options.store_page = parser.value(store_option);

    nonogram::app::AppSession session(options);
    if (const QString& notice = session.settings().notice(); !notice.isEmpty()) {
        std::fprintf(stderr, "nonogram-app: %s\n", qPrintable(notice));
    }
    QObject::connect(&session.system(), &nonogram::app::QtSystem::quitRequested, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    if (!session.start()) {
        for (const QString& error : session.errors()) std::fprintf(stderr, "nonogram-app: %s\n", qPrintable(error));
        return 1;
    }
#if NONOGRAM_TEST_EXPORTS
    unattended.arm(*session.window(), since_start);
#endif
    return QGuiApplication::exec();
}
