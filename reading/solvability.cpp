// The puzzle's solvability by complete/'s line logic and builtin search, on a budget.
#include "reading/solvability.h"

#include <variant>

#include "complete/solver.h"

namespace nonogram::reading {

Solvability solvability(const std::vector<std::vector<std::int32_t>>& rows,
                        const std::vector<std::vector<std::int32_t>>& columns, std::int64_t& budget) {
    if (budget <= 0) return Solvability::Unknown;
    std::variant<complete::Puzzle, std::string> made = complete::Puzzle::make(rows, columns);
    if (!std::holds_alternative<complete::Puzzle>(made)) return Solvability::None;
    complete::SearchOptions options;
    options.solution_limit = 1;
    // The builtin search, which a browser has too, and whose stops count its work.
    options.backend = complete::Backend::Builtin;
    std::int64_t& left = budget;
    options.stop = [&left] { return --left <= 0; };
    const complete::SearchResult result = complete::solve_complete(std::get<complete::Puzzle>(made), options);
    switch (result.verdict) {
        case complete::SearchResult::Verdict::None: return Solvability::None;
        case complete::SearchResult::Verdict::TimedOut: return Solvability::Unknown;
        default: return Solvability::Some;
    }
}

std::optional<ClashingLines> clashing_lines(const std::vector<std::vector<std::int32_t>>& rows,
                                            const std::vector<std::vector<std::int32_t>>& columns,
                                            std::int64_t& budget) {
    if (budget <= 0) return std::nullopt;
    std::variant<complete::Puzzle, std::string> made = complete::Puzzle::make(rows, columns);
    if (!std::holds_alternative<complete::Puzzle>(made)) return std::nullopt;
    complete::SearchOptions options;
    options.backend = complete::Backend::Builtin;
    std::int64_t& left = budget;
    options.stop = [&left] { return --left <= 0; };
    const complete::ContradictoryLines found = complete::contradictory_lines(std::get<complete::Puzzle>(made), options);
    if (found.status != complete::ContradictoryLines::Status::Found) return std::nullopt;
    ClashingLines lines;
    for (const complete::LineRef& line : found.lines) {
        (line.axis == complete::Axis::Row ? lines.rows : lines.columns).push_back(line.index);
    }
    return lines;
}

}  // namespace nonogram::reading
