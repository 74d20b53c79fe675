// Runs of the app that end after their first shown frame.
#include "app/unattended_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

#include "app/display_check.h"
#include "app/quoted.h"

namespace nonogram::app {
namespace {

// Writes the window as it is now, then ends the event loop with 0, or 1 when it cannot be saved.
void save_screenshot(QQuickWindow& window, const QString& path) {
    const QImage image = window.grabWindow();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "nonogram-app: cannot write the screenshot %s\n", qPrintable(quoted(path)));
        QCoreApplication::exit(1);
        return;
    }
    QCoreApplication::exit(0);
}

}  // namespace

bool UnattendedRun::requested(int argc, char** argv) {
    return has_argument(argc, argv, "--screenshot") || has_argument(argc, argv, "--measure-start");
}

UnattendedRun::UnattendedRun(QCommandLineParser& parser)
    : parser_(parser),
      screenshot_(QStringLiteral("screenshot"),
                  QStringLiteral("Unattended run: write the first shown screen to <file> (PNG) and quit."),
                  QStringLiteral("file")),
      measure_start_(QStringLiteral("measure-start"),
                     QStringLiteral("Unattended run: print the milliseconds from start to the first shown frame, "
                                    "then quit.")) {
    parser_.addOptions({screenshot_, measure_start_});
}

void UnattendedRun::arm(QQuickWindow& window, const QElapsedTimer& since_start) const {
    if (parser_.isSet(screenshot_)) {
        const QString path = parser_.value(screenshot_);
        // The frame is grabbed once the frame that showed it has been handed over.
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&window, path] { QTimer::singleShot(0, &window, [&window, path] { save_screenshot(window, path); }); },
            Qt::SingleShotConnection);
    } else if (parser_.isSet(measure_start_)) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&since_start] {
                std::printf("first frame after %.1f ms\n", static_cast<double>(since_start.nsecsElapsed()) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            Qt::SingleShotConnection);
    }
}

}  // namespace nonogram::app
