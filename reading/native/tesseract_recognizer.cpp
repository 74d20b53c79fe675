// Reading crops with Tesseract: page segmentation mode and whitelist per request, symbols with
// their boxes, confidences and the LSTM's other choices.
#include "reading/native/tesseract_recognizer.h"

#include <memory>

#include <tesseract/baseapi.h>
#include <tesseract/ltrresultiterator.h>
#include <tesseract/resultiterator.h>

// libgomp's own: Tesseract's LSTM runs its gates in OpenMP threads, which cost more than they
// give on crops this small and would compete with the caller's threads. With no active level
// of parallelism allowed, every parallel region runs on the calling thread. (The setting belongs
// to the calling thread, so it is made at each batch.)
extern "C" void omp_set_max_active_levels(int levels);

namespace nonogram::reading {
namespace {

tesseract::PageSegMode page_mode(RecognitionMode mode) {
    switch (mode) {
        case RecognitionMode::SingleLine: return tesseract::PSM_SINGLE_LINE;
        case RecognitionMode::SingleWord: return tesseract::PSM_SINGLE_WORD;
        case RecognitionMode::SingleCharacter: return tesseract::PSM_SINGLE_CHAR;
        case RecognitionMode::Block: return tesseract::PSM_SINGLE_BLOCK;
    }
    return tesseract::PSM_SINGLE_LINE;
}

std::string taken_text(char* text) {
    const std::unique_ptr<char[]> owned(text);
    return text == nullptr ? std::string{} : std::string{text};
}

}  // namespace

std::variant<std::unique_ptr<TesseractRecognizer>, std::string> TesseractRecognizer::open(
    const std::optional<std::string>& tessdata_folder) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Messages (an empty crop, a guessed resolution) would reach standard error: none are wanted.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(tessdata_folder ? tessdata_folder->c_str() : nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        return std::string{"the English model of Tesseract is missing: install tesseract-ocr-eng"};
    }
    api->SetVariable("debug_file", "/dev/null");
    // The crops come without a resolution; saying one keeps Tesseract from guessing (and saying so).
    api->SetVariable("user_defined_dpi", "300");
    // The LSTM's other choices for each symbol, with their probabilities.
    api->SetVariable("lstm_choice_mode", "2");
    return std::unique_ptr<TesseractRecognizer>(new TesseractRecognizer(std::move(api)));
}

TesseractRecognizer::TesseractRecognizer(std::unique_ptr<tesseract::TessBaseAPI> api) : api_(std::move(api)) {}

TesseractRecognizer::~TesseractRecognizer() {
    if (api_) api_->End();
}

std::vector<RecognitionAnswer> TesseractRecognizer::recognize(std::span<const RecognitionRequest> requests) {
    omp_set_max_active_levels(0);
    std::vector<RecognitionAnswer> answers;
    answers.reserve(requests.size());
    for (const RecognitionRequest& request : requests) answers.push_back(answer(request));
    return answers;
}

RecognitionAnswer TesseractRecognizer::answer(const RecognitionRequest& request) {
    RecognitionAnswer result;
    result.id = request.id;
    if (request.crop.empty()) return result;
    if (request.whitelist != whitelist_) {
        api_->SetVariable("tessedit_char_whitelist", request.whitelist.c_str());
        whitelist_ = request.whitelist;
    }
    api_->SetPageSegMode(page_mode(request.mode));
    api_->SetImage(request.crop.pixels.data(), request.crop.width, request.crop.height, 1, request.crop.width);
    if (api_->Recognize(nullptr) != 0) return result;
    result.text = taken_text(api_->GetUTF8Text());
    const std::unique_ptr<tesseract::ResultIterator> it(api_->GetIterator());
    if (!it) return result;
    do {
        const std::string text = taken_text(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        if (text.empty()) continue;
        RecognizedSymbol symbol;
        symbol.text = text;
        symbol.confidence = it->Confidence(tesseract::RIL_SYMBOL);
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        if (it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom)) {
            symbol.box = {left, top, right - left, bottom - top};
        }
        tesseract::ChoiceIterator choice(*it);
        do {
            const char* choice_text = choice.GetUTF8Text();
            if (choice_text == nullptr) continue;
            symbol.choices.push_back({choice_text, choice.Confidence()});
        } while (choice.Next());
        result.symbols.push_back(std::move(symbol));
    } while (it->Next(tesseract::RIL_SYMBOL));
    return result;
}

}  // namespace nonogram::reading
