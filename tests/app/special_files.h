// Things other than a regular file, made in a temporary folder under a name of the test's: the
// path, or empty when this machine does not let the test make one.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace nonogram::app::testing {

inline QString make_fifo(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? path : QString();
}

/// A character device of `major`, `minor`: a copy of /dev/null is 1, 3; of /dev/zero 1, 5.
inline QString make_device_node(const QTemporaryDir& folder, const QString& name, unsigned major, unsigned minor) {
    const QString path = folder.filePath(name);
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0644, makedev(major, minor)) == 0 ? path : QString();
}

/// A socket's file, bound and closed: the file stays.
inline QString make_unix_socket(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return {};
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0) return {};
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound ? path : QString();
}

/// A symbolic link to `target`, itself made by one of the above (empty: nothing is made).
inline QString make_link(const QTemporaryDir& folder, const QString& name, const QString& target) {
    if (target.isEmpty()) return {};
    const QString path = folder.filePath(name);
    return QFile::link(target, path) ? path : QString();
}

}  // namespace nonogram::app::testing
