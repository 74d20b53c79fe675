// Fuzz target: a session of presses, pastes, palette choices and solves on a colour grid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    require(check_colour_keypad_session(std::string_view(reinterpret_cast<const char*>(data), size), cached_assets()));
    return 0;
}
