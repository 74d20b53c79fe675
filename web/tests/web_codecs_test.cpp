// The byte layouts that cross between the page, its workers and the modules: the recognizer's
// batches, read and written by the C++ side here and by site/reading/recognition_codec.js (loaded
// into this suite's node, so that each side reads what the other wrote), and a picture read's
// result; every cut-short or damaged batch refused with a sentence, never read past its end.
#include <gtest/gtest.h>

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "web/picture_result_codec.h"
#include "web/recognition_codec.h"

namespace nonogram::web {
namespace {

using reading::GreyImage;
using reading::RecognitionAnswer;
using reading::RecognitionMode;
using reading::RecognitionRequest;

// The JavaScript codec, loaded once into this node process: true when it is there.
EM_JS(int, js_codec_loaded, (const char* path), {
    try {
        require(UTF8ToString(path));
        return globalThis.nonogramRecognitionCodec ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

// The JavaScript codec reads the bytes as requests (`answers` 0) or answers (1) and writes them
// again: the bytes it writes, malloc'd, their length in *size; nullptr when it throws (its
// message kept for `js_fault`).
EM_JS(std::uint8_t*, js_rewritten, (const std::uint8_t* bytes, std::size_t size, int answers, std::size_t* out), {
    const codec = globalThis.nonogramRecognitionCodec;
    try {
        const input = HEAPU8.slice(bytes, bytes + size);
        const again = answers ? codec.encodeAnswers(codec.decodeAnswers(input))
                              : codec.encodeRequests(codec.decodeRequests(input));
        const pointer = _malloc(Math.max(1, again.length));
        HEAPU8.set(again, pointer);
        HEAPU32[out >> 2] = again.length;
        return pointer;
    } catch (error) {
        globalThis.codecFault = String(error.message);
        return 0;
    }
});

// What the JavaScript codec writes of a batch it makes itself, from objects: answers (1) or
// requests (0) with every kind of field.
EM_JS(std::uint8_t*, js_written, (int answers, std::size_t* out), {
    const codec = globalThis.nonogramRecognitionCodec;
    const bytes = answers ? codec.encodeAnswers([
        {
            id : 7,
            text : "12 3\n",
            symbols : [
                {
                    text : "1",
                    box : {left : 2, top : 3, width : 4, height : 11},
                    confidence : 96.5,
                    choices : [ {text : "7", confidence : 2.25}, {text : "l", confidence : 0.5} ]
                },
                {text : "2", box : {left : -1, top : 0, width : 0, height : 0}, confidence : 0, choices : []}
            ]
        },
        {id : -2, text : "\u2460 é", symbols : []},
    ])
                          : codec.encodeRequests([
                                {
                                    id : 41,
                                    mode : "Block",
                                    whitelist : "0123456789",
                                    crop : {width : 2, height : 3, pixels : new Uint8Array([ 0, 1, 2, 3, 4, 255 ])}
                                },
                                {
                                    id : -5,
                                    mode : "SingleCharacter",
                                    whitelist : "",
                                    crop : {width : 0, height : 0, pixels : new Uint8Array(0)}
                                },
                            ]);
    const pointer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, pointer);
    HEAPU32[out >> 2] = bytes.length;
    return pointer;
});

EM_JS(char*, js_fault, (), { return stringToNewUTF8(globalThis.codecFault || ""); });

std::vector<std::uint8_t> taken(std::uint8_t* bytes, std::size_t size) {
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owned(bytes, &std::free);
    return bytes == nullptr ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>(bytes, bytes + size);
}

// The batch as the other side writes it again, or a failed test with its message.
std::vector<std::uint8_t> rewritten_by_javascript(const std::vector<std::uint8_t>& bytes, bool answers) {
    std::size_t size = 0;
    std::uint8_t* again = js_rewritten(bytes.data(), bytes.size(), answers ? 1 : 0, &size);
    if (again == nullptr) {
        const std::unique_ptr<char, decltype(&std::free)> fault(js_fault(), &std::free);
        ADD_FAILURE() << "the JavaScript codec refused it: " << fault.get();
    }
    return taken(again, size);
}

GreyImage crop(std::int32_t width, std::int32_t height) {
    GreyImage image(width, height);
    for (std::size_t k = 0; k < image.pixels.size(); ++k) image.pixels[k] = static_cast<std::uint8_t>(k * 37);
    return image;
}

std::vector<RecognitionRequest> sample_requests() {
    return {{41, crop(5, 3), RecognitionMode::SingleLine, "0123456789"},
            {-3, crop(1, 7), RecognitionMode::Block, ""},
            {2147483647, GreyImage(), RecognitionMode::SingleCharacter, "\xC3\xA9"},
            {0, crop(2, 2), RecognitionMode::SingleWord, "0"}};
}

std::vector<RecognitionAnswer> sample_answers() {
    RecognitionAnswer digits{41, "3 12\n", {}};
    digits.symbols.push_back({"3", {1, 2, 5, 11}, 97.25F, {{"8", 1.5F}, {"5", 0.125F}}});
    digits.symbols.push_back({"1", {-4, 0, 0, 0}, 0.0F, {}});
    return {digits, {-3, "", {}}, {9, "\xE2\x91\xA0", {}}};
}

class Codecs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loaded = js_codec_loaded(NONOGRAM_SITE_SOURCE_DIR "/reading/recognition_codec.js") == 1;
    }
    void SetUp() override { ASSERT_TRUE(loaded) << "site/reading/recognition_codec.js did not load"; }
    static inline bool loaded = false;
};

TEST_F(Codecs, RequestsWrittenHereAreReadThereAndBack) {
    const std::vector<RecognitionRequest> requests = sample_requests();
    const std::vector<std::uint8_t> bytes = encode_requests(requests);
    const std::vector<std::uint8_t> again = rewritten_by_javascript(bytes, false);
    EXPECT_EQ(again, bytes);
    const auto read = decode_requests(again);
    ASSERT_TRUE(std::holds_alternative<std::vector<RecognitionRequest>>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<std::vector<RecognitionRequest>>(read), requests);
}

TEST_F(Codecs, AnswersWrittenHereAreReadThereAndBack) {
    const std::vector<RecognitionAnswer> answers = sample_answers();
    const std::vector<std::uint8_t> bytes = encode_answers(answers);
    const std::vector<std::uint8_t> again = rewritten_by_javascript(bytes, true);
    EXPECT_EQ(again, bytes);
    const auto read = decode_answers(again);
    ASSERT_TRUE(std::holds_alternative<std::vector<RecognitionAnswer>>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<std::vector<RecognitionAnswer>>(read), answers);
}

TEST_F(Codecs, WhatTheJavaScriptSideWritesReadsHereAsItMeant) {
    std::size_t size = 0;
    const std::vector<std::uint8_t> answer_bytes = taken(js_written(1, &size), size);
    const auto answers = decode_answers(answer_bytes);
    ASSERT_TRUE(std::holds_alternative<std::vector<RecognitionAnswer>>(answers)) << std::get<std::string>(answers);
    RecognitionAnswer first{7, "12 3\n", {}};
    first.symbols.push_back({"1", {2, 3, 4, 11}, 96.5F, {{"7", 2.25F}, {"l", 0.5F}}});
    first.symbols.push_back({"2", {-1, 0, 0, 0}, 0.0F, {}});
    EXPECT_EQ(std::get<std::vector<RecognitionAnswer>>(answers),
              (std::vector<RecognitionAnswer>{first, {-2, "\xE2\x91\xA0 \xC3\xA9", {}}}));

    const std::vector<std::uint8_t> request_bytes = taken(js_written(0, &size), size);
    const auto requests = decode_requests(request_bytes);
    ASSERT_TRUE(std::holds_alternative<std::vector<RecognitionRequest>>(requests)) << std::get<std::string>(requests);
    GreyImage pixels(2, 3);
    pixels.pixels = {0, 1, 2, 3, 4, 255};
    EXPECT_EQ(std::get<std::vector<RecognitionRequest>>(requests),
              (std::vector<RecognitionRequest>{{41, pixels, RecognitionMode::Block, "0123456789"},
                                               {-5, GreyImage(), RecognitionMode::SingleCharacter, ""}}));
}

TEST(RecognitionCodec, RefusesEveryBatchCutShortOrDamagedWithASentence) {
    const std::vector<std::uint8_t> requests = encode_requests(sample_requests());
    const std::vector<std::uint8_t> answers = encode_answers(sample_answers());
    for (std::size_t length = 0; length < requests.size(); ++length) {
        const auto read = decode_requests({requests.data(), length});
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << length;
        EXPECT_EQ(std::get<std::string>(read).rfind("requests: ", 0), 0U) << std::get<std::string>(read);
    }
    for (std::size_t length = 0; length < answers.size(); ++length) {
        ASSERT_TRUE(std::holds_alternative<std::string>(decode_answers({answers.data(), length}))) << length;
    }
    // A byte after the last item, a mode beyond the four, a count no remaining bytes can hold.
    std::vector<std::uint8_t> longer = answers;
    longer.push_back(0);
    EXPECT_EQ(std::get<std::string>(decode_answers(longer)), "answers: 1 bytes after the last item");
    std::vector<std::uint8_t> moded = requests;
    moded[12] = 4;
    EXPECT_EQ(std::get<std::string>(decode_requests(moded)), "requests: request 41 has no mode 4");
    std::vector<std::uint8_t> counted = answers;
    counted[4] = counted[5] = counted[6] = counted[7] = 0xFF;
    EXPECT_EQ(std::get<std::string>(decode_answers(counted)),
              "answers: the answer count 4294967295 is more than the remaining bytes hold");
    EXPECT_EQ(std::get<std::string>(decode_answers(requests)), "answers: begins with no \"NRA1\"");
}

screens::PictureReadResult sample_reading() {
    reading::PuzzleReading read;
    read.puzzle.width = 3;
    read.puzzle.height = 2;
    read.puzzle.columns = {{{1, 1}, 0, {}}, {{}, 0, {}}, {{2}, 0, {}}};
    read.puzzle.rows = {{{3}, 0, {}}, {{1, 0, 40}, 0, {}}};
    read.columns = {{false, "", {0, 0, 10, 30}},
                    {true, "a digit read with low confidence", {10, 0, 10, 30}},
                    {false, "", {20, 0, 10, 30}}};
    read.rows = {{false, "", {0, 30, 30, 10}}, {true, "the numbers do not fit the line", {-5, 40, 35, 10}}};
    read.recognizer_calls = 17;
    read.recognizer_batches = 2;
    screens::PictureReadResult result;
    result.outcome = read;
    result.column_strips = {crop(2, 6), GreyImage(), crop(2, 6)};
    result.row_strips = {crop(6, 2), crop(7, 2)};
    return result;
}

void expect_same(const screens::PictureReadResult& a, const screens::PictureReadResult& b) {
    ASSERT_EQ(a.outcome.index(), b.outcome.index());
    if (const auto* error = std::get_if<reading::ReadingError>(&a.outcome)) {
        EXPECT_EQ(*error, std::get<reading::ReadingError>(b.outcome));
    } else {
        const auto& x = std::get<reading::PuzzleReading>(a.outcome);
        const auto& y = std::get<reading::PuzzleReading>(b.outcome);
        EXPECT_EQ(x.puzzle.width, y.puzzle.width);
        EXPECT_EQ(x.puzzle.height, y.puzzle.height);
        ASSERT_EQ(x.puzzle.rows.size(), y.puzzle.rows.size());
        ASSERT_EQ(x.puzzle.columns.size(), y.puzzle.columns.size());
        for (std::size_t k = 0; k < x.puzzle.rows.size(); ++k)
            EXPECT_EQ(x.puzzle.rows[k].blocks, y.puzzle.rows[k].blocks);
        for (std::size_t k = 0; k < x.puzzle.columns.size(); ++k) {
            EXPECT_EQ(x.puzzle.columns[k].blocks, y.puzzle.columns[k].blocks);
        }
        // The doubt of each line; its reason and box stay with the reading.
        ASSERT_EQ(x.rows.size(), y.rows.size());
        ASSERT_EQ(x.columns.size(), y.columns.size());
        for (std::size_t k = 0; k < x.rows.size(); ++k) EXPECT_EQ(x.rows[k].uncertain, y.rows[k].uncertain);
        for (std::size_t k = 0; k < x.columns.size(); ++k) EXPECT_EQ(x.columns[k].uncertain, y.columns[k].uncertain);
        EXPECT_EQ(x.recognizer_calls, y.recognizer_calls);
        EXPECT_EQ(x.recognizer_batches, y.recognizer_batches);
    }
    EXPECT_EQ(a.column_strips, b.column_strips);
    EXPECT_EQ(a.row_strips, b.row_strips);
}

TEST(PictureResultCodec, ReadsBackAReadingAndAnErrorAsWritten) {
    for (const screens::PictureReadResult& result :
         {sample_reading(), screens::failed_read("The picture's file is cut short.")}) {
        const std::vector<std::uint8_t> bytes = encode_picture_result(result);
        const auto read = decode_picture_result(bytes);
        ASSERT_TRUE(read.has_value());
        expect_same(*read, result);
    }
}

TEST(PictureResultCodec, RefusesEveryResultCutShortOrDamaged) {
    const std::vector<std::uint8_t> bytes = encode_picture_result(sample_reading());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(decode_picture_result({bytes.data(), length}).has_value()) << length;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(decode_picture_result(longer).has_value());
    std::vector<std::uint8_t> kind = bytes;
    kind[4] = 2;
    EXPECT_FALSE(decode_picture_result(kind).has_value());
    std::vector<std::uint8_t> fault = encode_picture_result(screens::failed_read("x"));
    EXPECT_TRUE(decode_picture_result(fault).has_value());
    fault[5] = 7;
    EXPECT_FALSE(decode_picture_result(fault).has_value());
    // A strip of negative sides, and one larger than the bytes, are no strips.
    std::vector<std::uint8_t> negative = bytes;
    const std::size_t first_strip = bytes.size() - (2 * 6 + 8) - (0 + 8) - (2 * 6 + 8) - (6 * 2 + 8) - (7 * 2 + 8);
    negative[first_strip + 3] = 0x80;
    EXPECT_FALSE(decode_picture_result(negative).has_value());
}

}  // namespace
}  // namespace nonogram::web
