// Reading the clue numbers by groups of glyph shapes, and alone where the checks doubt them.
#include "reading/clue_reading.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nonogram::reading {
namespace {

constexpr const char* digit_whitelist = "0123456789";
// Shapes this close are one glyph drawn twice: the same digit of the same font (see
// glyph_shapes.h for the distance). Different digits of a font measured 0.05 apart at the least,
// at 8 pixels a digit.
constexpr double same_shape = 0.035;
constexpr double crisp_same_shape = 0.02;
// Votes each group gets, and glyphs a strip holds at most.
constexpr std::size_t votes_per_group = 3;
constexpr std::size_t glyphs_per_strip = 12;

// How much one of the recognizer's other choices for a symbol counts, as a share of a vote at
// full confidence: it names a way to repair a misreading, rarely outweighs one.
constexpr double choice_weight = 0.25;
// How far a reading of the whole number alone moves its candidate towards certainty, and the
// support of a reading of it alone that no other read gave.
constexpr double alone_agrees = 0.6;
constexpr double alone_only = 0.4;
// The support of two numbers read where the layout saw one, against the one: only the checks
// choose it.
constexpr double split_support = 0.2;
// In a screenshot the same digit is drawn the same pixels each time: glyphs of one group this
// close to its first are copies. Two groups read as the same digit more than `other_shape`
// apart are two digits, one of them misread, and both are doubted until read alone.
constexpr double copy_shape = 0.02;
constexpr double other_shape = 0.12;
constexpr double conflict_doubt = 0.5;
// A group's other reading with less of its votes than this is not tried for all its glyphs.
constexpr double least_group_share = 0.02;
// The share, against its reading, given a digit no read of a conflicted group named.
constexpr double unnamed_digit_share = 0.05;

std::string digits_of(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (c >= '0' && c <= '9') kept += c;
    }
    return kept;
}

// The digits of a number as its value is written: no leading zeros ("07" is 7), "0" for zero.
std::string plain_number(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return digits.empty() ? digits : "0";
    return digits.substr(first);
}

RecognitionRequest request(std::int32_t id, GreyImage crop, RecognitionMode mode) {
    RecognitionRequest made;
    made.id = id;
    made.crop = std::move(crop);
    made.mode = mode;
    made.whitelist = digit_whitelist;
    return made;
}

// The order of the groups in each round of votes: in order, backwards, then from the middle by
// a stride prime to their count, so that no two glyphs keep the same neighbours.
std::size_t group_in_round(std::size_t k, std::size_t round, std::size_t groups) {
    if (round == 1) return groups - 1 - k;
    if (round == 2) {
        std::size_t stride = 5;
        while (groups % stride == 0 && stride < groups) stride += 2;
        return groups % stride == 0 ? (k + groups / 2) % groups : (k * stride + groups / 2) % groups;
    }
    return k;
}

}  // namespace

ClueReader::ClueReader(const FoundGrid& grid, const ClueLayout& layout) : grid_(&grid), layout_(&layout) {
    // Each glyph's shape from its own ink alone, so that a neighbour standing close (the other
    // digit of "12") does not make two copies of a digit look different.
    shapes_.reserve(layout.glyphs.size());
    for (const Glyph& glyph : layout.glyphs) {
        const GreyImage crop = glyph_crop(source(), std::span(&glyph, 1), layout.digit_height);
        shapes_.push_back(shape_of(crop, {crop_margin, crop_margin, crop.width - 2 * crop_margin,
                                          crop.height - 2 * crop_margin}));
    }
    std::vector<double> from_leader = group_shapes(same_shape);
    if (!from_leader.empty()) {
        const auto middle = from_leader.begin() + static_cast<std::ptrdiff_t>(from_leader.size() / 2);
        std::nth_element(from_leader.begin(), middle, from_leader.end());
        crisp_ = *middle < copy_shape;
    }
    // Copies of one digit in a screenshot are nearly alike, while two digits of a small narrow
    // face (a 3 and an 8, a 5 and a 6) may lie within a group's reach: there a group holds copies
    // alone, and two groups read as one digit are a misreading the checks may mend.
    if (crisp_) group_shapes(crisp_same_shape);
}

