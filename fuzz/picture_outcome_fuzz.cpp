// Fuzz target: any outcome of a picture read, a puzzle read or an error, applied by the size choice
// and then shown, edited and solved on the keypad screen it opens.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    require(check_picture_outcome(std::string_view(reinterpret_cast<const char*>(data), size), cached_assets()));
    return 0;
}
