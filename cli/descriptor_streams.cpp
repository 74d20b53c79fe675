// Reading and writing file descriptors for iostreams, failures thrown with their reason.
#include "cli/descriptor_streams.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nonogram::cli {

DescriptorInput::DescriptorInput(int descriptor) : descriptor_(descriptor) {
    if (::fcntl(descriptor, F_GETFD) == -1) closed_error_ = errno;
}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (closed_error_ != 0) throw std::system_error(closed_error_, std::generic_category(), "read");
    ssize_t got = 0;
    do {
        got = ::read(descriptor_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw std::system_error(errno, std::generic_category(), "read");
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

DescriptorOutput::DescriptorOutput(int descriptor) : descriptor_(descriptor) {
    if (::fcntl(descriptor, F_GETFD) == -1) closed_error_ = errno;
    struct stat info {};
    regular_ = closed_error_ == 0 && ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The descriptor's offset is the end of what it last wrote, appending or not. The cut is made only
// when that is the file's end too: a line another writer appended after it is never cut.
void DescriptorOutput::cut_partial_line() {
    if (!regular_ || partial_ == 0) return;
    const off_t end = ::lseek(descriptor_, 0, SEEK_CUR);
    struct stat info {};
    if (end < 0 || static_cast<std::size_t>(end) < partial_ || ::fstat(descriptor_, &info) != 0 ||
        info.st_size != end) {
        return;
    }
    const off_t whole = end - static_cast<off_t>(partial_);
    if (::ftruncate(descriptor_, whole) == 0 && ::lseek(descriptor_, whole, SEEK_SET) == whole) partial_ = 0;
}

void DescriptorOutput::drain() {
    const char* next = pbase();
    const char* const end = pptr();
    // Emptied before any write: after a failure nothing of it is written again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (next == end) return;
    if (closed_error_ != 0) throw WriteFailure(closed_error_, std::generic_category(), "write");
    while (next < end) {
        const ssize_t written = ::write(descriptor_, next, static_cast<std::size_t>(end - next));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int reason = written < 0 ? errno : EIO;
            cut_partial_line();
            throw WriteFailure(reason, std::generic_category(), "write");
        }
        const std::string_view done(next, static_cast<std::size_t>(written));
        const std::size_t line_feed = done.rfind('\n');
        partial_ = line_feed == std::string_view::npos ? partial_ + done.size() : done.size() - line_feed - 1;
        next += written;
    }
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    drain();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorOutput::sync() {
    drain();
    return 0;
}

}  // namespace nonogram::cli
