// Passes of line logic over the rows and columns of a grid, each line on the complete solver's
// line solver, with a mark on the lines a crossing line has changed.
#include "cli/line_passes.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "complete/line_solver.h"

namespace nonogram::cli {
namespace {

using complete::Cell;

// The grid between passes, and which lines a crossing line has changed since they were solved.
class PassSolver {
public:
    PassSolver(const complete::Puzzle& puzzle, std::optional<complete::Deadline> deadline)
        : puzzle_(puzzle),
          deadline_(deadline),
          grid_(puzzle.width(), puzzle.height()),
          stale_rows_(static_cast<std::size_t>(puzzle.height()), true),
          stale_columns_(static_cast<std::size_t>(puzzle.width()), true) {}

    // Solves the stale rows (or columns), setting `fixed` when any cell was fixed.
    [[nodiscard]] LinePasses::Status pass(bool rows, bool& fixed);
    [[nodiscard]] bool any_stale(bool rows) const {
        const std::vector<bool>& stale = rows ? stale_rows_ : stale_columns_;
        return std::find(stale.begin(), stale.end(), true) != stale.end();
    }
    [[nodiscard]] complete::Grid& grid() { return grid_; }

private:
    // Solves row (or column) `index`, setting `fixed` when it fixed a cell; false when it has no
    // arrangement.
    [[nodiscard]] bool solve_line(bool rows, std::int32_t index, bool& fixed);

    const complete::Puzzle& puzzle_;
    std::optional<complete::Deadline> deadline_;
    complete::Grid grid_;
    std::vector<bool> stale_rows_;  // a row whose cells changed since it was last solved
    std::vector<bool> stale_columns_;
    std::vector<Cell> line_;
    complete::LineSolver solver_;
};

bool PassSolver::solve_line(bool rows, std::int32_t index, bool& fixed) {
    const std::int32_t length = rows ? puzzle_.width() : puzzle_.height();
    line_.resize(static_cast<std::size_t>(length));
    for (std::int32_t k = 0; k < length; ++k) {
        line_[static_cast<std::size_t>(k)] = rows ? grid_.at(index, k) : grid_.at(k, index);
    }
    const complete::Clue& clue =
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

LinePasses::Status PassSolver::pass(bool rows, bool& fixed) {
    std::vector<bool>& stale = rows ? stale_rows_ : stale_columns_;
    for (std::size_t index = 0; index < stale.size(); ++index) {
        if (!stale[index]) continue;
        if (deadline_ && complete::Deadline::clock::now() >= *deadline_) return LinePasses::Status::TimedOut;
        stale[index] = false;
        if (!solve_line(rows, static_cast<std::int32_t>(index), fixed)) return LinePasses::Status::Contradiction;
    }
    return LinePasses::Status::Fixpoint;
}

}  // namespace

LinePasses solve_in_passes(const complete::Puzzle& puzzle, std::optional<complete::Deadline> deadline) {
    PassSolver solver(puzzle, deadline);
    LinePasses result;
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
    return result;
}

}  // namespace nonogram::cli
