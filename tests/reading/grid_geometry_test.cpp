// The geometry under the grid finder (homographies, line fits), and the finder itself on grids
// drawn turned and in perspective, with and without clue cells.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "reading/geometry.h"
#include "reading/grid_finder.h"
#include "reading/reading_job.h"
#include "support/blob_digits.h"

namespace nonogram::reading {
namespace {

constexpr double pi = 3.14159265358979;

TEST(Homography, MapsFourCornersAndItsInverseMapsThemBack) {
    const std::array<Point, 4> square{Point{0, 0}, Point{100, 0}, Point{100, 100}, Point{0, 100}};
    const std::array<Point, 4> quad{Point{12, 7}, Point{118, 15}, Point{109, 121}, Point{3, 98}};
    const std::optional<Homography> map = Homography::mapping(square, quad);
    ASSERT_TRUE(map);
    const std::optional<Homography> back = map->inverse();
    ASSERT_TRUE(back);
    for (std::size_t k = 0; k < 4; ++k) {
        const Point p = map->apply(square[k]);
        EXPECT_NEAR(p.x, quad[k].x, 1e-6);
        EXPECT_NEAR(p.y, quad[k].y, 1e-6);
        const Point q = back->apply(quad[k]);
        EXPECT_NEAR(q.x, square[k].x, 1e-6);
        EXPECT_NEAR(q.y, square[k].y, 1e-6);
    }
    // Composition: the map after its inverse is the identity.
    const Point centre = map->after(*back).apply({50, 60});
    EXPECT_NEAR(centre.x, 50, 1e-6);
    EXPECT_NEAR(centre.y, 60, 1e-6);
}

TEST(Homography, ThreeCornersOnALineMapNothing) {
    const std::array<Point, 4> degenerate{Point{0, 0}, Point{50, 0}, Point{100, 0}, Point{0, 100}};
    const std::array<Point, 4> square{Point{0, 0}, Point{100, 0}, Point{100, 100}, Point{0, 100}};
    EXPECT_FALSE(Homography::mapping(square, degenerate));
}

TEST(FitLine, FindsTheLineMostPointsLieOnDespiteStrays) {
    std::vector<Point> points;
    for (std::int32_t x = 0; x < 200; ++x) points.push_back({static_cast<double>(x), 0.1 * x + 20});
    // A third as many strays, some on a line of their own (as a grid's edge has a digit beside it).
    for (std::int32_t x = 0; x < 70; ++x) points.push_back({static_cast<double>(x * 3), 90.0 - (x % 7) * 4});
    const std::optional<Line> line = fit_line(points, 1.5);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->distance({0, 20}), 0, 0.05);
    EXPECT_NEAR(line->distance({150, 35}), 0, 0.05);
    EXPECT_FALSE(fit_line(std::vector<Point>{{1, 1}}, 1.0));
}

// A picture of an empty grid of `columns` x `rows` cells at `pitch`, a thick line every five
// cells, with its top left corner at (left, top).
GreyImage grid_picture(std::int32_t columns, std::int32_t rows, std::int32_t pitch, std::int32_t left,
                       std::int32_t top) {
    GreyImage picture(left * 2 + columns * pitch, top * 2 + rows * pitch, 250);
    const auto fill = [&](std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, std::uint8_t level) {
        for (std::int32_t y = y0; y < y0 + h; ++y) {
            for (std::int32_t x = x0; x < x0 + w; ++x) picture.set(x, y, level);
        }
    };
    for (std::int32_t i = 0; i <= rows; ++i) {
        const bool thick = i % 5 == 0 || i == rows;
        fill(left - 1, top + i * pitch - (thick ? 1 : 0), columns * pitch + 2, thick ? 3 : 1, thick ? 10 : 120);
    }
    for (std::int32_t i = 0; i <= columns; ++i) {
        const bool thick = i % 5 == 0 || i == columns;
        fill(left + i * pitch - (thick ? 1 : 0), top - 1, thick ? 3 : 1, rows * pitch + 2, thick ? 10 : 120);
    }
    return picture;
}

// The picture seen through `map` (from the picture to the new one), the same size.
GreyImage turned(const GreyImage& picture, const Homography& map) {
    return warped(picture, *map.inverse(), picture.width, picture.height, 250);
}

// A turn by `degrees` about the picture's centre, then a perspective that shrinks its right side
// by `narrowing` of its height.
Homography turn_and_perspective(const GreyImage& picture, double degrees, double narrowing) {
    const double w = picture.width;
    const double h = picture.height;
    const double a = degrees * pi / 180;
    std::array<Point, 4> corners{Point{0, 0}, Point{w, 0}, Point{w, h}, Point{0, h}};
    std::array<Point, 4> moved{};
    for (std::size_t k = 0; k < 4; ++k) {
        double x = corners[k].x;
        double y = corners[k].y;
        if (k == 1) y += narrowing * h / 2;
        if (k == 2) y -= narrowing * h / 2;
        const double dx = x - w / 2;
        const double dy = y - h / 2;
        moved[k] = {w / 2 + dx * std::cos(a) - dy * std::sin(a), h / 2 + dx * std::sin(a) + dy * std::cos(a)};
    }
    return *Homography::mapping(corners, moved);
}

struct TurnCase {
    std::string name;
    std::int32_t columns;
    std::int32_t rows;
    double degrees;
    double narrowing;
};

std::ostream& operator<<(std::ostream& out, const TurnCase& c) { return out << c.name; }

class TurnedGrids : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedGrids, AreFoundWithTheirCellsAndCorners) {
    const TurnCase& c = GetParam();
    const std::int32_t pitch = 22;
    const std::int32_t left = 140;
    const std::int32_t top = 120;
    const GreyImage flat = grid_picture(c.columns, c.rows, pitch, left, top);
    const Homography map = turn_and_perspective(flat, c.degrees, c.narrowing);
    const std::optional<FoundGrid> grid = find_grid(turned(flat, map));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->width, c.columns);
    EXPECT_EQ(grid->height, c.rows);
    // The grid's corners, seen in the view, are where the turn took the drawn ones.
    const auto corner = [&](std::int32_t column, std::int32_t row) {
        return grid->view_to_picture.apply({grid->column_line(column), grid->row_line(row)});
    };
    const auto drawn = [&](std::int32_t column, std::int32_t row) {
        return map.apply({left + column * pitch + 0.5, top + row * pitch + 0.5});
    };
    for (const auto& [column, row] : {std::pair{0, 0}, {c.columns, 0}, {0, c.rows}, {c.columns, c.rows}}) {
        const Point found = corner(column, row);
        const Point expected = drawn(column, row);
        EXPECT_NEAR(found.x, expected.x, 2.0) << "corner " << column << "," << row;
        EXPECT_NEAR(found.y, expected.y, 2.0) << "corner " << column << "," << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedGrids,
                         ::testing::Values(TurnCase{"Level_15x15", 15, 15, 0, 0},
                                           TurnCase{"Rectangle_20x8", 20, 8, 0, 0},
                                           TurnCase{"Turned7_10x10", 10, 10, 7, 0},
                                           TurnCase{"TurnedBack12_12x9", 12, 9, -12, 0},
                                           TurnCase{"Perspective_15x15", 15, 15, 0, 0.12},
                                           TurnCase{"TurnedAndPerspective_8x8", 8, 8, 10, -0.1}),
                         [](const ::testing::TestParamInfo<TurnCase>& case_info) { return case_info.param.name; });

