// Little-endian fields of the byte layouts that cross between the page, its workers and the
// modules (recognition_codec.h, picture_result_codec.h): integers, floats, UTF-8 strings with a
// u32 byte length before them, raw bytes. A reader refuses a field that runs past the end, and a
// count of items that the remaining bytes cannot hold, before anything is made for it.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram::web {

class FieldWriter {
public:
    void magic(std::string_view four) { bytes_.insert(bytes_.end(), four.begin(), four.begin() + 4); }
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void raw(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void string(std::string_view text) {
        u32(static_cast<std::uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    [[nodiscard]] std::vector<std::uint8_t> done() && { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

/// Reads fields in order; after the first fault every read gives 0 or nothing, and `fault` says
/// which field ran past the end ("a symbol's box at byte 31 runs past the end (40 bytes)").
class FieldReader {
public:
    FieldReader(std::span<const std::uint8_t> bytes, std::string_view what) : bytes_(bytes), what_(what) {}

    bool magic(std::string_view four) {
        if (!room(4, "the signature")) return false;
        if (std::memcmp(bytes_.data(), four.data(), 4) != 0)
            return fail("begins with no \"" + std::string(four) + "\"");
        at_ = 4;
        return true;
    }
    std::uint8_t u8(std::string_view field) { return room(1, field) ? bytes_[at_++] : 0; }
    std::uint32_t u32(std::string_view field) {
        if (!room(4, field)) return 0;
        std::uint32_t value = 0;
        for (int k = 3; k >= 0; --k) value = value << 8U | bytes_[at_ + static_cast<std::size_t>(k)];
        at_ += 4;
        return value;
    }
    std::int32_t i32(std::string_view field) { return static_cast<std::int32_t>(u32(field)); }
    float f32(std::string_view field) {
        const std::uint32_t bits = u32(field);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::span<const std::uint8_t> raw(std::size_t count, std::string_view field) {
        if (!room(count, field)) return {};
        const std::span<const std::uint8_t> data = bytes_.subspan(at_, count);
        at_ += count;
        return data;
    }
    std::string string(std::string_view field) {
        const std::uint32_t length = u32(field);
        const std::span<const std::uint8_t> data = raw(length, field);
        return std::string(data.begin(), data.end());
    }
    /// A count of items of at least `smallest` bytes each.
    std::uint32_t count(std::size_t smallest, std::string_view field) {
        const std::uint32_t value = u32(field);
        if (faulty()) return 0;
        if (static_cast<std::uint64_t>(value) * smallest > bytes_.size() - at_) {
            fail(std::string(field) + " " + std::to_string(value) + " is more than the remaining bytes hold");
            return 0;
        }
        return value;
    }
    /// True when every byte was read and no field failed; else the fault is set.
    bool end() {
        if (!faulty() && at_ != bytes_.size()) fail(std::to_string(bytes_.size() - at_) + " bytes after the last item");
        return !faulty();
    }
    [[nodiscard]] bool faulty() const { return fault_.has_value(); }
    [[nodiscard]] std::string fault() const { return fault_.value_or(""); }

private:
    bool room(std::size_t count, std::string_view field) {
        if (faulty()) return false;
        if (count <= bytes_.size() - at_) return true;
        return fail(std::string(field) + " at byte " + std::to_string(at_) + " runs past the end (" +
                    std::to_string(bytes_.size()) + " bytes)");
    }
    bool fail(const std::string& text) {
        if (!fault_) fault_ = std::string(what_) + ": " + text;
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::string_view what_;
    std::size_t at_ = 0;
    std::optional<std::string> fault_;
};

}  // namespace nonogram::web
