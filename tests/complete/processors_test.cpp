// The processors a process may use: its affinity, and the quota of its control group.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "complete/processors.h"

namespace nonogram::complete {
namespace {

struct QuotaCase {
    const char* name;
    const char* proc_self_cgroup;
    std::map<std::string, std::string> files;
    std::optional<double> quota;
    friend void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.name; }
};

class CgroupQuota : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(CgroupQuota, IsTheSmallestAlongTheGroupAndItsParents) {
    const QuotaCase& c = GetParam();
    const FileReader read = [&c](const std::string& path) -> std::optional<std::string> {
        const auto found = c.files.find(path);
        return found == c.files.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    EXPECT_EQ(cgroup_cpu_quota(c.proc_self_cgroup, "/cg", read), c.quota);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CgroupQuota,
    ::testing::Values(QuotaCase{"V2_two_processors", "0::/\n", {{"/cg/cpu.max", "200000 100000\n"}}, 2.0},
                      QuotaCase{"V2_no_quota", "0::/\n", {{"/cg/cpu.max", "max 100000\n"}}, std::nullopt},
                      QuotaCase{"V2_parent_smaller",
                                "0::/user/app\n",
                                {{"/cg/user/app/cpu.max", "400000 100000\n"}, {"/cg/user/cpu.max", "150000 100000\n"}},
                                1.5},
                      QuotaCase{"V1_cpu_beside_cpuacct",
                                "12:memory:/x\n4:cpu,cpuacct:/docker/abc\n",
                                {{"/cg/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "100000\n"},
                                 {"/cg/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "50000\n"}},
                                2.0},
                      QuotaCase{"V1_unlimited",
                                "1:cpu:/\n",
                                {{"/cg/cpu/cpu.cfs_quota_us", "-1\n"}, {"/cg/cpu/cpu.cfs_period_us", "100000\n"}},
                                std::nullopt},
                      QuotaCase{"Unreadable", "0::/a\n", {}, std::nullopt},
                      QuotaCase{"Damaged", "garbage\n0::/\n", {{"/cg/cpu.max", "two 100000"}}, std::nullopt}),
    [](const ::testing::TestParamInfo<QuotaCase>& c) { return std::string(c.param.name); });

#if defined(__linux__)
// The calling thread held to one processor: the count follows it, as under `taskset -c N`.
TEST(UsableProcessors, FollowTheAffinityOfTheCallingThread) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &before)) ++first;
    ASSERT_LT(first, CPU_SETSIZE);
    EXPECT_EQ(affinity_processors(), CPU_COUNT(&before));

    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::optional<std::int32_t> held = affinity_processors();
    const std::int32_t usable = usable_processors();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(usable, 1);
}
#endif

}  // namespace
}  // namespace nonogram::complete
