// Display check before QGuiApplication.
#include "app/display_check.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

namespace nonogram::app {
namespace {

// The platform plugins asked for: the value of -platform (or --platform), else QT_QPA_PLATFORM, which may list
// several to try in turn ("wayland;xcb"); each may carry options after ':'.
QStringList chosen_platforms(int argc, char** argv) {
    QString chosen;
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            chosen = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    if (chosen.isEmpty()) chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    QStringList names;
    for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        names.append(entry.section(QLatin1Char(':'), 0, 0).trimmed());
    }
    return names;
}

bool platform_chosen(int argc, char** argv) { return !chosen_platforms(argc, argv).isEmpty(); }

// Whether a platform plugin has what it needs to open a window; the X11 and Wayland ones abort
// the process when their display is missing.
bool usable(const QString& platform) {
    if (platform == QLatin1String("xcb")) return !qEnvironmentVariableIsEmpty("DISPLAY");
    if (platform.startsWith(QLatin1String("wayland"))) return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return true;
}

}  // namespace

bool has_argument(int argc, char** argv, const char* name) {
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (std::strncmp(argv[i], name, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '=')) return true;
    }
    return false;
}

void prefer_offscreen_if(bool wanted, int argc, char** argv) {
    if (wanted && !platform_chosen(argc, argv)) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

const char* display_problem(int argc, char** argv) {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    const QStringList platforms = chosen_platforms(argc, argv);
    const char* problem =
        "no display to show the window on: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen";
    if (platforms.isEmpty()) {
        const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        return display ? nullptr : problem;
    }
    for (const QString& platform : platforms) {
        if (usable(platform)) return nullptr;
    }
    return problem;
#else
    (void)argc;
    (void)argv;
    return nullptr;
#endif
}

}  // namespace nonogram::app
