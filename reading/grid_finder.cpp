// The grid finder: the net of lines in a reduced copy, its four edges, the view squared up by a
// homography, the lattice at the cell pitch in it, and the grid's cells within the lattice.
#include "reading/grid_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace nonogram::reading {
namespace {

// The net is looked for in a copy of at most this many pixels: enough for lines a pixel wide at
// a pitch of 8 once reduced.
constexpr double net_search_pixels = 2.5e6;
// Pieces of ink tried as the net, largest first.
constexpr std::size_t net_candidates_tried = 8;
// The view keeps the cell pitch found up to this many pixels, and brings a larger one down to
// `view_pitch`: digits that tall read well, and the view stays small.
constexpr double largest_view_pitch = 64;
constexpr double view_pitch = 48;
// The window of the threshold in a view, in pixels: wider than a digit's stroke, narrower than
// a cell.
constexpr std::int32_t view_window = 25;
// The longest side of a view.
constexpr double largest_view_side = 5000;
// A row or column is a line of the lattice where its longest run of ink reaches this share of
// the longest one.
constexpr double line_run_share = 0.45;
// Lines closer than this many pitches to the one before are the same line drawn twice (a frame).
constexpr double same_line_pitches = 0.5;
// A line this many pitches off the place its pitch gives it ends the lattice.
constexpr double off_pitch = 0.22;

std::int32_t odd_at_least(double value, std::int32_t low, std::int32_t high) {
    const auto whole =
        static_cast<std::int32_t>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    return whole % 2 == 0 ? whole + 1 : whole;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The longest run of ink along each row (or column) of `region`, each taken over it and its two
// neighbours. A gap of a few pixels (where a line crosses), or where `bridged` holds (a thick
// line across), does not end a run.
// Ink at `a` along line `l` of `inside` (a row for `horizontal`), or beside it on the two
// neighbouring lines.
bool ink_near(const InkImage& ink, const PixelBox& inside, bool horizontal, std::int32_t l, std::int32_t a) {
    for (std::int32_t d = -1; d <= 1; ++d) {
        const std::int32_t across = (horizontal ? inside.top : inside.left) + l + d;
        if (across < 0 || across >= (horizontal ? ink.height : ink.width)) continue;
        if (horizontal ? ink.at(inside.left + a, across) : ink.at(across, inside.top + a)) return true;
    }
    return false;
}

std::vector<std::int32_t> longest_runs(const InkImage& ink, const PixelBox& region, bool horizontal,
                                       const std::vector<bool>& bridged) {
    constexpr std::int32_t widest_gap = 2;
    const PixelBox inside = clipped(region, {0, 0, ink.width, ink.height});
    const std::int32_t lines = horizontal ? inside.height : inside.width;
    const std::int32_t length = horizontal ? inside.width : inside.height;
    std::vector<std::int32_t> runs(static_cast<std::size_t>(std::max(lines, 0)));
    for (std::int32_t l = 0; l < lines; ++l) {
        std::int32_t start = -1;  // where the current run began
        std::int32_t last = -1;   // its last ink
        std::int32_t longest = 0;
        for (std::int32_t a = 0; a < length; ++a) {
            if (ink_near(ink, inside, horizontal, l, a)) {
                if (start < 0 || a - last > widest_gap) start = a;
                last = a;
                longest = std::max(longest, a - start + 1);
            } else if (!bridged[static_cast<std::size_t>(a)] && start >= 0 && a - last > widest_gap) {
                start = -1;
            }
        }
        runs[static_cast<std::size_t>(l)] = longest;
    }
    return runs;
}

struct SeenLine {
    double centre = 0;
    double thickness = 0;
};

// The pitch that places the most of the distances between neighbouring lines at one, two, ...
// pitches; distances of exactly one pitch count double, and the smaller pitch wins a tie. When
// `expected` (a pitch seen already, in a reduced copy) is given, only pitches within a quarter
// of it are weighed, and it is the answer when none is: a stray line half way between two would
// otherwise make half the pitch explain every distance.
double likeliest_pitch(const std::vector<SeenLine>& lines, double expected) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < lines.size(); ++i) gaps.push_back(lines[i].centre - lines[i - 1].centre);
    double best = expected > 0 ? expected : 0;
    std::int32_t best_score = -1;
    for (const double pitch : gaps) {
        if (pitch < 5) continue;
        if (expected > 0 && std::abs(pitch - expected) > 0.25 * expected) continue;
        std::int32_t score = 0;
        for (const double gap : gaps) {
            const double times = std::round(gap / pitch);
            if (times < 1 || times > 6) continue;
            if (std::abs(gap - times * pitch) <= std::max(1.0, 0.08 * times * pitch)) score += times == 1 ? 2 : 1;
        }
        if (score > best_score || (score == best_score && pitch < best)) {
            best = pitch;
            best_score = score;
        }
    }
    return best;
}

struct Chain {
    std::vector<std::int32_t> index;  // the lattice index of each line kept
    std::vector<SeenLine> lines;
};

