// Checking the clues as read, and mending them from the other readings of their numbers.
#include "reading/clue_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace nonogram::reading {
namespace {

// Numbers beyond this are no clue of any grid the reading takes; it keeps sums in range.
constexpr std::int32_t largest_number = 9999;
// Readings with less support than this are not worth trying as repairs.
constexpr double least_repair_support = 0.02;
// When the totals differ, a line is read again when one of its numbers has another reading with
// at least this support.
constexpr double least_suspect_support = 0.15;
// Readings tried as repairs, the likeliest first; pairs of them are tried too.
constexpr std::size_t most_repairs = 300;
// A repair stands out when the next one costs at least this much more (a factor of 2 in
// support).
constexpr double repair_margin = 0.69;

constexpr const char* unreadable = "a number could not be read";
constexpr const char* low_confidence = "a digit read with low confidence";
constexpr const char* no_fit = "the numbers do not fit the line";
constexpr const char* lone_zero = "a 0 among other numbers";
constexpr const char* totals_differ = "the rows' clues and the columns' do not add up to the same total";

// The numbers a reading stands for: none when nothing was read, two for a split ("2 2").
std::vector<std::int32_t> values_of(const NumberCandidate& candidate) {
    std::vector<std::int32_t> values;
    bool in_number = false;
    for (const char c : candidate.digits) {
        if (c < '0' || c > '9') {
            in_number = false;
            continue;
        }
        if (!in_number) values.push_back(0);
        in_number = true;
        values.back() = std::min(values.back() * 10 + (c - '0'), largest_number);
    }
    return values;
}

// Every line of the puzzle, rows first: its numbers, its length and which total it adds to.
struct ClueLine {
    const LineCandidates* numbers = nullptr;
    std::int32_t length = 0;
    bool row = true;
};

using Choice = std::vector<std::vector<std::size_t>>;  // each line's chosen reading of each number

struct LineState {
    std::int64_t sum = 0;
    bool fits = true;
    bool zero_beside = false;  // a 0 beside other numbers
};

LineState state_of(const ClueLine& line, const std::vector<std::size_t>& chosen) {
    LineState state;
    std::int64_t count = 0;
    bool zero = false;
    for (std::size_t n = 0; n < line.numbers->size(); ++n) {
        for (const std::int32_t value : values_of((*line.numbers)[n][chosen[n]])) {
            if (value == 0) {
                zero = true;
                continue;
            }
            state.sum += value;
            ++count;
        }
    }
    state.fits = state.sum + count - 1 <= line.length;
    state.zero_beside = zero && count > 0;
    return state;
}

bool sound(const LineState& state) { return state.fits && !state.zero_beside; }

struct Repair {
    std::size_t line = 0;
    std::size_t number = 0;
    std::size_t reading = 0;
    double cost = 0;
};

std::vector<ClueLine> lines_of(const std::vector<LineCandidates>& rows, const std::vector<LineCandidates>& columns,
                           std::int32_t width, std::int32_t height) {
    std::vector<ClueLine> lines;
    lines.reserve(rows.size() + columns.size());
    for (const LineCandidates& row : rows) lines.push_back({&row, width, true});
    for (const LineCandidates& column : columns) lines.push_back({&column, height, false});
    return lines;
}

std::vector<Repair> repairs_of(const std::vector<ClueLine>& lines, const Choice& choice) {
    std::vector<Repair> repairs;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t n = 0; n < lines[l].numbers->size(); ++n) {
            const std::vector<NumberCandidate>& readings = (*lines[l].numbers)[n];
            const std::size_t chosen = choice[l][n];
            for (std::size_t r = 0; r < readings.size(); ++r) {
                if (r == chosen || readings[r].support < least_repair_support) continue;
                const double cost =
                    std::log(std::max(readings[chosen].support, 1e-3) / std::max(readings[r].support, 1e-3));
                repairs.push_back({l, n, r, std::max(cost, 0.0)});
            }
        }
    }
    std::stable_sort(repairs.begin(), repairs.end(), [](const Repair& a, const Repair& b) { return a.cost < b.cost; });
    if (repairs.size() > most_repairs) repairs.resize(most_repairs);
    return repairs;
}

// The state of the whole puzzle: how many lines are unsound and by how much the totals differ.
struct Verdict {
    std::int32_t unsound = 0;
    std::int64_t difference = 0;
};

