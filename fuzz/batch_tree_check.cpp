// The property checks of nonogram-solve --batch over a folder tree built from the bytes: the
// lines it gives against a second writing of the walk's rules over the tree as the bytes describe
// it, each line read as JSON on its own, the exit status, the summary, and each folder walked once.
#include "fuzz/surface_checks.h"

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/puzzle_walk.h"
#include "fuzz/check_support.h"
#include "fuzz/flat_json.h"
#include "support/temp_folder.h"

namespace nonogram::fuzz {
namespace {

namespace fs = std::filesystem;

// Each operation is three bytes; a tree of at most 24 keeps an input to a few hundred system calls.
constexpr std::size_t operation_bytes = 3;
constexpr std::size_t most_operations = 24;

// The user whose permissions the batch runs with when the check runs as root, so that modes bind.
constexpr uid_t nobody = 65534;

enum class Kind { Folder, File, Link };
enum class Content { Unique, Multiple, Malformed };

// Where a link leads: a node of the tree, nowhere, or to itself.
constexpr int leads_nowhere = -1;
constexpr int leads_to_itself = -2;

struct Node {
    Kind kind = Kind::Folder;
    std::string name;
    int parent = -1;  // -1 for the top folder
    mode_t mode = 0;  // the same bits for the owner, the group and others
    Content content = Content::Unique;
    int target = leads_nowhere;
};

// Modes with the same bits for everyone, so that whoever runs the check is bound alike.
constexpr std::array<mode_t, 4> folder_modes{0444, 0111, 0000, 0755};  // listed only, searched only, shut, open
constexpr std::array<mode_t, 2> file_modes{0000, 0644};

const std::array<std::string, 3> texts{"width 3\nheight 2\nrows\n1\n3\ncolumns\n2\n1\n1\n",
                                       "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n", "width 2\n"};

// A name from a byte: one of four letters, with ".non" after it or not.
std::string name_of(unsigned char byte) {
    std::string name(1, static_cast<char>('a' + byte % 4));
    if ((byte & 4U) != 0) name += ".non";
    return name;
}

// The folder, file or link an operation of `kind` (not a mode) makes: `pick` chooses its text or
// its target among the folders and files made so far.
void make_node(unsigned kind, unsigned pick, const std::vector<int>& folders, const std::vector<int>& files,
               Node& node) {
    if (kind == 0) {
        node.mode = 0755;
    } else if (kind == 1) {
        node.kind = Kind::File;
        node.mode = 0644;
        node.content = static_cast<Content>(pick % texts.size());
    } else {
        node.kind = Kind::Link;
        if (kind == 2 || kind == 7) node.target = folders[pick % folders.size()];
        if (kind == 3) node.target = files.empty() ? leads_nowhere : files[pick % files.size()];
        if (kind == 5) node.target = leads_to_itself;
    }
}

// The tree the bytes describe. Node 0 is the top folder; each operation is a byte whose value
// modulo 8 says what it makes (a folder, a file of one of three texts, a link to a folder, to a
// file, to nowhere, to itself, a mode, another link to a folder) and whose value divided by 8
// picks its text or its target, a byte that picks the folder it goes in (or the node a mode is
// for), and a byte for its name (or the mode). An entry whose name its folder holds is left out.
std::vector<Node> tree_of(std::string_view input) {
    std::vector<Node> tree{Node{Kind::Folder, "t", -1, 0755}};
    std::vector<int> folders{0};
    std::vector<int> files;
    for (std::size_t k = 0; k < most_operations && input.size() >= operation_bytes; ++k) {
        const auto what = static_cast<unsigned char>(input[0]);
        const auto place = static_cast<unsigned char>(input[1]);
        const auto detail = static_cast<unsigned char>(input[2]);
        input.remove_prefix(operation_bytes);
        const unsigned kind = what % 8U;
        const unsigned pick = what / 8U;
        if (kind == 6) {
            Node& node = tree[place % tree.size()];
            if (node.kind == Kind::Folder) node.mode = folder_modes[detail % folder_modes.size()];
            if (node.kind == Kind::File) node.mode = file_modes[detail % file_modes.size()];
            continue;
        }
        Node node;
        node.parent = folders[place % folders.size()];
        node.name = name_of(detail);
        const bool taken = std::any_of(tree.begin(), tree.end(), [&](const Node& other) {
            return other.parent == node.parent && other.name == node.name;
        });
        if (taken) continue;
        make_node(kind, pick, folders, files, node);
        if (node.kind == Kind::Folder) folders.push_back(static_cast<int>(tree.size()));
        if (node.kind == Kind::File) files.push_back(static_cast<int>(tree.size()));
        tree.push_back(node);
    }
    return tree;
}

std::string path_of(const std::vector<Node>& tree, int node, const std::string& top) {
    if (node == 0) return top;
    return path_of(tree, tree[static_cast<std::size_t>(node)].parent, top) + "/" +
           tree[static_cast<std::size_t>(node)].name;
}

// Makes the tree under `top`'s folder, parents first, then sets the modes; an empty text when done.
std::string make_tree(const std::vector<Node>& tree, const std::string& top) {
    for (std::size_t k = 0; k < tree.size(); ++k) {
        const Node& node = tree[k];
        const std::string path = path_of(tree, static_cast<int>(k), top);
        bool made = true;
        if (node.kind == Kind::Folder) {
            made = ::mkdir(path.c_str(), 0755) == 0;
        } else if (node.kind == Kind::File) {
            testing::write_text(path, texts[static_cast<std::size_t>(node.content)]);
        } else {
            const std::string target = node.target >= 0                 ? path_of(tree, node.target, top)
                                       : node.target == leads_to_itself ? path
                                                                        : top + "/../missing";
            made = ::symlink(target.c_str(), path.c_str()) == 0;
        }
        if (!made) return "cannot make " + path;
    }
    for (std::size_t k = tree.size(); k-- > 0;) {
        if (tree[k].kind != Kind::Link && ::chmod(path_of(tree, static_cast<int>(k), top).c_str(), tree[k].mode) != 0)
            return "cannot set the mode of " + path_of(tree, static_cast<int>(k), top);
    }
    return "";
}

// Opens every folder again, so that an ordinary user can remove the tree.
void open_tree(const std::vector<Node>& tree, const std::string& top) {
    for (std::size_t k = 0; k < tree.size(); ++k) {
        if (tree[k].kind == Kind::Folder) ::chmod(path_of(tree, static_cast<int>(k), top).c_str(), 0755);
    }
}

// The walk's rules written a second time, over the tree as described: the lines the batch must
// give, each as "unique PATH", "multiple PATH", "error PATH" or "repeat PATH of FIRST". It takes
// the file system to tell a regular file or a folder in its listings (d_type), as tmpfs and ext4 do.
class ModelWalk {
public:
    ModelWalk(const std::vector<Node>& tree, bool modes_bind) : tree_(tree), modes_bind_(modes_bind) {}

