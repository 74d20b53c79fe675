// Standard input through read(2), so that a failed read is told from the end of the input and
// keeps the system's reason.
#pragma once

#include <array>
#include <streambuf>

namespace nonogram::cli {

/// A stream buffer reading a file descriptor with read(2). The C library's streams take a failed
/// read (standard input a directory, or closed) for the end of the input; this one throws a
/// std::system_error with the system's reason, which an istream whose exceptions() include
/// badbit hands on to its reader (any other istream is only set bad). A descriptor that is not
/// open when the buffer is made fails with EBADF even if a later open reuses its number.
class DescriptorInput final : public std::streambuf {
public:
    explicit DescriptorInput(int descriptor);

private:
    int_type underflow() override;

    int descriptor_;
    int closed_error_ = 0;  // errno of the check that the descriptor is open, 0 when it is
    std::array<char, 65536> buffer_{};
};

}  // namespace nonogram::cli
