// Calls from the platform interfaces into the page's script.
#include "web/browser_platform.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "reading/image.h"
#include "screens/clue_notation.h"
#include "screens/colour_clues.h"
#include "screens/layout_names.h"
#include "web/picture_result_codec.h"
#include "web/web_bindings.h"

// Implemented in library_browser.js. Texts go as pointer and length in bytes of UTF-8, a text
// that is not there as a null pointer; a text coming back is allocated with malloc, or null for
// none.
extern "C" {
// The int answers below are either yes or no, tested against 0 by the callers, or a small code
// (web_platform, web_offer_file, web_picture_next) whose unlisted values fall to a default case.
int web_ui_exists(const char* name, std::size_t name_length);
char* web_ui_text(const char* name, std::size_t name_length);
void web_ui_set_text(const char* name, std::size_t name_length, const char* text, std::size_t text_length,
                     const char* stacked, std::size_t stacked_length);
void web_ui_set_color(const char* name, std::size_t name_length, int r, int g, int b, int a);
void web_ui_set_outline(const char* name, std::size_t name_length, int r, int g, int b, int a);
void web_ui_set_number_markup(const char* name, std::size_t name_length, const char* markup, std::size_t markup_length);
void web_ui_set_picture(const char* name, std::size_t name_length, const std::uint8_t* pixels, std::int32_t width,
                        std::int32_t height);
void web_ui_set_interactive(const char* name, std::size_t name_length, int interactive);
void web_ui_set_visible(const char* name, std::size_t name_length, int visible);
void web_ui_activate_field(const char* name, std::size_t name_length);
int web_show_layout(const char* name, std::size_t name_length, const char* layout, std::size_t layout_length);
char* web_storage_read(const char* key, std::size_t key_length);
int web_storage_write(const char* key, std::size_t key_length, const char* value, std::size_t value_length);
int web_storage_remove(const char* key, std::size_t key_length);
int web_escape_held();
int web_button_held(const char* name, std::size_t name_length);
int web_platform();
void web_open_url(const char* address, std::size_t address_length);
void web_quit();
void web_load_colour_grids(const char* screen, std::size_t screen_length, const char* operation,
                           std::size_t operation_length, const char* argument, std::size_t argument_length);
int web_offer_file(const char* name, std::size_t name_length, const char* type, std::size_t type_length,
                   const std::uint8_t* bytes, std::size_t size);
void web_report(const char* line, std::size_t line_length);
void web_search_start(const char* request, std::size_t request_length);
char* web_search_poll();
int web_search_end();
void web_picture_start(const char* name, std::size_t name_length);
// The caller must pass room for three 32-bit integers; what they hold depends on the kind
// returned, see BrowserPictureReader::poll.
int web_picture_next(std::int32_t* fields);
void web_picture_end();
}

