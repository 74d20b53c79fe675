// The puzzle files of a batch: files named, and folders walked for puzzle files, in a stable order.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nonogram::cli {

/// One line of a batch's output to come: a puzzle file to check, a path the walk could not take,
/// or a folder walked already by another way.
struct WalkItem {
    std::string path;
    std::optional<std::string> error;      ///< why `path` cannot be walked or read; none for a file to check
    std::optional<std::string> repeat_of;  ///< the path the folder at `path` was walked by; none but for a repeat
};

/// Called with each item in order.
using WalkVisitor = std::function<void(WalkItem)>;

/// Asked before each folder entry; true ends the walk there.
using WalkStop = std::function<bool()>;

/// True for the names a folder's puzzle files have: ending in ".non", ".nonpack", ".xml", ".pbn",
/// ".g", ".mk", ".nin", ".cwd" or ".pbm", lower case as the formats write them, with something
/// before it.
[[nodiscard]] bool is_puzzle_name(std::string_view name);

/// Calls `visit` with the puzzle files of `roots`, in order. A root that is a folder is walked for
/// the puzzle names (is_puzzle_name), recursively, each folder's entries in the byte order of their names
/// and a subfolder's files in its place among them: `a/b.non` comes before `a/c/a.non` and
/// `a/d.non`. A root that is a regular file is taken whatever its name. Symbolic links are
/// followed. An error item, after which the walk goes on, stands for a root that does not exist
/// or is neither a folder nor a regular file, a folder that cannot be read, an entry of any name
/// that cannot be examined (its folder can be listed but not searched, its path is longer than
/// the system resolves, it is a loop of links, ...: anything that may hide puzzles), a link that
/// leads back into a folder being walked (a loop, walked only once), and an entry of a puzzle's name
/// that is no regular file or folder (a FIFO is not opened) or whose link leads nowhere. Each
/// folder (by device and inode) is walked once: every later way to it, by a link or a root named
/// again, is a repeat item naming the path it was walked by, and its files are not given again.
/// Files are not told apart so: one reached by two names is given under each. Memory: the entries
/// of one folder per level of the walk, and the device, inode and first path of each folder walked.
void walk_puzzles(std::span<const std::string> roots, const WalkVisitor& visit, const WalkStop& stop = {});

}  // namespace nonogram::cli
