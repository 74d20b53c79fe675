// Plane geometry of the reading: points, straight lines fitted to points, and the homography that
// undoes a picture's rotation and perspective.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "reading/image.h"

namespace nonogram::reading {

struct Point {
    double x = 0;
    double y = 0;
};

/// The line of points p with normal_x * p.x + normal_y * p.y = offset, the normal of length 1.
struct Line {
    double normal_x = 0;
    double normal_y = 1;
    double offset = 0;

    /// Signed distance of `p` from the line.
    [[nodiscard]] double distance(Point p) const { return normal_x * p.x + normal_y * p.y - offset; }
};

/// The line through two points; nothing when they (nearly) coincide.
[[nodiscard]] std::optional<Line> line_through(Point a, Point b);
/// Where two lines cross; nothing for (nearly) parallel ones.
[[nodiscard]] std::optional<Point> crossing(const Line& a, const Line& b);

/// The straight line most of `points` lie on: the pair of points (tried on a fixed pattern, so
/// the answer is the same on every run) whose line passes within `tolerance` of the most
/// points, then refitted by least squares to those. Nothing for fewer than two distinct points.
[[nodiscard]] std::optional<Line> fit_line(std::span<const Point> points, double tolerance);

/// A projective map of the plane, p -> (H p) as homogeneous coordinates.
class Homography {
public:
    /// The identity.
    Homography() = default;
    /// The map taking each `from[i]` to `to[i]`; nothing when the points are degenerate (three
    /// on a line).
    [[nodiscard]] static std::optional<Homography> mapping(const std::array<Point, 4>& from,
                                                           const std::array<Point, 4>& to);
    /// The map scaling by `scale` and then moving by (dx, dy).
    [[nodiscard]] static Homography scaling(double scale, double dx, double dy);

    [[nodiscard]] Point apply(Point p) const;
    /// The inverse map; nothing when this one is singular.
    [[nodiscard]] std::optional<Homography> inverse() const;
    /// This map after `first`: p -> this(first(p)).
    [[nodiscard]] Homography after(const Homography& first) const;

    [[nodiscard]] const std::array<double, 9>& entries() const { return m_; }

private:
    std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

/// The picture `width` x `height` whose pixel (x, y) shows `source` at `to_source` of the
/// pixel's centre, bilinear; `outside` where that falls beyond the source.
[[nodiscard]] GreyImage warped(const GreyImage& source, const Homography& to_source, std::int32_t width,
                               std::int32_t height, std::uint8_t outside);

/// The smallest box of whole pixels that holds the four corners of `box` mapped by `map`.
[[nodiscard]] PixelBox mapped_box(const PixelBox& box, const Homography& map);

}  // namespace nonogram::reading
