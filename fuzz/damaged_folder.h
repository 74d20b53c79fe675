// A folder of combination files on disk whose files a check damages one input at a time.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace nonogram::fuzz {

/// A fresh temporary folder, removed with the object, that holds what it was last told for each
/// file. Only files whose content changes are written again, so that serving the real files of
/// one puzzle with a few of them damaged costs a few writes per input.
class DamagedFolder {
public:
    /// Path of the folder, without a trailing separator.
    [[nodiscard]] std::string path() const { return folder_.str(); }

    /// Makes the file `name` directly in the folder hold `content`, or be absent for nothing.
    /// False when the file cannot be written or removed.
    [[nodiscard]] bool put(const std::string& name, const std::optional<std::string>& content);

private:
    testing::TempFolder folder_;
    std::map<std::string, std::optional<std::string>> held_;  ///< every file put so far, as it is now
};

}  // namespace nonogram::fuzz
