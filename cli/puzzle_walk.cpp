// The folder walk on opendir(3) and stat(2): names sorted per folder, loops cut by the device and
// inode of the folders being walked, and each folder walked once by those of the folders walked.
//
// A folder reached again is no error: nothing is left out, since its files were all given the
// first time. Walking it again would give them again, and links can make that exponential: a
// level of two links to the next one, sixteen times over, reaches the bottom folder 65,536 ways.
// A loop (a link to a folder the walk is inside) stays an error, as a tree that never ends is
// most likely a mistake in the collection.
//
// The walk goes by path, not by descriptors relative to each folder (openat, fstatat): every line
// names its file by a path, which the check opens and the reader of the output uses, so a path
// the system cannot resolve (PATH_MAX, 4096 bytes with its null on Linux) names nothing anyone
// can open. Such an entry is one error line, "File name too long", and nothing under it is
// walked. That also bounds the depth of the walk (2,048 levels at most), and so the folders and
// names it holds, where a walk by descriptors would hold one descriptor a level, past the usual
// limit of 1,024 open files.
#include "cli/puzzle_walk.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace nonogram::cli {
namespace {

std::string system_reason(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// True when the entry at `path`, whose stat(2) failed with `reason`, hides nothing: a symbolic link
// whose target (or a folder on the way to it) is missing, or an entry removed since its folder was
// read. Any other failure (a folder that can be listed but not searched, a path longer than the
// system resolves, a loop of links, an I/O error) leaves the entry unexamined.
bool leads_nowhere(const std::string& path, int reason) {
    if (reason != ENOENT && reason != ENOTDIR) return false;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return errno == ENOENT;
    return S_ISLNK(link.st_mode);
}

struct Entry {
    std::string name;
    unsigned char type = DT_UNKNOWN;
};

// The entries of the folder at `path` but "." and "..", sorted by name, or the reason they cannot
// be read. The folder is closed before the walk goes into any of them.
std::variant<std::vector<Entry>, int> folder_entries(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return errno;
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") entries.push_back(Entry{std::string(name), entry->d_type});
        errno = 0;
    }
    const int read_error = errno;
    ::closedir(folder);
    if (read_error != 0) return read_error;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// A depth-first walk that knows the folders it is inside. It keeps them on a stack of its own,
// not the thread's: a folder nested 2,048 deep is more than a small thread stack holds, or a
// sanitizer's frames.
class Walker {
public:
    Walker(const WalkVisitor& visit, const WalkStop& stop) : visit_(visit), stop_(stop) {}

    void root(const std::string& path);

private:
    // A folder being walked: its identity, path, entries and the next entry to take.
    struct Level {
        dev_t device;
        ino_t inode;
        std::string path;
        std::vector<Entry> entries;
        std::size_t next = 0;
    };

    void walk();
    void folder(const std::string& path, const struct stat& info);
    void entry(const std::string& path, const Entry& entry);
    void followed(const std::string& path, const struct stat& info, bool puzzle_name);
    void puzzle(const std::string& path) { visit_(WalkItem{path, std::nullopt, std::nullopt}); }
    void error(const std::string& path, std::string what) { visit_(WalkItem{path, std::move(what), std::nullopt}); }
    void repeat(const std::string& path, const std::string& first) { visit_(WalkItem{path, std::nullopt, first}); }

    const WalkVisitor& visit_;
    const WalkStop& stop_;
    std::vector<Level> levels_;                              // the folders the walk is inside, outermost first
    std::map<std::pair<dev_t, ino_t>, std::string> walked_;  // every folder walked, by the path first taken
};

void Walker::root(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return error(path, "cannot read: " + system_reason(errno));
    if (S_ISDIR(info.st_mode)) {
        folder(path, info);
        return walk();
    }
    if (!S_ISREG(info.st_mode)) return error(path, "not a regular file");
    puzzle(path);
}

// Takes the entries of the innermost folder one at a time, a subfolder's before the next one.
void Walker::walk() {
    while (!levels_.empty()) {
        if (stop_ && stop_()) {
            levels_.clear();
            return;
        }
        Level& level = levels_.back();
        if (level.next == level.entries.size()) {
            levels_.pop_back();
            continue;
        }
        const Entry each = std::move(level.entries[level.next++]);
        // `level` is not used once the entry is taken: a subfolder goes on the stack.
        entry(joined(level.path, each.name), each);
    }
}

// The folder at `path` goes on the stack to be walked, or gives its line: a loop, a repeat, or
// a folder that cannot be read.
void Walker::folder(const std::string& path, const struct stat& info) {
    for (const Level& ancestor : levels_) {
        if (ancestor.device == info.st_dev && ancestor.inode == info.st_ino) {
            return error(path, "a symbolic link loop: this is the folder " + ancestor.path + " again");
        }
    }
    const std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
    if (const auto first = walked_.find(identity); first != walked_.end()) {
        return repeat(path, first->second);
    }
    std::variant<std::vector<Entry>, int> read = folder_entries(path);
    // A folder that cannot be read is not walked: each way to it is an error.
    if (const int* reason = std::get_if<int>(&read))
        return error(path, "cannot read the folder: " + system_reason(*reason));
    walked_.emplace(identity, path);
    levels_.push_back(Level{info.st_dev, info.st_ino, path, std::move(std::get<std::vector<Entry>>(read))});
}

void Walker::entry(const std::string& path, const Entry& entry) {
    const bool puzzle_name = is_puzzle_name(entry.name);
    if (entry.type == DT_REG) {
        if (puzzle_name) puzzle(path);
        return;
    }
    if (entry.type != DT_DIR && entry.type != DT_LNK && entry.type != DT_UNKNOWN) {
        // A FIFO, a socket or a device: never opened.
        if (puzzle_name) error(path, "not a regular file");
        return;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Whatever cannot be looked into may hide puzzles, and is reported whatever its name; a
        // link to nothing hides none, and is reported only under a puzzle's name.
        const int reason = errno;
        if (puzzle_name || !leads_nowhere(path, reason)) error(path, "cannot read: " + system_reason(reason));
        return;
    }
    followed(path, info, puzzle_name);
}

void Walker::followed(const std::string& path, const struct stat& info, bool puzzle_name) {
    if (S_ISDIR(info.st_mode)) {
        folder(path, info);
    } else if (puzzle_name) {
        if (S_ISREG(info.st_mode)) {
            puzzle(path);
        } else {
            error(path, "not a regular file");
        }
    }
}

}  // namespace

bool is_puzzle_name(std::string_view name) {
    // The extensions of the formats the batch reads (engine/puzzle_formats.h), as written.
    constexpr std::string_view extensions[] = {".non", ".nonpack", ".xml", ".pbn", ".g", ".mk", ".nin", ".cwd", ".pbm"};
    for (const std::string_view extension : extensions) {
        if (name.size() > extension.size() && name.ends_with(extension)) return true;
    }
    return false;
}

void walk_puzzles(std::span<const std::string> roots, const WalkVisitor& visit, const WalkStop& stop) {
    Walker walker(visit, stop);
    for (const std::string& root : roots) {
        if (stop && stop()) return;
        walker.root(root);
    }
}

}  // namespace nonogram::cli
