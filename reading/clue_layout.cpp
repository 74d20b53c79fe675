// The clues' layout: digits gathered by band, pieces of a broken digit joined, rows walked
// leftwards and columns upwards from the grid, numbers split where digits stand apart.
#include "reading/clue_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nonogram::reading {
namespace {

// A row's digits end at a gap wider than this many digit heights (and cell pitches) ...
constexpr double widest_row_gap_heights = 4.0;
constexpr double widest_row_gap_pitches = 2.5;
// ... a column's lines of digits at a gap taller than this many digit heights (and pitches).
constexpr double tallest_column_gap_heights = 1.6;
constexpr double tallest_column_gap_pitches = 0.9;
// The first number of a line stands at most this many pitches from the grid.
constexpr double farthest_first_pitches = 2.5;

double median(std::vector<double> values, double otherwise) {
    if (values.empty()) return otherwise;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool overlap_x(const PixelBox& a, const PixelBox& b, double share) {
    const std::int32_t common = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    return common >= share * std::min(a.width, b.width);
}

bool overlap_y(const PixelBox& a, const PixelBox& b, double share) {
    const std::int32_t common = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    return common >= share * std::min(a.height, b.height);
}

// The glyph made of two: their boxes and pieces together.
Glyph joined(const Glyph& a, const Glyph& b) {
    Glyph both{united(a.box, b.box), a.pieces};
    both.pieces.insert(both.pieces.end(), b.pieces.begin(), b.pieces.end());
    return both;
}

// Joins glyphs of one band that stand one over the other (the pieces of a broken digit) while
// together they stay about a digit tall.
std::vector<Glyph> joined_pieces(std::vector<Glyph> glyphs, double digit_height) {
    bool any = true;
    while (any) {
        any = false;
        for (std::size_t a = 0; a < glyphs.size() && !any; ++a) {
            for (std::size_t b = a + 1; b < glyphs.size() && !any; ++b) {
                const PixelBox both = united(glyphs[a].box, glyphs[b].box);
                if (!overlap_x(glyphs[a].box, glyphs[b].box, 0.5) || both.height > 1.3 * digit_height) continue;
                glyphs[a] = joined(glyphs[a], glyphs[b]);
                glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(b));
                any = true;
            }
        }
    }
    return glyphs;
}

struct Sides {
    std::vector<std::vector<Glyph>> rows;     // each row's band: glyphs left of the grid
    std::vector<std::vector<Glyph>> columns;  // each column's band: glyphs above the grid
};

std::int32_t band_of(double at, const FoundGrid& grid, bool rows) {
    const std::int32_t count = rows ? grid.height : grid.width;
    for (std::int32_t i = 0; i < count; ++i) {
        const double from = rows ? grid.row_line(i) : grid.column_line(i);
        const double to = rows ? grid.row_line(i + 1) : grid.column_line(i + 1);
        if (at >= from && at < to) return i;
    }
    return -1;
}

// The pieces of ink the size of a digit or of part of one, beside and above the grid, by band.
Sides sides_of(const FoundGrid& grid) {
    const double left = grid.column_line(0);
    const double top = grid.row_line(0);
    const double pitch_x = grid.across.pitch;
    const double pitch_y = grid.down.pitch;
    Sides sides;
    sides.rows.resize(static_cast<std::size_t>(grid.height));
    sides.columns.resize(static_cast<std::size_t>(grid.width));
    // Clues in cells ruled on the grid stay inside those cells: text beyond them is not clues.
    const double outermost_x = grid.grid.first_column > 0 ? grid.across.at.front() - 0.1 * pitch_x : -1e9;
    const double outermost_y = grid.grid.first_row > 0 ? grid.down.at.front() - 0.1 * pitch_y : -1e9;
    for (std::size_t p = 0; p < grid.glyph_pieces.pieces.size(); ++p) {
        const PixelBox& box = grid.glyph_pieces.pieces[p].box;
        if (box.height < 0.1 * pitch_y || box.height > 1.1 * pitch_y || box.width > 1.6 * pitch_x) continue;
        if (box.centre_x() < outermost_x || box.centre_y() < outermost_y) continue;
        const Glyph glyph{box, {static_cast<std::int32_t>(p)}};
        if (box.centre_x() < left && box.right() <= left + 0.25 * pitch_x) {
            const std::int32_t band = band_of(box.centre_y(), grid, true);
            if (band >= 0) sides.rows[static_cast<std::size_t>(band)].push_back(glyph);
        } else if (box.centre_y() < top && box.bottom() <= top + 0.25 * pitch_y) {
            const std::int32_t band = band_of(box.centre_x(), grid, false);
            if (band >= 0) sides.columns[static_cast<std::size_t>(band)].push_back(glyph);
        }
    }
    return sides;
}

// The digit height from the digit nearest the grid in each band, a clue's for sure: text
// further out (a title, a page's lines) has heights of its own.
double digit_height_of(const Sides& sides, const FoundGrid& grid) {
    std::vector<double> heights;
    for (const auto* bands : {&sides.rows, &sides.columns}) {
        const bool rows = bands == &sides.rows;
        for (const std::vector<Glyph>& band : *bands) {
            const Glyph* nearest = nullptr;
            for (const Glyph& glyph : band) {
                const PixelBox& box = glyph.box;
                if (!digit_sized(box, grid.across.pitch, grid.down.pitch) || box.height < 0.3 * grid.down.pitch) continue;
                const bool nearer = nearest == nullptr || (rows ? box.right() > nearest->box.right()
                                                                : box.bottom() > nearest->box.bottom());
                if (nearer) nearest = &glyph;
            }
            if (nearest != nullptr) heights.push_back(nearest->box.height);
        }
    }
    return median(heights, 0.6 * grid.down.pitch);
}

// The glyphs of each band: pieces of a broken digit joined, and only what is about a digit tall.
Sides pieces_by_band(const FoundGrid& grid, double& digit_height) {
    Sides sides = sides_of(grid);
    digit_height = digit_height_of(sides, grid);
    const double height = digit_height;
    for (auto* bands : {&sides.rows, &sides.columns}) {
        for (std::vector<Glyph>& band : *bands) {
            band = joined_pieces(std::move(band), height);
            std::erase_if(band, [height](const Glyph& glyph) {
                return glyph.box.height < 0.5 * height || glyph.box.height > 1.4 * height || glyph.box.width > 3 * height;
            });
        }
    }
    return sides;
}

// A row's glyphs, from the grid leftwards until a gap no row leaves between its numbers.
std::vector<Glyph> row_run(std::vector<Glyph> band, const FoundGrid& grid, double digit_height) {
    std::sort(band.begin(), band.end(), [](const Glyph& a, const Glyph& b) { return a.box.right() > b.box.right(); });
    const double widest = std::max(widest_row_gap_heights * digit_height, widest_row_gap_pitches * grid.across.pitch);
    std::vector<Glyph> run;
    double edge = grid.column_line(0);
    for (const Glyph& glyph : band) {
        const double gap = edge - glyph.box.right();
        const double limit = run.empty() ? farthest_first_pitches * grid.across.pitch : widest;
        if (gap > limit) break;
        if (!run.empty() && overlap_x(run.back().box, glyph.box, 0.5)) {
            run.back() = joined(run.back(), glyph);  // a piece above or below one already taken
        } else {
            run.push_back(glyph);
        }
        edge = std::min(edge, static_cast<double>(glyph.box.left));
    }
    std::reverse(run.begin(), run.end());
    return run;
}

// A column's lines of glyphs, from the grid upwards until a gap, top to bottom; each line left
// to right.
std::vector<std::vector<Glyph>> column_run(std::vector<Glyph> band, const FoundGrid& grid, double digit_height) {
    std::sort(band.begin(), band.end(), [](const Glyph& a, const Glyph& b) { return a.box.bottom() > b.box.bottom(); });
    std::vector<std::vector<Glyph>> lines;
    std::vector<PixelBox> line_boxes;  // each line's box
    const double tallest =
        std::max(tallest_column_gap_heights * digit_height, tallest_column_gap_pitches * grid.down.pitch);
    double edge = grid.row_line(0);
    for (const Glyph& glyph : band) {
        const PixelBox& box = glyph.box;
        if (!line_boxes.empty() && overlap_y(line_boxes.back(), box, 0.4)) {
            lines.back().push_back(glyph);
            line_boxes.back() = united(line_boxes.back(), box);
            edge = std::min(edge, static_cast<double>(line_boxes.back().top));
            continue;
        }
        const double gap = edge - box.bottom();
        if (gap > (lines.empty() ? farthest_first_pitches * grid.down.pitch : tallest)) break;
        lines.push_back({glyph});
        line_boxes.push_back(box);
        edge = std::min(edge, static_cast<double>(box.top));
    }
    std::reverse(lines.begin(), lines.end());
    for (std::vector<Glyph>& line : lines) {
        std::sort(line.begin(), line.end(), [](const Glyph& a, const Glyph& b) { return a.box.left < b.box.left; });
    }
    return lines;
}

// The distance between the centres of neighbouring digits, a wide glyph (touching digits)
// counted from its digit nearest the other.
double centre_distance(const PixelBox& a, const PixelBox& b, double digit_width) {
    return (b.left + std::min<double>(b.width, digit_width) / 2) -
           (a.right() - std::min<double>(a.width, digit_width) / 2);
}

// The distance between digit centres beyond which two digits of a row belong to two numbers:
// the valley between the two kinds of distance when the picture shows both clearly, else a
// digit's width and a third of its height.
double number_split(const std::vector<double>& distances, double digit_width, double digit_height) {
    const double fallback = digit_width + 0.35 * digit_height;
    if (distances.size() < 4) return fallback;
    std::vector<double> sorted = distances;
    std::sort(sorted.begin(), sorted.end());
    double best_split = fallback;
    double best_score = -1;
    const double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    double below = 0;
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        below += sorted[k - 1];
        const auto n_low = static_cast<double>(k);
        const auto n_high = static_cast<double>(sorted.size() - k);
        const double mean_low = below / n_low;
        const double mean_high = (total - below) / n_high;
        const double score = n_low * n_high * (mean_high - mean_low) * (mean_high - mean_low);
        if (score > best_score && mean_high > 1.25 * mean_low) {
            best_score = score;
            best_split = (sorted[k - 1] + sorted[k]) / 2;
        }
    }
    return std::clamp(best_split, digit_width + 0.1 * digit_height, digit_width + 0.8 * digit_height);
}

