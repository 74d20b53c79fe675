// Standard input and output through read(2) and write(2), so that a failed read is told from the
// end of the input and a failed write is seen, each with the system's reason.
#pragma once

#include <array>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <system_error>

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
    // Left unset: only what read(2) put there is read, and a buffer never used (a puzzle from a
    // file) is never touched, so its pages are never faulted in at start.
    std::array<char, 65536> buffer_;
};

/// While it lives, `stream` throws when it is set bad: the exception its stream buffer threw
/// (a std::system_error from DescriptorInput, a WriteFailure from DescriptorOutput) reaches the
/// stream's user with its reason, any other failure as a std::ios::failure. Its exception mask
/// is restored afterwards. A stream already bad throws std::ios::failure at once.
class BadStreamThrows {
public:
    explicit BadStreamThrows(std::ios& stream) : stream_(stream), mask_(stream.exceptions()) {
        stream_.exceptions(mask_ | std::ios::badbit);
    }
    ~BadStreamThrows() {
        try {
            stream_.exceptions(mask_);
        } catch (const std::ios::failure&) {
            // The mask is back; it only found the stream in a state it throws for.
        }
    }
    BadStreamThrows(const BadStreamThrows&) = delete;
    BadStreamThrows& operator=(const BadStreamThrows&) = delete;

private:
    std::ios& stream_;
    std::ios::iostate mask_;
};

/// What a DescriptorOutput throws when a write fails: the system's reason as its code.
class WriteFailure : public std::system_error {
public:
    using std::system_error::system_error;
};

/// A stream buffer writing a file descriptor with write(2), flushed when full and on sync. A
/// failed write (a full disk, /dev/full, a file size limit, a closed descriptor) throws a
/// WriteFailure, which an ostream whose exceptions() include badbit hands on to its writer (any
/// other ostream is only set bad). On a regular file it first cuts off what it wrote after its
/// last line feed, so that the file ends at its last whole line (unless something else was
/// written to the file after it); on a pipe or a device nothing can be taken back, and a last
/// line may stay cut short. What is still buffered when the buffer is destroyed is dropped:
/// flush first.
class DescriptorOutput final : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor);

private:
    int_type overflow(int_type c) override;
    int sync() override;
    void drain();
    void cut_partial_line();

    int descriptor_;
    int closed_error_ = 0;  // errno of the check that the descriptor is open, 0 when it is
    bool regular_ = false;  // a regular file, which a failed write cuts back to its last whole line
    std::size_t partial_ = 0;  // bytes written since the last line feed written
    // Left unset, as DescriptorInput's: only the part written to is ever touched.
    std::array<char, 65536> buffer_;
};

}  // namespace nonogram::cli
