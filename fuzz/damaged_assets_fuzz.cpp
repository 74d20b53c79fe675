// Fuzz target: damaged combination files served to nonogram-solve's default mode.
//
// NONOGRAM_FUZZ_CONTENT_UNCHECKED=1 in the environment drops the comparison with the real files
// for solves that succeed, for a loader that checks only the format and the length of a file;
// the rest of the property still holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/damaged_folder.h"
#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    static DamagedFolder folder;
    static const bool content_checked = [] {
        const char* unchecked = std::getenv("NONOGRAM_FUZZ_CONTENT_UNCHECKED");
        return unchecked == nullptr || std::string_view(unchecked) != "1";
    }();
    require(check_damaged_assets(std::string_view(reinterpret_cast<const char*>(data), size), cached_assets(), folder,
                                 content_checked));
    return 0;
}
