// Search requests and replies: their text both ways, the texts that are refused, and the search
// they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "complete/families.h"
#include "complete/solver.h"
#include "screens/search_job.h"
#include "solver_pictures.h"

namespace nonogram::screens {
namespace {

using complete::Axis;
using complete::LineRef;
using Verdict = SearchReply::Verdict;

// Checks that search requests and replies survive being written as text and read back, and that
// run_search gives the right verdict on small grids. Both readers return a variant, holding either
// the value or a string saying why the text was refused. Tables of named cases feed the
// parameterised tests, and the damage test reuses the same request and reply tables as its valid
// texts. Many requests start as a copy of sail_request() with a field or two changed, so a change
// to its clues moves the expected pictures, messages and known cells further down.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

SearchRequest sail_request() {
    // Rows 3, 2, 1, 0, 1, 1 and columns 3, 2, 1, 0, 1, 1, 0: a staircase and a loose diagonal pair.
    SearchRequest request;
    request.width = 7;
    request.height = 6;
    // One clue per row and one per column: 6 and 7 here, matching the height and width. Both lists
    // add up to 8 filled cells, as they must for any picture to fit.
    request.row_clues = {"3", "2", "1", "0", "1", "1"};
    request.column_clues = {"3", "2", "1", "0", "1", "1", "0"};
    request.time_limit = std::chrono::milliseconds(5000);
    // Two pictures are enough to tell a unique answer from an ambiguous one.
    request.solution_limit = 2;
    return request;
}

// What holds in both of its pictures: the staircase, with the loose pair unknown.
const std::string sail_known =
    std::string("1110000") + "1100000" + "1000000" + "0000000" + "0000550" + "0000550";

struct RequestCase {
    // Becomes part of the test's name, so it holds letters, digits and underscores and differs
    // from the others in its table.
    const char* name;
    SearchRequest request;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output
// instead of the raw bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

std::vector<RequestCase> request_cases() {
    SearchRequest known = sail_request();
    known.known_cells = sail_known;
    SearchRequest odd = sail_request();
    // Holds a real line feed, a backslash followed by the letter r, and a real carriage return.
    // Unescaped, the line feed would split the field in two; with the backslash left bare, the
    // letter pair would read back as a carriage return.
    odd.row_clues[1] = "2\n\\r\r%";  // texts no keypad types still come back as they were
    odd.time_limit = std::chrono::milliseconds(0);
    // The lowest solution limit the reader takes: 0 is among the refused texts below. A time limit
    // of 0 is valid.
    odd.solution_limit = 1;
    SearchRequest one_cell;
    one_cell.width = 1;
    one_cell.height = 1;
    // An empty clue has to come back as an empty string, not as a missing row. It also contradicts
    // the column's "1", which does not matter here: reading a text does not ask whether the clues
    // have a solution.
    one_cell.row_clues = {""};
    one_cell.column_clues = {"1"};
    // 24 hours in milliseconds: 24 x 3600 x 1000.
    one_cell.time_limit = std::chrono::milliseconds(86'400'000);
    one_cell.solution_limit = 1000;
    return {{"Clues_only", sail_request()}, {"With_known_cells", known}, {"Escaped_texts", odd},
            {"One_cell_and_the_largest_limits", one_cell}};
}

class RequestText : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestText, ComesBackAsItWas) {
    const SearchRequest& request = GetParam().request;
    const std::string text = search_request_text(request);
    const auto read = search_request_from_text(text);
    // The std::get in the message is evaluated just when the assertion fails, which is when the
    // variant does hold the string; evaluated on success it would throw.
    ASSERT_TRUE(std::holds_alternative<SearchRequest>(read)) << std::get<std::string>(read) << "\n" << text;
    EXPECT_EQ(std::get<SearchRequest>(read), request);
    // The 5 fixed lines are the header, width, height, time limit and solution limit. The 7 x 6
    // request gives 5 + 6 + 7 = 18 lines, or 19 with known cells, because an empty known_cells
    // writes no line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + request.height + request.width +
                                                             (request.known_cells.empty() ? 0 : 1))
        << "one field a line, whatever the clue texts hold";
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestText, ::testing::ValuesIn(request_cases()),
                         case_name<RequestCase>);

// Shares its suite name with the parameterised fixture without clashing, since those tests are
// registered under the prefix "Requests/". The exact text pins the field order and the header,
// which a round trip alone would not notice changing on both sides.
TEST(RequestText, IsOneFieldALine) {
    SearchRequest request;
    request.width = 2;
    request.height = 1;
    request.row_clues = {"1.0"};
    request.column_clues = {"1", "0"};
    request.known_cells = "15";
    request.time_limit = std::chrono::milliseconds(250);
    request.solution_limit = 2;
    EXPECT_EQ(search_request_text(request),
              "nonogram search request 1\nwidth 2\nheight 1\nrow 1.0\ncolumn 1\ncolumn 0\nknown 15\n"
              "time_limit_ms 250\nsolution_limit 2\n");
}

struct RefusedText {
    const char* name;
    std::string text;
};

void PrintTo(const RefusedText& c, std::ostream* out) { *out << c.name; }

// Builds a valid 2 x 1 request and swaps the first occurrence of one piece of its text. If the
// piece is not found the text stays valid, so the refusal test fails and shows the mismatch.
// solution_limit keeps its default, which has to be 2 for the Solution_limit_zero case to find its
// piece.
std::string request_with(std::string_view replaced, std::string_view by) {
    SearchRequest request;
    request.width = 2;
    request.height = 1;
    request.row_clues = {"1"};
    request.column_clues = {"1", "0"};
    request.known_cells = "55";
    request.time_limit = std::chrono::milliseconds(100);
    std::string text = search_request_text(request);
    const std::size_t at = text.find(replaced);
    if (at != std::string::npos) text.replace(at, replaced.size(), by);
    return text;
}

// A 2 x 1 grid takes two known cells, so "5" is too short, while "5x" has the right length and a
// wrong character. The broken escape is a backslash with nothing after it on its line. Repeated
// fields are refused even when both copies agree.
std::vector<RefusedText> refused_requests() {
    return {
        {"Empty", ""},
        {"Another_header", request_with("request 1", "request 2")},
        {"A_reply", "nonogram search reply 1\nverdict none\ncompleted 1\nknown \n"},
        {"No_width", request_with("width 2\n", "")},
        {"Width_twice", request_with("width 2\n", "width 2\nwidth 2\n")},
        {"Width_zero", request_with("width 2\n", "width 0\ncolumn 1\n")},
        {"Width_too_large", request_with("width 2\n", "width 1025\n")},
        {"Width_not_a_number", request_with("width 2\n", "width two\n")},
        {"Negative_time_limit", request_with("time_limit_ms 100", "time_limit_ms -1")},
        {"Solution_limit_zero", request_with("solution_limit 2", "solution_limit 0")},
        {"A_column_too_few", request_with("column 0\n", "")},
        {"A_row_too_many", request_with("row 1\n", "row 1\nrow 1\n")},
        {"Known_cells_too_short", request_with("known 55", "known 5")},
        {"Known_cells_not_digits", request_with("known 55", "known 5x")},
        {"Known_twice", request_with("known 55\n", "known 55\nknown 55\n")},
        {"A_broken_escape", request_with("row 1\n", "row 1\\\n")},
        {"An_unknown_field", request_with("known 55\n", "known 55\ncolour red\n")},
    };
}

class RequestTextRefused : public ::testing::TestWithParam<RefusedText> {};

TEST_P(RequestTextRefused, SaysWhy) {
    const auto read = search_request_from_text(GetParam().text);
    // Asserted rather than expected, because the std::get on the next line would throw if the text
    // had been read as a request.
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_FALSE(std::get<std::string>(read).empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, RequestTextRefused, ::testing::ValuesIn(refused_requests()),
                         case_name<RefusedText>);

struct ReplyCase {
    const char* name;
    SearchReply reply;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

std::vector<ReplyCase> reply_cases() {
    SearchReply unique;
    unique.verdict = Verdict::Unique;
    unique.completed = true;
    unique.solutions = {"1001"};
    unique.known_cells = "1001";
    // Copies the unique reply, so completed stays true. Its two pictures, 1001 and 0110, differ in
    // all four cells, which leaves each known cell at '5'.
    SearchReply multiple = unique;
    multiple.verdict = Verdict::Multiple;
    multiple.solutions = {"1001", "0110"};
    multiple.known_cells = "5555";
    SearchReply none;
    none.verdict = Verdict::None;
    none.completed = false;
    none.known_cells = "5555";
    // Line indices count from 0 in memory, so 1023 is the last line of the largest grid and is
    // written as 1024.
    none.clashing_lines = {LineRef{Axis::Row, 0}, LineRef{Axis::Row, 1023}, LineRef{Axis::Column, 4}};
    SearchReply stopped;
    stopped.verdict = Verdict::Stopped;
    stopped.known_cells = "1055";
    stopped.solutions = {"1001"};
    SearchReply refused;
    refused.verdict = Verdict::Refused;
    refused.completed = true;
    // Mixes quotes, a backslash followed by n, and a real line feed; the refusal must still fit on
    // one line of the text and come back unchanged.
    refused.refusal = "Row 2: no arrangement fits \"3\\n\"\nsecond line";
    SearchReply found = unique;
    found.verdict = Verdict::Found;
    return {{"Unique", unique},   {"Multiple", multiple}, {"None_with_lines", none},
            {"Stopped", stopped}, {"Refused", refused},   {"Found", found}};
}

class ReplyText : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyText, ComesBackAsItWas) {
    const SearchReply& reply = GetParam().reply;
    const std::string text = search_reply_text(reply);
    const auto read = search_reply_from_text(text);
    ASSERT_TRUE(std::holds_alternative<SearchReply>(read)) << std::get<std::string>(read) << "\n" << text;
    EXPECT_EQ(std::get<SearchReply>(read), reply);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyText, ::testing::ValuesIn(reply_cases()),
                         case_name<ReplyCase>);

TEST(ReplyText, NamesLinesOneBased) {
    SearchReply reply;
    reply.verdict = Verdict::None;
    reply.completed = true;
    reply.known_cells = "55";
    // Index 0 is written as 1 and index 1 as 2. The reader undoes this, which is why "line row 0"
    // is among the refused texts of the next test.
    reply.clashing_lines = {LineRef{Axis::Row, 0}, LineRef{Axis::Column, 1}};
    EXPECT_EQ(search_reply_text(reply),
              "nonogram search reply 1\nverdict none\ncompleted 1\nknown 55\nline row 1\nline column 2\n");
}

TEST(ReplyText, RefusesWhatNoReplyWrites) {
    // Base for the cases that append one line to it: a repeated field, a solution that does not
    // match the two known cells, a line number outside 1 to 1024, an escape the writer does not
    // use, or an unknown field. The other cases spell out a whole text with a wrong or missing
    // part.
    const std::string good = "nonogram search reply 1\nverdict none\ncompleted 1\nknown 55\n";
    for (const std::string& text :
         {std::string(), std::string("nonogram search reply 2\nverdict none\ncompleted 1\nknown 55\n"),
          std::string("nonogram search reply 1\ncompleted 1\nknown 55\n"), good + "verdict unique\n",
          std::string("nonogram search reply 1\nverdict maybe\ncompleted 1\nknown 55\n"),
          std::string("nonogram search reply 1\nverdict none\ncompleted 2\nknown 55\n"), good + "solution 012\n",
          good + "known 55\n", good + "line row 0\n", good + "line diagonal 1\n", good + "line row 1025\n",
          good + "refusal a\\b\n", good + "note hello\n"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(search_reply_from_text(text))) << text;
    }
}

// Texts a damaged message could bring: every valid text cut short at each byte and with each
// byte replaced by a few others. Each is refused or read; whatever is read writes back as a text
// that reads the same.
TEST(SearchText, DamagedTextsAreReadOrRefusedNeverHalfRead) {
    std::vector<std::string> valid;
    for (const RequestCase& c : request_cases()) valid.push_back(search_request_text(c.request));
    for (const ReplyCase& c : reply_cases()) valid.push_back(search_reply_text(c.reply));
    int read = 0;
    for (const std::string& text : valid) {
        std::vector<std::string> damaged;
        // Runs up to and including the full length, so both the empty text and the undamaged one
        // are in the list. The undamaged ones ensure that something is read.
        for (std::size_t at = 0; at <= text.size(); ++at) damaged.push_back(text.substr(0, at));
        for (std::size_t at = 0; at < text.size(); ++at) {
            // The replacements can split or join lines, change numbers, start an escape or put a
            // zero byte in the middle. With the cuts, a text of n bytes gives n + 1 + 7n damaged
            // ones.
            for (const char c : {'\n', ' ', '0', '9', '\\', 'x', '\0'}) {
                std::string changed = text;
                changed[at] = c;
                damaged.push_back(changed);
            }
        }
        for (const std::string& bad : damaged) {
            // Each text goes to both readers, whichever kind it was written as.
            const auto request = search_request_from_text(bad);
            if (const auto* value = std::get_if<SearchRequest>(&request)) {
                ++read;
                // Equality is asked of the value that was read, not of the undamaged original, as
                // a changed digit can make another valid request. If the rewritten text were
                // refused, std::get would throw and fail the test.
                EXPECT_EQ(std::get<SearchRequest>(search_request_from_text(search_request_text(*value))), *value);
            }
            const auto reply = search_reply_from_text(bad);
            if (const auto* value = std::get_if<SearchReply>(&reply)) {
                ++read;
                EXPECT_EQ(std::get<SearchReply>(search_reply_from_text(search_reply_text(*value))), *value);
            }
        }
    }
    // Without this the test would also pass if both readers refused everything.
    EXPECT_GT(read, 0);
}

// The search itself.

TEST(RunSearch, FindsTheOnlyPicture) {
    SearchRequest request = sail_request();
    request.row_clues[5] = "0";  // one loose cell less: the pair is gone,
    request.column_clues[4] = "0";  // and so is its column
    // These two clues keep the value they had. Row 5 and column 6 are now the one loose pair of
    // lines, so the last cell sits where they cross: "0000010".
    request.row_clues[4] = "1";
    request.column_clues[5] = "1";
    const SearchReply reply = run_search(request);
    ASSERT_EQ(reply.verdict, Verdict::Unique) << reply.refusal;
    EXPECT_TRUE(reply.completed);
    ASSERT_EQ(reply.solutions.size(), 1U);
    EXPECT_EQ(reply.solutions[0], std::string("1110000") + "1100000" + "1000000" + "0000000" + "0000010" + "0000000");
    // With a single solution and a completed search, no cell is left unknown.
    EXPECT_EQ(reply.known_cells, reply.solutions[0]);
}

TEST(RunSearch, FindsTwoPicturesWhereTwoFit) {
    const SearchReply reply = run_search(sail_request());
    ASSERT_EQ(reply.verdict, Verdict::Multiple);
    EXPECT_TRUE(reply.completed);
    ASSERT_EQ(reply.solutions.size(), 2U);
    // Rows 5 and 6 and columns 5 and 6 each hold one cell, which fits on either diagonal of their
    // 2 x 2 square. The order in which the two pictures are found is left open.
    EXPECT_NE(reply.solutions[0], reply.solutions[1]);
    // The staircase is known, the loose pair is not.
    EXPECT_EQ(reply.known_cells, sail_known);
}

// Every row full, yet the first column empty: a row and that column cannot hold together.
SearchRequest contradicting_request() {
    SearchRequest request;
    request.width = 4;
    request.height = 4;
    request.row_clues = {"4", "4", "4", "4"};
    request.column_clues = {"0", "4", "4", "4"};
    request.time_limit = std::chrono::milliseconds(5000);
    return request;
}

TEST(RunSearch, NamesLinesThatCannotAllHoldAndTheyCannot) {
    const SearchReply reply = run_search(contradicting_request());
    ASSERT_EQ(reply.verdict, Verdict::None);
    EXPECT_TRUE(reply.completed);
    ASSERT_FALSE(reply.clashing_lines.empty());
    // A solve of the named lines alone, every other clue left out, has no solution either.
    std::vector<complete::Clue> rows(4, complete::Clue{4});
    // The same clues as contradicting_request(), with the column's "0" given as an empty clue.
    std::vector<complete::Clue> columns{{}, {4}, {4}, {4}};
    const auto puzzle = std::get<complete::Puzzle>(complete::Puzzle::make(rows, columns));
    EXPECT_EQ(testing::verdict_of_lines_alone(puzzle, reply.clashing_lines), complete::SearchResult::Verdict::None);
    // Any one of the four full rows clashes with the empty first column, so which row is named
    // stays open. Two lines are the fewest that can clash here; a third would be needless.
    EXPECT_EQ(reply.clashing_lines.size(), 2U) << "one full row and the empty column";
}

TEST(RunSearch, KnownCellsNoSolutionHasAreNotTheCluesFault) {
    SearchRequest request = sail_request();
    // 42 is 7 x 6, one character per cell, so the request is well formed and gets past the size
    // check. The verdict is the one the clues give without known cells, not None.
    request.known_cells = std::string(42, '0');  // a grid every clue but the empty ones contradicts
    const SearchReply reply = run_search(request);
    EXPECT_EQ(reply.verdict, Verdict::Multiple);
}

TEST(RunSearch, StopsWhenAskedWithTheKnownCellsAtLeast) {
    SearchRequest request = sail_request();
    request.known_cells = sail_known;
    // The second argument is asked whether to stop and says yes from the start, so the search has
    // nothing to add to the cells it was given.
    const SearchReply reply = run_search(request, [] { return true; });
    ASSERT_EQ(reply.verdict, Verdict::Stopped);
    EXPECT_FALSE(reply.completed);
    EXPECT_EQ(reply.known_cells, request.known_cells);
}

TEST(StoppedReply, HoldsTheRequestsKnownCellsOrNone) {
    SearchRequest request = sail_request();
    EXPECT_EQ(stopped_reply(request).known_cells, std::string(42, '5'));
    EXPECT_EQ(stopped_reply(request).verdict, Verdict::Stopped);
    EXPECT_FALSE(stopped_reply(request).completed);
    // The single '1' at the end shows that the cells are copied and not filled in. These cells
    // contradict the clues, yet stopped_reply passes them on as they are.
    request.known_cells = std::string(41, '0') + "1";
    EXPECT_EQ(stopped_reply(request).known_cells, request.known_cells);
    // What the screen makes of it: the same as a search that stopped at once.
    EXPECT_EQ(stopped_reply(request).known_cells, run_search(request, [] { return true; }).known_cells);
}

TEST(RunSearch, StopsAtItsTimeLimit) {
    // A random 30 x 30 of 40 %: far beyond a time limit of nothing.
    const complete::Grid picture = complete::random_grid(30, 30, 0.4, 3);
    const complete::Puzzle puzzle = complete::puzzle_of(picture);
    SearchRequest request;
    request.width = 30;
    request.height = 30;
    // The solver's clues are turned back into the keypad's text, such as "3.1.2", because a
    // request carries clues as text.
    for (const complete::Clue& clue : puzzle.rows()) request.row_clues.push_back(testing::clue_text(clue));
    for (const complete::Clue& clue : puzzle.columns()) request.column_clues.push_back(testing::clue_text(clue));
    request.time_limit = std::chrono::milliseconds(0);
    const SearchReply reply = run_search(request);
    EXPECT_EQ(reply.verdict, Verdict::Stopped);
    EXPECT_FALSE(reply.completed);
    // Just the size is checked, 30 x 30 cells, as which of them are known at the stop is not
    // fixed.
    EXPECT_EQ(reply.known_cells.size(), 900U);
}

struct RefusedRequest {
    const char* name;
    SearchRequest request;
    std::string refusal;
};

void PrintTo(const RefusedRequest& c, std::ostream* out) { *out << c.name; }

std::vector<RefusedRequest> refused_searches() {
    SearchRequest double_dot = sail_request();
    double_dot.row_clues[2] = "1..1";
    SearchRequest too_long = sail_request();
    // The columns are 6 cells high, so a block of 7 cannot fit. Index 1 appears as "Column 2" in
    // the message, which counts from 1.
    too_long.column_clues[1] = "7";
    SearchRequest letters = sail_request();
    letters.column_clues[0] = "3a";
    SearchRequest rows_missing = sail_request();
    rows_missing.row_clues.pop_back();
    SearchRequest known_short = sail_request();
    known_short.known_cells = "5";
    SearchRequest no_side = sail_request();
    // Width 0 also no longer matches the seven column clues, so the expected message pins that the
    // sides are checked before the clue counts.
    no_side.width = 0;
    return {
        {"A_double_dot", double_dot, "Row 3: no arrangement fits \"1..1\""},
        {"A_clue_longer_than_its_column", too_long, "Column 2: no arrangement fits \"7\""},
        {"A_letter", letters, "Column 1: \"3a\" holds a character other than a digit or '.'"},
        {"A_row_missing", rows_missing, "a search takes one clue per row and one per column"},
        {"Known_cells_of_another_grid", known_short, "the known cells do not fit the grid"},
        {"A_side_of_nothing", no_side, "the grid's sides run from 1 to 1024"},
    };
}

class RunSearchRefused : public ::testing::TestWithParam<RefusedRequest> {};

TEST_P(RunSearchRefused, WithGosMessageOrWhy) {
    // A refusal arrives as an ordinary reply with its reason in `refusal`, unlike the text
    // readers, which return the reason in place of a value. The wording is compared exactly.
    const SearchReply reply = run_search(GetParam().request);
    EXPECT_EQ(reply.verdict, Verdict::Refused);
    EXPECT_EQ(reply.refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Requests, RunSearchRefused, ::testing::ValuesIn(refused_searches()),
                         case_name<RefusedRequest>);

}  // namespace
}  // namespace nonogram::screens
