// Fuzz target: a .non text of any size through nonogram-solve's complete-solver modes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    require(check_any_size_puzzle(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