TEST(GridFinder, ALevelScreenshotIsViewedPixelForPixel) {
    const GreyImage picture = grid_picture(10, 10, 20, 100, 90);
    const std::optional<FoundGrid> grid = find_grid(picture);
    ASSERT_TRUE(grid);
    const auto& m = grid->view_to_picture.entries();
    EXPECT_DOUBLE_EQ(m[0], 1.0);
    EXPECT_DOUBLE_EQ(m[4], 1.0);
    EXPECT_DOUBLE_EQ(m[1], 0.0);
    EXPECT_DOUBLE_EQ(m[6], 0.0);
    const auto dx = static_cast<std::int32_t>(m[2]);
    const auto dy = static_cast<std::int32_t>(m[5]);
    for (std::int32_t y = 0; y < grid->view.height; y += 7) {
        for (std::int32_t x = 0; x < grid->view.width; x += 5) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= picture.width || y + dy >= picture.height) continue;
            ASSERT_EQ(grid->view.at(x, y), picture.at(x + dx, y + dy)) << x << "," << y;
        }
    }
}

TEST(GridFinder, CluesInCellsOfTheLatticeAreNotTheGrid) {
    // A lattice of 9 x 8 cells whose three left columns and two top rows hold digits.
    LatticeLines across;
    LatticeLines down;
    for (std::int32_t i = 0; i <= 9; ++i) across.at.push_back(10.0 + 20 * i);
    for (std::int32_t i = 0; i <= 8; ++i) down.at.push_back(5.0 + 20 * i);
    across.pitch = down.pitch = 20;
    std::vector<PixelBox> digits;
    for (std::int32_t row = 2; row < 8; ++row) digits.push_back({10 + 20 * 2 + 6, 5 + 20 * row + 5, 7, 11});
    digits.push_back({10 + 20 * 1 + 6, 5 + 20 * 4 + 5, 7, 11});
    for (std::int32_t column = 3; column < 9; ++column) digits.push_back({10 + 20 * column + 6, 5 + 20 * 1 + 5, 7, 11});
    const GridCells cells = grid_cells(across, down, digits);
    EXPECT_EQ(cells.first_column, 3);
    EXPECT_EQ(cells.first_row, 2);
    EXPECT_EQ(grid_cells(across, down, {}).first_column, 0);
}

