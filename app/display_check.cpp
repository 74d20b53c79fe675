// Display check before QGuiApplication: is a display named, and does it answer.
#include "app/display_check.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

#include "app/quoted.h"

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)

// The X display the X11 plugin opens: the value of -display (or --display), else DISPLAY.
QByteArray x_display(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == nullptr || argv[i + 1] == nullptr) continue;
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) return argv[i + 1];
    }
    return qgetenv("DISPLAY");
}

// Whether an X server accepts a connection at `display`. Asked through libxcb, the library the
// X11 plugin connects with, so that authorisation counts as it will for Qt; loaded here rather
// than linked, as only this check needs it. Without libxcb the plugin cannot load either.
bool x_server_answers(const QByteArray& display) {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr) return false;
    using Connect = void* (*)(const char* display, int* screen);
    using HasError = int (*)(void* connection);
    using Disconnect = void (*)(void* connection);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto has_error = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool answers = false;
    if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
        // xcb_connect returns an object even when it fails, to be asked and freed.
        void* connection = connect(display.constData(), nullptr);
        if (connection != nullptr) {
            answers = has_error(connection) == 0;
            disconnect(connection);
        }
    }
    ::dlclose(xcb);
    return answers;
}

// Whether a Wayland compositor listens on the socket WAYLAND_DISPLAY names: an absolute path, or
// a name in XDG_RUNTIME_DIR.
bool wayland_compositor_answers(const QByteArray& name) {
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

#endif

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

QString display_problem(int argc, char** argv) {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    QStringList platforms = chosen_platforms(argc, argv);
    // Unchosen, Qt takes X11 or Wayland by what the session offers; either may do.
    if (platforms.isEmpty()) platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")};
    QStringList silent;  // displays that were named but did not answer
    for (const QString& platform : platforms) {
        if (platform == QLatin1String("xcb")) {
            const QByteArray display = x_display(argc, argv);
            if (display.isEmpty()) continue;
            if (x_server_answers(display)) return {};
            silent.append(QStringLiteral("no X server answers at ") + quoted(QString::fromLocal8Bit(display)));
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            const QByteArray name = qgetenv("WAYLAND_DISPLAY");
            if (name.isEmpty()) continue;
            if (wayland_compositor_answers(name)) return {};
            silent.append(QStringLiteral("no Wayland compositor answers at ") + quoted(QString::fromLocal8Bit(name)));
        } else {
            return {};  // offscreen, vnc, eglfs ...: nothing to ask before Qt does
        }
    }
    QString problem = QStringLiteral("no display to show the window on");
    if (!silent.isEmpty()) problem += QStringLiteral(" (") + silent.join(QStringLiteral(", ")) + QLatin1Char(')');
    return problem + QStringLiteral(": set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen");
#else
    (void)argc;
    (void)argv;
    return {};
#endif
}

}  // namespace nonogram::app