// The longest run of lines that `pitch` places one after another.
Chain longest_chain(const std::vector<SeenLine>& lines, double pitch) {
    Chain best;
    Chain current;
    const auto close = [&] {
        if (current.lines.size() > best.lines.size()) best = current;
        current = {};
    };
    // How far a line is from the pitch of the chain so far.
    const auto off = [&](const SeenLine& line) {
        const double gap = line.centre - current.lines.back().centre;
        const double times = std::round(gap / pitch);
        return times > 6 || std::abs(gap - times * pitch) > off_pitch * pitch;
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const SeenLine& line = lines[k];
        if (current.lines.empty()) {
            current.index.push_back(0);
            current.lines.push_back(line);
            continue;
        }
        const double gap = line.centre - current.lines.back().centre;
        const double times = std::round(gap / pitch);
        if (gap < same_line_pitches * pitch) continue;
        if (off(line)) {
            // Strays (a column of crosses in a short grid) when a line after them, within a pitch
            // and a half, keeps the pitch.
            bool stray = false;
            for (std::size_t j = k + 1; j < lines.size() && !stray; ++j) {
                if (lines[j].centre - current.lines.back().centre > 1.6 * pitch) break;
                stray = !off(lines[j]);
            }
            if (stray) continue;
            close();
            current.index.push_back(0);
            current.lines.push_back(line);
            continue;
        }
        current.index.push_back(current.index.back() + static_cast<std::int32_t>(times));
        current.lines.push_back(line);
    }
    close();
    return best;
}

// Every line of a chain, the unseen ones placed between their seen neighbours.
LatticeLines lattice_of(const Chain& chain) {
    LatticeLines result;
    const std::int32_t last = chain.index.back();
    result.at.assign(static_cast<std::size_t>(last) + 1, 0);
    result.seen.assign(result.at.size(), false);
    result.thickness.assign(result.at.size(), 0);
    for (std::size_t k = 0; k < chain.lines.size(); ++k) {
        const auto i = static_cast<std::size_t>(chain.index[k]);
        result.at[i] = chain.lines[k].centre;
        result.seen[i] = true;
        result.thickness[i] = chain.lines[k].thickness;
    }
    for (std::size_t k = 1; k < chain.lines.size(); ++k) {
        const std::int32_t from = chain.index[k - 1];
        const std::int32_t to = chain.index[k];
        for (std::int32_t i = from + 1; i < to; ++i) {
            const double share = static_cast<double>(i - from) / (to - from);
            result.at[static_cast<std::size_t>(i)] =
                chain.lines[k - 1].centre + share * (chain.lines[k].centre - chain.lines[k - 1].centre);
        }
    }
    result.pitch = (result.at.back() - result.at.front()) / last;
    return result;
}

// The boundary of one piece: the first and last ink pixel of the piece in each column and row.
struct Outline {
    std::vector<Point> top;
    std::vector<Point> bottom;
    std::vector<Point> left;
    std::vector<Point> right;
};

// The outline of one piece seen turned by `angle` (radians): its first and last pixels along
// each column and row of the turned frame, as points of the picture.
Outline outline_of(const InkPieces& pieces, std::int32_t piece, std::int32_t width, double angle) {
    const PixelBox& box = pieces.pieces[static_cast<std::size_t>(piece)].box;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The turned frame's columns (u) and rows (v) over the box, each with its extreme pixels.
    const double span = box.width + box.height + 2.0;
    const auto bins = static_cast<std::size_t>(2 * span) + 2;
    struct Extremes {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        Point at_low;
        Point at_high;
    };
    std::vector<Extremes> by_u(bins);
    std::vector<Extremes> by_v(bins);
    const auto bin = [&](double value) { return static_cast<std::size_t>(std::floor(value + span)); };
    for (std::int32_t y = box.top; y < box.bottom(); ++y) {
        for (std::int32_t x = box.left; x < box.right(); ++x) {
            if (pieces.label_at(x, y, width) != piece) continue;
            const Point p{x + 0.5, y + 0.5};
            const double u = (p.x - box.left) * c + (p.y - box.top) * s;
            const double v = -(p.x - box.left) * s + (p.y - box.top) * c;
            Extremes& column = by_u[bin(u)];
            if (v < column.low) column = {v, column.high, p, column.at_high};
            if (v > column.high) column = {column.low, v, column.at_low, p};
            Extremes& row = by_v[bin(v)];
            if (u < row.low) row = {u, row.high, p, row.at_high};
            if (u > row.high) row = {row.low, u, row.at_low, p};
        }
    }
    Outline outline;
    for (const Extremes& column : by_u) {
        if (column.low > column.high) continue;
        outline.top.push_back(column.at_low);
        outline.bottom.push_back(column.at_high);
    }
    for (const Extremes& row : by_v) {
        if (row.low > row.high) continue;
        outline.left.push_back(row.at_low);
        outline.right.push_back(row.at_high);
    }
    return outline;
}

// The four corners (top left, top right, bottom right, bottom left) of the straight edges of a
// piece's outline; nothing when they make no plausible quadrilateral.
// How much of a stretch of `line` the piece's ink covers, from `from` to `to` along it (x for a
// level line, y for an upright one), within a pixel either side.
double ink_along(const InkPieces& pieces, std::int32_t piece, std::int32_t width, std::int32_t height,
                 const Line& line, bool level, double from, double to) {
    std::int32_t covered = 0;
    std::int32_t steps = 0;
    // A line parallel to the way it is walked crosses no row (or column) to walk: no ink along it.
    const double across = level ? line.normal_y : line.normal_x;
    if (std::abs(across) < 1e-6) return 0.0;
    const auto inside = [](double v, std::int32_t limit) { return v >= 0 && v < limit; };
    for (double a = from; a <= to; a += 1.0) {
        // The point of the line at `a`: y from x for a level line, x from y for an upright one.
        const double b = (line.offset - (level ? line.normal_x : line.normal_y) * a) / across;
        ++steps;
        bool ink = false;
        for (std::int32_t d = -1; d <= 1 && !ink; ++d) {
            const double fx = std::floor(level ? a : b + d);
            const double fy = std::floor(level ? b + d : a);
            if (!inside(fx, width) || !inside(fy, height)) continue;
            ink = pieces.label_at(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy), width) == piece;
        }
        covered += ink ? 1 : 0;
    }
    return steps == 0 ? 0.0 : static_cast<double>(covered) / steps;
}