TEST(GridFinder, AClueColumnWithFewDigitsSeenIsStillNoPartOfTheGrid) {
    // A lattice of 25 x 20 cells, five clue columns at its left; of the clues nearest the grid
    // only 7 are seen as digits (thin 1s pass for filled cells): with a mark of a player's in
    // the grid that passes for a digit, no more than one in fifty cells of the grid and that
    // column.
    LatticeLines across;
    LatticeLines down;
    for (std::int32_t i = 0; i <= 25; ++i) across.at.push_back(10.0 + 20 * i);
    for (std::int32_t i = 0; i <= 20; ++i) down.at.push_back(5.0 + 20 * i);
    across.pitch = down.pitch = 20;
    const auto digit_in = [](std::int32_t column, std::int32_t row) {
        return PixelBox{10 + 20 * column + 6, 5 + 20 * row + 5, 7, 11};
    };
    std::vector<PixelBox> digits;
    for (std::int32_t column = 0; column < 5; ++column) {
        const std::int32_t every = 3 + 2 * (4 - column);  // fewer clues further out
        for (std::int32_t row = column % 2; row < 20; row += every) digits.push_back(digit_in(column, row));
    }
    digits.push_back(digit_in(12, 7));
    EXPECT_EQ(grid_cells(across, down, digits).first_column, 5);
    EXPECT_EQ(grid_cells(across, down, digits).first_row, 0);
    // A small grid of 7 x 13 cells may hold two such marks, even in its first column.
    across.at.resize(8);
    down.at.resize(14);
    EXPECT_EQ(grid_cells(across, down, {digit_in(0, 4), digit_in(6, 9)}).first_column, 0);
}

TEST(GridFinder, AShortGridKeepsTheColumnsItsFilledCellsHide) {
    // A grid of 16 x 2 cells with filled cells beside and below each other: no line stands
    // between them, and what is left of the lines there is off the pitch, so the chain of lines
    // at the pitch breaks off.
    const std::int32_t pitch = 20;
    GreyImage picture = grid_picture(16, 2, pitch, 100, 80);
    for (const auto& [column, row] : {std::pair{3, 0}, {4, 0}, {5, 0}, {3, 1}, {9, 0}, {10, 0}, {10, 1}, {11, 1}}) {
        for (std::int32_t y = 80 + row * pitch; y < 80 + (row + 1) * pitch; ++y) {
            for (std::int32_t x = 100 + column * pitch; x < 100 + (column + 1) * pitch; ++x) picture.set(x, y, 20);
        }
    }
    const std::optional<FoundGrid> grid = find_grid(picture);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->width, 16);
    EXPECT_EQ(grid->height, 2);
    for (std::int32_t i = 0; i <= 16; ++i) {
        EXPECT_NEAR(grid->view_to_picture.apply({grid->column_line(i), grid->row_line(1)}).x, 100.5 + i * pitch, 1.0)
            << "line " << i;
    }
}

TEST(GridFinder, NoGridInNoiseOrText) {
    GreyImage noise(400, 300, 240);
    std::mt19937 random(5);
    for (std::uint8_t& level : noise.pixels) level = static_cast<std::uint8_t>(random() % 256);
    EXPECT_FALSE(find_grid(noise));
    EXPECT_FALSE(find_grid(GreyImage(500, 400, 255)));
}

TEST(GridFinder, BlobPictureTurnedAndInPerspectiveIsReadBack) {
    // The whole reading on a photo-like turn of a blob picture.
    Puzzle puzzle;
    puzzle.width = 6;
    puzzle.height = 5;
    puzzle.rows = {{{2, 1}, 0, {}}, {{6}, 0, {}}, {{1, 1}, 0, {}}, {{3}, 0, {}}, {{1, 2}, 0, {}}};
    puzzle.columns = {{{2}, 0, {}}, {{3}, 0, {}}, {{1, 2}, 0, {}}, {{2, 1}, 0, {}}, {{2, 1}, 0, {}}, {{2, 1}, 0, {}}};
    const GreyImage flat = testing::blob_puzzle_picture(puzzle, {.pitch = 36, .digit_height = 24, .margin = 60});
    ReadingJob job(DecodedPicture{turned(flat, turn_and_perspective(flat, 6, 0.06)), 1});
    testing::BlobRecognizer recognizer;
    while (!job.finished()) job.take_answers(recognizer.recognize(job.requests()));
    ASSERT_TRUE(std::holds_alternative<PuzzleReading>(job.outcome()));
    const PuzzleReading& read = std::get<PuzzleReading>(job.outcome());
    ASSERT_EQ(read.puzzle.rows.size(), puzzle.rows.size());
    for (std::size_t r = 0; r < puzzle.rows.size(); ++r) EXPECT_EQ(read.puzzle.rows[r].blocks, puzzle.rows[r].blocks);
    ASSERT_EQ(read.puzzle.columns.size(), puzzle.columns.size());
    for (std::size_t c = 0; c < puzzle.columns.size(); ++c) {
        EXPECT_EQ(read.puzzle.columns[c].blocks, puzzle.columns[c].blocks);
    }
}

}  // namespace
}  // namespace nonogram::reading