// A glyph much wider than a digit cut into the digits that blur or tight spacing ran together:
// into as many parts as digits fit its width, each cut at the column of least ink near where
// the parts would meet.
std::vector<Glyph> cut_wide(const Glyph& glyph, const FoundGrid& grid, double digit_width) {
    const PixelBox& box = glyph.box;
    const double step = digit_width * 1.2;  // a digit and the gap to the next
    // No digit of a common font is as wide as it is tall: two running together are.
    if (box.width < 1.5 * digit_width || box.width < 0.95 * box.height) return {glyph};
    const auto parts = static_cast<std::int32_t>(std::max(2L, std::lround((box.width + 0.2 * digit_width) / step)));
    // The glyph's ink in each of its columns.
    std::vector<std::int32_t> ink(static_cast<std::size_t>(box.width), 0);
    for (std::int32_t y = box.top; y < box.bottom(); ++y) {
        for (std::int32_t x = box.left; x < box.right(); ++x) {
            const std::int32_t label = grid.glyph_pieces.label_at(x, y, grid.glyph_ink.width);
            if (std::find(glyph.pieces.begin(), glyph.pieces.end(), label) != glyph.pieces.end()) {
                ++ink[static_cast<std::size_t>(x - box.left)];
            }
        }
    }
    std::vector<Glyph> cut;
    std::int32_t from = 0;
    const auto reach = static_cast<std::int32_t>(0.3 * digit_width) + 1;
    for (std::int32_t k = 1; k < parts; ++k) {
        const auto expected = static_cast<std::int32_t>(std::lround(static_cast<double>(k) * box.width / parts));
        std::int32_t at = expected;
        for (std::int32_t x = std::max(from + 1, expected - reach); x <= std::min(box.width - 2, expected + reach);
             ++x) {
            if (ink[static_cast<std::size_t>(x)] < ink[static_cast<std::size_t>(at)]) at = x;
        }
        cut.push_back({{box.left + from, box.top, at - from, box.height}, glyph.pieces});
        from = at;
    }
    cut.push_back({{box.left + from, box.top, box.width - from, box.height}, glyph.pieces});
    return cut;
}

