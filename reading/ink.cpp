// The adaptive threshold over sliding sums, and the labelling of ink pieces over runs.
#include "reading/ink.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nonogram::reading {
namespace {

// Sauvola's constants: how far below the mean the threshold sits where the neighbourhood is
// flat (k), and the deviation that counts as full contrast (r).
constexpr double sauvola_k = 0.2;
constexpr double sauvola_r = 128.0;
// A ridge pixel is this much darker than the pixels either side, in levels or as a share of them.
constexpr std::int32_t ridge_levels = 10;
constexpr double ridge_share = 0.08;
// A neighbourhood whose deviation is below this many grey levels holds no ink.
constexpr double flattest_ink_deviation = 6.0;

// Disjoint sets over the labels given to runs.
class Sets {
public:
    std::int32_t make() {
        parent_.push_back(static_cast<std::int32_t>(parent_.size()));
        return parent_.back();
    }
    std::int32_t find(std::int32_t label) {
        while (parent_[static_cast<std::size_t>(label)] != label) {
            auto& up = parent_[static_cast<std::size_t>(label)];
            up = parent_[static_cast<std::size_t>(up)];
            label = up;
        }
        return label;
    }
    void join(std::int32_t a, std::int32_t b) {
        a = find(a);
        b = find(b);
        if (a != b) parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<std::int32_t> parent_;
};

struct Run {
    std::int32_t y = 0;
    std::int32_t begin = 0;
    std::int32_t end = 0;  // one past the last pixel
    std::int32_t set = 0;
};

// The runs of ink of every row, each joined to the runs of the row above that it touches
// (corners included).
std::vector<Run> linked_runs(const InkImage& ink, Sets& sets) {
    std::vector<Run> runs;
    std::size_t above_begin = 0;
    std::size_t above_end = 0;
    for (std::int32_t y = 0; y < ink.height; ++y) {
        const std::size_t row_begin = runs.size();
        std::int32_t x = 0;
        while (x < ink.width) {
            if (!ink.at(x, y)) {
                ++x;
                continue;
            }
            Run run{y, x, x, sets.make()};
            while (run.end < ink.width && ink.at(run.end, y)) ++run.end;
            x = run.end;
            for (std::size_t a = above_begin; a < above_end; ++a) {
                if (runs[a].end >= run.begin && runs[a].begin <= run.end) sets.join(run.set, runs[a].set);
            }
            runs.push_back(run);
        }
        above_begin = row_begin;
        above_end = runs.size();
    }
    return runs;
}

}  // namespace

InkImage ink_of(const GreyImage& image, std::int32_t window) {
    InkImage result{
        image.width, image.height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))};
    if (image.empty()) return result;
    const std::int32_t reach = std::max(window, 3) / 2;
    // Sums of each column over the rows of the window, slid down one row at a time.
    std::vector<std::uint64_t> column_sum(static_cast<std::size_t>(image.width));
    std::vector<std::uint64_t> column_squares(static_cast<std::size_t>(image.width));
    const auto add_row = [&](std::int32_t y, bool add) {
        if (y < 0 || y >= image.height) return;
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::uint64_t level = image.at(x, y);
            if (add) {
                column_sum[static_cast<std::size_t>(x)] += level;
                column_squares[static_cast<std::size_t>(x)] += level * level;
            } else {
                column_sum[static_cast<std::size_t>(x)] -= level;
                column_squares[static_cast<std::size_t>(x)] -= level * level;
            }
        }
    };
    for (std::int32_t y = -reach; y < reach; ++y) add_row(y, true);
    for (std::int32_t y = 0; y < image.height; ++y) {
        add_row(y + reach, true);
        add_row(y - reach - 1, false);
        const std::int64_t rows = std::min(y + reach, image.height - 1) - std::max(y - reach, 0) + 1;
        std::uint64_t sum = 0;
        std::uint64_t squares = 0;
        std::int32_t low = 0;   // first column in the window sums
        std::int32_t high = 0;  // one past the last
        for (std::int32_t x = 0; x < image.width; ++x) {
            for (; high < std::min(x + reach + 1, image.width); ++high) {
                sum += column_sum[static_cast<std::size_t>(high)];
                squares += column_squares[static_cast<std::size_t>(high)];
            }
            for (; low < x - reach; ++low) {
                sum -= column_sum[static_cast<std::size_t>(low)];
                squares -= column_squares[static_cast<std::size_t>(low)];
            }
            const auto count = static_cast<double>(rows * (high - low));
            const double mean = static_cast<double>(sum) / count;
            const double variance = std::max(0.0, static_cast<double>(squares) / count - mean * mean);
            const double deviation = std::sqrt(variance);
            if (deviation < flattest_ink_deviation) continue;
            const double threshold = mean * (1.0 + sauvola_k * (deviation / sauvola_r - 1.0));
            if (image.at(x, y) < threshold) {
                result.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)] = 1;
            }
        }
    }
    return result;
}

InkImage ridges_of(const GreyImage& image, bool horizontal) {
    InkImage result{image.width, image.height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))};
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::int32_t level = image.at(x, y);
            bool ridge = false;
            for (const std::int32_t d : {2, 4, 7}) {
                if (x < d || y < d || x + d >= image.width || y + d >= image.height) continue;
                // Across the line; or, where two lines cross, the four corners around.
                std::int32_t lower = horizontal ? std::min(image.at(x, y - d), image.at(x, y + d))
                                                : std::min(image.at(x - d, y), image.at(x + d, y));
                const std::int32_t corners = std::min({image.at(x - d, y - d), image.at(x + d, y - d),
                                                       image.at(x - d, y + d), image.at(x + d, y + d)});
                lower = std::max(lower, corners);
                const auto margin = std::max(ridge_levels, static_cast<std::int32_t>(ridge_share * lower));
                if (level + margin <= lower) {
                    ridge = true;
                    break;
                }
            }
            if (ridge) {
                result.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)] = 1;
            }
        }
    }
    return result;
}

InkPieces ink_pieces(const InkImage& ink) {
    Sets sets;
    const std::vector<Run> runs = linked_runs(ink, sets);
    InkPieces result;
    result.label.assign(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height), -1);
    std::vector<std::int32_t> piece_of_set(runs.size(), -1);
    for (const Run& run : runs) {
        const auto root = static_cast<std::size_t>(sets.find(run.set));
        if (piece_of_set[root] < 0) {
            piece_of_set[root] = static_cast<std::int32_t>(result.pieces.size());
            result.pieces.push_back({{run.begin, run.y, 0, 0}, 0});
        }
        const std::int32_t index = piece_of_set[root];
        InkPiece& piece = result.pieces[static_cast<std::size_t>(index)];
        piece.box = united(piece.box.empty() ? PixelBox{run.begin, run.y, run.end - run.begin, 1} : piece.box,
                           {run.begin, run.y, run.end - run.begin, 1});
        piece.pixels += run.end - run.begin;
        const std::size_t row = static_cast<std::size_t>(run.y) * static_cast<std::size_t>(ink.width);
        std::fill(result.label.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(run.begin)),
                  result.label.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(run.end)), index);
    }
    return result;
}

}  // namespace nonogram::reading