std::vector<double> ClueReader::group_shapes(double threshold) {
    group_of_ = shape_groups(shapes_, threshold);
    const std::int32_t groups = group_of_.empty() ? 0 : *std::max_element(group_of_.begin(), group_of_.end()) + 1;
    votes_.assign(static_cast<std::size_t>(groups), {});
    leaders_.assign(static_cast<std::size_t>(groups), -1);
    std::vector<double> from_leader;
    for (std::size_t g = 0; g < group_of_.size(); ++g) {
        std::int32_t& leader = leaders_[static_cast<std::size_t>(group_of_[g])];
        if (leader < 0) {
            leader = static_cast<std::int32_t>(g);
            continue;
        }
        from_leader.push_back(shape_distance(shapes_[g], shapes_[static_cast<std::size_t>(leader)]));
    }
    return from_leader;
}

double ClueReader::conflict_factor(const NumberGlyphs& number) const {
    if (!crisp_) return 1.0;
    for (const std::int32_t g : number.glyphs) {
        const std::int32_t group = group_of_[static_cast<std::size_t>(g)];
        const std::string label = glyph_options(g).front().text;
        if (label.size() != 1) continue;
        for (std::size_t other = 0; other < leaders_.size(); ++other) {
            if (static_cast<std::int32_t>(other) == group) continue;
            if (glyph_options(leaders_[other]).front().text != label) continue;
            const double apart = shape_distance(shapes_[static_cast<std::size_t>(leaders_[static_cast<std::size_t>(group)])],
                                                shapes_[static_cast<std::size_t>(leaders_[other])]);
            if (apart > other_shape) return conflict_doubt;
        }
    }
    return 1.0;
}

std::vector<RecognitionRequest> ClueReader::group_strips() {
    asked_.clear();
    // Each round of votes takes one member of every group, another member each round where the
    // group has others.
    std::vector<std::vector<std::int32_t>> members(votes_.size());
    for (std::size_t g = 0; g < group_of_.size(); ++g) {
        members[static_cast<std::size_t>(group_of_[g])].push_back(static_cast<std::int32_t>(g));
    }
    const std::size_t groups = members.size();
    std::vector<RecognitionRequest> requests;
    for (std::size_t round = 0; round < votes_per_group; ++round) {
        std::vector<std::int32_t> order;
        for (std::size_t k = 0; k < groups; ++k) {
            const std::vector<std::int32_t>& group = members[group_in_round(k, round, groups)];
            order.push_back(group[(round * group.size()) / votes_per_group]);
        }
        for (std::size_t start = 0; start < order.size(); start += glyphs_per_strip) {
            Asked asked;
            std::vector<Glyph> glyphs;
            for (std::size_t k = start; k < std::min(order.size(), start + glyphs_per_strip); ++k) {
                asked.glyphs.push_back(order[k]);
                glyphs.push_back(layout_->glyphs[static_cast<std::size_t>(order[k])]);
            }
            GlyphStrip strip = glyph_strip(source(), glyphs, layout_->digit_height, crop_digit_height * 2 / 3);
            asked.placed = std::move(strip.placed);
            requests.push_back(request(static_cast<std::int32_t>(asked_.size()), std::move(strip.crop),
                                       RecognitionMode::SingleLine));
            asked_.push_back(std::move(asked));
        }
    }
    return requests;
}