// The straight edge among `points` (one side of a piece's outline): the line most of them lie on
// whose stretch between its first and last point is drawn in ink, as a grid's edge is; the tops
// of a row of digits touching the grid line up too, but with paper between them.
std::optional<Line> edge_line(std::vector<Point> points, const InkPieces& pieces, std::int32_t piece,
                              std::int32_t width, std::int32_t height, bool level, double tolerance) {
    for (std::int32_t attempt = 0; attempt < 3 && points.size() >= 2; ++attempt) {
        const std::optional<Line> line = fit_line(points, tolerance);
        if (!line) return std::nullopt;
        double from = std::numeric_limits<double>::max();
        double to = std::numeric_limits<double>::lowest();
        for (const Point& p : points) {
            if (std::abs(line->distance(p)) > tolerance) continue;
            from = std::min(from, level ? p.x : p.y);
            to = std::max(to, level ? p.x : p.y);
        }
        if (ink_along(pieces, piece, width, height, *line, level, from, to) >= 0.7) return line;
        std::erase_if(points, [&](const Point& p) { return std::abs(line->distance(p)) <= tolerance; });
    }
    return std::nullopt;
}

// The four straight edges (top, bottom, left, right) of a piece's outline seen turned by
// `angle`, each within 35 degrees of that frame's level or upright; nothing when one is missing.
std::optional<std::array<Line, 4>> net_edges(const InkPieces& pieces, std::int32_t piece, std::int32_t width,
                                             double angle) {
    const Outline outline = outline_of(pieces, piece, width, angle);
    const PixelBox& box = pieces.pieces[static_cast<std::size_t>(piece)].box;
    const double tolerance = std::max(1.5, 0.004 * std::max(box.width, box.height));
    const auto height = static_cast<std::int32_t>(pieces.label.size() / static_cast<std::size_t>(std::max(width, 1)));
    const std::optional<Line> top = edge_line(outline.top, pieces, piece, width, height, true, tolerance);
    const std::optional<Line> bottom = edge_line(outline.bottom, pieces, piece, width, height, true, tolerance);
    const std::optional<Line> left = edge_line(outline.left, pieces, piece, width, height, false, tolerance);
    const std::optional<Line> right = edge_line(outline.right, pieces, piece, width, height, false, tolerance);
    if (!top || !bottom || !left || !right) return std::nullopt;
    // In the turned frame, a level edge's normal points down its v axis, an upright one's along u.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const auto along_v = [&](const Line& line) { return std::abs(-line.normal_x * s + line.normal_y * c); };
    const auto along_u = [&](const Line& line) { return std::abs(line.normal_x * c + line.normal_y * s); };
    const double steepest = std::cos(35.0 * 3.14159265358979 / 180.0);
    if (along_v(*top) < steepest || along_v(*bottom) < steepest) return std::nullopt;
    if (along_u(*left) < steepest || along_u(*right) < steepest) return std::nullopt;
    return std::array<Line, 4>{*top, *bottom, *left, *right};
}

// The turn of a piece's long edges: a tall grid turned by ten degrees has a top outline made
// mostly of its left edge, which no level edge fits; its left and right edges still tell the turn.
std::optional<double> turn_of(const InkPieces& pieces, std::int32_t piece, std::int32_t width) {
    const Outline outline = outline_of(pieces, piece, width, 0.0);
    const PixelBox& box = pieces.pieces[static_cast<std::size_t>(piece)].box;
    const double tolerance = std::max(1.5, 0.004 * std::max(box.width, box.height));
    const bool tall = box.height >= box.width;
    const std::optional<Line> edge = fit_line(tall ? outline.left : outline.top, tolerance);
    if (!edge) return std::nullopt;
    // An upright edge's normal (1, 0) turned by a is (cos a, sin a); a level one's (0, 1), (-sin a, cos a).
    double angle = tall ? std::atan2(edge->normal_y, edge->normal_x) : std::atan2(-edge->normal_x, edge->normal_y);
    if (angle > 1.5707963) angle -= 3.14159265358979;
    if (angle < -1.5707963) angle += 3.14159265358979;
    return angle;
}

std::optional<std::array<Point, 4>> net_corners(const InkPieces& pieces, std::int32_t piece, std::int32_t width) {
    std::optional<std::array<Line, 4>> edges = net_edges(pieces, piece, width, 0.0);
    if (!edges) {
        const std::optional<double> angle = turn_of(pieces, piece, width);
        if (angle && std::abs(*angle) > 0.02 && std::abs(*angle) < 0.6) edges = net_edges(pieces, piece, width, *angle);
    }
    if (!edges) return std::nullopt;
    const auto& [top, bottom, left, right] = *edges;
    const auto tl = crossing(top, left);
    const auto tr = crossing(top, right);
    const auto br = crossing(bottom, right);
    const auto bl = crossing(bottom, left);
    if (!tl || !tr || !br || !bl) return std::nullopt;
    // Edges nearly parallel cross far away: corners beyond the picture's own reach make no grid.
    const PixelBox& box = pieces.pieces[static_cast<std::size_t>(piece)].box;
    const double reach = 2.0 * (box.right() + box.bottom()) + 100.0;
    for (const Point& p : {*tl, *tr, *br, *bl}) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > reach || std::abs(p.y) > reach) {
            return std::nullopt;
        }
    }
    constexpr double shortest_edge = 12;
    if (tr->x - tl->x < shortest_edge || br->x - bl->x < shortest_edge) return std::nullopt;
    if (bl->y - tl->y < shortest_edge || br->y - tr->y < shortest_edge) return std::nullopt;
    return std::array<Point, 4>{*tl, *tr, *br, *bl};
}

