// How many processors this process may run on: the ones its CPU affinity allows, bounded by the
// CPU quota of its control group, as container runtimes and `taskset` set them. Every count of
// workers (the race, a batch's jobs) is sized from it, so that two searches do not become
// sixteen threads fighting over two processors.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nonogram::complete {

/// The processors this process may use: at least 1.
[[nodiscard]] std::int32_t usable_processors();

/// The processors the calling thread's CPU affinity allows; nothing where the platform does not
/// tell (then `std::thread::hardware_concurrency` stands in).
[[nodiscard]] std::optional<std::int32_t> affinity_processors();

/// Reads a file's text; nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

/// The CPU quota of the control group that `proc_self_cgroup` (the text of /proc/self/cgroup)
/// names, as processors (1.5 for 150 ms a 100 ms period), read through `read` under `root`
/// ("/sys/fs/cgroup"): cgroup v2's cpu.max, or v1's cpu.cfs_quota_us and cpu.cfs_period_us, the
/// smallest along the group and the groups above it. Nothing when no quota is set or none can be read.
[[nodiscard]] std::optional<double> cgroup_cpu_quota(std::string_view proc_self_cgroup, const std::string& root,
                                                     const FileReader& read);

}  // namespace nonogram::complete
