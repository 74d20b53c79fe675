// Reading a puzzle's text whole, within a bound, with the system's reason for any failure.
#include "cli/puzzle_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ios>
#include <string_view>
#include <system_error>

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

std::variant<Input, std::string> read_input(const std::string& path, std::istream& in) {
    if (path == "-") return read_standard_input(in);
    std::string text;
    char chunk[8192];
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "cannot read " + shown_name(path) + ": " + std::strerror(errno);
    bool oversized = false;
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
        if (text.size() > largest_puzzle_bytes) {
            oversized = true;
            break;
        }
    }
    // A directory opens but fails on the first read: report the system's reason for it.
    const int read_errno = errno;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (oversized) return too_large(shown_name(path));
    if (failed) return "cannot read " + shown_name(path) + ": " + std::strerror(read_errno);
    return Input{shown_name(path), std::move(text)};
}

std::string located(const Input& input, std::size_t file_line) {
    return file_line == 0 ? input.name : input.name + ":" + std::to_string(file_line);
}

}  // namespace nonogram::cli
