// Fuzz target: keypad sessions on grids of any size, with the size choice between them, each
// operation checked against what its rules say and each Go against a fresh solve.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    require(
        check_keypad_any_size_session(std::string_view(reinterpret_cast<const char*>(data), size), cached_assets()));
    return 0;
}
