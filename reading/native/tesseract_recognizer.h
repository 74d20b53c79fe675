// The character recognizer on Tesseract's LSTM engine: one engine, reused for every crop, kept to
// the calling thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "reading/recognizer.h"

namespace tesseract {
class TessBaseAPI;
}

namespace nonogram::reading {

class TesseractRecognizer : public Recognizer {
public:
    /// An engine on the English model in `tessdata_folder`, or in Tesseract's own folder when
    /// none is given; the reason when it cannot start ("the English model of Tesseract is
    /// missing: install tesseract-ocr-eng").
    [[nodiscard]] static std::variant<std::unique_ptr<TesseractRecognizer>, std::string> open(
        const std::optional<std::string>& tessdata_folder = std::nullopt);

    TesseractRecognizer(const TesseractRecognizer&) = delete;
    TesseractRecognizer& operator=(const TesseractRecognizer&) = delete;
    ~TesseractRecognizer() override;

    [[nodiscard]] std::vector<RecognitionAnswer> recognize(std::span<const RecognitionRequest> requests) override;

private:
    explicit TesseractRecognizer(std::unique_ptr<tesseract::TessBaseAPI> api);
    [[nodiscard]] RecognitionAnswer answer(const RecognitionRequest& request);

    std::unique_ptr<tesseract::TessBaseAPI> api_;
    std::string whitelist_;  // the whitelist set last, so that it is set again only when it changes
};

}  // namespace nonogram::reading
