// What every fuzz target shares: the build's combination files, and the abort on a broken property.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/asset_readers.h"

namespace nonogram::fuzz {

/// The folder of combination files the fuzz build generated (<build>/assets).
inline const std::string& assets_folder() {
    static const std::string folder = NONOGRAM_ASSETS_DIR;
    return folder;
}

/// That folder held in memory, read on first use; aborts when it holds no files, since every
/// input would then look like a missing file.
inline const CachedAssets& cached_assets() {
    static const CachedAssets assets = [] {
        CachedAssets read(assets_folder());
        if (read.file_count() == 0) {
            std::fprintf(stderr, "no combination files in %s: build the target combination_assets\n",
                         assets_folder().c_str());
            std::abort();
        }
        return read;
    }();
    return assets;
}

/// Reports a broken property so that the fuzzer keeps the input that broke it.
inline void require(const std::string& fault) {
    if (fault.empty()) return;
    std::fprintf(stderr, "broken property: %s\n", fault.c_str());
    std::abort();
}

}  // namespace nonogram::fuzz
