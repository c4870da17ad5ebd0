// Names of the shared enumerations: the text under which a worn item's slot is stored, the
// names read from content and the names written in logs. A value outside its enumeration is
// named by its number, so a bad stored value still shows what it was.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rules/fwd.h"

namespace game {

// The names of E's values, indexed by value (every shared enumeration counts up from 0).
template <typename E>
std::span<const std::string_view> NamesOf();

template <>
std::span<const std::string_view> NamesOf<HeroClass>();
template <>
std::span<const std::string_view> NamesOf<HeroRarity>();
template <>
std::span<const std::string_view> NamesOf<ElementType>();
template <>
std::span<const std::string_view> NamesOf<ItemType>();
template <>
std::span<const std::string_view> NamesOf<ItemRarity>();
template <>
std::span<const std::string_view> NamesOf<EquipmentSlot>();
template <>
std::span<const std::string_view> NamesOf<DamageType>();
template <>
std::span<const std::string_view> NamesOf<ItemSetType>();

// Whether the value is one of E's named values.
template <typename E>
[[nodiscard]] bool IsDefined(E value) {
    const auto index = static_cast<std::int64_t>(value);
    return index >= 0 && index < static_cast<std::int64_t>(NamesOf<E>().size());
}

// "Warrior" for HeroClass::Warrior; "37" for a value outside the enumeration.
template <typename E>
[[nodiscard]] std::string ToString(E value) {
    if (IsDefined(value)) return std::string(NamesOf<E>()[static_cast<std::size_t>(value)]);
    return std::to_string(static_cast<std::int64_t>(value));
}

// The value with this exact name, or none.
template <typename E>
[[nodiscard]] std::optional<E> ParseEnum(std::string_view name) {
    const auto names = NamesOf<E>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace game
