// Checking the clues as read, and mending them from the other readings of their numbers.
#include "reading/clue_checks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <span>

#include "reading/solvability.h"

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

namespace {

// Each number's likeliest reading, mended by one or two other readings where that stands out.
Choice mended_choice(const std::vector<ClueLine>& lines) {
    const Choice first = first_choice(lines);
    Mender mender(lines, first);
    if (mender.base().unsound != 0 || mender.base().difference != 0) {
        if (const auto mend = best_mend(mender, repairs_of(lines, first))) mender.apply(*mend);
    }
    return mender.choice();
}

CluesRead clues_of(const std::vector<ClueLine>& lines, const Choice& choice, std::size_t rows) {
    CluesRead read;
    std::int64_t difference = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineRead line = read_line(lines[l], choice[l]);
        for (const std::int32_t block : line.blocks) difference += lines[l].row ? block : -block;
        (l < rows ? read.rows : read.columns).push_back(std::move(line));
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

}  // namespace

CluesRead resolved_clues(const std::vector<LineCandidates>& rows, const std::vector<LineCandidates>& columns,
                         std::int32_t width, std::int32_t height) {
    const std::vector<ClueLine> lines = lines_of(rows, columns, width, height);
    return clues_of(lines, mended_choice(lines), rows.size());
}

namespace {

// The search for the changes that make a puzzle of the reading: each number's reading as text.
using Texts = std::vector<std::vector<std::string>>;

// Changes tried, the likeliest first; pairs among the first `most_paired`, threes among the
// first `most_tripled`; puzzles solved among the sets that pass the other checks.
constexpr std::size_t most_changes = 400;
constexpr std::size_t most_paired = 160;
constexpr std::size_t most_tripled = 40;
constexpr std::size_t most_solved = 40;
// Where a set that mends it all stands, other sets costing no more than this beyond it are
// solved too: one of them that also makes a puzzle makes the lines they differ on doubtful.
constexpr double near_cost = 0.69;
constexpr const char* two_mends = "two readings of it make a puzzle with a solution";
constexpr const char* by_totals = "a number worked out from the totals";
// The reading of a number found to be no number, and what that costs.
constexpr const char* outer_mark = "-";
constexpr double outer_mark_cost = 1.5;
constexpr const char* outer_dropped = "a mark before its first number taken for no number";
// What a number worked out from the totals costs, beside the recognizer's own readings.
constexpr double derived_cost = 5.0;
constexpr const char* no_solution = "the clues of this line and others admit no solution";

std::int64_t sum_of(const std::string& text) {
    std::int64_t sum = 0;
    for (const std::int32_t value : values_of({text, 0})) sum += value;
    return sum;
}

LineState text_state(const std::vector<std::string>& numbers, std::int32_t length) {
    LineState state;
    std::int64_t count = 0;
    bool zero = false;
    for (const std::string& text : numbers) {
        for (const std::int32_t value : values_of({text, 0})) {
            if (value == 0) {
                zero = true;
                continue;
            }
            state.sum += value;
            ++count;
        }
    }
    state.fits = state.sum + count - 1 <= length;
    state.zero_beside = zero && count > 0;
    return state;
}

struct Step {
    std::size_t line = 0;
    std::size_t number = 0;
    std::string text;
};

struct Change {
    double cost = 0;
    std::vector<Step> steps;
    std::int64_t delta = 0;  // what it adds to the rows' total less the columns'
};

struct Mend {
    double cost = 0;
    std::vector<std::size_t> changes;
};

class PuzzleSearch {
public:
    PuzzleSearch(const std::vector<ClueLine>& lines, Texts base) : lines_(lines), base_(std::move(base)) {
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const LineState state = text_state(base_[l], lines[l].length);
            unsound_ += sound(state) ? 0 : 1;
            difference_ += (lines[l].row ? 1 : -1) * state.sum;
        }
    }

    [[nodiscard]] bool consistent() const { return unsound_ == 0 && difference_ == 0; }
    [[nodiscard]] std::int64_t difference() const { return difference_; }
    [[nodiscard]] const Texts& base() const { return base_; }

    void add(Change change) {
        std::erase_if(change.steps, [&](const Step& step) { return base_[step.line][step.number] == step.text; });
        if (change.steps.empty()) return;
        change.delta = 0;
        for (const Step& step : change.steps) {
            change.delta +=
                (lines_[step.line].row ? 1 : -1) * (sum_of(step.text) - sum_of(base_[step.line][step.number]));
        }
        changes_.push_back(std::move(change));
    }