    std::vector<std::string> lines(const std::string& top) {
        folder(0, top);
        return lines_;
    }

private:
    [[nodiscard]] const Node& at(int node) const { return tree_[static_cast<std::size_t>(node)]; }
    [[nodiscard]] bool readable(int node) const { return !modes_bind_ || (at(node).mode & 04U) != 0; }
    [[nodiscard]] bool searchable(int node) const { return !modes_bind_ || (at(node).mode & 01U) != 0; }
    // A link's target resolves when every folder on its way is searchable.
    [[nodiscard]] bool reachable(int node) const {
        for (int folder = at(node).parent; folder >= 0; folder = at(folder).parent) {
            if (!searchable(folder)) return false;
        }
        return true;
    }
    void line(const std::string& kind, const std::string& path) { lines_.push_back(kind + " " + path); }

    void folder(int node, const std::string& path);
    void entry(int node, const std::string& path, int within);
    void check(int file, const std::string& path) {
        static const std::array<std::string, 3> kinds{"unique", "multiple", "error"};
        line(readable(file) ? kinds[static_cast<std::size_t>(at(file).content)] : "error", path);
    }

    const std::vector<Node>& tree_;
    bool modes_bind_;
    std::vector<std::string> lines_;
    std::vector<int> ancestors_;
    std::map<int, std::string> walked_;
};

void ModelWalk::folder(int node, const std::string& path) {
    if (std::find(ancestors_.begin(), ancestors_.end(), node) != ancestors_.end()) return line("error", path);
    if (const auto first = walked_.find(node); first != walked_.end()) {
        return line("repeat", path + " of " + first->second);
    }
    if (!readable(node)) return line("error", path);
    walked_.emplace(node, path);
    ancestors_.push_back(node);
    std::vector<std::pair<std::string, int>> entries;
    for (std::size_t k = 0; k < tree_.size(); ++k) {
        if (tree_[k].parent == node) entries.emplace_back(tree_[k].name, static_cast<int>(k));
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, child] : entries) entry(child, path + "/" + name, node);
    ancestors_.pop_back();
}

void ModelWalk::entry(int node, const std::string& path, int within) {
    const bool puzzle_name = cli::is_puzzle_name(at(node).name);
    if (at(node).kind == Kind::File) {
        // Told a regular file by the listing: checked under a puzzle's name, and unreadable where
        // its folder cannot be searched.
        if (puzzle_name && searchable(within)) check(node, path);
        if (puzzle_name && !searchable(within)) line("error", path);
        return;
    }
    if (!searchable(within)) return line("error", path);
    if (at(node).kind == Kind::Folder) return this->folder(node, path);
    const int target = at(node).target;
    if (target == leads_to_itself || (target >= 0 && !reachable(target))) return line("error", path);
    if (target == leads_nowhere) {
        if (puzzle_name) line("error", path);
        return;
    }
    if (at(target).kind == Kind::Folder) return this->folder(target, path);
    if (puzzle_name) check(target, path);
}

// The batch's lines in the model's terms, or why one is not a line of the batch's JSON.
std::string read_lines(const std::string& out, std::vector<std::string>& lines, int& errors, int& repeats) {
    if (!out.empty() && out.back() != '\n') return "the output ends in a line cut short: " + quoted(out);
    for (const std::string& text : lines_of(out)) {
        const std::optional<std::vector<JsonMember>> members = flat_json_object(text);
        if (!members || members->empty() || (*members)[0].key != "file" || !(*members)[0].is_string) {
            return "a line is no JSON object that starts with its file: " + quoted(text);
        }
        const std::string& file = (*members)[0].value;
        const auto value_of = [&](const std::string& key) -> const JsonMember* {
            for (const JsonMember& member : *members) {
                if (member.key == key) return &member;
            }
            return nullptr;
        };
        if (value_of("error") != nullptr && members->size() == 2) {
            lines.push_back("error " + file);
            ++errors;
        } else if (const JsonMember* first = value_of("repeat_of"); first != nullptr && members->size() == 2) {
            lines.push_back("repeat " + file + " of " + first->value);
            ++repeats;
        } else if (const JsonMember* verdict = value_of("verdict"); verdict != nullptr && members->size() == 10) {
            lines.push_back(verdict->value + " " + file);
        } else {
            return "a line is neither a puzzle, an error nor a repeat: " + quoted(text);
        }
    }
    return "";
}

// No real folder holds puzzles the batch gave under two paths: each was walked once.
std::string check_walked_once(const std::vector<std::string>& lines) {
    std::map<std::pair<dev_t, ino_t>, std::string> folders;
    for (const std::string& line : lines) {
        if (!line.starts_with("unique ") && !line.starts_with("multiple ")) continue;
        const std::string folder = fs::path(line.substr(line.find(' ') + 1)).parent_path().string();
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) return "cannot look at " + folder + " again";
        const auto [first, fresh] = folders.try_emplace({info.st_dev, info.st_ino}, folder);
        if (!fresh && first->second != folder) return "one folder walked twice, as " + first->second + " and " + folder;
    }
    return "";
}

