#pragma once
// A kind's identity, stated once: in the class that implements it.
//
//     class Object01_CO final : public core::KindOf<Object01_CO, HasGravity_PO, "Object01_CO"> { ... };
//
// The parent kind is the C++ base class, so the kind table cannot disagree
// with the class hierarchy: `find<T>` and `count<T>` walk the same chain the
// compiler built. A kind is named by the address of its `KindInfo` (one per
// class, a constant), which the dump prints by its name. The engine knows no
// kind of the game; every kind lives with its subsystem.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace core {

struct KindInfo {
    std::string_view name;
    const KindInfo* parent; // nullptr at the root
};

// A kind: compare by value, print with kindName().
using Kind = const KindInfo*;

constexpr std::string_view kindName(Kind kind) { return kind == nullptr ? std::string_view{"None"} : kind->name; }

// True when `kind` is `ancestor` or is built on it.
constexpr bool isKindOf(Kind kind, Kind ancestor) {
    for (Kind k = kind; k != nullptr; k = k->parent)
        if (k == ancestor) return true;
    return false;
}

// A kind's name as a template argument.
template <std::size_t N>
struct KindName {
    char text[N]{};
    constexpr KindName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// Makes `Self` a kind built on `Parent` (a kind, or core::Instance at the root).
// Every kind derives from exactly one KindOf of itself; a helper class between
// two kinds (a shared base without a kind of its own) is not a kind, and
// World::find refuses it at compile time.
template <class Self, class Parent, KindName Name>
class KindOf : public Parent {
public:
    using Parent::Parent;
    using KindClass = Self;
    static constexpr KindInfo kKindInfo{Name.view(), Parent::kKind};
    static constexpr Kind kKind = &kKindInfo;
    Kind kind() const override { return kKind; }
};

// T is a kind in its own right (not a helper class between kinds).
template <class T>
concept IsKind = std::is_same_v<typename T::KindClass, T>;

} // namespace core
