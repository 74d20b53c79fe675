// Display check before QGuiApplication.
#include "app/display_check.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

namespace nonogram::app {
namespace {

bool platform_chosen(int argc, char** argv) {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || has_argument(argc, argv, "-platform");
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
    if (platform_chosen(argc, argv)) return nullptr;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return "no display to show the window on: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen";
    }
    return nullptr;
#else
    (void)argc;
    (void)argv;
    return nullptr;
#endif
}

}  // namespace nonogram::app
