// The table of line solves: what it keeps it gives back exactly, and nothing it does not hold.
#include "complete/line_cache.h"

#include <gtest/gtest.h>

#include <random>

namespace nonogram::complete {
namespace {

// A table of 4 places filled with many more solves than it holds: every find either gives back
// exactly the last solve kept for that line and those sets, or nothing.
TEST(LineCache, GivesBackOnlyWhatItKeptLast) {
    LineCache cache(2, 4);
    ASSERT_EQ(cache.entries(), 4U);
    std::mt19937_64 random(5);
    struct Kept {
        std::int32_t line;
        std::vector<LineWord> known;
        std::vector<LineWord> narrowed;
        bool fits;
    };
    std::vector<Kept> solves;
    for (int i = 0; i < 200; ++i) {
        // Few lines and few states, so that the same key comes back, sometimes with another result.
        const auto words = static_cast<std::size_t>(1 + random() % 2);
        Kept kept{static_cast<std::int32_t>(random() % 3), std::vector<LineWord>(2 * words),
                  std::vector<LineWord>(2 * words), random() % 4 != 0};
        for (LineWord& word : kept.known) word = random() % 4;
        for (LineWord& word : kept.narrowed) word = random();
        cache.keep(kept.line, kept.known, kept.narrowed, kept.fits);
        solves.push_back(kept);
    }
    int found = 0;
    for (std::size_t i = 0; i < solves.size(); ++i) {
        const Kept& asked = solves[i];
        std::vector<LineWord> narrowed(asked.known.size(), 0);
        bool fits = false;
        if (!cache.find(asked.line, asked.known, narrowed, fits)) continue;
        ++found;
        // The last solve kept with this line and these sets is what the table must give.
        const Kept* last = nullptr;
        for (const Kept& each : solves) {
            if (each.line == asked.line && each.known == asked.known) last = &each;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(fits, last->fits) << "solve " << i;
        if (fits) {
            EXPECT_EQ(narrowed, last->narrowed) << "solve " << i;
        }
    }
    EXPECT_GT(found, 0) << "the last solves kept must still be there";
}

TEST(LineCache, AnotherLineOrOtherCellsAreNotFound) {
    LineCache cache(1, 1);  // one place: every solve goes there
    const std::vector<LineWord> known{0b0110, 0b1011};
    const std::vector<LineWord> narrowed{0b0100, 0b0011};
    cache.keep(7, known, narrowed, true);
    std::vector<LineWord> out(2, 0);
    bool fits = false;
    ASSERT_TRUE(cache.find(7, known, out, fits));
    EXPECT_TRUE(fits);
    EXPECT_EQ(out, narrowed);
    EXPECT_FALSE(cache.find(8, known, out, fits));
    EXPECT_FALSE(cache.find(7, std::vector<LineWord>{0b0110, 0b1111}, out, fits));
    // Sets wider than the table was made for are never kept nor found.
    const std::vector<LineWord> wide(4, 1);
    std::vector<LineWord> wide_out(4, 0);
    cache.keep(7, wide, wide, true);
    EXPECT_FALSE(cache.find(7, wide, wide_out, fits));
    EXPECT_TRUE(cache.find(7, known, out, fits));
}

}  // namespace
}  // namespace nonogram::complete
