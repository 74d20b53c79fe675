// The saved result of a grid: what a save leaves, how it reads for other clues, and that a stop
// between any two of its writes leaves nothing that reads as more than it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/saved_result.h"
#include "support/memory_platform.h"

namespace nonogram::screens::testing {
namespace {

using Standing = ResultStanding;

// Three wide and two high, so the saved cells are strings of six characters. The clues list the
// columns first: "110010" is rows 110 and 010, which gives columns 1, 2, 0 and rows 2, 1, the
// clues of clues_a.
const KeypadSize grid_3x2 = *KeypadSize::of(3, 2);
const KeptClues clues_a{{"1", "2", "0"}, {"2", "1"}};
const KeptClues clues_b{{"1", "1", "1"}, {"1", "2"}};

// The arguments of one save call. The cells need not solve the clues: "101010" has 1.1 in its
// first row where clues_b says 1.
struct Save {
    const char* cells;
    Standing standing;
    KeptClues clues;
};

TEST(SavedResult, ReadsBackAsSavedForItsCluesAndOnlyPaintedForOthers) {
    for (const Standing standing : {Standing::Painted, Standing::Sure, Standing::OnePicture}) {
        MemorySettings settings;
        SavedResult saved(settings, grid_3x2);
        ASSERT_TRUE(saved.save("110015", standing, clues_a));
        EXPECT_EQ(saved.cells(), "110015");
        EXPECT_EQ(saved.standing_for(clues_a), standing);
        // The cells stay readable for other clues, but they lose their standing and count as
        // merely painted.
        EXPECT_EQ(saved.standing_for(clues_b), Standing::Painted);
        EXPECT_EQ(SavedResult(settings, *KeypadSize::of(2, 3)).standing_for(clues_a), Standing::Painted)
            << "another grid's keys";
    }
}

// Writes the keys directly instead of through save, to reach values that save would not leave.
// Clues alone mean sure, the exact lower-case prefix "pictures:" before matching clues means one
// picture, and the rest falls back to painted.
TEST(SavedResult, ReadsTheValuesEarlierVersionsAndDamageLeft) {
    struct Case {
        const char* stored;
        Standing expected;
    };
    const std::vector<Case> cases{
        {"1/2/0|2/1", Standing::Sure},  // the clues alone: sure cells, as always
        {"pictures:1/2/0|2/1", Standing::OnePicture},
        {"pictures:", Standing::Painted},
        {"1/2|2/1", Standing::Painted},  // clues of another grid
        {"Pictures:1/2/0|2/1", Standing::Painted},
        {"", Standing::Painted},
    };
    for (const Case& c : cases) {
        MemorySettings settings;
        settings.set_text("Saugarde_X3x2", "110010");
        settings.set_text("Result_clues_X3x2", c.stored);
        EXPECT_EQ(SavedResult(settings, grid_3x2).standing_for(clues_a), c.expected) << c.stored;
    }
    MemorySettings settings;
    settings.set_int("Saugarde_X3x2", 7);
    EXPECT_EQ(SavedResult(settings, grid_3x2).cells(), "") << "a value stored as no text reads as an empty one";
}

// Every moment of every save, from every state a save leaves: what reads as sure, or as one
// picture, for some clues is exactly what was saved so for those clues.
TEST(SavedResult, AStopBetweenAnyTwoWritesLeavesNoCellsStandingForMoreThanTheyWereSavedAs) {
    // All 36 ordered pairs are tried, including a save followed by itself. The list has saves that
    // share their clues but differ in cells or standing, as well as saves for other clues.
    const std::vector<Save> saves{
        {"110010", Standing::Sure, clues_a},       {"110015", Standing::OnePicture, clues_a},
        {"000000", Standing::Painted, clues_a},    {"101010", Standing::Sure, clues_b},
        {"101015", Standing::OnePicture, clues_b}, {"555555", Standing::Sure, clues_a},
    };
    for (const Save& before : saves) {
        for (const Save& after : saves) {
            // The loop has no bound of its own; it ends at the break below, once the second save
            // has run with writes to spare.
            for (int allowed = 0;; ++allowed) {
                // A fresh store for each limit, since a save cut short leaves a partial state
                // behind.
                MemorySettings settings;
                SavedResult saved(settings, grid_3x2);
                ASSERT_TRUE(saved.save(before.cells, before.standing, before.clues));
                // The first save must not count towards the limit or the comparison below.
                settings.writes = 0;
                settings.writes_left = allowed;
                const bool done = saved.save(after.cells, after.standing, after.clues);
                settings.writes_left.reset();
                for (const KeptClues& clues : {clues_a, clues_b}) {
                    const Standing read = saved.standing_for(clues);
                    // Painted claims nothing about the clues, so it is acceptable with whatever
                    // cells are stored.
                    if (read == Standing::Painted) continue;
                    // Cells, standing and clues must all come from the same save. Going from
                    // "110010" sure to "000000" painted, a stop that left "000000" reading as sure
                    // would match neither save and fail.
                    const bool as_before =
                        before.cells == saved.cells() && before.standing == read && before.clues == clues;
                    const bool as_after =
                        after.cells == saved.cells() && after.standing == read && after.clues == clues;
                    EXPECT_TRUE(as_before || as_after)
                        << before.cells << " then " << after.cells << ", stopped after " << allowed
                        << " writes: " << *saved.cells() << " reads as saved otherwise than it was";
                }
                // Fewer writes than allowed means the limit was not reached, so the save is
                // complete. A save that costs one write ends the loop at a limit of 2, after
                // limits 0 and 1 were checked.
                if (settings.writes < allowed) {
                    EXPECT_TRUE(done);
                    EXPECT_EQ(saved.cells(), after.cells);
                    EXPECT_EQ(saved.standing_for(after.clues), after.standing);
                    break;
                }
            }
        }
    }
}

// A plain erase must leave the kept clues alone. The result is then saved again, so that
// erase_with_clues has all three keys to remove.
TEST(SavedResult, ErasingTakesTheCellsAndWhatTheyStandForAndWithTheCluesTheKeptClues) {
    MemorySettings settings;
    SavedResult saved(settings, grid_3x2);
    settings.set_text("Indices_X3x2", "1/2/0|2/1");
    ASSERT_TRUE(saved.save("110010", Standing::Sure, clues_a));
    saved.erase();
    EXPECT_FALSE(settings.has("Saugarde_X3x2"));
    EXPECT_FALSE(settings.has("Result_clues_X3x2"));
    EXPECT_TRUE(settings.has("Indices_X3x2"));
    ASSERT_TRUE(saved.save("110010", Standing::Sure, clues_a));
    saved.erase_with_clues();
    EXPECT_FALSE(settings.has("Saugarde_X3x2"));
    EXPECT_FALSE(settings.has("Result_clues_X3x2"));
    EXPECT_FALSE(settings.has("Indices_X3x2"));
}

TEST(SavedResult, GoAfterGoOnTheSameCluesCostsOneWrite) {
    MemorySettings settings;
    SavedResult saved(settings, grid_3x2);
    ASSERT_TRUE(saved.save("110010", Standing::Sure, clues_a));
    settings.writes = 0;
    ASSERT_TRUE(saved.save("110015", Standing::Sure, clues_a));
    // Only the cells differ between the two saves, so the one write is theirs; what they stand for
    // is already stored and must not be written again.
    EXPECT_EQ(settings.writes, 1);
}

}  // namespace
}  // namespace nonogram::screens::testing
