// A direct-mapped table of line solves.
#include "complete/line_cache.h"

#include <algorithm>
#include <bit>

namespace nonogram::complete {

LineCache::LineCache(std::size_t words, std::size_t entries)
    : stride_(4 * std::max<std::size_t>(words, 1)),
      lines_(std::bit_ceil(std::max<std::size_t>(entries, 1)), -1),
      fits_(lines_.size(), 0),
      sizes_(lines_.size(), 0),
      words_(lines_.size() * stride_, 0) {}

std::size_t LineCache::slot(std::int32_t line, std::span<const LineWord> known) const {
    // A multiply-xorshift mix of each word (splitmix64's finalizer), folded in turn.
    std::uint64_t hash = static_cast<std::uint64_t>(static_cast<std::uint32_t>(line)) * 0x9e3779b97f4a7c15ULL;
    for (const LineWord word : known) {
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9ULL;
        hash ^= hash >> 31;
    }
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
    hash ^= hash >> 31;
    return static_cast<std::size_t>(hash) & (lines_.size() - 1);
}

bool LineCache::find(std::int32_t line, std::span<const LineWord> known, std::span<LineWord> narrowed,
                     bool& fits) const {
    if (lines_.empty() || 2 * known.size() > stride_) return false;
    const std::size_t at = slot(line, known);
    if (lines_[at] != line || sizes_[at] != known.size()) return false;
    const LineWord* const kept = words_.data() + at * stride_;
    if (!std::equal(known.begin(), known.end(), kept)) return false;
    fits = fits_[at] != 0;
    if (fits) std::copy(kept + known.size(), kept + 2 * known.size(), narrowed.begin());
    return true;
}

void LineCache::keep(std::int32_t line, std::span<const LineWord> known, std::span<const LineWord> narrowed,
                     bool fits) {
    if (lines_.empty() || 2 * known.size() > stride_) return;
    const std::size_t at = slot(line, known);
    lines_[at] = line;
    fits_[at] = fits ? 1 : 0;
    sizes_[at] = static_cast<std::uint32_t>(known.size());
    LineWord* const kept = words_.data() + at * stride_;
    std::copy(known.begin(), known.end(), kept);
    if (fits)
        std::copy(narrowed.begin(), narrowed.begin() + static_cast<std::ptrdiff_t>(known.size()), kept + known.size());
}

}  // namespace nonogram::complete