std::vector<RecognitionRequest> ClueReader::rereads(std::span<const NumberGlyphs* const> numbers) {
    asked_.clear();
    std::vector<RecognitionRequest> requests;
    for (const NumberGlyphs* number : numbers) {
        std::vector<Glyph> glyphs;
        for (const std::int32_t g : number->glyphs) {
            glyphs.push_back(layout_->glyphs[static_cast<std::size_t>(g)]);
            if (glyph_alone_.contains(g)) continue;
            requests.push_back(request(static_cast<std::int32_t>(asked_.size()),
                                       glyph_crop(source(), std::span(&glyphs.back(), 1), layout_->digit_height),
                                       RecognitionMode::SingleCharacter));
            asked_.push_back({{g}, {}, nullptr});
        }
        if (number_alone_.contains(number)) continue;
        requests.push_back(request(static_cast<std::int32_t>(asked_.size()),
                                   glyph_crop(source(), glyphs, layout_->digit_height), RecognitionMode::SingleLine));
        asked_.push_back({{}, {}, number});
    }
    return requests;
}

void ClueReader::take_answers(std::span<const RecognitionAnswer> answers) {
    std::vector<bool> answered(asked_.size(), false);
    const auto take = [&](const Asked& asked, const RecognitionAnswer& answer) {
        if (!asked.placed.empty()) {
            take_strip(asked, answer);
        } else {
            take_one(asked, answer);
        }
    };
    for (const RecognitionAnswer& answer : answers) {
        if (answer.id < 0 || static_cast<std::size_t>(answer.id) >= asked_.size()) continue;
        if (answered[static_cast<std::size_t>(answer.id)]) continue;
        answered[static_cast<std::size_t>(answer.id)] = true;
        take(asked_[static_cast<std::size_t>(answer.id)], answer);
    }
    for (std::size_t k = 0; k < asked_.size(); ++k) {
        if (!answered[k]) take(asked_[k], RecognitionAnswer{static_cast<std::int32_t>(k), {}, {}});
    }
    asked_.clear();
}

void ClueReader::take_strip(const Asked& asked, const RecognitionAnswer& answer) {
    // Each symbol goes to the glyph its box overlaps most.
    std::vector<Vote> votes(asked.glyphs.size());
    for (const RecognizedSymbol& symbol : answer.symbols) {
        const std::string text = digits_of(symbol.text);
        if (text.size() != 1) continue;
        std::int32_t best_overlap = 0;
        std::size_t best = votes.size();
        for (std::size_t k = 0; k < asked.placed.size(); ++k) {
            const PixelBox common = clipped(symbol.box, asked.placed[k]);
            const std::int32_t overlap = common.empty() ? 0 : common.width;
            if (overlap > best_overlap) {
                best_overlap = overlap;
                best = k;
            }
        }
        if (best == votes.size()) continue;
        votes[best].text += text;
        votes[best].choices.push_back(symbol.choices);
    }
    for (std::size_t k = 0; k < asked.glyphs.size(); ++k) {
        votes_[static_cast<std::size_t>(group_of_[static_cast<std::size_t>(asked.glyphs[k])])].push_back(
            std::move(votes[k]));
    }
}

void ClueReader::take_one(const Asked& asked, const RecognitionAnswer& answer) {
    if (asked.number != nullptr) {
        number_alone_[asked.number] = digits_of(answer.text);
        return;
    }
    if (asked.glyphs.size() != 1) return;
    Vote vote;
    for (const RecognizedSymbol& symbol : answer.symbols) {
        const std::string text = digits_of(symbol.text);
        if (text.size() != 1) continue;
        vote.text += text;
        vote.choices.push_back(symbol.choices);
    }
    glyph_alone_[asked.glyphs.front()] = std::move(vote);
}

std::vector<ClueReader::Option> ClueReader::glyph_options(std::int32_t glyph) const {
    return options_of(group_of_[static_cast<std::size_t>(glyph)], glyph);
}

std::vector<ClueReader::Option> ClueReader::group_options(std::int32_t group) const { return options_of(group, -1); }