// The view of `picture` through `view_to_picture`: a plain copy of pixels when the map only
// moves by whole pixels (a screenshot keeps its exact pixels), resampled otherwise.
GreyImage view_of(const GreyImage& picture, const Homography& view_to_picture, std::int32_t width,
                  std::int32_t height) {
    const auto& m = view_to_picture.entries();
    const bool moves_only = std::abs(m[0] - 1) < 1e-9 && std::abs(m[4] - 1) < 1e-9 && std::abs(m[1]) < 1e-9 &&
                            std::abs(m[3]) < 1e-9 && std::abs(m[6]) < 1e-12 && std::abs(m[7]) < 1e-12 &&
                            std::abs(m[2] - std::round(m[2])) < 1e-9 && std::abs(m[5] - std::round(m[5])) < 1e-9;
    if (!moves_only) return warped(picture, view_to_picture, width, height, 255);
    GreyImage view(width, height, 255);
    const auto dx = static_cast<std::int32_t>(std::lround(m[2]));
    const auto dy = static_cast<std::int32_t>(std::lround(m[5]));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t sy = y + dy;
        if (sy < 0 || sy >= picture.height) continue;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t sx = x + dx;
            if (sx >= 0 && sx < picture.width) view.set(x, y, picture.at(sx, sy));
        }
    }
    return view;
}

// The quadrilateral's corners made square: corners within `slack` pixels of an upright
// rectangle become exactly that rectangle on whole pixels, so that a screenshot's view is a copy
// of its pixels.
std::array<Point, 4> squared(const std::array<Point, 4>& corners, double slack) {
    const auto near = [slack](double a, double b) { return std::abs(a - b) < slack; };
    const bool upright = near(corners[0].y, corners[1].y) && near(corners[3].y, corners[2].y) &&
                         near(corners[0].x, corners[3].x) && near(corners[1].x, corners[2].x);
    if (!upright) return corners;
    const double left = std::floor((corners[0].x + corners[3].x) / 2);
    const double right = std::floor((corners[1].x + corners[2].x) / 2);
    const double top = std::floor((corners[0].y + corners[1].y) / 2);
    const double bottom = std::floor((corners[3].y + corners[2].y) / 2);
    return {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}};
}

// The view's frame around a grid quadrilateral: the map from view pixels to picture pixels and
// the view's size, the grid's square taking `scale` view pixels per picture pixel, with room to
// the left and above for the clues and a little to the right and below, within the picture.
struct ViewFrame {
    Homography to_picture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    PixelBox quad_box;  // the grid quadrilateral's box in the view
};

std::optional<ViewFrame> view_frame(const std::array<Point, 4>& corners, const GreyImage& picture, double scale) {
    const double quad_width = scale * (distance(corners[0], corners[1]) + distance(corners[3], corners[2])) / 2;
    const double quad_height = scale * (distance(corners[0], corners[3]) + distance(corners[1], corners[2])) / 2;
    if (!(quad_width >= 1 && quad_height >= 1 && quad_width <= largest_view_side && quad_height <= largest_view_side)) {
        return std::nullopt;
    }
    const std::array<Point, 4> square{Point{0, 0}, Point{quad_width, 0}, Point{quad_width, quad_height},
                                      Point{0, quad_height}};
    const std::optional<Homography> square_to_picture = Homography::mapping(square, corners);
    if (!square_to_picture) return std::nullopt;
    const std::optional<Homography> picture_to_square = square_to_picture->inverse();
    if (!picture_to_square) return std::nullopt;
    const PixelBox seen = mapped_box(picture.bounds(), *picture_to_square);
    const double before_x = std::min(0.9 * quad_width + 0.25 * quad_height, largest_view_side);
    const double before_y = std::min(0.9 * quad_height + 0.25 * quad_width, largest_view_side);
    const double after = 0.1 * std::max(quad_width, quad_height) + 8;
    const double left = std::max(-before_x, static_cast<double>(seen.left));
    const double top = std::max(-before_y, static_cast<double>(seen.top));
    const double right = std::min(quad_width + after, static_cast<double>(seen.right()));
    const double bottom = std::min(quad_height + after, static_cast<double>(seen.bottom()));
    const double origin_x = std::floor(left);
    const double origin_y = std::floor(top);
    ViewFrame frame;
    frame.to_picture = square_to_picture->after(Homography::scaling(1, origin_x, origin_y));
    frame.width = static_cast<std::int32_t>(std::min(std::ceil(right - origin_x), largest_view_side));
    frame.height = static_cast<std::int32_t>(std::min(std::ceil(bottom - origin_y), largest_view_side));
    frame.quad_box = {static_cast<std::int32_t>(-origin_x) - 3, static_cast<std::int32_t>(-origin_y) - 3,
                      static_cast<std::int32_t>(std::ceil(quad_width)) + 7,
                      static_cast<std::int32_t>(std::ceil(quad_height)) + 7};
    if (frame.width < 8 || frame.height < 8) return std::nullopt;
    return frame;
}

