// nonogram-solve: solves one .non puzzle from a file or standard input, with the app's solver or,
// for --line, --full and --unique, the complete solver.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/solve_command.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
        const std::string assets = nonogram::cli::assets_beside_executable(argc > 0 ? argv[0] : nullptr);
        return nonogram::cli::run_cli(arguments, std::cin, std::cout, std::cerr, assets);
    } catch (...) {
        // Only the copies of the arguments can fail here, for want of memory.
        std::fputs("nonogram-solve: out of memory\n", stderr);
        return nonogram::cli::exit_input_error;
    }
}