    // The sets of up to three changes, touching no number twice, that leave every line sound and
    // the totals equal, the least costly first.
    [[nodiscard]] std::vector<Mend> mends() {
        std::stable_sort(changes_.begin(), changes_.end(),
                         [](const Change& a, const Change& b) { return a.cost < b.cost; });
        if (changes_.size() > most_changes) changes_.resize(most_changes);
        std::map<std::int64_t, std::vector<std::size_t>> by_delta;
        for (std::size_t c = 0; c < changes_.size(); ++c) by_delta[changes_[c].delta].push_back(c);
        std::vector<Mend> found;
        const auto consider = [&](std::vector<std::size_t> set) {
            if (!sound_with(set)) return;
            double cost = 0;
            for (const std::size_t c : set) cost += changes_[c].cost;
            found.push_back({cost, std::move(set)});
        };
        const auto with_delta = [&](std::int64_t delta) -> const std::vector<std::size_t>& {
            static const std::vector<std::size_t> none;
            const auto it = by_delta.find(delta);
            return it == by_delta.end() ? none : it->second;
        };
        for (const std::size_t a : with_delta(-difference_)) consider({a});
        for (std::size_t a = 0; a < std::min(changes_.size(), most_paired); ++a) {
            for (const std::size_t b : with_delta(-difference_ - changes_[a].delta)) {
                if (b > a && b < most_paired && apart({a, b})) consider({a, b});
            }
        }
        for (std::size_t a = 0; a < std::min(changes_.size(), most_tripled); ++a) {
            for (std::size_t b = a + 1; b < std::min(changes_.size(), most_tripled); ++b) {
                for (const std::size_t c : with_delta(-difference_ - changes_[a].delta - changes_[b].delta)) {
                    if (c > b && c < most_tripled && apart({a, b, c})) consider({a, b, c});
                }
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const Mend& a, const Mend& b) { return a.cost < b.cost; });
        return found;
    }

    [[nodiscard]] Texts applied(const std::vector<std::size_t>& set) const {
        Texts texts = base_;
        for (const std::size_t c : set) {
            for (const Step& step : changes_[c].steps) texts[step.line][step.number] = step.text;
        }
        return texts;
    }

private:
    // No number changed by two of the set.
    [[nodiscard]] bool apart(const std::vector<std::size_t>& set) const {
        std::vector<std::pair<std::size_t, std::size_t>> touched;
        for (const std::size_t c : set) {
            for (const Step& step : changes_[c].steps) {
                const std::pair place{step.line, step.number};
                if (std::find(touched.begin(), touched.end(), place) != touched.end()) return false;
                touched.push_back(place);
            }
        }
        return true;
    }

    // Every line the set touches sound, and no other line unsound.
    [[nodiscard]] bool sound_with(const std::vector<std::size_t>& set) const {
        std::vector<std::size_t> touched;
        for (const std::size_t c : set) {
            for (const Step& step : changes_[c].steps) {
                if (std::find(touched.begin(), touched.end(), step.line) == touched.end()) touched.push_back(step.line);
            }
        }
        std::int32_t unsound = unsound_;
        for (const std::size_t l : touched) {
            std::vector<std::string> numbers = base_[l];
            for (const std::size_t c : set) {
                for (const Step& step : changes_[c].steps) {
                    if (step.line == l) numbers[step.number] = step.text;
                }
            }
            if (!sound(text_state(numbers, lines_[l].length))) return false;
            unsound -= sound(text_state(base_[l], lines_[l].length)) ? 0 : 1;
        }
        return unsound == 0;
    }

    const std::vector<ClueLine>& lines_;
    Texts base_;
    std::vector<Change> changes_;
    std::int32_t unsound_ = 0;
    std::int64_t difference_ = 0;
};

// The blocks of each row and column the texts give.
std::pair<std::vector<std::vector<std::int32_t>>, std::vector<std::vector<std::int32_t>>> blocks_of(
    const std::vector<ClueLine>& lines, const Texts& texts) {
    std::pair<std::vector<std::vector<std::int32_t>>, std::vector<std::vector<std::int32_t>>> blocks;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<std::int32_t> line;
        for (const std::string& text : texts[l]) {
            for (const std::int32_t value : values_of({text, 0})) {
                if (value != 0) line.push_back(value);
            }
        }
        (lines[l].row ? blocks.first : blocks.second).push_back(std::move(line));
    }
    return blocks;
}

