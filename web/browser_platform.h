// The platform interfaces of the screens in a browser: each call goes to the page's script,
// which keeps the shown screen's DOM, localStorage, the keys and the history (library_browser.js).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screens/picture_reader.h"
#include "screens/platform.h"
#include "screens/screen.h"
#include "screens/search_runner.h"
#include "screens/text_settings.h"

namespace nonogram::web {

/// The UI objects of the shown screen, found by name in a map the page builds once per layout.
class DomUi final : public screens::Ui {
public:
    [[nodiscard]] bool exists(std::string_view name) const override;
    [[nodiscard]] std::optional<std::string> text(std::string_view name) const override;
    void set_text(std::string_view name, std::string_view text) override;
    void set_color(std::string_view name, screens::Rgba8 color) override;
    void set_outline(std::string_view name, screens::Rgba8 color) override;
    void set_number_colors(std::string_view name, std::span<const screens::Rgba8> colors) override;
    /// Drawn into the canvas of that name.
    void set_picture(std::string_view name, const reading::GreyImage& picture) override;
    void set_interactive(std::string_view name, bool interactive) override;
    void set_visible(std::string_view name, bool visible) override;
    void activate_field(std::string_view name) override;
};

/// Puts the layout of a screen in the page in place of the one before, built for its kind and
/// grid (`layout_json`).
class DomLayouts final : public screens::LayoutShower {
public:
    bool show_layout(std::string_view screen_name) override;
};

/// localStorage: texts by key. A write it refuses (quota, storage turned off) answers false.
class LocalStorage final : public screens::TextStore {
public:
    [[nodiscard]] std::optional<std::string> read(std::string_view key) const override;
    bool write(std::string_view key, const std::optional<std::string>& value) override;
};

/// Escape, or Back through the browser history, as held in the current frame; a named input
/// button as held at the moment it is asked about ("space": the space bar, or a space typed into
/// the field whose change is being handled).
class BrowserInput final : public screens::Input {
public:
    [[nodiscard]] bool escape_held() const override;
    [[nodiscard]] bool button_held(std::string_view button_name) const override;
};

/// The device's system as the browser tells it; addresses open in a new tab.
class BrowserSystem final : public screens::System {
public:
    [[nodiscard]] screens::PlatformId platform() const override;
    /// Opens an http or https address that has a host in a new tab; anything else opens nothing.
    void open_url(std::string_view address) override;
    /// Closes the app's window where the browser lets a page do so, else leaves for the page
    /// before the app; see the README's web section.
    void quit() override;
    /// To the share sheet where the browser shares files (navigator.share), else a download.
    screens::FileOfferOutcome offer_file(std::string_view file_name, std::string_view media_type,
                                         std::span<const std::uint8_t> bytes) override;
    /// The page loads the module with colour grids (nonogram_colour.js) in place of this one and
    /// runs the operation there; offline before it was ever fetched, the warning says so.
    void load_colour_grids(std::string_view screen_name, std::string_view operation,
                           std::string_view argument) override;
};

/// Searches in a Web Worker the page keeps (site/search_worker.js, over the search module of
/// search_worker.cpp): the request goes to it as `search_request_text`, the reply comes back as
/// `search_reply_text`. A worker cannot be asked anything while it searches, so Cancel ends it
/// (the page starts a fresh one) and the reply is `stopped_reply` of the request: the cells it
/// started from. Replaced or discarded searches end their worker too, so no search of clues
/// that are gone keeps a core busy.
class WorkerSearchRunner final : public screens::SearchRunner {
public:
    void start(const screens::SearchRequest& request) override;
    [[nodiscard]] std::optional<screens::SearchReply> poll() override;
    void cancel() override;
    void discard() override;

private:
    std::optional<screens::SearchRequest> running_;  // started, its reply not yet polled
    bool stopped_ = false;                           // ended by `cancel` before it replied
};

/// Pictures read off the page's thread (site/pictures.mjs): the page holds the files its input
/// chose or a paste gave, by the name it runs read_picture with; the reading's Web Worker decodes
/// the file and runs the reading job in the picture reader's module (reading_worker.cpp), its
/// batches going through the page to the recognizer's worker; the result comes back as the bytes
/// of picture_result_codec.h. A read dropped ends its worker, so that no reading of a picture
/// that is gone keeps a core busy.
class BrowserPictureReader final : public screens::PictureReader {
public:
    void start(std::string_view picture) override;
    [[nodiscard]] std::optional<screens::PictureReadEvent> poll() override;
    void discard() override;
};

/// What a read says when the picture reader's result does not read back.
inline constexpr std::string_view damaged_picture_result_message =
    "The picture reader sent back a result the app cannot read.";

/// One line for the browser's console.
void report(std::string_view line);

}  // namespace nonogram::web