std::vector<ClueReader::Option> ClueReader::options_of(std::int32_t group, std::int32_t glyph) const {
    std::vector<Option> options;
    double total = 0;
    const auto count = [&](const Vote& vote) {
        total += 1;
        const auto add = [&](const std::string& text, double weight) {
            const auto it = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.text == text; });
            if (it == options.end()) {
                options.push_back({text, weight});
            } else {
                it->share += weight;
            }
        };
        add(vote.text, 1.0);
        // The reading with one digit read as the recognizer's other choice for it.
        for (std::size_t d = 0; d < vote.choices.size() && d < vote.text.size(); ++d) {
            for (const SymbolChoice& choice : vote.choices[d]) {
                const std::string digit = digits_of(choice.text);
                if (digit.size() != 1 || digit[0] == vote.text[d]) continue;
                std::string text = vote.text;
                text[d] = digit[0];
                add(text, choice_weight * std::clamp(choice.confidence / 100.0, 0.0, 1.0));
            }
        }
    };
    // The group's votes from the strips and from each member read alone (a group read one way
    // in strips and another way alone was misread in the strips); the glyph's own reading
    // alone counts twice, for a group that holds two digits of close shapes. A glyph alone read
    // as nothing says little (the recognizer often sees nothing in a lone digit): it counts
    // once, for its own glyph only.
    for (const Vote& vote : votes_[static_cast<std::size_t>(group)]) count(vote);
    for (const auto& [member, vote] : glyph_alone_) {
        if (group_of_[static_cast<std::size_t>(member)] != group) continue;
        if (vote.text.empty()) {
            if (member == glyph) count(vote);
            continue;
        }
        count(vote);
        if (member == glyph) count(vote);
    }
    if (options.empty()) return {{"", 1.0}};
    for (Option& option : options) option.share = std::min(1.0, option.share / total);
    std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.share > b.share; });
    return options;
}

namespace {

// Adds a reading to `found`, or raises the support of the same reading found already.
void add_candidate(std::vector<NumberCandidate>& found, std::string text, double support) {
    if (text.find(' ') == std::string::npos) text = plain_number(text);
    const auto it = std::find_if(found.begin(), found.end(), [&](const NumberCandidate& c) { return c.digits == text; });
    if (it == found.end()) {
        found.push_back({std::move(text), support});
    } else {
        it->support = std::max(it->support, support);
    }
}

// Digits close together may still be two numbers (a row's numbers set with little space between
// them): the likeliest reading split after one glyph, or after each.
template <typename Options>
void add_splits(std::vector<NumberCandidate>& found, const std::vector<Options>& options) {
    const bool all_read = std::none_of(options.begin(), options.end(), [](const auto& o) { return o[0].text.empty(); });
    if (options.size() < 2 || !all_read) return;
    const double support = found.front().support * split_support;
    for (std::size_t cut = 1; cut <= options.size(); ++cut) {
        if (options.size() == 2 && cut == options.size()) continue;  // the same as a cut after the first
        std::string text;
        for (std::size_t k = 0; k < options.size(); ++k) {
            if (k > 0 && (k == cut || cut == options.size())) text += ' ';
            text += plain_number(options[k][0].text);
        }
        add_candidate(found, std::move(text), support);
    }
}

}  // namespace

bool ClueReader::conflicted(std::int32_t group) const {
    if (!crisp_) return false;
    const std::string label = group_options(group).front().text;
    if (label.size() != 1) return false;
    const GlyphShape& shape = shapes_[static_cast<std::size_t>(leaders_[static_cast<std::size_t>(group)])];
    for (std::size_t other = 0; other < leaders_.size(); ++other) {
        if (static_cast<std::int32_t>(other) == group ||
            group_options(static_cast<std::int32_t>(other)).front().text != label) {
            continue;
        }
        if (shape_distance(shape, shapes_[static_cast<std::size_t>(leaders_[other])]) > crisp_same_shape) return true;
    }
    return false;
}

