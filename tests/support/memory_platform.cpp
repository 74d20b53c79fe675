// In-memory platform for tests.
#include "support/memory_platform.h"

namespace nonogram::screens {

bool MemoryUi::exists(std::string_view name) const { return find(name) != nullptr; }

std::optional<std::string> MemoryUi::text(std::string_view name) const {
    const MemoryUiObject* object = find(name);
    if (object == nullptr) return std::nullopt;
    return object->text;
}

void MemoryUi::set_text(std::string_view name, std::string_view text) {
    if (MemoryUiObject* object = find(name)) object->text = std::string(text);
}

void MemoryUi::set_color(std::string_view name, Rgba8 color) {
    if (MemoryUiObject* object = find(name)) object->color = color;
}

void MemoryUi::set_outline(std::string_view name, Rgba8 color) {
    if (MemoryUiObject* object = find(name)) object->outline = color;
}

void MemoryUi::set_number_colors(std::string_view name, std::span<const Rgba8> colors) {
    if (MemoryUiObject* object = find(name)) object->number_colors.assign(colors.begin(), colors.end());
}

void MemoryUi::set_picture(std::string_view name, const reading::GreyImage& picture) {
    if (MemoryUiObject* object = find(name)) {
        object->picture = picture;
        ++object->pictures_shown;
    }
}

void MemoryUi::set_interactive(std::string_view name, bool interactive) {
    if (MemoryUiObject* object = find(name)) object->interactive = interactive;
}

void MemoryUi::set_visible(std::string_view name, bool visible) {
    if (MemoryUiObject* object = find(name)) object->visible = visible;
}

void MemoryUi::activate_field(std::string_view name) {
    if (find(name) != nullptr) active_field_ = std::string(name);
}

void MemoryUi::reset(std::vector<UiObjectName> objects) {
    objects_.clear();
    active_field_.clear();
    for (UiObjectName& object : objects) {
        MemoryUiObject value;
        value.kind = object.kind;
        objects_.emplace(std::move(object.name), value);
    }
}

const MemoryUiObject* MemoryUi::find(std::string_view name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : &it->second;
}

MemoryUiObject* MemoryUi::find(std::string_view name) {
    auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : &it->second;
}

bool MemoryLayouts::show_layout(std::string_view screen_name) {
    std::vector<UiObjectName> objects = required_objects(screen_name);
    if (objects.empty()) return false;
    std::erase_if(objects, [this](const UiObjectName& object) { return omitted.count(object.name) != 0; });
    ui_.reset(objects);
    for (const UiObjectName& object : objects) {
        const bool clue_label = object.name.rfind("Row ", 0) == 0 || object.name.rfind("Column ", 0) == 0;
        if (clue_label) ui_.set_text(object.name, "0");
    }
    shown_.emplace_back(screen_name);
    return true;
}

bool MemorySettings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::int32_t> MemorySettings::get_int(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.integer;
}

std::optional<std::string> MemorySettings::get_text(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.text;
}

bool MemorySettings::take_write() {
    if (!writable) return false;
    if (writes_left) {
        if (*writes_left <= 0) return false;
        --*writes_left;
    }
    ++writes;
    return true;
}

bool MemorySettings::set_int(std::string_view key, std::int32_t value) {
    if (!take_write()) return false;
    values_[std::string(key)] = Value{value, std::nullopt};
    return true;
}

bool MemorySettings::set_text(std::string_view key, std::string_view value) {
    if (!take_write()) return false;
    values_[std::string(key)] = Value{std::nullopt, std::string(value)};
    return true;
}

bool MemorySettings::remove(std::string_view key) {
    if (!take_write()) return false;
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

void MemorySearchRunner::start(const SearchRequest& request) {
    requests.push_back(request);
    reply_.reset();
    cancelled_ = false;
    held_ = request;
    if (!hold) release();
}

std::optional<SearchReply> MemorySearchRunner::poll() {
    std::optional<SearchReply> reply = std::move(reply_);
    reply_.reset();
    return reply;
}

void MemorySearchRunner::cancel() {
    ++cancels;
    if (held_) cancelled_ = true;
}

void MemorySearchRunner::discard() {
    ++discards;
    held_.reset();
    reply_.reset();
}

std::chrono::milliseconds MemorySearchRunner::on_thread_limit(std::chrono::milliseconds /*asked*/) const {
    return step_limit.value_or(std::chrono::minutes(1));
}

bool MemorySearchRunner::release() {
    if (!held_) return false;
    SearchRequest request = std::move(*held_);
    held_.reset();
    if (time_limit) request.time_limit = *time_limit;
    reply_ = cancelled_ ? run_search(request, [] { return true; }) : run_search(request);
    return true;
}

}  // namespace nonogram::screens

namespace nonogram::screens {

void MemoryPictureReader::start(std::string_view picture) {
    started.emplace_back(picture);
    told_.clear();
    running_ = true;
}

std::optional<PictureReadEvent> MemoryPictureReader::poll() {
    if (!running_ || told_.empty()) return std::nullopt;
    PictureReadEvent event = std::move(told_.front());
    told_.pop_front();
    if (std::holds_alternative<PictureReadResult>(event)) running_ = false;
    return event;
}

void MemoryPictureReader::discard() {
    ++discards;
    told_.clear();
    running_ = false;
}

}  // namespace nonogram::screens