// Both directions of the lattice inside `region` of `ink`, when they make cells of a plausible
// shape (neither side more than 1.7 times the other).
// The images lines are looked for in, both ways: a line's pixels are ink by the threshold
// (which keeps a line whole along filled cells) or a ridge across it (which keeps a light grey
// line whole beside them and beside thick lines); the ridges alone count coverage.
struct LineImages {
    InkImage rows;
    InkImage row_ridges;
    InkImage columns;
    InkImage column_ridges;
};

LineImages line_images(const GreyImage& image) {
    const InkImage ink = ink_of(image, view_window);
    LineImages images{{}, ridges_of(image, true), {}, ridges_of(image, false)};
    images.rows = images.row_ridges;
    images.columns = images.column_ridges;
    for (std::size_t k = 0; k < ink.ink.size(); ++k) {
        images.rows.ink[k] |= ink.ink[k];
        images.columns.ink[k] |= ink.ink[k];
    }
    return images;
}

// Both directions of the lattice, each once alone, then again bridging the other's lines.
std::optional<std::pair<LatticeLines, LatticeLines>> both_ways(const LineImages& images, const PixelBox& region,
                                                               std::pair<double, double> expected) {
    const std::optional<LatticeLines> first_across =
        lattice_lines(images.columns, images.column_ridges, region, false, nullptr, expected.first);
    const std::optional<LatticeLines> first_down =
        lattice_lines(images.rows, images.row_ridges, region, true, nullptr, expected.second);
    if (!first_across || !first_down) return std::nullopt;
    std::optional<LatticeLines> across =
        lattice_lines(images.columns, images.column_ridges, region, false, &*first_down, expected.first);
    std::optional<LatticeLines> down =
        lattice_lines(images.rows, images.row_ridges, region, true, &*first_across, expected.second);
    if (!across || !down) return std::nullopt;
    return std::pair{std::move(*across), std::move(*down)};
}

bool plausible_cells(const std::pair<LatticeLines, LatticeLines>& lattice) {
    const double ratio = lattice.first.pitch / lattice.second.pitch;
    return ratio <= 1.7 && ratio >= 1 / 1.7;
}

// Both directions of the lattice inside `region` of `image`, when they make cells of a
// plausible shape (neither side more than 1.7 times the other). Without pitches expected, a
// lattice whose cells come out of shape is looked for again with the pitch of the direction
// holding more lines: a narrow grid's few lines across are easily outnumbered by strays.
std::optional<std::pair<LatticeLines, LatticeLines>> lattice_in(const GreyImage& image, const PixelBox& region,
                                                                std::pair<double, double> expected = {0, 0}) {
    const LineImages images = line_images(image);
    std::optional<std::pair<LatticeLines, LatticeLines>> lattice = both_ways(images, region, expected);
    if (lattice && plausible_cells(*lattice)) return lattice;
    if (expected.first > 0 || expected.second > 0) return std::nullopt;
    for (const bool horizontal : {true, false}) {
        const std::optional<LatticeLines> lines =
            lattice_lines(horizontal ? images.rows : images.columns,
                          horizontal ? images.row_ridges : images.column_ridges, region, horizontal);
        if (!lines) continue;
        lattice = both_ways(images, region, {lines->pitch, lines->pitch});
        if (lattice && plausible_cells(*lattice)) return lattice;
    }
    return std::nullopt;
}

// The view's ink without the lattice's lines, so that a digit touching a line is a piece of its
// own.
InkImage without_lines(InkImage ink, const LatticeLines& across, const LatticeLines& down) {
    // Each line is erased across the lattice's extent only.
    const auto extent = [](const LatticeLines& lines, std::int32_t limit) {
        return std::pair{std::max(0, static_cast<std::int32_t>(lines.at.front() - lines.pitch * 0.1)),
                         std::min(limit, static_cast<std::int32_t>(lines.at.back() + lines.pitch * 0.1) + 1)};
    };
    const std::pair<std::int32_t, std::int32_t> columns = extent(across, ink.width);
    const std::pair<std::int32_t, std::int32_t> rows = extent(down, ink.height);
    const auto clear = [&ink](std::int32_t x, std::int32_t y) {
        ink.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.width) + static_cast<std::size_t>(x)] = 0;
    };
    const auto erase = [&](const LatticeLines& lines, bool horizontal) {
        for (std::size_t i = 0; i < lines.at.size(); ++i) {
            const double half = (lines.seen[i] ? lines.thickness[i] : 1.0) / 2 + 1.0;
            const auto from = std::max(0, static_cast<std::int32_t>(std::floor(lines.at[i] - half)));
            const auto to =
                std::min(horizontal ? ink.height : ink.width, static_cast<std::int32_t>(std::ceil(lines.at[i] + half)));
            for (std::int32_t a = from; a < to; ++a) {
                if (horizontal) {
                    for (std::int32_t x = columns.first; x < columns.second; ++x) clear(x, a);
                } else {
                    for (std::int32_t y = rows.first; y < rows.second; ++y) clear(a, y);
                }
            }
        }
    };
    erase(down, true);
    erase(across, false);
    return ink;
}

