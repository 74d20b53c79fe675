// The workers nonogram-solve starts follow the processors it may use, as `taskset` or a
// container's quota sets them, not the machine's count.
#include <gtest/gtest.h>

#include <string>

#if defined(__linux__)
#include <sched.h>
#endif

#include "cli_test_support.h"

namespace nonogram::cli::testing {
namespace {

#if defined(__linux__)
TEST(Workers, ABatchHeldToOneProcessorChecksOnePuzzleAtATime) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "this process may use one processor only";
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);

    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const CommandRun held = run_command({"--batch", fixture("arrow_8.non"), fixture("mug_10.non")});
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    const CommandRun free = run_command({"--batch", fixture("arrow_8.non"), fixture("mug_10.non")});

    EXPECT_EQ(held.status, 0) << held.err;
    EXPECT_NE(held.err.find(" with 1 job: "), std::string::npos) << held.err;
    EXPECT_NE(free.err.find(" with " + std::to_string(CPU_COUNT(&before)) + " jobs: "), std::string::npos) << free.err;
}
#endif

}  // namespace
}  // namespace nonogram::cli::testing
