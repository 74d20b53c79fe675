// The processors this process may use, from its affinity and its control group's quota.
#include "complete/processors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace nonogram::complete {
namespace {

// The whole text has to be one number once trailing line feeds and spaces are gone: "100000\n"
// gives 100000, while "max", an empty text, "12x" or a value beyond 64 bits gives nothing.
std::optional<std::int64_t> integer_of(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "150000 100000" (v2's cpu.max) as processors; "max ..." and anything unreadable as no quota.
std::optional<double> quota_of_cpu_max(std::string_view text) {
    // Only the first space splits the text. The line feed that ends the file stays with the
    // period, where `integer_of` strips it, so "150000 100000\n" gives 1.5.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<std::int64_t> quota = integer_of(text.substr(0, space));
    const std::optional<std::int64_t> period = integer_of(text.substr(space + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

// cgroup v1 keeps quota and period in two files, and both must be readable and positive. The check
// for positive values also turns the -1 of an unlimited group into no quota and rules out a
// division by zero.
std::optional<double> quota_of_cfs(const std::optional<std::string>& quota_text,
                                   const std::optional<std::string>& period_text) {
    if (!quota_text || !period_text) return std::nullopt;
    const std::optional<std::int64_t> quota = integer_of(*quota_text);  // -1: none
    const std::optional<std::int64_t> period = integer_of(*period_text);
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

// `path` and every group above it up to the hierarchy's root, deepest first.
std::vector<std::string> group_and_parents(std::string path) {
    std::vector<std::string> groups;
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (true) {
        // Pushed before the test for the end, so that the root, an empty string here, is included:
        // "/a/b" gives "/a/b", "/a" and "", and "/" gives just "".
        groups.push_back(path);
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || path.empty()) break;
        path.erase(slash);
    }
    return groups;
}

bool names_cpu_controller(std::string_view controllers) {
    while (!controllers.empty()) {
        const std::size_t comma = controllers.find(',');
        // Whole names are compared, so "cpuacct" or "cpuset" does not match. Without a comma,
        // `substr` takes all that is left.
        if (controllers.substr(0, comma) == "cpu") return true;
        if (comma == std::string_view::npos) break;
        controllers.remove_prefix(comma + 1);
    }
    return false;
}

void keep_smaller(std::optional<double>& smallest, std::optional<double> quota) {
    // A missing quota changes nothing, so callers can pass on every result, including those of
    // files that could not be read.
    if (quota && (!smallest || *quota < *smallest)) smallest = quota;
}

}  // namespace

std::optional<double> cgroup_cpu_quota(std::string_view proc_self_cgroup, const std::string& root,
                                       const FileReader& read) {
    std::optional<double> smallest;
    std::istringstream lines{std::string(proc_self_cgroup)};
    std::string line;
    while (std::getline(lines, line)) {
        // "hierarchy-id:controllers:path"; v2's unified hierarchy has id 0 and no controllers.
        const std::size_t first = line.find(':');
        // A missing first colon is passed on as npos; searching from npos + 1 would wrap to 0 and
        // scan the line from its start again.
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        // Everything after the second colon, so a path that itself contains colons stays whole.
        const std::string path = line.substr(second + 1);
        if (line.substr(0, first) == "0" && controllers.empty()) {
            // A group is also held to the limits of the groups above it: with 4 processors of its
            // own under a parent limited to 1.5, the result is 1.5.
            for (const std::string& group : group_and_parents(path)) {
                if (const std::optional<std::string> text = read(root + group + "/cpu.max")) {
                    keep_smaller(smallest, quota_of_cpu_max(*text));
                }
            }
        } else if (names_cpu_controller(controllers)) {
            // v1 mounts the controller as "cpu" or beside cpuacct as "cpu,cpuacct".
            for (const std::string& mount : {root + "/cpu", root + "/" + std::string(controllers)}) {
                // Both mounts are tried without checking which exists, as a failed read adds no
                // quota. When the controllers are just "cpu" the two are the same directory, and
                // reading it twice leaves the minimum unchanged.
                for (const std::string& group : group_and_parents(path)) {
                    keep_smaller(smallest, quota_of_cfs(read(mount + group + "/cpu.cfs_quota_us"),
                                                        read(mount + group + "/cpu.cfs_period_us")));
                }
            }
        }
    }
    return smallest;
}

std::optional<std::int32_t> affinity_processors() {
#if defined(__linux__)
    // A set sized for any machine, not only the 1024 processors of a plain cpu_set_t.
    for (int processors = 1024; processors <= 1 << 20; processors *= 8) {
        // The sizes tried are 1024, 8192, 65536 and 524288.
        cpu_set_t* set = CPU_ALLOC(processors);
        if (set == nullptr) return std::nullopt;
        const std::size_t bytes = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read) return count > 0 ? std::optional<std::int32_t>(count) : std::nullopt;
        // EINVAL is how the kernel reports a set too small for its own mask, so only that error
        // leads to a larger one.
        if (errno != EINVAL) return std::nullopt;
    }
#endif
    return std::nullopt;
}

std::int32_t usable_processors() {
    // `hardware_concurrency` may return 0 when the number is unknown; the clamp at the end raises
    // that to 1.
    std::int64_t count = affinity_processors().value_or(static_cast<std::int32_t>(std::thread::hardware_concurrency()));
    const FileReader read = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream file(path);
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    if (const std::optional<std::string> groups = read("/proc/self/cgroup")) {
        // A quota of 1.5 processors keeps two busy: the half is worth a worker.
        if (const std::optional<double> quota = cgroup_cpu_quota(*groups, "/sys/fs/cgroup", read)) {
            // The quota can only lower the count: with 8 processors allowed, a quota of 0.5 gives
            // 1 and a quota of 12 leaves 8.
            count = std::min<std::int64_t>(count, static_cast<std::int64_t>(std::ceil(*quota)));
        }
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 1, 1 << 20));
}

}  // namespace nonogram::complete