// The lattice carried on to the net's outer edges, `low` and `high`, where they stand a whole
// number of pitches beyond its first and last lines: a short grid's lines between filled cells
// are no lines at all, and end the chain of lines at the pitch early; the net's edges are drawn.
void extended_to_edges(LatticeLines& lines, double low, double high) {
    constexpr double most_off = 0.25;  // pitches
    constexpr std::int32_t most_added = 40;
    const double pitch = lines.pitch;
    const auto cells_to = [&](double gap) -> std::int32_t {
        if (gap < 0.6 * pitch) return 0;
        const double times = std::round(gap / pitch);
        if (times > most_added || std::abs(gap - times * pitch) > most_off * pitch) return 0;
        return static_cast<std::int32_t>(times);
    };
    const std::int32_t before = cells_to(lines.at.front() - low);
    const std::int32_t after = cells_to(high - lines.at.back());
    if (before == 0 && after == 0) return;
    LatticeLines wider;
    const double first = lines.at.front();
    const double last = lines.at.back();
    // At the chain's own pitch: the edge, one side of its frame, tells their count, not where they are.
    for (std::int32_t i = before; i > 0; --i) {
        wider.at.push_back(first - i * pitch);
        wider.seen.push_back(false);
        wider.thickness.push_back(0);
    }
    wider.at.insert(wider.at.end(), lines.at.begin(), lines.at.end());
    wider.seen.insert(wider.seen.end(), lines.seen.begin(), lines.seen.end());
    wider.thickness.insert(wider.thickness.end(), lines.thickness.begin(), lines.thickness.end());
    for (std::int32_t i = 1; i <= after; ++i) {
        wider.at.push_back(last + i * pitch);
        wider.seen.push_back(false);
        wider.thickness.push_back(0);
    }
    wider.pitch = (wider.at.back() - wider.at.front()) / wider.cells();
    lines = std::move(wider);
}

// The cell pitches (across, down) of the lattice inside a quadrilateral of `picture`, seen at
// its own scale; nothing when there is no lattice.
std::optional<std::pair<double, double>> pitch_through(const GreyImage& picture, const std::array<Point, 4>& corners) {
    const std::optional<ViewFrame> frame = view_frame(corners, picture, 1.0);
    if (!frame) return std::nullopt;
    const PixelBox& box = frame->quad_box;
    const Homography to_picture = frame->to_picture.after(Homography::scaling(1, box.left, box.top));
    const GreyImage probe = view_of(picture, to_picture, box.width, box.height);
    const auto lattice = lattice_in(probe, probe.bounds());
    if (!lattice) return std::nullopt;
    return std::pair{lattice->first.pitch, lattice->second.pitch};
}

// The grid seen through one quadrilateral (`small_corners`, in `small`, the picture reduced by
// `shrink`), or nothing when no lattice is there.
std::optional<FoundGrid> grid_through(const GreyImage& picture, const GreyImage& small, double shrink,
                                      const std::array<Point, 4>& small_corners) {
    // The pitch, from the reduced copy, sets the view's scale.
    const std::optional<std::pair<double, double>> small_pitch = pitch_through(small, squared(small_corners, 1.5));
    if (!small_pitch) return std::nullopt;
    const double pitch = std::max(small_pitch->first, small_pitch->second) / shrink;
    const double scale = pitch > largest_view_pitch ? view_pitch / pitch : 1.0;
    const std::pair<double, double> expected{small_pitch->first / shrink * scale, small_pitch->second / shrink * scale};
    std::array<Point, 4> corners = small_corners;
    for (Point& corner : corners) corner = {corner.x / shrink, corner.y / shrink};
    corners = squared(corners, std::max(1.5, 1.5 / shrink));
    // A view much smaller than the picture is made from an averaged copy, so that thin lines
    // are not lost between samples.
    const bool averaged = scale < 0.75;
    GreyImage averaged_copy;
    if (averaged) {
        averaged_copy = resized(picture, static_cast<std::int32_t>(std::lround(picture.width * scale)),
                                static_cast<std::int32_t>(std::lround(picture.height * scale)));
        for (Point& corner : corners) corner = {corner.x * scale, corner.y * scale};
    }
    const GreyImage& source = averaged ? averaged_copy : picture;
    const std::optional<ViewFrame> frame = view_frame(corners, source, averaged ? 1.0 : scale);
    if (!frame) return std::nullopt;
    FoundGrid grid;
    grid.view = view_of(source, frame->to_picture, frame->width, frame->height);
    grid.view_to_picture = averaged ? Homography::scaling(1 / scale, 0, 0).after(frame->to_picture) : frame->to_picture;
    auto lattice = lattice_in(grid.view, frame->quad_box, expected);
    if (!lattice) return std::nullopt;
    grid.across = std::move(lattice->first);
    grid.down = std::move(lattice->second);
    const PixelBox& quad = frame->quad_box;
    extended_to_edges(grid.across, quad.left + 3.0, quad.right() - 4.0);
    extended_to_edges(grid.down, quad.top + 3.0, quad.bottom() - 4.0);
    grid.glyph_ink = without_lines(ink_of(grid.view, view_window), grid.across, grid.down);
    grid.glyph_pieces = ink_pieces(grid.glyph_ink);
    // Digits, not the marks a player leaves in cells: a filled cell is solid (and as large as
    // the cell, unless a thick line took its edge, leaving a sliver), a cross as wide as it is
    // tall, a dot small.
    std::vector<PixelBox> digit_boxes;
    for (const InkPiece& piece : grid.glyph_pieces.pieces) {
        const PixelBox& box = piece.box;
        const bool solid = piece.pixels > 0.75 * box.width * box.height;
        if (!solid && box.height >= 0.25 * grid.down.pitch && box.height <= 0.85 * grid.down.pitch &&
            box.width <= 0.9 * box.height && box.width >= 0.15 * box.height) {
            digit_boxes.push_back(box);
        }
    }
    grid.grid = grid_cells(grid.across, grid.down, digit_boxes);
    grid.width = grid.across.cells() - grid.grid.first_column;
    grid.height = grid.down.cells() - grid.grid.first_row;
    if (grid.width < 1 || grid.height < 1) return std::nullopt;
    return grid;
}

}  // namespace