Solvability solvability_of(const std::vector<ClueLine>& lines, const Texts& texts, std::int64_t& budget) {
    const auto [rows, columns] = blocks_of(lines, texts);
    return solvability(rows, columns, budget);
}

// Each number's candidate that reads as `text`, or nothing.
std::optional<std::size_t> candidate_of(const std::vector<NumberCandidate>& readings, const std::string& text) {
    for (std::size_t r = 0; r < readings.size(); ++r) {
        if (readings[r].digits == text) return r;
    }
    return std::nullopt;
}

void add_number_changes(PuzzleSearch& search, const std::vector<ClueLine>& lines, const Texts& base) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t n = 0; n < lines[l].numbers->size(); ++n) {
            const std::vector<NumberCandidate>& readings = (*lines[l].numbers)[n];
            const std::optional<std::size_t> chosen = candidate_of(readings, base[l][n]);
            const double chosen_support = chosen ? readings[*chosen].support : readings.front().support;
            for (const NumberCandidate& reading : readings) {
                if (reading.support < least_repair_support) continue;
                const double cost = std::log(std::max(chosen_support, 1e-3) / std::max(reading.support, 1e-3));
                search.add({std::max(cost, 0.0), {{l, n, reading.digits}}, 0});
            }
        }
        // The outermost number of a line may be a mark beyond the clues (a page's heading or
        // margin note, a title beside the grid) read as one more number.
        if (lines[l].numbers->size() >= 2) search.add({outer_mark_cost, {{l, 0, outer_mark}}, 0});
    }
}

void doubt_clashing(const std::vector<ClueLine>& lines, const Texts& texts, std::int64_t& budget, CluesRead& read) {
    const auto [rows, columns] = blocks_of(lines, texts);
    const std::optional<ClashingLines> clashing = clashing_lines(rows, columns, budget);
    if (!clashing) return;
    const auto doubt = [](std::vector<LineRead>& read_lines, const std::vector<std::int32_t>& indices) {
        for (const std::int32_t index : indices) {
            if (index < 0 || static_cast<std::size_t>(index) >= read_lines.size()) continue;
            LineRead& line = read_lines[static_cast<std::size_t>(index)];
            if (line.doubt.empty()) line.doubt = no_solution;
        }
    };
    doubt(read.rows, clashing->rows);
    doubt(read.columns, clashing->columns);
}

// The linked changes as changes of the search, their numbers placed among the lines (rows
// first); places beyond the lines are left out.
void add_linked_changes(PuzzleSearch& search, const std::vector<ClueLine>& lines, std::size_t rows,
                        const std::vector<LinkedChange>& linked) {
    const std::size_t columns = lines.size() - rows;
    for (const LinkedChange& one : linked) {
        Change change{one.cost, {}, 0};
        for (const auto& [place, text] : one.readings) {
            if (place.line < 0 || place.number < 0) continue;
            const auto line = static_cast<std::size_t>(place.line);
            if (line >= (place.row ? rows : columns)) continue;
            const std::size_t l = place.row ? line : rows + line;
            const auto number = static_cast<std::size_t>(place.number);
            if (number < lines[l].numbers->size()) change.steps.push_back({l, number, text});
        }
        search.add(std::move(change));
    }
}

// The likeliest mend that makes a puzzle with a solution, and the others nearly as likely that
// do too.
struct Solved {
    std::optional<Texts> best;
    std::vector<Texts> near;
    bool all_tried = true;  // no mend as likely as the best was left unsolved
};

Solved solved_mends(PuzzleSearch& search, const std::vector<ClueLine>& lines, std::int64_t& budget,
                    std::size_t most = most_solved) {
    const std::vector<Mend> mends = search.mends();
    Solved solved;
    double best_cost = 0;
    std::size_t k = 0;
    for (; k < mends.size() && k < most && budget > 0; ++k) {
        if (solved.best && mends[k].cost > best_cost + near_cost) {
            k = mends.size();
            break;
        }
        Texts texts = search.applied(mends[k].changes);
        if (solvability_of(lines, texts, budget) == Solvability::None) continue;
        if (!solved.best) {
            solved.best = std::move(texts);
            best_cost = mends[k].cost;
        } else {
            solved.near.push_back(std::move(texts));
        }
    }
    solved.all_tried = k >= mends.size();
    return solved;
}

