// Clue keys and combination file names.
#include "engine/combination_file.h"

#include <vector>

#include "engine/clue_text.h"

namespace nonogram {

std::string clue_key_from_text(std::string_view clue_text) {
    std::string key(clue_text);
    for (char& c : key) {
        if (c == '.') c = '-';
    }
    return key;
}

std::string clue_key_from_combination(std::string_view combination, std::size_t bound) {
    std::string key;
    int run = 0;
    const std::size_t end = bound < combination.size() ? bound : combination.size();
    for (std::size_t p = 0; p < end; ++p) {
        if (combination[p] == '1') {
            ++run;
        } else if (combination[p] == '0' && run != 0) {
            key += std::to_string(run);
            key += '-';
            run = 0;
        }
    }
    if (run != 0) {
        key += std::to_string(run);
    } else if (!key.empty()) {
        key.pop_back();
    }
    return key;
}

std::string clue_text_from_combination(std::string_view combination) {
    // The runs as clue_key_from_combination counts them.
    std::vector<std::int32_t> runs;
    std::int32_t run = 0;
    for (const char c : combination) {
        if (c == '1') {
            ++run;
        } else if (c == '0' && run != 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run != 0) runs.push_back(run);
    return format_clue_text(runs);
}

std::string combination_file_prefix(std::int32_t width) { return "Combi_X" + std::to_string(width) + "_"; }

std::string combination_file_name(std::int32_t width, std::string_view clue_key) {
    std::string name = combination_file_prefix(width);
    name += clue_key;
    name += ".txt";
    return name;
}

std::string combination_file_path(std::string_view folder, std::int32_t width, std::string_view clue_key) {
    std::string path(folder);
    path += '/';
    path += combination_file_name(width, clue_key);
    return path;
}

}  // namespace nonogram
