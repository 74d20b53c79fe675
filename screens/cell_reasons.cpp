// The origins of a grid's cells and the trace that explains them.
#include "screens/cell_reasons.h"

#include <algorithm>
#include <chrono>

#include "complete/reasoning.h"

namespace nonogram::screens {
namespace {

using complete::Cell;
using complete::CellRef;
using complete::Deduction;

// The cells a deduction settles: its fixed cells, or the probed cell of a probe that failed one way.
std::vector<std::pair<CellRef, Cell>> settled_by(const Deduction& deduction) {
    if (deduction.kind == Deduction::Kind::ProbeContradiction) {
        return {{deduction.cell, complete::opposite(deduction.value)}};
    }
    return deduction.fixed;
}

}  // namespace

void trace_reasoning(const complete::Puzzle& puzzle, const complete::Grid& from, TraceDepth depth,
                     complete::Deadline deadline, const complete::TraceHook& settled) {
    const complete::TraceHook report = [&settled](const Deduction& deduction) {
        if (!settled_by(deduction).empty()) settled(deduction);
    };
    complete::Reasoner reasoner(puzzle, deadline, nullptr, &report);
    complete::Progress progress = reasoner.start(&from);
    while (progress == complete::Progress::Consistent) {
        progress = reasoner.propagate();
        if (progress != complete::Progress::Consistent || depth == TraceDepth::Lines || reasoner.complete()) return;
        bool changed = false;
        progress = reasoner.count(changed);
        if (progress != complete::Progress::Consistent || changed) continue;
        if (depth != TraceDepth::Probing) return;
        std::int64_t probes = 0;
        progress = reasoner.probe(changed, probes);
        if (!changed) return;
    }
}

CellReasons::CellReasons(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      origins_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), CellOrigin::Open),
      steps_(origins_.size(), -1) {}

std::optional<std::size_t> CellReasons::index_of(CellRef cell) const {
    if (cell.row < 0 || cell.row >= height_ || cell.column < 0 || cell.column >= width_) return std::nullopt;
    return static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(cell.column);
}

void CellReasons::record(const std::vector<std::pair<CellRef, Cell>>& cells, const Deduction& deduction) {
    const auto step = static_cast<std::int32_t>(deductions_.size());
    bool used = false;
    for (const auto& [cell, value] : cells) {
        const std::optional<std::size_t> index = index_of(cell);
        if (!index) continue;
        origins_[*index] = CellOrigin::Reasoned;
        steps_[*index] = step;
        if (pending_) pending_->cells[*index] = 0;
        used = true;
    }
    if (used) deductions_.push_back(deduction);
}

void CellReasons::set_all(CellOrigin origin) {
    std::fill(origins_.begin(), origins_.end(), origin);
    std::fill(steps_.begin(), steps_.end(), -1);
    deductions_.clear();
    pending_.reset();
}

void CellReasons::set(std::int32_t index, CellOrigin origin) {
    if (index < 0 || static_cast<std::size_t>(index) >= origins_.size()) return;
    origins_[static_cast<std::size_t>(index)] = origin;
    steps_[static_cast<std::size_t>(index)] = -1;
    if (pending_) pending_->cells[static_cast<std::size_t>(index)] = 0;
}

void CellReasons::defer(const complete::Puzzle& puzzle, const complete::Grid& from, TraceDepth depth,
                        std::vector<std::uint8_t> pending, CellOrigin fallback) {
    if (pending_) replay(std::chrono::milliseconds(50));
    if (pending.size() != origins_.size()) return;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (pending[i] != 0) {
            origins_[i] = fallback;
            steps_[i] = -1;
        }
    }
    pending_ = Pending{puzzle, from, depth, std::move(pending), fallback};
}

void CellReasons::replay(std::chrono::milliseconds budget) {
    if (!pending_) return;
    Pending pending = std::move(*pending_);
    pending_.reset();
    const complete::Deadline deadline = std::chrono::steady_clock::now() + budget;
    trace_reasoning(pending.puzzle, pending.from, pending.depth, deadline, [&](const Deduction& deduction) {
        std::vector<std::pair<CellRef, Cell>> waiting;
        for (const auto& settled : settled_by(deduction)) {
            // `pending.cells` has a byte for every cell of the grid, as `defer` checked.
            const std::optional<std::size_t> index = index_of(settled.first);
            if (index && pending.cells[*index] != 0) {
                waiting.push_back(settled);
                pending.cells[*index] = 0;
            }
        }
        if (!waiting.empty()) record(waiting, deduction);
    });
}

CellOrigin CellReasons::origin(std::int32_t index, std::chrono::milliseconds budget) {
    if (index < 0 || static_cast<std::size_t>(index) >= origins_.size()) return CellOrigin::Open;
    const auto at = static_cast<std::size_t>(index);
    if (pending_ && pending_->cells[at] != 0) replay(budget);
    return origins_[at];
}

const Deduction* CellReasons::deduction_of(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= origins_.size()) return nullptr;
    const std::int32_t step = steps_[static_cast<std::size_t>(index)];
    if (origins_[static_cast<std::size_t>(index)] != CellOrigin::Reasoned || step < 0) return nullptr;
    return &deductions_[static_cast<std::size_t>(step)];
}

}  // namespace nonogram::screens
