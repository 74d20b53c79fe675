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

// What the puzzle itself, as the last check, makes of a reading.
struct PuzzleCase {
    std::string name;
    Reading reading;
    std::vector<LinkedChange> linked;
    std::int64_t budget = 20'000;
    std::vector<std::vector<std::int32_t>> columns;  // the columns' blocks as checked
    std::vector<std::string> row_doubts;
    std::vector<std::string> column_doubts;
};

std::ostream& operator<<(std::ostream& out, const PuzzleCase& c) { return out << c.name; }

class PuzzleCases : public ::testing::TestWithParam<PuzzleCase> {};

TEST_P(PuzzleCases, CheckAsExpected) {
    const PuzzleCase& c = GetParam();
    const CluesRead read = checked_clues(c.reading.rows, c.reading.columns, 3, 3, PuzzleCheck{c.linked, c.budget});
    std::vector<std::vector<std::int32_t>> columns;
    for (const LineRead& column : read.columns) columns.push_back(column.blocks);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(doubts(read.rows), c.row_doubts);
    EXPECT_EQ(doubts(read.columns), c.column_doubts);
}

// Columns 1 / 3 / 2 add up with the rows 1.1 / 3 / 1 and fit, but the second column's 3 crosses
// the first row's gap: no solution. Only the two likelier second readings together mend it.
Reading unsolvable_but_adding_up() {
    Reading reading;
    reading.columns[0] = {ways({{"1", 0.6}, {"2", 0.4}})};
    reading.columns[1] = {ways({{"3", 0.6}, {"2", 0.4}})};
    return reading;
}

Reading with_first_column(LineCandidates first) {
    Reading reading;
    reading.columns[0] = std::move(first);
    return reading;
}

Reading unsolvable_surely() {
    Reading reading;
    reading.columns = {line({"1"}), line({"3"}), line({"2"})};
    return reading;
}

// One glyph shape read as 3 where it stands for 2, in every column: the totals are off by three.
Reading one_shape_misread_alike() {
    Reading reading;
    reading.columns = {line({"3"}), line({"3"}), line({"3"})};
    return reading;
}

LinkedChange shape_read_as_two() { return {0.7, {{{false, 0, 0}, "2"}, {{false, 1, 0}, "2"}, {{false, 2, 0}, "2"}}}; }

const std::string two_mends = "two readings of it make a puzzle with a solution";
const std::string by_totals = "a number worked out from the totals";
const std::string outer_dropped = "a mark before its first number taken for no number";
const std::string no_solution = "the clues of this line and others admit no solution";

INSTANTIATE_TEST_SUITE_P(
    Readings, PuzzleCases,
    ::testing::Values(
        PuzzleCase{
            "SolvableReadingKept", Reading{}, {}, 20'000, {{2}, {2}, {2}}, {none, none, none}, {none, none, none}},
        PuzzleCase{"UnsolvableMendedByTheOtherReadings",
                   unsolvable_but_adding_up(),
                   {},
                   20'000,
                   {{2}, {2}, {2}},
                   {none, none, none},
                   {none, none, none}},
        // Without a budget the puzzle is not solved: the reading stays as the other checks left it.
        PuzzleCase{"NoBudgetLeavesTheReading",
                   unsolvable_but_adding_up(),
                   {},
                   0,
                   {{1}, {3}, {2}},
                   {none, none, none},
                   {low, low, none}},
        // A shape misread alike everywhere is mended as one change, no number of it being doubtful.
        PuzzleCase{"ShapeMisreadAlikeMendedAtOnce",
                   one_shape_misread_alike(),
                   {shape_read_as_two()},
                   20'000,
                   {{2}, {2}, {2}},
                   {none, none, none},
                   {none, none, none}},
        PuzzleCase{"ShapeMisreadWithoutTheLinkedChangeDoubtsAll",
                   one_shape_misread_alike(),
                   {},
                   20'000,
                   {{3}, {3}, {3}},
                   {totals, totals, totals},
                   {totals, totals, totals}},
        // Columns 3 / 2 / 2 or 2 / 1 / 2 would both mend the totals and both make a puzzle with a
        // solution: whichever is taken, the two columns they differ on are in doubt (the one
        // left as read, for its own low confidence).
        PuzzleCase{"TwoSolvableMendsDoubtTheirLines",
                   two_ways_to_mend(),
                   {},
                   20'000,
                   {{2}, {2}, {2}},
                   {none, none, none},
                   {two_mends, low, none}},
        // A first column read surely as 3, nothing else to try: each number that the totals'
        // difference would set right is a guess, and three of them solve. The one taken and
        // the others stay in doubt.
        PuzzleCase{"TotalsMendedOnlyBySumsStayInDoubt",
                   with_first_column(line({"3"})),
                   {},
                   20'000,
                   {{3}, {2}, {2}},
                   {none, none, by_totals},
                   {two_mends, two_mends, none}},
        // A mark above the first column read surely as a 4: dropped, in doubt.
        PuzzleCase{"MarkBeyondTheCluesDropped",
                   with_first_column(line({"4", "2"})),
                   {},
                   20'000,
                   {{2}, {2}, {2}},
                   {none, none, none},
                   {outer_dropped, none, none}},
        // No reading of the lines mends it: a set of lines that cannot hold together is in doubt
        // (here the first two rows fill two cells of the first column, which holds a 1).
        PuzzleCase{"UnsolvableWithoutOtherReadingsDoubtsTheClashingLines",
                   unsolvable_surely(),
                   {},
                   20'000,
                   {{1}, {3}, {2}},
                   {no_solution, no_solution, none},
                   {no_solution, none, none}}),
    [](const ::testing::TestParamInfo<PuzzleCase>& case_info) { return case_info.param.name; });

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
