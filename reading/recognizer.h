// The character recognizer, a platform service: a batch of grey crops in, their text out. Plain
// data both ways, since in a browser the recognizer runs in a Web Worker and the answer comes
// back later (see reading_job.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reading/image.h"

namespace nonogram::reading {

/// How the recognizer takes a crop (Tesseract's page segmentation modes of the same names).
enum class RecognitionMode : std::uint8_t {
    SingleLine,       ///< one line of text
    SingleWord,       ///< one word
    SingleCharacter,  ///< one character
    Block,            ///< a block of lines (a column's stack of numbers)
};

struct RecognitionRequest {
    std::int32_t id = 0;  ///< the job's own number for the crop, given back with its answer
    GreyImage crop;
    RecognitionMode mode = RecognitionMode::SingleLine;
    std::string whitelist;  ///< the only characters the answer may hold; empty: any

    friend bool operator==(const RecognitionRequest&, const RecognitionRequest&) = default;
};

/// Another reading of one symbol, with the recognizer's confidence in it.
struct SymbolChoice {
    std::string text;
    float confidence = 0;

    friend bool operator==(const SymbolChoice&, const SymbolChoice&) = default;
};

/// One symbol read, where it is in the crop, and how sure the recognizer is (0 to 100).
struct RecognizedSymbol {
    std::string text;
    PixelBox box;
    float confidence = 0;
    std::vector<SymbolChoice> choices;  ///< other readings the recognizer weighed, if it tells them

    friend bool operator==(const RecognizedSymbol&, const RecognizedSymbol&) = default;
};

struct RecognitionAnswer {
    std::int32_t id = 0;  ///< the id of the request answered
    std::string text;     ///< all that was read, lines ended by line feeds
    std::vector<RecognizedSymbol> symbols;

    friend bool operator==(const RecognitionAnswer&, const RecognitionAnswer&) = default;
};

/// Reads crops. An implementation answers every request of a batch, in any order, each by its
/// id; a crop it cannot read gets an answer without symbols.
class Recognizer {
public:
    virtual ~Recognizer() = default;
    [[nodiscard]] virtual std::vector<RecognitionAnswer> recognize(std::span<const RecognitionRequest> requests) = 0;
};

}  // namespace nonogram::reading
