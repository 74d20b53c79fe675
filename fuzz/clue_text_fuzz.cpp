// Fuzz target: any text as a clue, through the label check, the field check and the loader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets.h"
#include "fuzz/fuzz_main.h"
#include "fuzz/surface_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nonogram::fuzz;
    // The files on disk, so that every clue text reaches a real path lookup.
    static const nonogram::FilesystemAssets disk(assets_folder());
    require(check_clue_text(std::string_view(reinterpret_cast<const char*>(data), size), disk));
    return 0;
}
