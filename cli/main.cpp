// nonogram-solve: solves one .non puzzle from a file or standard input, with the app's solver or,
// for --line, --full and --unique, the complete solver; or reads the puzzle from a picture.
//
// Built twice: nonogram-solve, linked statically for a fast start and without the character
// recognizer, which hands a command with --from-picture to nonogram-solve-ocr beside it (the
// same program linked with the native decoder and Tesseract, whose shared libraries take
// milliseconds to load: more than a whole solve).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/descriptor_streams.h"
#include "cli/options.h"
#include "cli/solve_command.h"

#ifdef NONOGRAM_SOLVE_READS_PICTURES
#include "reading/native/native_decoder.h"
#include "reading/native/tesseract_recognizer.h"
#else
#include <filesystem>
#include <system_error>

#include "engine/shown_name.h"
#endif

namespace {

#ifdef NONOGRAM_SOLVE_READS_PICTURES
const nonogram::cli::PictureServices* picture_services() {
    static const nonogram::cli::PictureServices services{
        [] { return std::make_unique<nonogram::reading::NativeDecoder>(); },
        []() -> std::variant<std::unique_ptr<nonogram::reading::Recognizer>, std::string> {
            auto opened = nonogram::reading::TesseractRecognizer::open();
            if (auto* recognizer = std::get_if<0>(&opened)) return std::move(*recognizer);
            return std::get<std::string>(opened);
        }};
    return &services;
}
#else
const nonogram::cli::PictureServices* picture_services() { return nullptr; }

// Runs nonogram-solve-ocr, beside this program, with the same arguments; returns only when it
// cannot be started, with the exit status of an input error.
int hand_to_reader(char** argv, const char* fallback_argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) self = std::filesystem::absolute(fallback_argv0 != nullptr ? fallback_argv0 : "", error);
    const std::string reader = (self.parent_path() / "nonogram-solve-ocr").string();
    ::execv(reader.c_str(), argv);
    const int failure = errno;
    std::fprintf(stderr, "nonogram-solve: cannot read pictures: %s cannot be started (%s)\n",
                 nonogram::shown_name(reader).c_str(), std::strerror(failure));
    return nonogram::cli::exit_input_error;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Made first, so that a closed standard input or output is seen as closed before any file
    // is opened.
    nonogram::cli::DescriptorInput standard_input(STDIN_FILENO);
    nonogram::cli::DescriptorOutput standard_output(STDOUT_FILENO);
    try {
        std::istream in(&standard_input);
        std::ostream out(&standard_output);
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
#ifndef NONOGRAM_SOLVE_READS_PICTURES
        if (nonogram::cli::reads_picture(arguments)) return hand_to_reader(argv, argc > 0 ? argv[0] : nullptr);
#endif
        const std::string assets = nonogram::cli::assets_beside_executable(argc > 0 ? argv[0] : nullptr);
        // NO_COLOR (no-color.org): set to anything but the empty text, it keeps colours off.
        const char* no_colour = std::getenv("NO_COLOR");
        const bool out_terminal = ::isatty(STDOUT_FILENO) == 1;
        const nonogram::cli::Terminals terminals{out_terminal, ::isatty(STDERR_FILENO) == 1,
                                                 out_terminal && (no_colour == nullptr || *no_colour == '\0')};
        return nonogram::cli::run_cli(arguments, in, out, std::cerr, assets, terminals, picture_services());
    } catch (...) {
        // Only the copies of the arguments can fail here, for want of memory.
        std::fputs("nonogram-solve: out of memory\n", stderr);
        return nonogram::cli::exit_input_error;
    }
}
