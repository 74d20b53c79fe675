// The recognizer's batches as bytes.
#include "web/recognition_codec.h"

#include <algorithm>

#include "web/byte_fields.h"

namespace nonogram::web {
namespace {

constexpr std::string_view requests_magic = "NRQ1";
constexpr std::string_view answers_magic = "NRA1";
// decode_requests refuses a mode byte of 4 or more before the cast, so a mode added to the enum
// needs this raised with it.
constexpr std::uint8_t mode_count = 4;  // RecognitionMode's values, in its order

// The smallest item of each list, as the JavaScript side counts them.
constexpr std::size_t smallest_request = 17;
// Id, text length and symbol count, 4 bytes each, for an answer with an empty text and no symbols.
constexpr std::size_t smallest_answer = 12;
// Text length 4, box 16, confidence 4 and choice count 4 make 28 for a symbol with an empty text
// and no choices.
constexpr std::size_t smallest_symbol = 28;
// A text length and a confidence, 4 bytes each.
constexpr std::size_t smallest_choice = 8;

}  // namespace

std::vector<std::uint8_t> encode_requests(std::span<const reading::RecognitionRequest> requests) {
    FieldWriter writer;
    writer.magic(requests_magic);
    writer.u32(static_cast<std::uint32_t>(requests.size()));
    for (const reading::RecognitionRequest& request : requests) {
        writer.i32(request.id);
        writer.u8(static_cast<std::uint8_t>(request.mode));
        writer.string(request.whitelist);
        writer.i32(request.crop.width);
        writer.i32(request.crop.height);
        // No pixel count goes before the bytes: the decoder works it out as width x height, so the
        // crop must hold exactly that many.
        writer.raw(request.crop.pixels);
    }
    return std::move(writer).done();
}

std::variant<std::vector<reading::RecognitionRequest>, std::string> decode_requests(
    std::span<const std::uint8_t> bytes) {
    FieldReader reader(bytes, "requests");
    if (!reader.magic(requests_magic)) return reader.fault();
    // A count the remaining bytes cannot hold sets the fault and comes back as 0, so the loop is
    // skipped and end() reports why.
    const std::uint32_t count = reader.count(smallest_request, "the request count");
    std::vector<reading::RecognitionRequest> requests;
    for (std::uint32_t k = 0; k < count && !reader.faulty(); ++k) {
        reading::RecognitionRequest request;
        request.id = reader.i32("an id");
        const std::uint8_t mode = reader.u8("a mode");
        // Checked before the cast, and returned directly because the field itself was read without
        // a fault. Mode 4 in request 9 gives "requests: request 9 has no mode 4".
        if (!reader.faulty() && mode >= mode_count) {
            return "requests: request " + std::to_string(request.id) + " has no mode " + std::to_string(mode);
        }
        request.mode = static_cast<reading::RecognitionMode>(mode);
        request.whitelist = reader.string("a whitelist");
        const std::int32_t width = reader.i32("a width");
        const std::int32_t height = reader.i32("a height");
        // Negative sides are an empty crop, as the reading's own pictures take them.
        const std::uint64_t size =
            static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
        // The product is 64-bit, but raw takes a size_t, which may have 32 bits: 100,000 x 100,000
        // would be cut short there. Any size above the whole input becomes one byte more than the
        // input, which still fits and is still refused.
        const std::span<const std::uint8_t> pixels = reader.raw(
            size > bytes.size() ? bytes.size() + 1 : static_cast<std::size_t>(size), "the pixels of a request");
        // Leaves before the half-read request is stored; end() below then returns the fault that
        // was set.
        if (reader.faulty()) break;
        request.crop.width = std::max(width, 0);
        request.crop.height = std::max(height, 0);
        request.crop.pixels.assign(pixels.begin(), pixels.end());
        requests.push_back(std::move(request));
    }
    // The one exit for faults met in the loop, and the place where bytes after the last request
    // are refused.
    if (!reader.end()) return reader.fault();
    return requests;
}

std::vector<std::uint8_t> encode_answers(std::span<const reading::RecognitionAnswer> answers) {
    FieldWriter writer;
    writer.magic(answers_magic);
    writer.u32(static_cast<std::uint32_t>(answers.size()));
    for (const reading::RecognitionAnswer& answer : answers) {
        writer.i32(answer.id);
        writer.string(answer.text);
        writer.u32(static_cast<std::uint32_t>(answer.symbols.size()));
        for (const reading::RecognizedSymbol& symbol : answer.symbols) {
            writer.string(symbol.text);
            writer.i32(symbol.box.left);
            writer.i32(symbol.box.top);
            writer.i32(symbol.box.width);
            writer.i32(symbol.box.height);
            // The float goes out as its bit pattern, so the decoder gets back exactly the same
            // value with no rounding through text.
            writer.f32(symbol.confidence);
            writer.u32(static_cast<std::uint32_t>(symbol.choices.size()));
            for (const reading::SymbolChoice& choice : symbol.choices) {
                writer.string(choice.text);
                writer.f32(choice.confidence);
            }
        }
    }
    return std::move(writer).done();
}

namespace {

// Does not report a fault itself: after one, the remaining fields read as 0 or empty and the
// symbol comes back incomplete. The caller must look at the reader before it uses the symbol.
reading::RecognizedSymbol read_symbol(FieldReader& reader) {
    reading::RecognizedSymbol symbol;
    symbol.text = reader.string("a symbol");
    symbol.box.left = reader.i32("a box");
    symbol.box.top = reader.i32("a box");
    symbol.box.width = reader.i32("a box");
    symbol.box.height = reader.i32("a box");
    symbol.confidence = reader.f32("a confidence");
    // The count is checked against the remaining bytes first, so a damaged one cannot make the
    // loop long.
    const std::uint32_t choices = reader.count(smallest_choice, "a choice count");
    for (std::uint32_t c = 0; c < choices && !reader.faulty(); ++c) {
        reading::SymbolChoice choice;
        choice.text = reader.string("a choice");
        choice.confidence = reader.f32("a choice confidence");
        symbol.choices.push_back(std::move(choice));
    }
    return symbol;
}

}  // namespace

std::variant<std::vector<reading::RecognitionAnswer>, std::string> decode_answers(std::span<const std::uint8_t> bytes) {
    FieldReader reader(bytes, "answers");
    if (!reader.magic(answers_magic)) return reader.fault();
    const std::uint32_t count = reader.count(smallest_answer, "the answer count");
    std::vector<reading::RecognitionAnswer> answers;
    for (std::uint32_t k = 0; k < count && !reader.faulty(); ++k) {
        reading::RecognitionAnswer answer;
        answer.id = reader.i32("an id");
        answer.text = reader.string("a text");
        const std::uint32_t symbols = reader.count(smallest_symbol, "a symbol count");
        // A symbol or answer cut short may still be pushed here; it goes no further, because end()
        // below fails and the whole list is dropped for the fault's text.
        for (std::uint32_t s = 0; s < symbols && !reader.faulty(); ++s) answer.symbols.push_back(read_symbol(reader));
        answers.push_back(std::move(answer));
    }
    if (!reader.end()) return reader.fault();
    return answers;
}

}  // namespace nonogram::web
