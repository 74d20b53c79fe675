// The lines waiting to be solved again, first in first out, each at most once: the reasoning's
// and the builtin search's propagation both take lines from one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nonogram::complete {

class LineQueue {
public:
    LineQueue() = default;
    /// An empty queue for lines 0..line_count-1.
    explicit LineQueue(std::size_t line_count) : ring_(line_count, 0), queued_(line_count, 0) {}

    [[nodiscard]] bool empty() const { return size_ == 0; }

    /// Queues `line` unless it is already waiting. Precondition: 0 <= line < line_count.
    void push(std::int32_t line) {
        std::uint8_t& flag = queued_[static_cast<std::size_t>(line)];
        if (flag != 0) return;
        flag = 1;
        ring_[(head_ + size_) % ring_.size()] = line;
        ++size_;
    }

    /// The line queued first. Precondition: not empty.
    std::int32_t pop() {
        const std::int32_t line = ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        --size_;
        queued_[static_cast<std::size_t>(line)] = 0;
        return line;
    }

    void clear() {
        for (std::size_t i = 0; i < size_; ++i)
            queued_[static_cast<std::size_t>(ring_[(head_ + i) % ring_.size()])] = 0;
        head_ = 0;
        size_ = 0;
    }

private:
    std::vector<std::int32_t> ring_;  // each line at most once, so line_count places suffice
    std::vector<std::uint8_t> queued_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace nonogram::complete
