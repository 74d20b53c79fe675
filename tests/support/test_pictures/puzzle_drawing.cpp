// Drawing a puzzle: lines first measured, then cells, marks, lines and numbers in that order.
#include "support/test_pictures/puzzle_drawing.h"

#include <algorithm>
#include <cmath>

namespace nonogram::testing::pictures {
namespace {

std::vector<std::string> numbers_of(const std::vector<std::int32_t>& clue, bool zero_for_empty,
                                    const std::string& separator = "") {
    std::vector<std::string> numbers;
    for (const std::int32_t block : clue) {
        if (!numbers.empty()) numbers.back() += separator;
        numbers.push_back(std::to_string(block));
    }
    if (numbers.empty() && zero_for_empty) numbers.emplace_back("0");
    return numbers;
}

// Beside: pixels from the grid to the clue numbers, the line marks included.
double clue_offset(const PuzzleLook& look) {
    return look.mark_width > 0 ? look.mark_gap + look.mark_width + look.clue_margin : look.clue_margin;
}

std::size_t longest_clue(const std::vector<std::vector<std::int32_t>>& clues) {
    std::size_t longest = 1;
    for (const auto& clue : clues) longest = std::max(longest, clue.size());
    return longest;
}

double row_text_width(TextPainter& painter, const std::vector<std::string>& numbers, double gap) {
    double width = 0;
    for (const std::string& number : numbers) width += painter.width(number);
    return width + gap * static_cast<double>(numbers.empty() ? 0 : numbers.size() - 1);
}

double line_width(const PuzzleLook& look, std::int32_t index, std::int32_t count) {
    if (index == 0 || index == count) return look.border_line;
    if (look.thick_every_five && index % 5 == 0) return look.thick_line;
    return look.thin_line;
}

struct Placed {
    const PuzzleLook& look;
    const PuzzleBox& box;
    double left;
    double top;
    std::int32_t width;
    std::int32_t height;

