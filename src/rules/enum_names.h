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
#include "rules/skill_types.h"

namespace game {

// The names of E's values in value order; the first is the value FirstValueOf<E>, and each
// further name is the next value (every enumeration counts up without gaps).
template <typename E>
std::span<const std::string_view> NamesOf();

template <typename E>
inline constexpr std::int64_t FirstValueOf = 0;
template <>
inline constexpr std::int64_t FirstValueOf<SkillId> = 1;  // there is no skill 0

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
template <>
std::span<const std::string_view> NamesOf<SkillId>();
template <>
std::span<const std::string_view> NamesOf<SkillType>();
template <>
std::span<const std::string_view> NamesOf<SkillTargetType>();
template <>
std::span<const std::string_view> NamesOf<SkillDamageType>();
template <>
std::span<const std::string_view> NamesOf<MPCostType>();
template <>
std::span<const std::string_view> NamesOf<ReductionType>();
template <>
std::span<const std::string_view> NamesOf<SkillValueType>();
template <>
std::span<const std::string_view> NamesOf<StatType>();
template <>
std::span<const std::string_view> NamesOf<SoundPlayPosition>();
template <>
std::span<const std::string_view> NamesOf<SkillLevelEffectType>();
template <>
std::span<const std::string_view> NamesOf<ConditionType>();
template <>
std::span<const std::string_view> NamesOf<BuffType>();

// Whether the value is one of E's named values.
template <typename E>
[[nodiscard]] bool IsDefined(E value) {
    const auto index = static_cast<std::int64_t>(value) - FirstValueOf<E>;
    return index >= 0 && index < static_cast<std::int64_t>(NamesOf<E>().size());
}

// "Warrior" for HeroClass::Warrior; "37" for a value outside the enumeration.
template <typename E>
[[nodiscard]] std::string ToString(E value) {
    if (IsDefined(value)) {
        return std::string(NamesOf<E>()[static_cast<std::size_t>(static_cast<std::int64_t>(value) - FirstValueOf<E>)]);
    }
    return std::to_string(static_cast<std::int64_t>(value));
}

// The value with this exact name, or none.
template <typename E>
[[nodiscard]] std::optional<E> ParseEnum(std::string_view name) {
    const auto names = NamesOf<E>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(static_cast<std::int64_t>(i) + FirstValueOf<E>);
    }
    return std::nullopt;
}

}  // namespace game
