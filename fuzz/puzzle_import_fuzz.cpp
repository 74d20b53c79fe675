// Fuzz target: a puzzle imported on the size choice, pasted or read from a file as a front end reads one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"
#include "support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    static const nonogram::testing::TempFolder scratch;
    require(check_puzzle_import(std::string_view(reinterpret_cast<const char*>(data), size), cached_assets(),
                                scratch.str()));
    return 0;
}