std::vector<Glyph> cut_wide(const std::vector<Glyph>& glyphs, const FoundGrid& grid, double digit_width) {
    std::vector<Glyph> cut;
    for (const Glyph& glyph : glyphs) {
        for (Glyph& part : cut_wide(glyph, grid, digit_width)) cut.push_back(std::move(part));
    }
    return cut;
}

// The clue cell left of the grid a glyph stands in, where the row clues are drawn in cells of
// the lattice (-1 elsewhere): digits in two cells are two numbers, however close.
std::int32_t clue_cell(const FoundGrid& grid, const PixelBox& box) {
    const double x = box.centre_x();
    for (std::int32_t i = 0; i < grid.grid.first_column; ++i) {
        if (x >= grid.across.at[static_cast<std::size_t>(i)] && x < grid.across.at[static_cast<std::size_t>(i) + 1]) return i;
    }
    return -1;
}

NumberGlyphs number_of(std::vector<std::int32_t> glyphs, const std::vector<Glyph>& all) {
    NumberGlyphs number;
    for (const std::int32_t g : glyphs) number.box = united(number.box, all[static_cast<std::size_t>(g)].box);
    number.glyphs = std::move(glyphs);
    return number;
}

std::int32_t add_glyph(ClueLayout& layout, const Glyph& glyph) {
    layout.glyphs.push_back(glyph);
    return static_cast<std::int32_t>(layout.glyphs.size()) - 1;
}

}  // namespace

