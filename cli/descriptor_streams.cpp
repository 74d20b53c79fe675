// Reading a file descriptor for an istream, failures thrown with their reason.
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

}  // namespace nonogram::cli
