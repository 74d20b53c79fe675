// Filesystem reading of asset files.
#include "engine/assets.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nonogram {
namespace {

// What an error of stat, open or read says stands at a path.
AssetFault fault_of_error(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:       // a folder on the way is a file
        case ENAMETOOLONG:  // no file can have such a name
            return {AssetFaultKind::Missing, {}};
        case EACCES:
        case EPERM:
            return {AssetFaultKind::PermissionDenied, {}};
        case ELOOP:
            return {AssetFaultKind::SymlinkLoop, {}};
        case ENOMEM:
            return {AssetFaultKind::ReadFailed, "out of memory"};
        default: {
            // "Input/output error" -> "input/output error", to follow a colon in a message.
            std::string reason = std::generic_category().message(error);
            if (!reason.empty() && reason.front() >= 'A' && reason.front() <= 'Z') {
                reason.front() = static_cast<char>(reason.front() - 'A' + 'a');
            }
            return {AssetFaultKind::ReadFailed, std::move(reason)};
        }
    }
}

// Nothing for a regular file; otherwise what stands there.
std::optional<AssetFault> fault_of_type(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return AssetFault{AssetFaultKind::Directory, {}};
    if (S_ISFIFO(mode)) return AssetFault{AssetFaultKind::NotRegularFile, "a FIFO"};
    if (S_ISCHR(mode)) return AssetFault{AssetFaultKind::NotRegularFile, "a character device"};
    if (S_ISBLK(mode)) return AssetFault{AssetFaultKind::NotRegularFile, "a block device"};
    if (S_ISSOCK(mode)) return AssetFault{AssetFaultKind::NotRegularFile, "a socket"};
    return AssetFault{AssetFaultKind::NotRegularFile, "of an unknown type"};
}

// An open file, closed with the object.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() { ::close(descriptor_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    [[nodiscard]] int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

void for_each_text_line(std::string_view text, const std::function<void(std::string_view)>& on_line) {
    // A plain scan: find_first_of with a two-character set costs a library call per character.
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
        on_line(text.substr(start, end - start));
        if (end == size) return;
        start = (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? end + 2 : end + 1;
    }
}

AssetText serve_whole(std::string_view text, std::size_t max_bytes) {
    if (text.size() > max_bytes) return AssetFault{AssetFaultKind::TooLarge, {}, text.size()};
    return std::string(text);
}

std::optional<AssetFault> serve_lines(std::string_view text, std::size_t max_bytes,
                                      const std::function<void(std::string_view)>& on_line) {
    if (text.size() > max_bytes) return AssetFault{AssetFaultKind::TooLarge, {}, text.size()};
    for_each_text_line(text, on_line);
    return std::nullopt;
}

AssetText read_file(const std::string& path, std::size_t max_bytes) {
    // The type first, from the path alone: a FIFO, a device or a socket is never opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fault_of_error(errno);
    if (std::optional<AssetFault> fault = fault_of_type(info.st_mode)) return std::move(*fault);
    // Something else may have taken the file's place since: open without waiting (a FIFO would
    // wait for a writer) and judge what was opened, not the path.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return fault_of_error(errno);
    const OpenFile file(descriptor);
    if (::fstat(descriptor, &info) != 0) return fault_of_error(errno);
    if (std::optional<AssetFault> fault = fault_of_type(info.st_mode)) return std::move(*fault);
    const auto size = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
    if (size > max_bytes) return AssetFault{AssetFaultKind::TooLarge, {}, size};

    // One byte more than the file's size, which the read that finds the end does not fill. The
    // file may have grown since fstat: read on while reads fill the text, never past the bound.
    const std::size_t most = max_bytes == SIZE_MAX ? SIZE_MAX : max_bytes + 1;
    std::string text;
    text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size == 0 ? 4096 : size + 1, most)));
    std::size_t got = 0;
    while (true) {
        if (got == text.size()) {
            if (got == most) return AssetFault{AssetFaultKind::TooLarge, {}, 0};
            text.resize(got < most / 2 ? 2 * got : most);
        }
        const ::ssize_t n = ::read(descriptor, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fault_of_error(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        // A regular file reads short only at its end: no read is needed to find it.
        if (got < text.size()) break;
    }
    if (got > max_bytes) return AssetFault{AssetFaultKind::TooLarge, {}, 0};
    text.resize(got);
    return text;
}

FilesystemAssets::FilesystemAssets(std::string folder, bool generated_files)
    : folder_(std::move(folder)), generated_files_(generated_files) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

AssetText FilesystemAssets::read_whole(const std::string& path, std::size_t max_bytes) const {
    return read_file(path, max_bytes);
}

std::optional<AssetFault> FilesystemAssets::read_lines(const std::string& path, std::size_t max_bytes,
                                                       const std::function<void(std::string_view)>& on_line) const {
    AssetText text = read_file(path, max_bytes);
    if (AssetFault* fault = std::get_if<AssetFault>(&text)) return std::move(*fault);
    for_each_text_line(std::get<std::string>(text), on_line);
    return std::nullopt;
}

}  // namespace nonogram