class Mender {
public:
    Mender(const std::vector<ClueLine>& lines, Choice choice) : lines_(lines), choice_(std::move(choice)) {
        for (std::size_t l = 0; l < lines.size(); ++l) {
            states_.push_back(state_of(lines[l], choice_[l]));
            if (!sound(states_.back())) ++base_.unsound;
            base_.difference += (lines[l].row ? 1 : -1) * states_.back().sum;
        }
    }

    [[nodiscard]] const Verdict& base() const { return base_; }
    [[nodiscard]] const Choice& choice() const { return choice_; }

    // The verdict with `repairs` applied (at most one per number).
    [[nodiscard]] Verdict with(std::span<const Repair> repairs) {
        Verdict verdict = base_;
        std::vector<std::size_t> touched;
        for (const Repair& repair : repairs) {
            if (std::find(touched.begin(), touched.end(), repair.line) == touched.end()) touched.push_back(repair.line);
            choice_[repair.line][repair.number] = repair.reading;
        }
        for (const std::size_t l : touched) {
            const LineState now = state_of(lines_[l], choice_[l]);
            verdict.unsound += (sound(now) ? 0 : 1) - (sound(states_[l]) ? 0 : 1);
            verdict.difference += (lines_[l].row ? 1 : -1) * (now.sum - states_[l].sum);
        }
        for (const Repair& repair : repairs) choice_[repair.line][repair.number] = base_choice_[repair.line][repair.number];
        return verdict;
    }

    void apply(std::span<const Repair> repairs) {
        for (const Repair& repair : repairs) choice_[repair.line][repair.number] = repair.reading;
    }

private:
    const std::vector<ClueLine>& lines_;
    Choice choice_;
    Choice base_choice_ = choice_;
    std::vector<LineState> states_;
    Verdict base_;
};

// The cheapest set of one or two repairs that leaves every line sound and the totals equal, when
// it stands out from the next.
std::optional<std::vector<Repair>> best_mend(Mender& mender, const std::vector<Repair>& repairs) {
    double best = std::numeric_limits<double>::max();
    double second = std::numeric_limits<double>::max();
    std::vector<Repair> chosen;
    const auto consider = [&](std::span<const Repair> set, double cost) {
        const Verdict verdict = mender.with(set);
        if (verdict.unsound != 0 || verdict.difference != 0) return;
        if (cost < best) {
            second = best;
            best = cost;
            chosen.assign(set.begin(), set.end());
        } else if (cost < second) {
            second = cost;
        }
    };
    for (std::size_t a = 0; a < repairs.size(); ++a) {
        consider(std::span(&repairs[a], 1), repairs[a].cost);
        for (std::size_t b = a + 1; b < repairs.size(); ++b) {
            if (repairs[a].line == repairs[b].line && repairs[a].number == repairs[b].number) continue;
            const std::array<Repair, 2> pair{repairs[a], repairs[b]};
            consider(pair, repairs[a].cost + repairs[b].cost);
        }
    }
    if (chosen.empty() || second - best < repair_margin) return std::nullopt;
    return chosen;
}

// A line whose likeliest numbers do not fit, mended by splitting numbers the layout joined: the
// splits adding the fewest numbers that make it fit, when no other adds as few. Nothing when
// none or several do.
std::optional<std::vector<std::size_t>> split_to_fit(const ClueLine& line) {
    std::vector<std::size_t> chosen(line.numbers->size(), 0);
    if (sound(state_of(line, chosen))) return std::nullopt;
    // The numbers that have a split reading, and its index.
    std::vector<std::pair<std::size_t, std::size_t>> splits;
    for (std::size_t n = 0; n < line.numbers->size(); ++n) {
        const std::vector<NumberCandidate>& readings = (*line.numbers)[n];
        for (std::size_t r = 1; r < readings.size(); ++r) {
            if (readings[r].digits.find(' ') != std::string::npos) splits.emplace_back(n, r);
        }
    }
    constexpr std::size_t most_splits_tried = 12;
    if (splits.empty() || splits.size() > most_splits_tried) return std::nullopt;
    std::optional<std::vector<std::size_t>> best;
    std::int32_t best_count = std::numeric_limits<std::int32_t>::max();
    bool tie = false;
    for (std::uint32_t set = 1; set < (1U << splits.size()); ++set) {
        std::vector<std::size_t> trial(line.numbers->size(), 0);
        bool valid = true;
        for (std::size_t k = 0; k < splits.size() && valid; ++k) {
            if ((set & (1U << k)) == 0) continue;
            valid = trial[splits[k].first] == 0;  // one reading a number
            trial[splits[k].first] = splits[k].second;
        }
        if (!valid || !sound(state_of(line, trial))) continue;
        // The numbers the splits add: one a space of each reading chosen.
        std::int32_t count = 0;
        for (std::size_t k = 0; k < splits.size(); ++k) {
            if ((set & (1U << k)) == 0) continue;
            const std::string& digits = (*line.numbers)[splits[k].first][splits[k].second].digits;
            count += static_cast<std::int32_t>(std::count(digits.begin(), digits.end(), ' '));
        }
        if (count < best_count) {
            best_count = count;
            best = trial;
            tie = false;
        } else if (count == best_count) {
            tie = true;
        }
    }
    if (tie) return std::nullopt;
    return best;
}