namespace nonogram::web {
namespace {

// Takes over a malloc'd text from the page and frees it on leaving, even if making the copy
// throws. Null becomes nullopt, so "no text" stays distinct from an empty one. The copy ends at
// the first zero byte, since no length comes back with the pointer.
std::optional<std::string> take_text(char* text) {
    if (text == nullptr) return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return std::string(owned.get());
}

}  // namespace

bool DomUi::exists(std::string_view name) const { return web_ui_exists(name.data(), name.size()) != 0; }

std::optional<std::string> DomUi::text(std::string_view name) const {
    return take_text(web_ui_text(name.data(), name.size()));
}

void DomUi::set_text(std::string_view name, std::string_view text) {
    // A label above the grid shows its text stacked, one block a line: handed over with the text.
    if (screens::is_column_label_name(name)) {
        const std::string stacked = screens::stacked_clue_text(text);
        web_ui_set_text(name.data(), name.size(), text.data(), text.size(), stacked.data(), stacked.size());
    } else {
        // The null pointer says there is no stacked form, which an empty string would not.
        web_ui_set_text(name.data(), name.size(), text.data(), text.size(), nullptr, 0);
    }
}

void DomUi::set_color(std::string_view name, screens::Rgba8 color) {
    web_ui_set_color(name.data(), name.size(), color.r, color.g, color.b, color.a);
}

void DomUi::set_outline(std::string_view name, screens::Rgba8 color) {
    web_ui_set_outline(name.data(), name.size(), color.r, color.g, color.b, color.a);
}

// Colours the text the page holds at the time of the call, so set_text has to come first for the
// new text to be the one marked up. A name without text is treated as empty.
void DomUi::set_number_colors(std::string_view name, std::span<const screens::Rgba8> colors) {
    // Needs this-> because the local string hides the method of the same name.
    const std::string text = this->text(name).value_or("");
    const std::string shown = screens::is_column_label_name(name) ? screens::stacked_clue_text(text) : text;
    // No colours give an empty markup, not a markup of uncoloured numbers.
    const std::string markup = colors.empty() ? std::string() : screens::number_markup(shown, colors);
    web_ui_set_number_markup(name.data(), name.size(), markup.data(), markup.size());
}

void DomUi::set_picture(std::string_view name, const reading::GreyImage& picture) {
    // No byte count goes along: the page has only width and height to tell how far to read, so
    // they must agree with the pixel buffer.
    web_ui_set_picture(name.data(), name.size(), picture.pixels.data(), picture.width, picture.height);
}

void DomUi::set_interactive(std::string_view name, bool interactive) {
    web_ui_set_interactive(name.data(), name.size(), interactive ? 1 : 0);
}

void DomUi::set_visible(std::string_view name, bool visible) {
    web_ui_set_visible(name.data(), name.size(), visible ? 1 : 0);
}

void DomUi::activate_field(std::string_view name) { web_ui_activate_field(name.data(), name.size()); }

bool DomLayouts::show_layout(std::string_view screen_name) {
    // The layout text lives only until this method returns, so the page has to take what it needs
    // from it during the call.
    const std::string layout = layout_json(screen_name);
    return web_show_layout(screen_name.data(), screen_name.size(), layout.data(), layout.size()) != 0;
}

std::optional<std::string> LocalStorage::read(std::string_view key) const {
    return take_text(web_storage_read(key.data(), key.size()));
}

bool LocalStorage::write(std::string_view key, const std::optional<std::string>& value) {
    // nullopt removes the key, while an empty string is written as a value of length 0.
    if (!value) return web_storage_remove(key.data(), key.size()) != 0;
    return web_storage_write(key.data(), key.size(), value->data(), value->size()) != 0;
}

bool BrowserInput::escape_held() const { return web_escape_held() != 0; }

bool BrowserInput::button_held(std::string_view button_name) const {
    return web_button_held(button_name.data(), button_name.size()) != 0;
}

screens::PlatformId BrowserSystem::platform() const {
    switch (web_platform()) {
        case 1:
            return screens::PlatformId::Android;
        case 2:
            return screens::PlatformId::MacOS;
        case 3:
            return screens::PlatformId::IOS;
        default:
            return screens::PlatformId::Other;
    }
}

void BrowserSystem::open_url(std::string_view address) { web_open_url(address.data(), address.size()); }

void BrowserSystem::quit() { web_quit(); }

void BrowserSystem::load_colour_grids(std::string_view screen_name, std::string_view operation,
                                      std::string_view argument) {
    web_load_colour_grids(screen_name.data(), screen_name.size(), operation.data(), operation.size(), argument.data(),
                          argument.size());
}

void WorkerSearchRunner::start(const screens::SearchRequest& request) {
    // The request is kept as well as sent, because a cancelled search gets its reply built from
    // it. A search started earlier loses its reply here, as the one slot is overwritten.
    running_ = request;
    stopped_ = false;
    const std::string text = screens::search_request_text(request);
    web_search_start(text.data(), text.size());
}

// Gives at most one reply per start: running_ is emptied before a reply is handed out, so the next
// poll answers nullopt until another start. Nullopt therefore means either no search or one still
// going.
std::optional<screens::SearchReply> WorkerSearchRunner::poll() {
    if (!running_) return std::nullopt;
    if (stopped_) {
        // Built before the reset, which destroys the request it reads. stopped_ may stay true
        // afterwards: it is not looked at while running_ is empty, and start clears it.
        screens::SearchReply reply = screens::stopped_reply(*running_);
        running_.reset();
        return reply;
    }
    const std::optional<std::string> text = take_text(web_search_poll());
    if (!text) return std::nullopt;
    running_.reset();
    return reply_of_worker_text(*text);
}

// Leaves running_ set, so that the next poll still delivers a reply: the stopped one if the page
// ended the search, the worker's own if web_search_end answered 0. Calling it with no search, or
// twice, does nothing more.
void WorkerSearchRunner::cancel() {
    // A reply already back is kept: the search ended before it was asked to stop.
    if (running_ && !stopped_ && web_search_end() != 0) stopped_ = true;
}

// Unlike cancel, this leaves no reply to poll, so it does not matter whether the page's search had
// already ended.
void WorkerSearchRunner::discard() {
    if (running_) (void)web_search_end();
    running_.reset();
    stopped_ = false;
}

screens::FileOfferOutcome BrowserSystem::offer_file(std::string_view file_name, std::string_view media_type,
                                                    std::span<const std::uint8_t> bytes) {
    using screens::FileOffer;
    switch (web_offer_file(file_name.data(), file_name.size(), media_type.data(), media_type.size(), bytes.data(),
                           bytes.size())) {
        case 1: return {FileOffer::Shared, std::string(file_name)};
        case 2: return {FileOffer::Downloaded, std::string(file_name)};
        // The second field holds the reason here, where the two successes put the file name.
        default: return {FileOffer::Failed, "this browser cannot make the file"};
    }
}

void BrowserPictureReader::start(std::string_view picture) { web_picture_start(picture.data(), picture.size()); }

std::optional<screens::PictureReadEvent> BrowserPictureReader::poll() {
    // What the page tells: a kind, and three fields (the progress's stage, done and total; or a
    // pointer the module owns then, and a length).
    std::int32_t fields[3] = {0, 0, 0};
    const int kind = web_picture_next(fields);
    if (kind == 1) {
        using Stage = screens::PictureReadProgress::Stage;
        // Stage codes other than 1 and 2 count as Opening. For kind 1 with fields 2, 3, 8 the
        // event is Recognizing, 3 done of 8.
        const Stage stage = fields[0] == 1   ? Stage::StartingRecognizer
                            : fields[0] == 2 ? Stage::Recognizing
                                             : Stage::Opening;
        return screens::PictureReadProgress{stage, fields[1], fields[2]};
    }
    // Has to come before fields[0] is taken as a pointer, since only kinds 2 and 3 hand over
    // memory.
    if (kind != 2 && kind != 3) return std::nullopt;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the page hands over memory of this module's own
    auto* bytes = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(fields[0])));
    // Owned before any of the returns below, so the bytes are freed for a result, a failure
    // message and a damaged result alike.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owned(bytes, &std::free);
    // Through uint32 first, so a value of 2 GiB or more, which arrives as a negative int32, is not
    // sign-extended where size_t is wider: -2147483648 becomes 2147483648. The pointer above goes
    // the same way.
    const auto length = static_cast<std::size_t>(static_cast<std::uint32_t>(fields[1]));
    // For kind 3 the bytes are the failure's message, cut by length and not by a closing zero.
    if (kind == 3) return screens::failed_read(std::string(reinterpret_cast<const char*>(bytes), length));
    if (std::optional<screens::PictureReadResult> result = decode_picture_result({bytes, length}))
        return std::move(*result);
    // The length goes to the console for diagnosis; the screen gets a fixed message as a failed
    // read, so the reading still ends with an outcome.
    report("a picture result of " + std::to_string(length) + " bytes that does not read back");
    return screens::failed_read(std::string(damaged_picture_result_message));
}

// The reader keeps no state of its own, so dropping a read is entirely the page's work.
void BrowserPictureReader::discard() { web_picture_end(); }

void report(std::string_view line) { web_report(line.data(), line.size()); }

}  // namespace nonogram::web
