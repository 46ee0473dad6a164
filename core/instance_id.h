#pragma once
// A handle that names an instance: a slot index plus the generation of the
// instance in that slot. It is a plain value that can be stored anywhere (in
// globals, lists, other instances' fields) and tested for life in O(1).
//
// Packed form: generation << 20 | index. Issued generations start at 1, so an
// issued handle is at least 2^20 and never equals 0, 1010 or any other small
// start value that the game uses to mean "no instance".

#include <cstdint>

namespace core {

class InstanceId {
public:
    static constexpr unsigned kIndexBits = 20;
    static constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;

    constexpr InstanceId() = default;
    // A raw value, e.g. a start value such as 1010 that names nothing.
    constexpr explicit InstanceId(std::uint64_t raw) : raw_(raw) {}
    static constexpr InstanceId make(std::uint32_t index, std::uint32_t generation) {
        return InstanceId{(std::uint64_t{generation} << kIndexBits) | index};
    }

    constexpr std::uint64_t raw() const { return raw_; }
    constexpr std::uint32_t index() const { return static_cast<std::uint32_t>(raw_ & kIndexMask); }
    constexpr std::uint32_t generation() const { return static_cast<std::uint32_t>(raw_ >> kIndexBits); }

    friend constexpr bool operator==(InstanceId a, InstanceId b) = default;

private:
    std::uint64_t raw_ = 0;
};

} // namespace core
