// The generator's files in memory, and the assets folder made from them.
#include "library/memory_files.h"

#include <chrono>

#include "engine/combination_file.h"
#include "engine/size_table.h"

namespace nonogram::library {
namespace {

// "/a/b/c.txt" -> "/a/b"; "/c.txt" -> "/"; "c.txt" -> "".
std::string parent_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

}  // namespace

bool MemoryFileSystem::exists(const std::string& path) const { return files_.find(path) != files_.end(); }

std::optional<FileError> MemoryFileSystem::writable_place(const std::string& path) const {
    if (directories_.count(path) != 0) return FileError{path, "Is a directory"};
    if (directories_.count(parent_of(path)) == 0) return FileError{path, "No such file or directory"};
    return std::nullopt;
}

std::optional<FileError> MemoryFileSystem::create_empty(const std::string& path) {
    if (auto error = writable_place(path)) return error;
    files_[path].clear();
    return std::nullopt;
}

std::optional<FileError> MemoryFileSystem::append(const std::string& path, std::string_view text) {
    if (auto error = writable_place(path)) return error;
    files_[path].append(text);
    return std::nullopt;
}

std::optional<FileError> MemoryFileSystem::read_lines(const std::string& path,
                                                      const std::function<void(std::string_view)>& on_line) const {
    const std::string* text = file(path);
    if (text == nullptr) {
        return FileError{path, directories_.count(path) != 0 ? "Is a directory" : "No such file or directory"};
    }
    for_each_text_line(*text, on_line);
    return std::nullopt;
}

std::optional<FileError> MemoryFileSystem::create_directory(const std::string& path) {
    if (directories_.count(path) != 0) return std::nullopt;
    if (files_.count(path) != 0) return FileError{path, "File exists"};
    if (directories_.count(parent_of(path)) == 0) return FileError{path, "No such file or directory"};
    directories_.insert(path);
    return std::nullopt;
}

const std::string* MemoryFileSystem::file(const std::string& path) const {
    auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second;
}

std::map<std::string, std::string, std::less<>> MemoryFileSystem::take_files_in(std::string_view directory) {
    std::map<std::string, std::string, std::less<>> taken;
    for (auto it = files_.begin(); it != files_.end();) {
        if (parent_of(it->first) == directory) {
            taken.emplace(it->first.substr(it->first.rfind('/') + 1), std::move(it->second));
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

std::variant<GeneratedAssets, GeneratorError> GeneratedAssets::generate(std::span<const std::int32_t> widths) {
    GeneratedAssets assets;
    for (const std::int32_t width : widths) {
        const std::optional<SizeVariant> variant = keypad_variant_for_size(width);
        if (!variant) {
            return GeneratorError{GeneratorErrorKind::FileSystem, {}, "no combination width " + std::to_string(width)};
        }
        // Each width in a file system of its own, so that its master list and splitter input go
        // as soon as its files are made.
        MemoryFileSystem files;
        if (auto error = files.create_directory("/work")) {
            return GeneratorError{GeneratorErrorKind::FileSystem, error->path, error->reason};
        }
        CombinationGenerator generator(files, "/work", *variant);
        if (auto error = generator.Creer_la_liste_de_toute_les_combi()) return *error;
        if (auto error = generator.prepare_splitter_input()) return *error;
        SplitOutcome split = generator.Creation_des_sous_fichiers();
        if (auto* error = std::get_if<GeneratorError>(&split)) return *error;
        // The subfolder holds the splitter input beside the combination files.
        const std::string prefix = combination_file_prefix(width);
        for (auto& [name, text] : files.take_files_in(generator.subfolder_path())) {
            if (name.starts_with(prefix)) assets.files_.insert_or_assign(name, std::move(text));
        }
    }
    return assets;
}

const std::string* GeneratedAssets::find(const std::string& path) const {
    const std::string prefix = folder() + '/';
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return nullptr;
    auto found = files_.find(std::string_view(path).substr(prefix.size()));
    return found == files_.end() ? nullptr : &found->second;
}

AssetText GeneratedAssets::read_whole(const std::string& path, std::size_t max_bytes) const {
    const std::string* text = find(path);
    if (text == nullptr) return AssetFault{AssetFaultKind::Missing, {}};
    return serve_whole(*text, max_bytes);
}

std::optional<AssetFault> GeneratedAssets::read_lines(const std::string& path, std::size_t max_bytes,
                                                      const std::function<void(std::string_view)>& on_line) const {
    const std::string* text = find(path);
    if (text == nullptr) return AssetFault{AssetFaultKind::Missing, {}};
    return serve_lines(*text, max_bytes, on_line);
}

std::size_t GeneratedAssets::byte_count() const {
    std::size_t bytes = 0;
    for (const auto& [name, text] : files_) bytes += text.size();
    return bytes;
}

const GeneratedAssets* OnDemandAssets::make(std::size_t index) const {
    if (families_[index]) return &*families_[index];
    if (failed_[index]) return nullptr;
    const auto start = std::chrono::steady_clock::now();
    const std::array<std::int32_t, 1> width{combination_widths[index]};
    auto outcome = GeneratedAssets::generate(width);
    generation_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (auto* error = std::get_if<GeneratorError>(&outcome)) {
        failed_[index] = true;
        failure_ = *error;
        return nullptr;
    }
    families_[index] = std::get<GeneratedAssets>(std::move(outcome));
    return &*families_[index];
}

const GeneratedAssets* OnDemandAssets::family_of(const std::string& path) const {
    const std::string prefix = folder() + '/';
    if (path.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const std::string_view name = std::string_view(path).substr(prefix.size());
    for (std::size_t index = 0; index < combination_widths.size(); ++index) {
        if (name.starts_with(combination_file_prefix(combination_widths[index]))) return make(index);
    }
    return nullptr;
}

AssetText OnDemandAssets::read_whole(const std::string& path, std::size_t max_bytes) const {
    const GeneratedAssets* family = family_of(path);
    if (family == nullptr) return AssetFault{AssetFaultKind::Missing, {}};
    return family->read_whole(path, max_bytes);
}

std::optional<AssetFault> OnDemandAssets::read_lines(const std::string& path, std::size_t max_bytes,
                                                     const std::function<void(std::string_view)>& on_line) const {
    const GeneratedAssets* family = family_of(path);
    if (family == nullptr) return AssetFault{AssetFaultKind::Missing, {}};
    return family->read_lines(path, max_bytes, on_line);
}

bool OnDemandAssets::prepare_next() {
    for (std::size_t index = 0; index < combination_widths.size(); ++index) {
        if (!families_[index] && !failed_[index]) {
            (void)make(index);
            return true;
        }
    }
    return false;
}

std::size_t OnDemandAssets::prepared_count() const {
    std::size_t count = 0;
    for (const auto& family : families_) count += family ? 1 : 0;
    return count;
}

}  // namespace nonogram::library