double FoundGrid::column_line(std::int32_t i) const {
    return across.at[static_cast<std::size_t>(grid.first_column) + static_cast<std::size_t>(i)];
}

double FoundGrid::row_line(std::int32_t i) const {
    return down.at[static_cast<std::size_t>(grid.first_row) + static_cast<std::size_t>(i)];
}

namespace {

// The line a band of rows (or columns) [from, to) on the line makes: its middle, or where the
// band holds ridges along most of its length, the middle of those (a filled cell beside a line
// widens the band, not the line).
SeenLine line_in(const std::vector<std::int32_t>& covered, double least_covered, std::int32_t origin, std::size_t from,
                 std::size_t to) {
    std::size_t first = to;
    std::size_t last = from;
    for (std::size_t k = from; k < to; ++k) {
        if (covered[k] < least_covered) continue;
        first = std::min(first, k);
        last = std::max(last, k);
    }
    if (first <= last && first < to) {
        from = first;
        to = last + 1;
    }
    return {origin + (static_cast<double>(from) + static_cast<double>(to)) / 2,
            std::max(1.0, static_cast<double>(to - from) - 2)};
}

// Where along the rows (or columns) of `inside` runs pass over the thick lines across (thicker
// than most of `across`, when given), and a few pixels either side.
std::vector<bool> bridged_at(const LatticeLines* across, const PixelBox& inside, bool horizontal) {
    std::vector<bool> bridged(static_cast<std::size_t>(std::max(horizontal ? inside.width : inside.height, 0)), false);
    if (across == nullptr || across->thickness.empty()) return bridged;
    const std::int32_t origin = horizontal ? inside.left : inside.top;
    std::vector<double> thicknesses = across->thickness;
    std::sort(thicknesses.begin(), thicknesses.end());
    const double usual = thicknesses[thicknesses.size() / 2];
    const auto size = static_cast<std::int32_t>(bridged.size());
    for (std::size_t i = 0; i < across->at.size(); ++i) {
        if (!across->seen[i] || across->thickness[i] <= usual) continue;
        const double reach = across->thickness[i] / 2 + 3.0;
        const auto from = static_cast<std::int32_t>(std::floor(across->at[i] - reach)) - origin;
        const auto to = static_cast<std::int32_t>(std::ceil(across->at[i] + reach)) - origin;
        for (std::int32_t a = std::max(from, 0); a < std::min(to, size); ++a) bridged[static_cast<std::size_t>(a)] = true;
    }
    return bridged;
}

// How many pixels of each row (or column) of `region` hold ink in it or its two neighbours.
std::vector<std::int32_t> coverage(const InkImage& ink, const PixelBox& inside, bool horizontal) {
    const std::int32_t lines = horizontal ? inside.height : inside.width;
    const std::int32_t length = horizontal ? inside.width : inside.height;
    std::vector<std::int32_t> counts(static_cast<std::size_t>(std::max(lines, 0)));
    for (std::int32_t l = 0; l < lines; ++l) {
        std::int32_t count = 0;
        for (std::int32_t a = 0; a < length; ++a) count += ink_near(ink, inside, horizontal, l, a) ? 1 : 0;
        counts[static_cast<std::size_t>(l)] = count;
    }
    return counts;
}

}  // namespace

std::optional<LatticeLines> lattice_lines(const InkImage& ink, const InkImage& ridges, const PixelBox& region,
                                          bool horizontal, const LatticeLines* across, double expected_pitch) {
    const PixelBox inside = clipped(region, {0, 0, ink.width, ink.height});
    const std::vector<std::int32_t> runs = longest_runs(ink, inside, horizontal, bridged_at(across, inside, horizontal));
    if (runs.empty()) return std::nullopt;
    const std::int32_t longest = *std::max_element(runs.begin(), runs.end());
    if (longest < 8) return std::nullopt;
    const double least = line_run_share * longest;
    // A line whose runs the player's marks break (filled cells, crosses) still shows as ridges
    // along most of its length.
    const std::vector<std::int32_t> covered = coverage(ridges, inside, horizontal);
    const double least_covered = line_run_share * *std::max_element(covered.begin(), covered.end());
    const auto on_line = [&](std::size_t i) { return runs[i] >= least || covered[i] >= least_covered; };
    std::vector<SeenLine> lines;
    const std::int32_t origin = horizontal ? inside.top : inside.left;
    for (std::size_t i = 0; i < runs.size();) {
        if (!on_line(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < runs.size() && on_line(end)) ++end;
        lines.push_back(line_in(covered, least_covered, origin, i, end));
        i = end;
    }
    if (lines.size() < 3) return std::nullopt;
    // Between a grid's lines the runs are short (digits, a filled cell here and there): where
    // most rows or columns have long runs, this is texture (noise, a photo), no grid. (Runs
    // bridged over the lines across are longer; the first look, without, has said so already.)
    std::vector<std::int32_t> between;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!on_line(i)) between.push_back(runs[i]);
    }
    if (across == nullptr && !between.empty()) {
        const auto middle = between.begin() + static_cast<std::ptrdiff_t>(between.size() / 2);
        std::nth_element(between.begin(), middle, between.end());
        if (*middle > 0.3 * least) return std::nullopt;
    }
    const double pitch = likeliest_pitch(lines, expected_pitch);
    if (pitch < 5) return std::nullopt;
    const Chain chain = longest_chain(lines, pitch);
    if (chain.lines.size() < 3) return std::nullopt;
    return lattice_of(chain);
}

