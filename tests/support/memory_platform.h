// In-memory implementations of the platform interfaces, for tests and fuzzing without a window.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reading/image.h"
#include "screens/layout_names.h"
#include "screens/picture_reader.h"
#include "screens/platform.h"
#include "screens/screen.h"
#include "screens/search_runner.h"

namespace nonogram::screens {

/// The colour the in-memory layouts give every image before a screen paints it.
inline constexpr Rgba8 layout_image_color{128, 128, 128, 255};

struct MemoryUiObject {
    UiObjectKind kind = UiObjectKind::Label;
    std::string text;
    Rgba8 color = layout_image_color;
    Rgba8 outline{0, 0, 0, 0};
    bool interactive = true;
    bool visible = true;
    /// The colours of a clue label's numbers, as the screen last set them.
    std::vector<Rgba8> number_colors;
    reading::GreyImage picture;  ///< the last one shown in it (`set_picture`)
    int pictures_shown = 0;
};

class MemoryUi final : public Ui {
public:
    [[nodiscard]] bool exists(std::string_view name) const override;
    [[nodiscard]] std::optional<std::string> text(std::string_view name) const override;
    void set_text(std::string_view name, std::string_view text) override;
    void set_color(std::string_view name, Rgba8 color) override;
    void set_outline(std::string_view name, Rgba8 color) override;
    void set_number_colors(std::string_view name, std::span<const Rgba8> colors) override;
    void set_picture(std::string_view name, const reading::GreyImage& picture) override;
    void set_interactive(std::string_view name, bool interactive) override;
    void set_visible(std::string_view name, bool visible) override;
    void activate_field(std::string_view name) override;

    /// Replaces every object by those of a layout.
    void reset(std::vector<UiObjectName> objects);
    /// The object of that name; nullptr when the layout lacks it.
    [[nodiscard]] const MemoryUiObject* find(std::string_view name) const;
    MemoryUiObject* find(std::string_view name);
    void remove(std::string_view name) { objects_.erase(std::string(name)); }
    [[nodiscard]] const std::string& active_field() const { return active_field_; }

private:
    // Looked up by a name a view of the caller's: hashed, as a keypad screen has hundreds of
    // objects whose names share long beginnings ("Image1 (12)"), and every press of the fuzz
    // targets reads most of them.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, MemoryUiObject, NameHash, std::equal_to<>> objects_;
    std::string active_field_;
};

/// Shows a screen's layout in a `MemoryUi`: its required objects, clue labels reading "0".
class MemoryLayouts final : public LayoutShower {
public:
    explicit MemoryLayouts(MemoryUi& ui) : ui_(ui) {}
    bool show_layout(std::string_view screen_name) override;
    /// Every layout shown so far, in order.
    [[nodiscard]] const std::vector<std::string>& shown() const { return shown_; }

    /// Object names left out of every layout shown from now on: a layout that lacks them.
    std::set<std::string, std::less<>> omitted;

private:
    MemoryUi& ui_;
    std::vector<std::string> shown_;
};

class MemorySettings final : public Settings {
public:
    [[nodiscard]] bool has(std::string_view key) const override;
    [[nodiscard]] std::optional<std::int32_t> get_int(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> get_text(std::string_view key) const override;
    bool set_int(std::string_view key, std::int32_t value) override;
    bool set_text(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;

    /// While false, every write fails and changes nothing (a store that cannot be written).
    bool writable = true;
    /// When set, the writes that may still change the store: once it reaches 0 every write fails
    /// and changes nothing, as if the app had been stopped there.
    std::optional<int> writes_left;
    /// Writes that changed the store (or would have: a removal of a missing key counts).
    int writes = 0;

private:
    // Whether the next write may change the store, counting it.
    bool take_write();

    struct Value {
        std::optional<std::int32_t> integer;
        std::optional<std::string> text;
    };
    std::map<std::string, Value, std::less<>> values_;
};

class MemoryInput final : public Input {
public:
    [[nodiscard]] bool escape_held() const override { return escape; }
    [[nodiscard]] bool button_held(std::string_view button_name) const override {
        return held_buttons.count(std::string(button_name)) != 0;
    }
    bool escape = false;
    std::set<std::string> held_buttons;
};

class MemorySystem final : public System {
public:
    [[nodiscard]] PlatformId platform() const override { return platform_id; }
    void open_url(std::string_view address) override { opened.emplace_back(address); }
    void quit() override { ++quit_requests; }
    /// Keeps the file in `offered` and answers `offer_answer`.
    FileOfferOutcome offer_file(std::string_view file_name, std::string_view media_type,
                                std::span<const std::uint8_t> bytes) override {
        offered.push_back({std::string(file_name), std::string(media_type), {bytes.begin(), bytes.end()}});
        return offer_answer;
    }

    struct OfferedFile {
        std::string name;
        std::string media_type;
        std::vector<std::uint8_t> bytes;
    };

    PlatformId platform_id = PlatformId::Other;
    std::vector<std::string> opened;
    int quit_requests = 0;
    std::vector<OfferedFile> offered;
    FileOfferOutcome offer_answer{FileOffer::Downloaded, "picture.png"};
};

/// A search runner on the calling thread: it runs each search at once inside `start`, or, while
/// `hold` is set, keeps it until `release`, so that a test sees the screen while the search
/// "runs" and can cancel it.
class MemorySearchRunner final : public SearchRunner {
public:
    void start(const SearchRequest& request) override;
    [[nodiscard]] std::optional<SearchReply> poll() override;
    void cancel() override;
    void discard() override;
    /// `on_thread_limit` when set, else a minute: a hint or an explanation is never cut short by
    /// the load of the machine running the tests.
    [[nodiscard]] std::chrono::milliseconds on_thread_limit(std::chrono::milliseconds asked) const override;

    /// Runs the held search: stopped at once if it was cancelled, so that its reply holds the
    /// request's known cells and what reasoning settles before it looks at the stop. Its reply
    /// comes at the next `poll`. False when no search is held.
    bool release();
    /// The search held, if any.
    [[nodiscard]] const std::optional<SearchRequest>& held() const { return held_; }

    bool hold = false;
    /// When set, replaces the time limit of every search it runs (0: stopped as at its deadline).
    std::optional<std::chrono::milliseconds> time_limit;
    /// When set, the bound of the steps taken on the screens' thread (see `on_thread_limit`).
    std::optional<std::chrono::milliseconds> step_limit;
    /// Every request started, in order.
    std::vector<SearchRequest> requests;
    int cancels = 0;
    int discards = 0;

private:
    std::optional<SearchRequest> held_;
    bool cancelled_ = false;
    std::optional<SearchReply> reply_;
};

/// A picture reader whose reads a test plays out: each read is what the test tells it, one event
/// a poll, while it runs.
class MemoryPictureReader final : public PictureReader {
public:
    /// Records the name; what was told for the read before goes.
    void start(std::string_view picture) override;
    /// The next event told, while a read runs; a result ends the read.
    [[nodiscard]] std::optional<PictureReadEvent> poll() override;
    void discard() override;

    /// What the running read tells at the next polls, in order.
    void tell(PictureReadEvent event) { told_.push_back(std::move(event)); }
    /// True from `start` until its result was polled or the read discarded.
    [[nodiscard]] bool running() const { return running_; }

    /// Every picture started, in order.
    std::vector<std::string> started;
    int discards = 0;

private:
    std::deque<PictureReadEvent> told_;
    bool running_ = false;
};

}  // namespace nonogram::screens
