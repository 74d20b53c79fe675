// Passes of line logic over the rows and columns of a grid, each line on the complete solver's
// line solver, with a mark on the lines a crossing line has changed.
#include "cli/line_passes.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "complete/colour_line_solver.h"
#include "complete/line_solver.h"

namespace nonogram::cli {
namespace {

// The grid between passes, and which lines a crossing line has changed since they were solved;
// for black-and-white puzzles and for colour ones, each with its own line solver.
template <typename PuzzleType, typename GridType, typename Cell, typename Solver>
class PassSolver {
public:
    PassSolver(const PuzzleType& puzzle, std::optional<complete::Deadline> deadline, GridType start)
        : puzzle_(puzzle),
          deadline_(deadline),
          grid_(std::move(start)),
          stale_rows_(static_cast<std::size_t>(puzzle.height()), true),
          stale_columns_(static_cast<std::size_t>(puzzle.width()), true) {}

    // Solves the stale rows (or columns), setting `fixed` when any cell was fixed.
    [[nodiscard]] LinePasses::Status pass(bool rows, bool& fixed);
    [[nodiscard]] bool any_stale(bool rows) const {
        const std::vector<bool>& stale = rows ? stale_rows_ : stale_columns_;
        return std::find(stale.begin(), stale.end(), true) != stale.end();
    }
    [[nodiscard]] GridType& grid() { return grid_; }

private:
    // Solves row (or column) `index`, setting `fixed` when it fixed a cell; false when it has no
    // arrangement.
    [[nodiscard]] bool solve_line(bool rows, std::int32_t index, bool& fixed);

    const PuzzleType& puzzle_;
    std::optional<complete::Deadline> deadline_;
    GridType grid_;
    std::vector<bool> stale_rows_;  // a row whose cells changed since it was last solved
    std::vector<bool> stale_columns_;
    std::vector<Cell> line_;
    Solver solver_;
};

template <typename PuzzleType, typename GridType, typename Cell, typename Solver>
bool PassSolver<PuzzleType, GridType, Cell, Solver>::solve_line(bool rows, std::int32_t index, bool& fixed) {
    const std::int32_t length = rows ? puzzle_.width() : puzzle_.height();
    line_.resize(static_cast<std::size_t>(length));
    for (std::int32_t k = 0; k < length; ++k) {
        line_[static_cast<std::size_t>(k)] = rows ? grid_.at(index, k) : grid_.at(k, index);
    }
    const auto& clue =
        rows ? puzzle_.rows()[static_cast<std::size_t>(index)] : puzzle_.columns()[static_cast<std::size_t>(index)];
    if (!solver_.solve(clue, std::span<Cell>(line_))) return false;
    std::vector<bool>& crossing = rows ? stale_columns_ : stale_rows_;
    for (std::int32_t k = 0; k < length; ++k) {
        const Cell cell = line_[static_cast<std::size_t>(k)];
        if (cell == (rows ? grid_.at(index, k) : grid_.at(k, index))) continue;
        if (rows) {
            grid_.set(index, k, cell);
        } else {
            grid_.set(k, index, cell);
        }
        crossing[static_cast<std::size_t>(k)] = true;
        fixed = true;
    }
    return true;
}

template <typename PuzzleType, typename GridType, typename Cell, typename Solver>
LinePasses::Status PassSolver<PuzzleType, GridType, Cell, Solver>::pass(bool rows, bool& fixed) {
    std::vector<bool>& stale = rows ? stale_rows_ : stale_columns_;
    for (std::size_t index = 0; index < stale.size(); ++index) {
        if (!stale[index]) continue;
        if (deadline_ && complete::Deadline::clock::now() >= *deadline_) return LinePasses::Status::TimedOut;
        stale[index] = false;
        if (!solve_line(rows, static_cast<std::int32_t>(index), fixed)) return LinePasses::Status::Contradiction;
    }
    return LinePasses::Status::Fixpoint;
}

// Passes rows, columns, rows, ... until one fixes nothing; `result` gets the status and the passes.
template <typename Pass, typename Result>
void run_passes(Pass& solver, Result& result) {
    bool rows = true;
    while (true) {
        bool fixed = false;
        result.status = solver.pass(rows, fixed);
        if (fixed) ++result.passes;
        if (result.status != LinePasses::Status::Fixpoint) break;
        // A pass that fixes nothing leaves no crossing line stale; only the first can find some.
        if (!fixed && !solver.any_stale(!rows)) break;
        rows = !rows;
    }
    result.grid = std::move(solver.grid());
}

}  // namespace

LinePasses solve_in_passes(const complete::Puzzle& puzzle, std::optional<complete::Deadline> deadline) {
    PassSolver<complete::Puzzle, complete::Grid, complete::Cell, complete::LineSolver> solver(
        puzzle, deadline, complete::Grid(puzzle.width(), puzzle.height()));
    LinePasses result;
    run_passes(solver, result);
    return result;
}

ColourLinePasses solve_colour_in_passes(const complete::ColourPuzzle& puzzle,
                                        std::optional<complete::Deadline> deadline) {
    PassSolver<complete::ColourPuzzle, complete::ColourGrid, complete::Colours, complete::ColourLineSolver> solver(
        puzzle, deadline, complete::ColourGrid(puzzle.width(), puzzle.height(), puzzle.all_colours()));
    ColourLinePasses result;
    run_passes(solver, result);
    return result;
}

}  // namespace nonogram::cli