std::string plural(int count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string check_summary(const std::string& err, int puzzles, int errors, int repeats) {
    const std::string start = "nonogram-solve: " + plural(puzzles, "puzzle") + " checked in ";
    std::string end = "; " + plural(errors, "error");
    if (repeats > 0) end += "; " + plural(repeats, "repeated folder");
    end += '\n';
    if (!err.starts_with(start) || !err.ends_with(end) || std::count(err.begin(), err.end(), '\n') != 1) {
        return "the summary does not count the lines: " + quoted(err);
    }
    return "";
}

// The first difference between the lines given and those the model expects.
std::string compare(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
    const std::size_t common = std::min(got.size(), expected.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (got[k] != expected[k]) return "line " + std::to_string(k + 1) + " is " + got[k] + ", not " + expected[k];
    }
    if (got.size() > common) return "a line too many: " + got[common];
    if (expected.size() > common) return "a line missing: " + expected[common];
    return "";
}

// While it lives, as root, this thread (and the workers it starts) opens files with nobody's
// permissions: the file system user is per thread, and set back to root afterwards.
class OrdinaryFileUser {
public:
    OrdinaryFileUser() : root_(::geteuid() == 0) {
        if (root_) ::setfsuid(nobody);
    }
    ~OrdinaryFileUser() {
        if (root_) ::setfsuid(0);
    }
    OrdinaryFileUser(const OrdinaryFileUser&) = delete;
    OrdinaryFileUser& operator=(const OrdinaryFileUser&) = delete;

private:
    bool root_;
};

// Whether modes bind the batch here: not for root when its file system user cannot be changed.
bool modes_bind() {
    static const bool bind = [] {
        const testing::TempFolder scratch;
        const std::string shut = scratch / "shut";
        testing::write_text(shut, "x");
        ::chmod(scratch.str().c_str(), 0755);
        ::chmod(shut.c_str(), 0);
        const OrdinaryFileUser user;
        const int file = ::open(shut.c_str(), O_RDONLY);
        if (file >= 0) ::close(file);
        return file < 0 && errno == EACCES;
    }();
    return bind;
}

}  // namespace

std::string check_batch_tree(std::string_view input) {
    const std::vector<Node> tree = tree_of(input);
    const testing::TempFolder scratch;
    ::chmod(scratch.str().c_str(), 0755);  // for nobody
    const std::string top = scratch / "t";
    std::string fault = make_tree(tree, top);
    CliRun run;
    if (fault.empty()) {
        const OrdinaryFileUser user;
        run = run_tool({"--batch", "--jobs", "2", top}, "", "");
    }
    std::vector<std::string> lines;
    int errors = 0;
    int repeats = 0;
    if (fault.empty()) fault = read_lines(run.out, lines, errors, repeats);
    if (fault.empty()) fault = compare(lines, ModelWalk(tree, modes_bind()).lines(top));
    if (fault.empty() && run.status != (errors > 0 ? 2 : 0)) {
        fault = "exit status " + std::to_string(run.status) + " with " + plural(errors, "error line");
    }
    const int puzzles = static_cast<int>(lines.size()) - errors - repeats;
    if (fault.empty()) fault = check_summary(run.err, puzzles, errors, repeats);
    if (fault.empty()) fault = check_walked_once(lines);
    open_tree(tree, top);
    return fault;
}

}  // namespace nonogram::fuzz
