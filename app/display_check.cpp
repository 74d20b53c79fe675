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

using XcbConnect = void* (*)(const char* display, int* screen);
using XcbHasError = int (*)(void* connection);
using XcbDisconnect = void (*)(void* connection);

// Whether `display` names a server of this machine whose socket is there (":1", ":1.0",
// "unix:1"): one that may be resetting, worth asking again.
bool local_socket_exists(const QByteArray& display) {
    QByteArray number = display.startsWith("unix:") ? display.mid(5) : display.startsWith(':') ? display.mid(1) : "";
    if (const qsizetype dot = number.indexOf('.'); dot >= 0) number.truncate(dot);
    if (number.isEmpty()) return false;
    for (const char c : number) {
        if (c < '0' || c > '9') return false;
    }
    return ::access(("/tmp/.X11-unix/X" + number).constData(), F_OK) == 0;
}

// A connection to the X server at `display`, or none. Asked through libxcb, the library the X11
// plugin connects with, so that authorisation counts as it will for Qt; loaded here rather than
// linked, as only this check needs it. Without libxcb the plugin cannot load either.
void* x_server_connection(void* xcb, const QByteArray& display) {
    const auto connect = reinterpret_cast<XcbConnect>(::dlsym(xcb, "xcb_connect"));
    const auto has_error = reinterpret_cast<XcbHasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<XcbDisconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (connect == nullptr || has_error == nullptr || disconnect == nullptr) return nullptr;
    const bool may_be_resetting = local_socket_exists(display);
    for (int attempt = 0;; ++attempt) {
        // xcb_connect returns an object even when it fails, to be asked and freed.
        void* connection = connect(display.constData(), nullptr);
        if (connection != nullptr && has_error(connection) == 0) return connection;
        if (connection != nullptr) disconnect(connection);
        if (!may_be_resetting || attempt == 4) return nullptr;
        ::usleep(static_cast<useconds_t>(50000 << attempt));  // 50 ms, then 100, 200, 400
    }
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

DisplayCheck::DisplayCheck(int argc, char** argv) {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    QStringList platforms = chosen_platforms(argc, argv);
    // Unchosen, Qt takes X11 or Wayland by what the session offers; either may do.
    if (platforms.isEmpty()) platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")};
    QStringList silent;  // displays that were named but did not answer
    for (const QString& platform : platforms) {
        if (platform == QLatin1String("xcb")) {
            const QByteArray display = x_display(argc, argv);
            if (display.isEmpty()) continue;
            library_ = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
            if (library_ != nullptr) connection_ = x_server_connection(library_, display);
            if (connection_ != nullptr) return;
            release();
            silent.append(QStringLiteral("no X server answers at ") + quoted(QString::fromLocal8Bit(display)));
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            const QByteArray name = qgetenv("WAYLAND_DISPLAY");
            if (name.isEmpty()) continue;
            if (wayland_compositor_answers(name)) return;
            silent.append(QStringLiteral("no Wayland compositor answers at ") + quoted(QString::fromLocal8Bit(name)));
        } else {
            return;  // offscreen, vnc, eglfs ...: nothing to ask before Qt does
        }
    }
    problem_ = QStringLiteral("no display to show the window on");
    if (!silent.isEmpty()) problem_ += QStringLiteral(" (") + silent.join(QStringLiteral(", ")) + QLatin1Char(')');
    problem_ += QStringLiteral(": set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen");
#else
    (void)argc;
    (void)argv;
#endif
}

DisplayCheck::~DisplayCheck() { release(); }

void DisplayCheck::release() {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    if (connection_ != nullptr) {
        if (const auto disconnect = reinterpret_cast<XcbDisconnect>(::dlsym(library_, "xcb_disconnect"))) {
            disconnect(connection_);
        }
        connection_ = nullptr;
    }
    if (library_ != nullptr) ::dlclose(library_);
    library_ = nullptr;
#endif
}

}  // namespace nonogram::app