namespace {

// One row's numbers from its glyphs, left to right: a new number where two digits stand further
// apart than `split` or in two clue cells; and the strip of the view they were found in.
LineGlyphs row_numbers(ClueLayout& layout, const FoundGrid& grid, const std::vector<Glyph>& run, std::int32_t row,
                       double digit_width, double split) {
    LineGlyphs line;
    std::vector<std::int32_t> current;
    for (std::size_t k = 0; k < run.size(); ++k) {
        if (k > 0 && (centre_distance(run[k - 1].box, run[k].box, digit_width) > split ||
                      clue_cell(grid, run[k - 1].box) != clue_cell(grid, run[k].box))) {
            line.numbers.push_back(number_of(std::move(current), layout.glyphs));
            current.clear();
        }
        current.push_back(add_glyph(layout, run[k]));
    }
    if (!current.empty()) line.numbers.push_back(number_of(std::move(current), layout.glyphs));
    const double left = line.numbers.empty() ? grid.column_line(0) - grid.across.pitch
                                             : line.numbers.front().box.left - 0.2 * layout.digit_height;
    const auto top = static_cast<std::int32_t>(std::floor(grid.row_line(row)));
    const auto strip_left = static_cast<std::int32_t>(std::floor(left));
    line.strip = {strip_left, top, static_cast<std::int32_t>(std::ceil(grid.column_line(0))) - strip_left,
                  static_cast<std::int32_t>(std::ceil(grid.row_line(row + 1))) - top};
    return line;
}

// One column's numbers, top to bottom, one a line of glyphs; and its strip.
LineGlyphs column_numbers(ClueLayout& layout, const FoundGrid& grid, std::vector<Glyph> band, std::int32_t column,
                          double digit_width) {
    LineGlyphs line;
    for (const std::vector<Glyph>& text_line : column_run(std::move(band), grid, layout.digit_height)) {
        std::vector<std::int32_t> glyphs;
        for (const Glyph& glyph : cut_wide(text_line, grid, digit_width)) glyphs.push_back(add_glyph(layout, glyph));
        line.numbers.push_back(number_of(std::move(glyphs), layout.glyphs));
    }
    const double top = line.numbers.empty() ? grid.row_line(0) - grid.down.pitch
                                            : line.numbers.front().box.top - 0.2 * layout.digit_height;
    const auto left = static_cast<std::int32_t>(std::floor(grid.column_line(column)));
    const auto strip_top = static_cast<std::int32_t>(std::floor(top));
    line.strip = {left, strip_top, static_cast<std::int32_t>(std::ceil(grid.column_line(column + 1))) - left,
                  static_cast<std::int32_t>(std::ceil(grid.row_line(0))) - strip_top};
    return line;
}

// The usual width of a digit among the rows' glyphs (a "1" and touching digits left out).
double digit_width_of(const std::vector<std::vector<Glyph>>& rows, double height) {
    std::vector<double> widths;
    for (const std::vector<Glyph>& run : rows) {
        for (const Glyph& glyph : run) {
            if (glyph.box.width >= 0.45 * height && glyph.box.width <= 1.0 * height) widths.push_back(glyph.box.width);
        }
    }
    return median(widths, 0.55 * height);
}

}  // namespace

ClueLayout clue_layout(const FoundGrid& grid) {
    ClueLayout layout;
    Sides sides = pieces_by_band(grid, layout.digit_height);
    const double height = layout.digit_height;
    std::vector<std::vector<Glyph>> rows;
    rows.reserve(sides.rows.size());
    for (std::vector<Glyph>& band : sides.rows) rows.push_back(row_run(std::move(band), grid, height));
    const double digit_width = digit_width_of(rows, height);
    for (std::vector<Glyph>& run : rows) run = cut_wide(run, grid, digit_width);
    // How far apart two numbers stand, learnt from every row of the picture.
    std::vector<double> distances;
    for (const std::vector<Glyph>& run : rows) {
        for (std::size_t k = 1; k < run.size(); ++k) {
            distances.push_back(centre_distance(run[k - 1].box, run[k].box, digit_width));
        }
    }
    const double split = number_split(distances, digit_width, height);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        layout.rows.push_back(row_numbers(layout, grid, rows[r], static_cast<std::int32_t>(r), digit_width, split));
    }
    for (std::size_t c = 0; c < sides.columns.size(); ++c) {
        layout.columns.push_back(
            column_numbers(layout, grid, std::move(sides.columns[c]), static_cast<std::int32_t>(c), digit_width));
    }
    return layout;
}

}  // namespace nonogram::reading
