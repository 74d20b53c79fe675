// Reading a puzzle's text whole, within a bound, with the system's reason for any failure: a file
// with read(2) straight into the text, standard input through its stream.
#include "cli/puzzle_input.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ios>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "cli/descriptor_streams.h"
#include "engine/shown_name.h"

namespace nonogram::cli {
namespace {

constexpr std::string_view stdin_name = "<stdin>";

std::string too_large(const std::string& shown) {
    return shown + " is larger than " + std::to_string(largest_puzzle_bytes >> 20) + " MiB: not a puzzle file";
}

std::variant<Input, std::string> read_standard_input(std::istream& in) {
    // A stream already bad would throw when asked to; it cannot be read either way.
    if (in.bad()) return "cannot read standard input";
    std::string text;
    char chunk[8192];
    try {
        const BadStreamThrows thrown(in);
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
            if (text.size() > largest_puzzle_bytes) return too_large("standard input");
        }
    } catch (const std::ios::failure&) {
        return "cannot read standard input";
    } catch (const std::system_error& failure) {
        return "cannot read standard input: " + failure.code().message();
    }
    if (in.bad()) return "cannot read standard input";
    return Input{std::string(stdin_name), std::move(text)};
}

}  // namespace

DescriptorRead read_descriptor(int descriptor, std::string& text) {
    // Through a buffer on the stack, of which a small file touches one page.
    char chunk[16384];
    while (true) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return DescriptorRead{false, errno};
        if (got == 0) return {};
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > largest_puzzle_bytes) return DescriptorRead{true, 0};
    }
}

std::variant<Input, std::string> read_input(const std::string& path, std::istream& in) {
    if (path == "-") return read_standard_input(in);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return "cannot read " + shown_name(path) + ": " + std::strerror(errno);
    std::string text;
    // A directory opens but fails on the first read: its reason is reported.
    const DescriptorRead read = read_descriptor(file, text);
    ::close(file);
    if (read.oversized) return too_large(shown_name(path));
    if (read.error != 0) return "cannot read " + shown_name(path) + ": " + std::strerror(read.error);
    return Input{shown_name(path), std::move(text)};
}

std::string located(const Input& input, std::size_t file_line) {
    return file_line == 0 ? input.name : input.name + ":" + std::to_string(file_line);
}

}  // namespace nonogram::cli