bool digit_sized(const PixelBox& box, double pitch_x, double pitch_y) {
    return box.height >= 0.2 * pitch_y && box.height <= 1.1 * pitch_y && box.width <= 1.6 * pitch_x &&
           box.width <= 3 * box.height;
}

GridCells grid_cells(const LatticeLines& across, const LatticeLines& down, const std::vector<PixelBox>& digit_boxes) {
    const std::int32_t columns = across.cells();
    const std::int32_t rows = down.cells();
    if (columns < 1 || rows < 1) return {};
    // How many digits each cell of the lattice holds, summed from the bottom right corner:
    // below[r][c] counts the digits in cells (r.., c..).
    const auto w = static_cast<std::size_t>(columns) + 1;
    std::vector<std::int32_t> below((static_cast<std::size_t>(rows) + 1) * w, 0);
    const auto cell_of = [](const LatticeLines& lines, double at) {
        const auto it = std::upper_bound(lines.at.begin(), lines.at.end(), at);
        return static_cast<std::int32_t>(it - lines.at.begin()) - 1;
    };
    for (const PixelBox& box : digit_boxes) {
        const std::int32_t column = cell_of(across, box.centre_x());
        const std::int32_t row = cell_of(down, box.centre_y());
        if (column < 0 || column >= columns || row < 0 || row >= rows) continue;
        ++below[static_cast<std::size_t>(row) * w + static_cast<std::size_t>(column)];
    }
    for (std::int32_t r = rows - 1; r >= 0; --r) {
        for (std::int32_t c = columns - 1; c >= 0; --c) {
            const std::size_t at = static_cast<std::size_t>(r) * w + static_cast<std::size_t>(c);
            below[at] += below[at + 1] + below[at + w] - below[at + w + 1];
        }
    }
    const auto digits_in = [&](std::int32_t r, std::int32_t c) {
        return below[static_cast<std::size_t>(r) * w + static_cast<std::size_t>(c)];
    };
    // The largest block at the bottom right whose cells hold (nearly) no digits: a mark a
    // player left in the grid (a broken cross, a dot) may pass for one, a line of clues may not:
    // neither the block's first column nor its first row holds digits in a fifth of its cells
    // (the clues nearest the grid fill theirs, even where a thin "1" passes for a filled cell).
    GridCells best;
    std::int64_t best_area = -1;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const std::int64_t area = static_cast<std::int64_t>(columns - c) * (rows - r);
            const std::int32_t inside = digits_in(r, c);
            if (inside > area / 50 + (area >= 50 ? 1 : 0) || area <= best_area) continue;
            const std::int32_t first_column = inside - digits_in(r, c + 1);
            const std::int32_t first_row = inside - digits_in(r + 1, c);
            if (first_column > 0.2 * (rows - r) || first_row > 0.2 * (columns - c)) continue;
            best_area = area;
            best = {c, r};
        }
    }
    return best;
}

std::optional<FoundGrid> find_grid(const GreyImage& picture) {
    if (picture.width < 8 || picture.height < 8) return std::nullopt;
    const double area = static_cast<double>(picture.width) * picture.height;
    const double shrink = std::min(1.0, std::sqrt(net_search_pixels / area));
    const GreyImage reduced = shrink < 1.0 ? resized(picture, static_cast<std::int32_t>(picture.width * shrink),
                                                     static_cast<std::int32_t>(picture.height * shrink))
                                           : GreyImage{};
    const GreyImage& small = shrink < 1.0 ? reduced : picture;
    // The threshold's ink and the ridges of lines both ways: a light grey line the threshold
    // breaks up stays whole as a ridge, so the net holds together.
    InkImage ink = ink_of(small, odd_at_least(std::min(small.width, small.height) / 40.0, 15, 51));
    for (const bool horizontal : {true, false}) {
        const InkImage ridges = ridges_of(small, horizontal);
        for (std::size_t k = 0; k < ink.ink.size(); ++k) ink.ink[k] |= ridges.ink[k];
    }
    const InkPieces pieces = ink_pieces(ink);
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
        const InkPiece& piece = pieces.pieces[i];
        if (piece.box.width >= 16 && piece.box.height >= 16 && piece.pixels >= 48) {
            candidates.push_back(static_cast<std::int32_t>(i));
        }
    }
    std::sort(candidates.begin(), candidates.end(), [&](std::int32_t a, std::int32_t b) {
        return pieces.pieces[static_cast<std::size_t>(a)].pixels > pieces.pieces[static_cast<std::size_t>(b)].pixels;
    });
    if (candidates.size() > net_candidates_tried) candidates.resize(net_candidates_tried);
    for (const std::int32_t candidate : candidates) {
        const std::optional<std::array<Point, 4>> corners = net_corners(pieces, candidate, ink.width);
        if (!corners) continue;
        std::optional<FoundGrid> grid = grid_through(picture, small, shrink, *corners);
        if (grid) return grid;
    }
    return std::nullopt;
}

}  // namespace nonogram::reading
