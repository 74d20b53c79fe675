// Reading and writing file descriptors for iostreams, failures thrown with their reason.
#include "cli/descriptor_streams.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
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
    setp(buffer_.data(), buffer_.data() + buffer_.size());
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
        if (written <= 0) throw WriteFailure(written < 0 ? errno : EIO, std::generic_category(), "write");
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
