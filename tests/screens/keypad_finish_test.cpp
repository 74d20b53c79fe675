// Finish on the keypad screens: one picture, several, none, the time limit and Cancel, what
// drops a search, and the saved result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "assist_fixture.h"
#include "complete/solver.h"
#include "screens/search_job.h"

namespace nonogram::screens::testing {
namespace {

using complete::Axis;
using complete::LineRef;

// Works on its own copy of the digits. A '1' becomes '0' and any other digit becomes '1', so it is
// meant for pictures without open cells ('5').
std::string flipped(std::string digits, const std::vector<std::int32_t>& cells) {
    for (const std::int32_t i : cells) digits[static_cast<std::size_t>(i)] = digits[static_cast<std::size_t>(i)] == '1' ? '0' : '1';
    return digits;
}

class FinishUnique : public AssistTest, public ::testing::WithParamInterface<PictureCase> {};

// Squares with combination files and grids without, rectangles among them.
TEST_P(FinishUnique, PaintsTheOnlyPictureSaysSoAndSavesIt) {
    const PictureCase& c = GetParam();
    open_and_type(c.picture, c.screen);
    // The size is read from the picture itself, so its rows must all be as long as the first.
    const auto width = static_cast<std::int32_t>(c.picture.front().size());
    const auto height = static_cast<std::int32_t>(c.picture.size());
    press_finish();
    EXPECT_EQ(cell_colors(width, height), joined(c.picture));
    EXPECT_EQ(text("Explanation"), unique_message);
    EXPECT_EQ(text("Resultats"), printed(c.picture));
    const KeypadSize size = keypad().size();
    EXPECT_EQ(settings.get_text(size.saved_result_key()), joined(c.picture));
    EXPECT_TRUE(visible("Finish"));
    EXPECT_FALSE(visible("Cancel"));
    // With a single picture there is no cell to outline, so each mark is '.'.
    EXPECT_EQ(marks(width, height), std::string(static_cast<std::size_t>(width * height), '.'));

    // What the search was asked: the labels' clues, the grid, the limits; and its text is the same request.
    ASSERT_EQ(search.requests.size(), 1U);
    const SearchRequest& request = search.requests.front();
    EXPECT_EQ(request.width, width);
    EXPECT_EQ(request.height, height);
    EXPECT_EQ(request.row_clues, clues_of_picture(c.picture).rows);
    EXPECT_EQ(request.column_clues, clues_of_picture(c.picture).columns);
    EXPECT_EQ(request.known_cells, "") << "nothing is known before any solve";
    EXPECT_EQ(request.time_limit, finish_time_limit);
    // Two pictures are enough to tell "only one" from "several", so the search need not look for a
    // third.
    EXPECT_EQ(request.solution_limit, 2);
    // Writing the request as text and reading it back must lose nothing; std::get throws if the
    // text is refused.
    EXPECT_EQ(std::get<SearchRequest>(search_request_from_text(search_request_text(request))), request);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FinishUnique,
                         ::testing::Values(PictureCase{"Searched_8", searched_8(), "Niveau_X8"},
                                           PictureCase{"House_8", house_8, "Niveau_X8"},
                                           PictureCase{"Tree_15", tree_15, "SampleScene"},
                                           PictureCase{"Searched_rectangle_12x9",
                                                      rows_of(complete::random_grid(12, 9, 0.5, 7)), "Niveau_X12x9"},
                                           PictureCase{"Staircase_7x4", {"1110000", "1100000", "1000000", "0000001"},
                                                      "Niveau_X7x4"}),
                         [](const ::testing::TestParamInfo<PictureCase>& c) { return std::string(c.param.name); });

TEST_F(AssistTest, FinishAfterGoStartsFromGosCells) {
    open_and_type(searched_8(), "Niveau_X8");
    press_go();
    // Taken before Finish, which replaces the result with its own.
    const std::string after_go = keypad().Resultat_a_afficher_sans_retour_ligne();
    // Without an open cell Go would have solved the grid, and the test would not show Finish
    // carrying on from a partial result.
    ASSERT_NE(after_go.find('5'), std::string::npos) << "Go leaves cells open here";
    press_finish();
    ASSERT_EQ(search.requests.size(), 1U);
    EXPECT_EQ(search.requests.front().known_cells, after_go);
    EXPECT_EQ(cell_colors(8, 8), joined(searched_8()));
}

TEST_F(AssistTest, FinishOnSeveralPicturesPaintsOneAndMarksWhereAnotherDiffers) {
    open_and_type(sail_7x6, "Niveau_X7x6");
    press_finish();
    const std::string painted = cell_colors(7, 6);
    // Either picture may be the one found, so both are accepted: the sail, or the sail with the
    // pair cells flipped. The marks and the saved result below are the same kind of check for
    // both.
    EXPECT_TRUE(painted == joined(sail_7x6) || painted == flipped(joined(sail_7x6), sail_pair_cells)) << painted;
    std::string expected_marks(42, '.');
    for (const std::int32_t i : sail_pair_cells) expected_marks[static_cast<std::size_t>(i)] = 'd';
    EXPECT_EQ(marks(7, 6), expected_marks);
    EXPECT_EQ(text("Explanation"), multiple_message);
    // Kept with the cells that differ open, so that the next visit does not take it for the answer.
    std::string kept = painted;
    for (const std::int32_t i : sail_pair_cells) kept[static_cast<std::size_t>(i)] = '5';
    EXPECT_EQ(settings.get_text("Saugarde_X7x6"), kept);
}

/// Row 1 full and one cell in each of rows 3 and 4, in columns 1 and 2 either way: two pictures.
struct TwoPictures8 {
    static void type(AssistTest& test) {
        const char* columns[] = {"1.1", "1.1", "1", "1", "1", "1", "1", "1"};
        const char* rows[] = {"8", "0", "1", "1", "0", "0", "0", "0"};
        for (int k = 0; k < 8; ++k) test.type_clue("Column " + std::to_string(k + 1), columns[k]);
        for (int k = 0; k < 8; ++k) test.type_clue("Row " + std::to_string(k + 1), rows[k]);
    }
    /// Rows 3 and 4, columns 1 and 2, row after row.
    static constexpr std::int32_t differing[] = {16, 17, 24, 25};
    static bool differs(std::size_t cell) {
        for (const std::int32_t d : differing) {
            if (static_cast<std::size_t>(d) == cell) return true;
        }
        return false;
    }
};

TEST_F(AssistTest, SeveralPicturesComeBackAsOneWithWhereTheyDifferOpenAndOutlined) {
    finish_tutorial();
    open("Niveau_X8");
    TwoPictures8::type(*this);
    press_finish();
    ASSERT_EQ(text("Explanation"), multiple_message);
    const std::string painted = cell_colors(8, 8);

    // Opening again shows what was saved, not what Finish left on the screen: the four guessed
    // cells come back open.
    open("Niveau_X8");
    std::string expected_cells = painted;
    std::string expected_marks(64, '.');
    for (const std::int32_t i : TwoPictures8::differing) {
        expected_cells[static_cast<std::size_t>(i)] = '5';
        expected_marks[static_cast<std::size_t>(i)] = 'd';
    }
    EXPECT_EQ(cell_colors(8, 8), expected_cells);
    EXPECT_EQ(marks(8, 8), expected_marks);
    EXPECT_EQ(text("Explanation"), multiple_message);

    // Why stays on until pressed again, so both cells are asked in one go. Cell 0 lies in the full
    // first row and is the same in both pictures; cell 16 is one of the four that differ.
    press_why();
    press_cell(0);
    EXPECT_EQ(text("Explanation"), "The cell at row 1, column 1 is as in one of the pictures that fit.");
    press_cell(16);
    EXPECT_EQ(text("Explanation"), "The cell at row 3, column 1 differs between two pictures that fit.");
    press_why();
    // If the guesses had been kept as sure, the grid would look solved and the hint would say it
    // is complete.
    press_hint();
    EXPECT_NE(text("Explanation"), hint_complete_message);
}

// The app stopped after each write of Go and Finish in turn: the next start never takes a
// guessed cell for a sure one.
TEST_F(AssistTest, AStopBetweenTheWritesOfGoAndFinishNeverLeavesAGuessedCellSure) {
    finish_tutorial();
    // Each round allows one write more than the last, so each possible stopping point is tried,
    // from no write at all to a run that is never cut short.
    for (int allowed = 0;; ++allowed) {
        // New settings forget the last round's result, and the tutorial with it, so the tutorial
        // has to be finished again.
        settings = MemorySettings();
        finish_tutorial();
        open("Niveau_X8");
        TwoPictures8::type(*this);
        // Counting starts only now, so that the writes of the setup and of typing the clues use up
        // none of the allowance.
        settings.writes = 0;
        settings.writes_left = allowed;
        press_go();
        press_finish();
        // Lifts the limit for the next start, which must be able to write as usual.
        settings.writes_left.reset();
        // A run that needs exactly the allowed number also counts as stopped. That costs one more
        // round, with a write to spare, and that round ends the loop.
        const bool stopped = settings.writes == allowed;

        open("Niveau_X8");
        press_hint();
        const std::string shown = cell_colors(8, 8);
        EXPECT_NE(text("Explanation"), hint_complete_message) << "stopped after " << allowed << " writes";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (TwoPictures8::differs(i)) {
                EXPECT_EQ(shown[i], '5') << "cell " << i << " after " << allowed << " writes: a guess shown as sure";
            }
        }
        if (!stopped) break;
    }
}

TEST_F(AssistTest, TheCellsThatDifferStayOutlinedUntilTheGridChanges) {
    open_and_type(sail_7x6, "Niveau_X7x6");
    press_finish();
    const std::string differing = marks(7, 6);
    press_why();
    press_cell(0);
    for (const std::int32_t i : sail_pair_cells) EXPECT_EQ(marks(7, 6)[static_cast<std::size_t>(i)], 'd');
    // The cell asked about gets its own mark 's' next to the 'd' marks, and leaving Why takes only
    // that mark away.
    EXPECT_EQ(marks(7, 6)[0], 's');
    press_why();
    EXPECT_EQ(marks(7, 6), differing);

    // A hint shows only what holds for sure, and there only a guess goes further.
    press_hint();
    EXPECT_EQ(text("Explanation"), hint_stuck_message);
    EXPECT_EQ(marks(7, 6), std::string(42, '.'));
    // The hint turns the guessed cells back into open ones, both on the screen and in the saved
    // result.
    std::string sure = joined(sail_7x6);
    for (const std::int32_t i : sail_pair_cells) sure[static_cast<std::size_t>(i)] = '5';
    EXPECT_EQ(cell_colors(7, 6), sure);
    EXPECT_EQ(settings.get_text("Saugarde_X7x6"), sure);
}

TEST_F(AssistTest, FinishOnContradictingCluesNamesLinesThatAloneCannotHold) {
    // Every row full, yet the first column empty.
    finish_tutorial();
    open("Niveau_X8");
    for (std::int32_t k = 1; k <= 8; ++k) type_clue(row_label_name(k), "8");
    // Column 1 is left untyped and so counts as 0. The rows then ask for 64 filled cells and the
    // columns for 56.
    for (std::int32_t k = 2; k <= 8; ++k) type_clue(column_label_name(k), "8");
    press_finish();
    const std::string explanation = text("Explanation");
    // rfind from position 0 finds the text only at the very start, so this checks that the
    // explanation begins with the message and a space.
    EXPECT_EQ(explanation.rfind(std::string(none_message) + " ", 0), 0U) << explanation;
    EXPECT_NE(explanation.find("cannot all hold: check these clues."), std::string::npos) << explanation;

    // The lines whose every cell is marked are the lines named; alone, they admit no picture.
    const std::string marked = marks(8, 8);
    std::vector<LineRef> named;
    for (std::int32_t k = 0; k < 8; ++k) {
        // A line counts as named only if all eight of its cells are marked; a line merely crossed
        // by named ones has some marked cells but not all. Cell p of row k is at k * 8 + p, and
        // cell p of column k at p * 8 + k.
        bool row = true;
        bool column = true;
        for (std::size_t p = 0; p < 8; ++p) {
            const auto line = static_cast<std::size_t>(k);
            row = row && marked[line * 8 + p] == 'l';
            column = column && marked[p * 8 + line] == 'l';
        }
        if (row) named.push_back({Axis::Row, k});
        if (column) named.push_back({Axis::Column, k});
    }
    // An empty list would make the check of the lines alone meaningless.
    ASSERT_FALSE(named.empty());
    std::vector<complete::Clue> rows(8, complete::Clue{8});
    std::vector<complete::Clue> columns(8, complete::Clue{8});
    // The same clues as typed above, with the first column empty.
    columns[0] = {};
    const auto puzzle = std::get<complete::Puzzle>(complete::Puzzle::make(rows, columns));
    EXPECT_EQ(verdict_of_lines_alone(puzzle, named), complete::SearchResult::Verdict::None);
    EXPECT_EQ(settings.get_text("Saugarde_X8"), std::nullopt) << "nothing to paint, nothing saved";
}

TEST_F(AssistTest, WhileTheSearchRunsCancelStandsInFinishsPlaceAndCancelShowsTheCellsKnown) {
    open_and_type(searched_8(), "Niveau_X8");
    press_go();
    const std::string after_go = cell_colors(8, 8);
    // Must be set before Finish is pressed; otherwise the search answers at once and there is no
    // running state to look at.
    search.hold = true;
    press_finish();
    EXPECT_TRUE(search.held().has_value());
    EXPECT_FALSE(visible("Finish"));
    EXPECT_TRUE(visible("Cancel"));
    EXPECT_EQ(text("Explanation"), searching_message);
    frames(5);
    EXPECT_TRUE(keypad().searching()) << "still searching, frame after frame";
    EXPECT_EQ(cell_colors(8, 8), after_go);

    press_cancel();
    // Cancel only asks the search to stop. The screen keeps searching until the reply arrives,
    // because the reply brings the cells known so far.
    EXPECT_EQ(search.cancels, 1);
    EXPECT_EQ(text("Explanation"), stopping_message);
    frames(2);
    EXPECT_TRUE(keypad().searching()) << "the reply has not come yet";
    ASSERT_TRUE(search.release());
    // The released reply is taken in by the next frame, not by release itself.
    frames(1);
    EXPECT_FALSE(keypad().searching());
    EXPECT_EQ(text("Explanation"), cancelled_message);
    EXPECT_EQ(cell_colors(8, 8), after_go) << "stopped at once: the cells known are Go's";
    EXPECT_TRUE(visible("Finish"));
    EXPECT_FALSE(visible("Cancel"));
    EXPECT_EQ(settings.get_text("Saugarde_X8"), after_go);
}

TEST_F(AssistTest, AtTheTimeLimitTheCellsKnownSoFarAreShown) {
    open_and_type(searched_8(), "Niveau_X8");
    // With no time at all the search stops before it can finish, so the screen shows what was
    // known by then.
    search.time_limit = std::chrono::milliseconds(0);
    press_finish();
    EXPECT_EQ(text("Explanation"), timed_out_message);
    const std::string painted = cell_colors(8, 8);
    const std::string picture = joined(searched_8());
    for (std::size_t i = 0; i < painted.size(); ++i) {
        // How far the search got is not fixed, so a cell may be open; a cell that is painted must
        // be right.
        EXPECT_TRUE(painted[i] == '5' || painted[i] == picture[i]) << "cell " << i << " is wrong";
    }
    EXPECT_EQ(settings.get_text("Saugarde_X8"), painted);
}

TEST_F(AssistTest, ANewClueDropsTheSearchOfTheOldOnes) {
    open_and_type(searched_8(), "Niveau_X8");
    search.hold = true;
    press_finish();
    // Deleting changes the focused clue. No frame runs before the checks, so the search has to be
    // dropped by the key press itself.
    key(key_delete);
    EXPECT_FALSE(keypad().searching());
    EXPECT_FALSE(search.held().has_value()) << "the runner was told to drop it";
    EXPECT_TRUE(visible("Finish"));
    EXPECT_FALSE(visible("Cancel"));
    EXPECT_EQ(text("Explanation"), "");
    // Nothing is held any more, so there is no reply to hand over, and the frames after it must
    // leave the grid unpainted ('-').
    EXPECT_FALSE(search.release());
    frames(2);
    EXPECT_EQ(cell_colors(8, 8), std::string(64, '-')) << "nothing painted";
}

TEST_F(AssistTest, GoDropsTheSearchAndPaintsItsOwnResult) {
    open_and_type(searched_8(), "Niveau_X8");
    search.hold = true;
    press_finish();
    press_go();
    EXPECT_FALSE(keypad().searching());
    // At least one, since other steps may also tell the runner to drop its search.
    EXPECT_GE(search.discards, 1);
    EXPECT_TRUE(visible("Finish"));
    const std::string go = cell_colors(8, 8);
    // Open cells show that this is Go's partial result and not the picture Finish was looking for.
    EXPECT_NE(go.find('5'), std::string::npos);
    // Gives a late reply the chance to arrive; it must not paint over Go's cells.
    frames(2);
    EXPECT_EQ(cell_colors(8, 8), go);
}

TEST_F(AssistTest, LeavingTheScreenDropsTheSearch) {
    open_and_type(searched_8(), "Niveau_X8");
    search.hold = true;
    press_finish();
    // Keeps hold of the keypad screen before the press that leaves it.
    KeypadScreen& screen = keypad();
    press([&] { screen.Afficher_Menu_principal(); });
    EXPECT_EQ(host.current_name(), "Menu_principal");
    EXPECT_FALSE(search.held().has_value());
    // The search was dropped without a result, so there is nothing to bring back at the next
    // visit.
    EXPECT_FALSE(settings.has("Saugarde_X8"));
}

TEST_F(AssistTest, TheFinishedPictureComesBackAtTheNextVisit) {
    open_and_type(searched_8(), "Niveau_X8");
    press_finish();
    open("Niveau_X8");
    EXPECT_EQ(cell_colors(8, 8), joined(searched_8()));
    EXPECT_FALSE(visible("Cancel"));
}

TEST_F(AssistTest, FinishChecksTheCluesAsGoDoes) {
    finish_tutorial();
    open("Niveau_X8");
    // No clue has been typed yet, so the check stops before any search is asked for.
    press_finish();
    EXPECT_EQ(text("Texte_avertissement"), only_zero_message);
    EXPECT_TRUE(search.requests.empty());

    type_clue("Row 2", "3..2");
    type_clue("Row 3", "2.");  // the focused line's '.' goes, as Go drops it
    press_finish();
    // The trailing '.' is dropped even though the faulty clue in row 2 then stops Finish.
    EXPECT_EQ(text("Row 3"), "2");
    EXPECT_EQ(text("Texte_avertissement"), "Row 2: no arrangement fits \"3..2\"");
    EXPECT_TRUE(search.requests.empty());
}

TEST_F(AssistTest, AResultThatCannotBeSavedIsStillShownAndTheUserIsTold) {
    open_and_type(house_8, "Niveau_X8");
    // Saving fails only from here on, so opening the screen and typing work as usual. The picture
    // must stay on the screen, with the warning shown beside it.
    settings.writable = false;
    press_finish();
    EXPECT_EQ(cell_colors(8, 8), joined(house_8));
    EXPECT_EQ(text("Texte_avertissement"), not_saved_message);
}

}  // namespace
}  // namespace nonogram::screens::testing
