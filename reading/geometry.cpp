// Line fits, homographies and resampling through them.
#include "reading/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace nonogram::reading {
namespace {

// Pairs of points tried by fit_line: enough that a line holding a third of the points is met
// with near certainty, few enough to stay cheap on thousands of points.
constexpr std::size_t fit_trials = 400;

// Solves the n x n system a x = b in place by Gaussian elimination with partial pivoting;
// false when it is singular.
template <std::size_t n>
bool solve(std::array<std::array<double, n + 1>, n>& rows) {
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t r = column + 1; r < n; ++r) {
            if (std::abs(rows[r][column]) > std::abs(rows[pivot][column])) pivot = r;
        }
        if (std::abs(rows[pivot][column]) < 1e-12) return false;
        std::swap(rows[pivot], rows[column]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == column) continue;
            const double factor = rows[r][column] / rows[column][column];
            for (std::size_t c = column; c <= n; ++c) rows[r][c] -= factor * rows[column][c];
        }
    }
    for (std::size_t r = 0; r < n; ++r) rows[r][n] /= rows[r][r];
    return true;
}

// The least-squares line through `points` (the total least squares: the direction of the
// largest spread).
std::optional<Line> least_squares_line(const std::vector<Point>& points) {
    if (points.size() < 2) return std::nullopt;
    double mean_x = 0;
    double mean_y = 0;
    for (const Point& p : points) {
        mean_x += p.x;
        mean_y += p.y;
    }
    mean_x /= static_cast<double>(points.size());
    mean_y /= static_cast<double>(points.size());
    double xx = 0;
    double xy = 0;
    double yy = 0;
    for (const Point& p : points) {
        xx += (p.x - mean_x) * (p.x - mean_x);
        xy += (p.x - mean_x) * (p.y - mean_y);
        yy += (p.y - mean_y) * (p.y - mean_y);
    }
    if (xx + yy <= 0) return std::nullopt;
    // The normal is the direction of the smallest spread.
    const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
    const double normal_x = -std::sin(angle);
    const double normal_y = std::cos(angle);
    return Line{normal_x, normal_y, normal_x * mean_x + normal_y * mean_y};
}

}  // namespace

std::optional<Line> line_through(Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-9) return std::nullopt;
    const double normal_x = -dy / length;
    const double normal_y = dx / length;
    return Line{normal_x, normal_y, normal_x * a.x + normal_y * a.y};
}

std::optional<Point> crossing(const Line& a, const Line& b) {
    const double determinant = a.normal_x * b.normal_y - a.normal_y * b.normal_x;
    if (std::abs(determinant) < 1e-9) return std::nullopt;
    return Point{(a.offset * b.normal_y - a.normal_y * b.offset) / determinant,
                 (a.normal_x * b.offset - a.offset * b.normal_x) / determinant};
}

std::optional<Line> fit_line(std::span<const Point> points, double tolerance) {
    if (points.size() < 2) return std::nullopt;
    const std::size_t n = points.size();
    std::optional<Line> best;
    std::size_t best_count = 0;
    // A fixed pattern of pairs, spread over the whole list: i runs through it by a stride prime to
    // n, j at varying distances from i.
    for (std::size_t trial = 0; trial < fit_trials; ++trial) {
        const std::size_t i = (trial * 7919) % n;
        const std::size_t j = (i + 1 + (trial * 104729 + trial * trial * 31) % (n - 1)) % n;
        const std::optional<Line> line = line_through(points[i], points[j]);
        if (!line) continue;
        std::size_t count = 0;
        for (const Point& p : points) count += std::abs(line->distance(p)) <= tolerance ? 1 : 0;
        if (count > best_count) {
            best_count = count;
            best = line;
        }
        if (n <= 2) break;
    }
    if (!best) return std::nullopt;
    std::vector<Point> near;
    for (const Point& p : points) {
        if (std::abs(best->distance(p)) <= tolerance) near.push_back(p);
    }
    const std::optional<Line> refitted = least_squares_line(near);
    return refitted ? refitted : best;
}

