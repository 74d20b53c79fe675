// The generator's file operations on the real disk.
#include "library/file_system.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <sys/stat.h>

#include "engine/assets.h"

namespace nonogram::library {
namespace {

// Carries out the file operations with C stdio and POSIX calls, turning a failure into a FileError
// that holds the path and the system's text for the errno value. Creating and appending share one
// write routine and differ only in the fopen mode. Reading loads the whole file before the
// callback sees a line.
std::string errno_text(int error) { return std::generic_category().message(error); }

FileError error_at(const std::string& path, int error) { return FileError{path, errno_text(error)}; }

// Writes `text` through a file opened with `mode` ("wb" empties, "ab" appends) and closes it.
// fclose is checked too: a full disk often shows only when the buffer is flushed.
std::optional<FileError> write_with_mode(const std::string& path, const char* mode, std::string_view text) {
    // Cleared first so that a value left by an earlier call is not reported; where errno stays 0,
    // EIO stands in.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return error_at(path, errno != 0 ? errno : EIO);
    bool failed = !text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size();
    int error = failed ? errno : 0;
    // The file is closed after a failed write too, but the write's error is kept as the first
    // cause.
    if (std::fclose(file) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (failed) return error_at(path, error != 0 ? error : EIO);
    return std::nullopt;
}

}  // namespace

bool DiskFileSystem::exists(const std::string& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileError> DiskFileSystem::create_empty(const std::string& path) {
    return write_with_mode(path, "wb", {});
}

std::optional<FileError> DiskFileSystem::append(const std::string& path, std::string_view text) {
    return write_with_mode(path, "ab", text);
}

std::optional<FileError> DiskFileSystem::read_lines(const std::string& path,
                                                    const std::function<void(std::string_view)>& on_line) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return error_at(path, errno);
    // Opening a directory for reading can succeed on Linux and fail only at the read, so it is
    // refused here.
    if (S_ISDIR(info.st_mode)) return error_at(path, EISDIR);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return error_at(path, errno != 0 ? errno : EIO);
    std::string text;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed) return error_at(path, error != 0 ? error : EIO);
    for_each_text_line(text, on_line);
    return std::nullopt;
}

std::optional<FileError> DiskFileSystem::create_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return std::nullopt;
    const int error = errno;
    struct stat info {};
    // EEXIST also comes back when a regular file holds the name, so only a directory counts as
    // success.
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::nullopt;
    return error_at(path, error);
}

std::string join_path(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // An empty directory gives the bare name: "" and "a.txt" give "a.txt", not "/a.txt".
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace nonogram::library