LineRead read_line(const ClueLine& line, const std::vector<std::size_t>& chosen) {
    LineRead read;
    const auto doubt = [&](const char* why) {
        if (read.doubt.empty()) read.doubt = why;
    };
    for (std::size_t n = 0; n < line.numbers->size(); ++n) {
        const std::vector<NumberCandidate>& readings = (*line.numbers)[n];
        const std::vector<std::int32_t> values = values_of(readings[chosen[n]]);
        if (values.empty()) {
            doubt(unreadable);
            continue;
        }
        if (chosen[n] == 0 && doubtful(readings)) doubt(low_confidence);
        for (const std::int32_t value : values) {
            if (value != 0) read.blocks.push_back(value);
        }
    }
    const LineState state = state_of(line, chosen);
    if (!state.fits) doubt(no_fit);
    if (state.zero_beside) doubt(lone_zero);
    return read;
}

// Each number's likeliest reading, but where a line does not fit, the splits that make it fit.
Choice first_choice(const std::vector<ClueLine>& lines) {
    Choice choice;
    for (const ClueLine& line : lines) {
        const std::optional<std::vector<std::size_t>> split = split_to_fit(line);
        choice.push_back(split ? *split : std::vector<std::size_t>(line.numbers->size(), 0));
    }
    return choice;
}

}  // namespace

bool doubtful(const std::vector<NumberCandidate>& candidates) {
    if (candidates.empty()) return true;
    if (candidates[0].support < 0.6) return true;
    return candidates.size() > 1 && candidates[1].support >= 0.5 * candidates[0].support;
}

SuspectLines suspect_lines(const std::vector<LineCandidates>& rows, const std::vector<LineCandidates>& columns,
                           std::int32_t width, std::int32_t height) {
    const std::vector<ClueLine> lines = lines_of(rows, columns, width, height);
    Mender mender(lines, first_choice(lines));
    SuspectLines suspects;
    const auto add = [&](std::size_t l) {
        if (l < rows.size()) {
            suspects.rows.push_back(static_cast<std::int32_t>(l));
        } else {
            suspects.columns.push_back(static_cast<std::int32_t>(l - rows.size()));
        }
    };
    const bool totals_agree = mender.base().difference == 0;
    std::vector<bool> taken(lines.size(), false);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const LineRead read = read_line(lines[l], mender.choice()[l]);
        const bool several = std::any_of(lines[l].numbers->begin(), lines[l].numbers->end(), [](const auto& readings) {
            return readings.size() > 1 && readings[1].support >= least_suspect_support;
        });
        taken[l] = !read.doubt.empty() || (!totals_agree && several);
        if (taken[l]) add(l);
    }
    if (!totals_agree && std::none_of(taken.begin(), taken.end(), [](bool t) { return t; })) {
        for (std::size_t l = 0; l < lines.size(); ++l) add(l);
    }
    return suspects;
}

CluesRead resolved_clues(const std::vector<LineCandidates>& rows, const std::vector<LineCandidates>& columns,
                         std::int32_t width, std::int32_t height) {
    const std::vector<ClueLine> lines = lines_of(rows, columns, width, height);
    const Choice first = first_choice(lines);
    Mender mender(lines, first);
    if (mender.base().unsound != 0 || mender.base().difference != 0) {
        if (const auto mend = best_mend(mender, repairs_of(lines, first))) mender.apply(*mend);
    }
    CluesRead read;
    std::int64_t difference = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineRead line = read_line(lines[l], mender.choice()[l]);
        for (const std::int32_t block : line.blocks) difference += lines[l].row ? block : -block;
        (l < rows.size() ? read.rows : read.columns).push_back(std::move(line));
    }
    // Totals that still differ say some line is wrong, and no check can say which: every line
    // not doubted already is.
    if (difference != 0) {
        for (auto* side : {&read.rows, &read.columns}) {
            for (LineRead& line : *side) {
                if (line.doubt.empty()) line.doubt = totals_differ;
            }
        }
    }
    return read;
}

}  // namespace nonogram::reading