std::optional<Homography> Homography::mapping(const std::array<Point, 4>& from, const std::array<Point, 4>& to) {
    // h33 = 1; two equations per pair of points.
    std::array<std::array<double, 9>, 8> rows{};
    for (std::size_t k = 0; k < 4; ++k) {
        const double x = from[k].x;
        const double y = from[k].y;
        const double u = to[k].x;
        const double v = to[k].y;
        rows[2 * k] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        rows[2 * k + 1] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
    }
    if (!solve<8>(rows)) return std::nullopt;
    Homography map;
    for (std::size_t k = 0; k < 8; ++k) {
        if (!std::isfinite(rows[k][8])) return std::nullopt;
        map.m_[k] = rows[k][8];
    }
    map.m_[8] = 1;
    // Four points of which three are on a line give a map that folds the plane: no inverse.
    if (!map.inverse()) return std::nullopt;
    return map;
}

Homography Homography::scaling(double scale, double dx, double dy) {
    Homography map;
    map.m_ = {scale, 0, dx, 0, scale, dy, 0, 0, 1};
    return map;
}

Point Homography::apply(Point p) const {
    const double w = m_[6] * p.x + m_[7] * p.y + m_[8];
    const double safe_w = std::abs(w) < 1e-12 ? (w < 0 ? -1e-12 : 1e-12) : w;
    return {(m_[0] * p.x + m_[1] * p.y + m_[2]) / safe_w, (m_[3] * p.x + m_[4] * p.y + m_[5]) / safe_w};
}

std::optional<Homography> Homography::inverse() const {
    const auto& m = m_;
    const std::array<double, 9> adjugate{
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const double determinant = m[0] * adjugate[0] + m[1] * adjugate[3] + m[2] * adjugate[6];
    // Singular, measured against the size of the entries (a map of large pictures has large ones).
    double largest = 0;
    for (const double entry : m) largest = std::max(largest, std::abs(entry));
    if (!std::isfinite(determinant) || std::abs(determinant) <= 1e-12 * largest * largest * largest)
        return std::nullopt;
    Homography result;
    for (std::size_t k = 0; k < 9; ++k) result.m_[k] = adjugate[k] / determinant;
    return result;
}

Homography Homography::after(const Homography& first) const {
    Homography result;
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            double sum = 0;
            for (std::size_t k = 0; k < 3; ++k) sum += m_[r * 3 + k] * first.m_[k * 3 + c];
            result.m_[r * 3 + c] = sum;
        }
    }
    return result;
}

GreyImage warped(const GreyImage& source, const Homography& to_source, std::int32_t width, std::int32_t height,
                 std::uint8_t outside) {
    GreyImage result(width, height, outside);
    for (std::int32_t y = 0; y < result.height; ++y) {
        for (std::int32_t x = 0; x < result.width; ++x) {
            const Point at = to_source.apply({x + 0.5, y + 0.5});
            const double level = sample_bilinear(source, at.x, at.y, outside);
            result.set(x, y, static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L)));
        }
    }
    return result;
}

PixelBox mapped_box(const PixelBox& box, const Homography& map) {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
    for (const Point corner : {Point{static_cast<double>(box.left), static_cast<double>(box.top)},
                               Point{static_cast<double>(box.right()), static_cast<double>(box.top)},
                               Point{static_cast<double>(box.left), static_cast<double>(box.bottom())},
                               Point{static_cast<double>(box.right()), static_cast<double>(box.bottom())}}) {
        const Point p = map.apply(corner);
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    const auto whole = [](double v) {
        return std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(v, -1e9, 1e9)) : 0;
    };
    const std::int32_t l = whole(std::floor(left));
    const std::int32_t t = whole(std::floor(top));
    return {l, t, std::max(0, whole(std::ceil(right)) - l), std::max(0, whole(std::ceil(bottom)) - t)};
}

}  // namespace nonogram::reading