// The clues of the mend taken: a line it changed is doubted only where another mend reads it
// otherwise; one it left keeps its own reading's doubt, but for the totals, which now agree.
CluesRead mended_clues(const std::vector<ClueLine>& lines, const Texts& base, const Solved& solved,
                       const CluesRead& read) {
    const Texts& best = *solved.best;
    const std::size_t rows = read.rows.size();
    CluesRead mended;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        LineRead line;
        for (const std::string& text : best[l]) {
            const std::vector<std::int32_t> values = values_of({text, 0});
            if (values.empty() && text != outer_mark && line.doubt.empty()) line.doubt = unreadable;
            std::copy_if(values.begin(), values.end(), std::back_inserter(line.blocks),
                         [](std::int32_t value) { return value != 0; });
        }
        if (best[l] == base[l]) {
            const LineRead& first = l < rows ? read.rows[l] : read.columns[l - rows];
            if (first.doubt != totals_differ) line.doubt = first.doubt;
        }
        const bool otherwise = std::any_of(solved.near.begin(), solved.near.end(),
                                           [&](const Texts& other) { return other[l] != best[l]; });
        if (otherwise && line.doubt.empty()) line.doubt = two_mends;
        // A 1 beside the clues passes for a mark as well as a mark for a 1.
        if (!best[l].empty() && best[l].front() == outer_mark && line.doubt.empty()) line.doubt = outer_dropped;
        (l < rows ? mended.rows : mended.columns).push_back(std::move(line));
    }
    return mended;
}

}  // namespace

// Totals that differ when no reading mends them: each number, of the lines that do not fit (of
// every line when all fit), as the one value that makes the totals agree. A guess by sums, each
// costing as much: only the puzzle's solution tells one of them from the others.
void add_derived_changes(PuzzleSearch& search, const std::vector<ClueLine>& lines, const Texts& base) {
    const std::int64_t difference = search.difference();
    if (difference == 0) return;
    std::vector<bool> unfit(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) unfit[l] = !sound(text_state(base[l], lines[l].length));
    const bool any_unfit = std::find(unfit.begin(), unfit.end(), true) != unfit.end();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (any_unfit && !unfit[l]) continue;
        for (std::size_t n = 0; n < base[l].size(); ++n) {
            const std::vector<std::int32_t> values = values_of({base[l][n], 0});
            if (values.size() != 1) continue;
            const std::int64_t value = values.front() - (lines[l].row ? difference : -difference);
            if (value < 1 || value > lines[l].length) continue;
            search.add({derived_cost, {{l, n, std::to_string(value)}}, 0});
        }
    }
}

CluesRead checked_clues(const std::vector<LineCandidates>& rows, const std::vector<LineCandidates>& columns,
                        std::int32_t width, std::int32_t height, const PuzzleCheck& check) {
    const std::vector<ClueLine> lines = lines_of(rows, columns, width, height);
    const Choice choice = mended_choice(lines);
    CluesRead read = clues_of(lines, choice, rows.size());
    Texts base;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<std::string> texts;
        for (std::size_t n = 0; n < choice[l].size(); ++n) texts.push_back((*lines[l].numbers)[n][choice[l][n]].digits);
        base.push_back(std::move(texts));
    }
    PuzzleSearch search(lines, base);
    std::int64_t budget = check.budget;
    const bool consistent = search.consistent();
    if (consistent && solvability_of(lines, base, budget) != Solvability::None) return read;
    add_number_changes(search, lines, base);
    add_linked_changes(search, lines, rows.size(), check.linked);
    const Solved solved = solved_mends(search, lines, budget);
    if (solved.best) return mended_clues(lines, base, solved, read);
    if (!consistent) {
        PuzzleSearch by_sums(lines, base);
        add_derived_changes(by_sums, lines, base);
        // Each is as likely as the others: one is taken only when all were solved.
        const Solved guessed = solved_mends(by_sums, lines, budget, std::numeric_limits<std::size_t>::max());
        if (guessed.best && guessed.all_tried) {
            CluesRead mended = mended_clues(lines, base, guessed, read);
            for (std::size_t l = 0; l < lines.size(); ++l) {
                LineRead& line = l < rows.size() ? mended.rows[l] : mended.columns[l - rows.size()];
                const bool guessed_here = (*guessed.best)[l] != base[l];
                if (guessed_here && (line.doubt.empty() || line.doubt == two_mends)) line.doubt = by_totals;
            }
            return mended;
        }
    }
    // Lines that fit and totals that agree, yet no solution: the lines that cannot hold
    // together hold the misreading.
    if (consistent) doubt_clashing(lines, base, budget, read);
    return read;
}

}  // namespace nonogram::reading
