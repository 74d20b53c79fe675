// Fuzz target: the saved result's writes, the app stopped after any of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    require(check_saved_result_writes(std::string_view(reinterpret_cast<const char*>(data), size), cached_assets()));
    return 0;
}
