// The recognizer's batches as bytes, the C++ side of site/reading/recognition_codec.js, whose
// opening comment documents the layout: the requests the reading hands the recognizer worker
// ("NRQ1") and the answers it sends back ("NRA1"), little-endian throughout.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "reading/recognizer.h"

namespace nonogram::web {

[[nodiscard]] std::vector<std::uint8_t> encode_requests(std::span<const reading::RecognitionRequest> requests);
/// The requests of a batch, or why the bytes are none ("requests: a width at byte 21 runs past
/// the end (24 bytes)").
[[nodiscard]] std::variant<std::vector<reading::RecognitionRequest>, std::string> decode_requests(
    std::span<const std::uint8_t> bytes);

[[nodiscard]] std::vector<std::uint8_t> encode_answers(std::span<const reading::RecognitionAnswer> answers);
/// The answers of a batch, or why the bytes are none.
[[nodiscard]] std::variant<std::vector<reading::RecognitionAnswer>, std::string> decode_answers(
    std::span<const std::uint8_t> bytes);

}  // namespace nonogram::web
