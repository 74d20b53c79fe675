// The checks and repairs of clues as read, on hand-made readings: no picture, no recognizer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "reading/clue_checks.h"

namespace nonogram::reading {
namespace {

// A number read in several ways, the likeliest first.
std::vector<NumberCandidate> ways(std::initializer_list<NumberCandidate> readings) { return readings; }

// A number read one way, surely.
std::vector<NumberCandidate> sure(const std::string& digits) { return {{digits, 1.0}}; }

// A line of numbers each read one way, surely: {"3", "1"}.
LineCandidates line(const std::vector<std::string>& numbers) {
    LineCandidates made;
    for (const std::string& number : numbers) made.push_back(sure(number));
    return made;
}

// A 3 x 3 puzzle read surely: rows 1.1 / 3 / 1, columns 2 / 2 / 2; both total 6.
struct Reading {
    std::vector<LineCandidates> rows{line({"1", "1"}), line({"3"}), line({"1"})};
    std::vector<LineCandidates> columns{line({"2"}), line({"2"}), line({"2"})};
};

std::vector<std::string> doubts(const std::vector<LineRead>& lines) {
    std::vector<std::string> all;
    for (const LineRead& read : lines) all.push_back(read.doubt);
    return all;
}

TEST(ClueChecks, SureReadingsThatAgreeAreTakenWithoutDoubt) {
    const Reading reading;
    const CluesRead read = resolved_clues(reading.rows, reading.columns, 3, 3);
    ASSERT_EQ(read.rows.size(), 3U);
    EXPECT_EQ(read.rows[0].blocks, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(read.rows[1].blocks, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(doubts(read.rows), (std::vector<std::string>(3, "")));
    EXPECT_EQ(doubts(read.columns), (std::vector<std::string>(3, "")));
    const SuspectLines suspects = suspect_lines(reading.rows, reading.columns, 3, 3);
    EXPECT_TRUE(suspects.rows.empty());
    EXPECT_TRUE(suspects.columns.empty());
}

TEST(ClueChecks, ZeroAloneIsAnEmptyLine) {
    Reading reading;
    reading.rows[2] = line({"0"});
    reading.rows[1] = line({"3"});
    reading.rows[0] = line({"1", "1"});
    reading.columns = {line({"1", "1"}), line({"1"}), line({"1", "1"})};  // 5 = 2 + 3
    const CluesRead read = resolved_clues(reading.rows, reading.columns, 3, 3);
    EXPECT_TRUE(read.rows[2].blocks.empty());
    EXPECT_EQ(read.rows[2].doubt, "");
}

// A misreading the checks find, and what they make of it.
struct CheckCase {
    std::string name;
    Reading reading;
    std::vector<std::int32_t> first_row;  // the first row's blocks as resolved
    std::vector<std::string> row_doubts;
    std::vector<std::string> column_doubts;
};

std::ostream& operator<<(std::ostream& out, const CheckCase& c) { return out << c.name; }

class CheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCases, ResolveAsExpected) {
    const CheckCase& c = GetParam();
    const CluesRead read = resolved_clues(c.reading.rows, c.reading.columns, 3, 3);
    EXPECT_EQ(read.rows[0].blocks, c.first_row);
    EXPECT_EQ(doubts(read.rows), c.row_doubts);
    EXPECT_EQ(doubts(read.columns), c.column_doubts);
}

const std::string none;
const std::string low = "a digit read with low confidence";
const std::string unread = "a number could not be read";
const std::string no_fit = "the numbers do not fit the line";
const std::string zero = "a 0 among other numbers";
const std::string totals = "the rows' clues and the columns' do not add up to the same total";

Reading with_first_row(LineCandidates first) {
    Reading reading;
    reading.rows[0] = std::move(first);
    return reading;
}

Reading two_ways_to_mend() {
    Reading reading;
    reading.columns[0] = {ways({{"3", 0.6}, {"2", 0.4}})};
    reading.columns[1] = {ways({{"2", 0.6}, {"1", 0.4}})};
    return reading;
}

INSTANTIATE_TEST_SUITE_P(
    Misreadings, CheckCases,
    ::testing::Values(
        // "1 7" does not fit 3 cells and breaks the totals; the recognizer's other choice for
        // the 7, a 1, mends both.
        CheckCase{"OtherChoiceMendsFitAndTotals",
                  with_first_row({sure("1"), ways({{"7", 0.9}, {"1", 0.1}})}),
                  {1, 1},
                  {none, none, none},
                  {none, none, none}},
        // Totals off with nothing doubtful and nothing else to try: every line is in doubt.
        CheckCase{"TotalsOffWithoutAlternativesDoubtEveryLine",
                  with_first_row(line({"1"})),
                  {1},
                  {totals, totals, totals},
                  {totals, totals, totals}},
        // Two columns could each be read otherwise to mend the totals: neither is chosen, both
        // keep their doubt, and the totals still differing, every other line is in doubt too.
        CheckCase{"TwoEqualMendsChooseNone", two_ways_to_mend(), {1, 1}, {totals, totals, totals}, {low, low, totals}},
        // A number read as nothing stays out of the clue and marks its line.
        CheckCase{"NumberReadAsNothing",
                  with_first_row({sure("1"), sure(""), sure("1")}),
                  {1, 1},
                  {unread, none, none},
                  {none, none, none}},
        // A doubtful number whose likeliest reading checks out is kept, in doubt.
        CheckCase{"DoubtfulButConsistent",
                  with_first_row({sure("1"), ways({{"1", 0.5}, {"7", 0.4}})}),
                  {1, 1},
                  {low, none, none},
                  {none, none, none}},
        CheckCase{"ZeroBesideAnotherNumber",
                  with_first_row({sure("0"), sure("1"), sure("1")}),
                  {1, 1},
                  {zero, none, none},
                  {none, none, none}},
        // Too long for its line, and the totals off by as much: the line is doubted for that,
        // every other line for the totals.
        CheckCase{"NumbersTooLongForTheLine",
                  with_first_row({sure("2"), sure("2")}),
                  {2, 2},
                  {no_fit, totals, totals},
                  {totals, totals, totals}}),
    [](const ::testing::TestParamInfo<CheckCase>& case_info) { return case_info.param.name; });

TEST(ClueChecks, SuspectsAreTheDoubtfulLinesAndWhenTotalsDifferTheLinesReadSeveralWays) {
    // The first row does not fit: it is read again.
    Reading reading = with_first_row({sure("2"), sure("2")});
    SuspectLines suspects = suspect_lines(reading.rows, reading.columns, 3, 3);
    EXPECT_EQ(suspects.rows, (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(suspects.columns.empty());
    // Totals off: the lines whose numbers have another likely reading.
    reading = Reading{};
    reading.columns[2] = {ways({{"3", 0.8}, {"2", 0.2}})};
    suspects = suspect_lines(reading.rows, reading.columns, 3, 3);
    EXPECT_TRUE(suspects.rows.empty());
    EXPECT_EQ(suspects.columns, (std::vector<std::int32_t>{2}));
    // Totals off and every number sure: every line.
    reading.columns[2] = line({"3"});
    suspects = suspect_lines(reading.rows, reading.columns, 3, 3);
    EXPECT_EQ(suspects.rows.size(), 3U);
    EXPECT_EQ(suspects.columns.size(), 3U);
}

}  // namespace
}  // namespace nonogram::reading