    [[nodiscard]] double grid_x(std::int32_t column) const { return left + box.grid_left + column * look.pitch; }
    [[nodiscard]] double grid_y(std::int32_t row) const { return top + box.grid_top + row * look.pitch; }
};

void draw_backgrounds(Canvas& canvas, const Placed& at) {
    const PuzzleLook& look = at.look;
    canvas.fill_rect(at.grid_x(0), at.grid_y(0), at.grid_x(at.width), at.grid_y(at.height), look.cell_color);
    if (!look.show_clues) return;
    const double clue_left = at.left;
    const double clue_top = at.top;
    const Rgb zebra = mix(look.clue_background, look.line_color, 0.18);
    for (std::int32_t r = 0; r < at.height; ++r) {
        const Rgb color = look.zebra && r % 2 == 1 ? zebra : look.clue_background;
        canvas.fill_rect(clue_left, at.grid_y(r), at.grid_x(0), at.grid_y(r + 1), color);
    }
    for (std::int32_t c = 0; c < at.width; ++c) {
        const Rgb color = look.zebra && c % 2 == 1 ? zebra : look.clue_background;
        canvas.fill_rect(at.grid_x(c), clue_top, at.grid_x(c + 1), at.grid_y(0), color);
    }
}

void draw_highlight(Canvas& canvas, const Placed& at) {
    const PuzzleLook& look = at.look;
    if (look.highlight_row >= 0 && look.highlight_row < at.height) {
        canvas.fill_rect(at.left, at.grid_y(look.highlight_row), at.grid_x(at.width), at.grid_y(look.highlight_row + 1),
                         look.highlight, 0.55);
    }
    if (look.highlight_column >= 0 && look.highlight_column < at.width) {
        canvas.fill_rect(at.grid_x(look.highlight_column), at.top, at.grid_x(look.highlight_column + 1),
                         at.grid_y(at.height), look.highlight, 0.55);
    }
}

void draw_marks(Canvas& canvas, const Placed& at) {
    const PuzzleLook& look = at.look;
    const double p = look.pitch;
    for (std::int32_t r = 0; r < at.height && static_cast<std::size_t>(r) < look.marks.size(); ++r) {
        const std::string& row = look.marks[static_cast<std::size_t>(r)];
        for (std::int32_t c = 0; c < at.width && static_cast<std::size_t>(c) < row.size(); ++c) {
            const double x = at.grid_x(c);
            const double y = at.grid_y(r);
            const char mark = row[static_cast<std::size_t>(c)];
            if (mark == '#') {
                canvas.fill_rect(x + look.thin_line, y + look.thin_line, x + p, y + p, look.fill_color);
            } else if (mark == 'x') {
                const double in = p * 0.28;
                const double stroke = std::max(1.0, p * 0.07);
                canvas.draw_line(x + in, y + in, x + p - in, y + p - in, stroke, look.cross_color);
                canvas.draw_line(x + p - in, y + in, x + in, y + p - in, stroke, look.cross_color);
            } else if (mark == '.') {
                canvas.fill_circle(x + p / 2, y + p / 2, std::max(1.0, p * 0.1), look.cross_color);
            }
        }
    }
}

void draw_grid_lines(Canvas& canvas, const Placed& at, double clue_left, double clue_top) {
    const PuzzleLook& look = at.look;
    // Thin lines first, so that the thick ones cover their crossings.
    for (const bool thick_pass : {false, true}) {
        for (std::int32_t c = 0; c <= at.width; ++c) {
            const double w = line_width(look, c, at.width);
            if ((w > look.thin_line) != thick_pass) continue;
            const Rgb color = w > look.thin_line ? look.thick_color : look.line_color;
            canvas.fill_rect(at.grid_x(c), clue_top, at.grid_x(c) + w, at.grid_y(at.height) + look.border_line, color);
        }
        for (std::int32_t r = 0; r <= at.height; ++r) {
            const double w = line_width(look, r, at.height);
            if ((w > look.thin_line) != thick_pass) continue;
            const Rgb color = w > look.thin_line ? look.thick_color : look.line_color;
            canvas.fill_rect(clue_left, at.grid_y(r), at.grid_x(at.width) + look.border_line, at.grid_y(r) + w, color);
        }
    }
}

// The ruling of the clue cells: one column of cells per number of the longest row clue, one row
// of cells per number of the longest column clue.
void draw_clue_cells(Canvas& canvas, const Placed& at, std::size_t row_cells, std::size_t column_cells) {
    const PuzzleLook& look = at.look;
    for (std::size_t k = 0; k < row_cells; ++k) {
        const double x = at.left + static_cast<double>(k) * look.pitch;
        const double w = k == 0 ? look.border_line : look.thin_line;
        canvas.fill_rect(x, at.grid_y(0), x + w, at.grid_y(at.height), k == 0 ? look.thick_color : look.line_color);
    }
    for (std::size_t k = 0; k < column_cells; ++k) {
        const double y = at.top + static_cast<double>(k) * look.pitch;
        const double w = k == 0 ? look.border_line : look.thin_line;
        canvas.fill_rect(at.grid_x(0), y, at.grid_x(at.width), y + w, k == 0 ? look.thick_color : look.line_color);
    }
}

void draw_numbers_in_cells(Canvas& canvas, TextPainter& painter, const Placed& at, const Clues& clues) {
    const PuzzleLook& look = at.look;
    const double p = look.pitch;
    const double rise = painter.digit_height() / 2;
    const double shift = look.thin_line / 2;  // the middle of a cell, not of its line's left edge
    for (std::int32_t r = 0; r < at.height; ++r) {
        const auto numbers = numbers_of(clues.rows[static_cast<std::size_t>(r)], look.zero_for_empty);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const double centre = at.grid_x(0) - (static_cast<double>(numbers.size() - k) - 0.5) * p + shift;
            painter.draw(canvas, centre - painter.width(numbers[k]) / 2, at.grid_y(r) + p / 2 + shift + rise,
                         numbers[k], look.digit_color);
        }
    }
    for (std::int32_t c = 0; c < at.width; ++c) {
        const auto numbers = numbers_of(clues.columns[static_cast<std::size_t>(c)], look.zero_for_empty);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const double middle = at.grid_y(0) - (static_cast<double>(numbers.size() - k) - 0.5) * p + shift;
            painter.draw(canvas, at.grid_x(c) + p / 2 + shift - painter.width(numbers[k]) / 2, middle + rise,
                         numbers[k], look.digit_color);
        }
    }
}

void draw_numbers_beside(Canvas& canvas, TextPainter& painter, const Placed& at, const Clues& clues) {
    const PuzzleLook& look = at.look;
    const double p = look.pitch;
    const double rise = painter.digit_height() / 2;
    const double shift = look.thin_line / 2;
    for (std::int32_t r = 0; r < at.height; ++r) {
        const auto numbers = numbers_of(clues.rows[static_cast<std::size_t>(r)], look.zero_for_empty, look.separator);
        double x = at.grid_x(0) - clue_offset(look) - row_text_width(painter, numbers, look.row_gap);
        for (const std::string& number : numbers) {
            painter.draw(canvas, x, at.grid_y(r) + p / 2 + shift + rise, number, look.digit_color);
            x += painter.width(number) + look.row_gap;
        }
    }
    for (std::int32_t c = 0; c < at.width; ++c) {
        const auto numbers =
            numbers_of(clues.columns[static_cast<std::size_t>(c)], look.zero_for_empty, look.separator);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const double baseline =
                at.grid_y(0) - clue_offset(look) - static_cast<double>(numbers.size() - 1 - k) * look.stack_pitch;
            painter.draw(canvas, at.grid_x(c) + p / 2 + shift - painter.width(numbers[k]) / 2, baseline, numbers[k],
                         look.digit_color);
        }
    }
}