std::vector<ClueReader::Option> ClueReader::group_readings(std::int32_t group) const {
    const std::vector<Option> all = group_options(group);
    std::vector<Option> options{all.front()};
    std::copy_if(all.begin() + 1, all.end(), std::back_inserter(options),
                 [](const Option& o) { return o.text.size() == 1 && o.share >= least_group_share; });
    // A group read as the same digit as a group of another shape holds another digit (or the
    // other group does): each digit its reads do not name is tried too, at a cost that leaves
    // the choice to the checks.
    if (conflicted(group)) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::string text(1, digit);
            const bool named =
                std::any_of(options.begin(), options.end(), [&](const Option& o) { return o.text == text; });
            if (!named) options.push_back({text, options.front().share * unnamed_digit_share});
        }
    }
    return options;
}

void ClueReader::add_group_readings(std::int32_t group, const std::string& digit, bool row,
                                    std::vector<std::pair<NumberPlace, std::string>>& readings) const {
    const std::vector<LineGlyphs>& lines = row ? layout_->rows : layout_->columns;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t n = 0; n < lines[l].numbers.size(); ++n) {
            bool holds = false;
            std::string text;
            for (const std::int32_t g : lines[l].numbers[n].glyphs) {
                const bool in_group = group_of_[static_cast<std::size_t>(g)] == group;
                holds = holds || in_group;
                text += in_group ? digit : glyph_options(g).front().text;
            }
            if (holds) {
                readings.push_back(
                    {{row, static_cast<std::int32_t>(l), static_cast<std::int32_t>(n)}, plain_number(text)});
            }
        }
    }
}

std::vector<LinkedChange> ClueReader::group_changes() const {
    std::vector<LinkedChange> changes;
    for (std::size_t g = 0; g < votes_.size(); ++g) {
        const auto group = static_cast<std::int32_t>(g);
        const std::vector<Option> options = group_readings(group);
        for (std::size_t o = 1; o < options.size(); ++o) {
            LinkedChange change;
            change.cost = std::log(std::max(options.front().share, 1e-3) / std::max(options[o].share, 1e-3));
            add_group_readings(group, options[o].text, true, change.readings);
            add_group_readings(group, options[o].text, false, change.readings);
            // A group in one number alone is one of that number's own readings already.
            if (change.readings.size() >= 2) changes.push_back(std::move(change));
        }
    }
    return changes;
}

std::vector<NumberCandidate> ClueReader::candidates(const NumberGlyphs& number) const {
    std::vector<std::vector<Option>> options;
    options.reserve(number.glyphs.size());
    for (const std::int32_t g : number.glyphs) options.push_back(glyph_options(g));
    std::vector<NumberCandidate> found;
    // The likeliest reading of every glyph, then each glyph in turn read another way.
    const double doubt = conflict_factor(number);
    const auto reading = [&](std::size_t changed, std::size_t option) {
        std::string text;
        double support = doubt;
        for (std::size_t k = 0; k < options.size(); ++k) {
            const Option& chosen = options[k][k == changed ? option : 0];
            text += chosen.text;
            support *= chosen.share;
        }
        add_candidate(found, std::move(text), support);
    };
    reading(options.size(), 0);
    for (std::size_t k = 0; k < options.size(); ++k) {
        for (std::size_t o = 1; o < options[k].size(); ++o) reading(k, o);
    }
    add_splits(found, options);
    if (const auto alone = number_alone_.find(&number); alone != number_alone_.end() && !alone->second.empty()) {
        const std::string text = plain_number(alone->second);
        const auto it = std::find_if(found.begin(), found.end(), [&](const NumberCandidate& c) { return c.digits == text; });
        if (it != found.end()) {
            it->support += (1 - it->support) * alone_agrees;
        } else {
            add_candidate(found, text, alone_only);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const NumberCandidate& a, const NumberCandidate& b) { return a.support > b.support; });
    return found;
}

}  // namespace nonogram::reading