// Beside: a rounded mark along the grid's edge between each line's clue and the grid.
void draw_line_marks(Canvas& canvas, const Placed& at) {
    const PuzzleLook& look = at.look;
    if (look.mark_width <= 0) return;
    const double inset = look.pitch * 0.14;
    const double radius = look.mark_width / 2;
    const double shift = look.thin_line / 2;
    for (std::int32_t r = 0; r < at.height; ++r) {
        const double right = at.grid_x(0) - look.mark_gap;
        const Rgb color = r == look.accent_mark ? look.accent_mark_color : look.mark_color;
        canvas.fill_rounded_rect(right - look.mark_width, at.grid_y(r) + inset + shift, right,
                                 at.grid_y(r + 1) - inset + shift, radius, color);
    }
    for (std::int32_t c = 0; c < at.width; ++c) {
        const double bottom = at.grid_y(0) - look.mark_gap;
        const Rgb color = at.height + c == look.accent_mark ? look.accent_mark_color : look.mark_color;
        canvas.fill_rounded_rect(at.grid_x(c) + inset + shift, bottom - look.mark_width,
                                 at.grid_x(c + 1) - inset + shift, bottom, radius, color);
    }
}

}  // namespace

void fit_digits(PuzzleLook& look, const Clues& clues) {
    bool two_digits = false;
    for (const auto* lines : {&clues.rows, &clues.columns}) {
        for (const auto& clue : *lines) {
            for (const std::int32_t block : clue) two_digits = two_digits || block >= 10;
        }
    }
    TextPainter painter(look.font, look.digit_pixels);
    const double widest = painter.width(two_digits ? "28" : "8");
    const double room = (look.pitch - look.thin_line) * 0.9;
    look.squeeze = widest > room ? std::max(0.55, room / widest) : 1.0;
}

PuzzleBox measure_puzzle(const PuzzleLook& look, const Clues& clues, std::int32_t width, std::int32_t height) {
    PuzzleBox box;
    box.grid_width = width * look.pitch + look.border_line;
    box.grid_height = height * look.pitch + look.border_line;
    const double pad = look.pitch * 0.25;
    if (!look.show_clues) {
        box.grid_left = pad;
        box.grid_top = pad;
    } else if (look.layout == ClueLayout::InCells) {
        box.grid_left = static_cast<double>(longest_clue(clues.rows)) * look.pitch;
        box.grid_top = static_cast<double>(longest_clue(clues.columns)) * look.pitch;
    } else {
        TextPainter painter(look.font, look.digit_pixels, look.squeeze);
        double widest_row = 0;
        for (const auto& clue : clues.rows) {
            widest_row =
                std::max(widest_row,
                         row_text_width(painter, numbers_of(clue, look.zero_for_empty, look.separator), look.row_gap));
        }
        const auto stacked = static_cast<double>(longest_clue(clues.columns));
        box.grid_left = pad + widest_row + clue_offset(look);
        box.grid_top = pad + painter.digit_height() + (stacked - 1) * look.stack_pitch + clue_offset(look);
    }
    const double end_pad = look.show_clues && look.layout == ClueLayout::InCells ? 0 : pad;
    box.width = box.grid_left + box.grid_width + end_pad;
    box.height = box.grid_top + box.grid_height + end_pad;
    return box;
}

std::array<PicturePoint, 4> draw_puzzle(Canvas& canvas, const PuzzleLook& look, const Clues& clues, std::int32_t width,
                                        std::int32_t height, double left, double top) {
    const PuzzleBox box = measure_puzzle(look, clues, width, height);
    const Placed at{look, box, left, top, width, height};
    const bool in_cells = look.show_clues && look.layout == ClueLayout::InCells;
    if (look.show_clues)
        draw_backgrounds(canvas, at);
    else
        canvas.fill_rect(at.grid_x(0), at.grid_y(0), at.grid_x(width), at.grid_y(height), look.cell_color);
    draw_highlight(canvas, at);
    draw_marks(canvas, at);
    draw_grid_lines(canvas, at, in_cells ? left : at.grid_x(0), in_cells ? top : at.grid_y(0));
    if (in_cells) {
        draw_clue_cells(canvas, at, longest_clue(clues.rows), longest_clue(clues.columns));
    }
    if (look.show_clues) {
        TextPainter painter(look.font, look.digit_pixels, look.squeeze);
        if (in_cells) {
            draw_numbers_in_cells(canvas, painter, at, clues);
        } else {
            draw_line_marks(canvas, at);
            draw_numbers_beside(canvas, painter, at, clues);
        }
    }
    const double half = look.border_line / 2;
    const double x0 = at.grid_x(0) + half;
    const double y0 = at.grid_y(0) + half;
    const double x1 = at.grid_x(width) + half;
    const double y1 = at.grid_y(height) + half;
    return {PicturePoint{x0, y0}, PicturePoint{x1, y0}, PicturePoint{x1, y1}, PicturePoint{x0, y1}};
}

}  // namespace nonogram::testing::pictures
