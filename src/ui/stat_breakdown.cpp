/*
 * Holds the four parts of each stat in a map and writes them out as coloured text lines. The
 * constructor fills the map with an entry for every stat, which GetBonusInfo relies on, since its
 * lookup throws on a missing key. Callers then store the parts through the setters, and
 * CalculatePassiveBonuses derives passive parts from two snapshots of a unit's stats. FormatStat
 * and FormatBaseStat read an entry, print its total and append the parts that ShownStatParts or
 * ShownBaseParts lets through.
 */
#include "ui/stat_breakdown.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/text.h"
#include "persistence/resource_manager.h"
#include "rules/number_rules.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

constexpr int kValueColumn = 12;  // labels are padded so that values start in column 13

// A part's text with its own sign: "+1.50", "-0.25", "+0".
std::string SignedPart(float value, StatNumberFormat format) {
    std::string text = StatBreakdown::FormatBonusValue(value, format);
    // The text decides, not the value: -0.004 in format B is already "-0.00" and must not get a
    // second sign.
    if (text.empty() || text.front() != '-') text.insert(text.begin(), '+');
    return text;
}

std::string_view ColorOf(StatPartSource source) {
    switch (source) {
        case StatPartSource::Enhancement: return StatBreakdown::EnhancementColor;
        case StatPartSource::Equipment: return StatBreakdown::EquipmentColor;
        // Leaves the switch for the return below, which also gives a value outside the enum a
        // colour.
        case StatPartSource::Passive: break;
    }
    return StatBreakdown::PassiveColor;
}

// The order here is the order in which both kinds of line list their parts.
std::array<std::pair<StatPartSource, float>, 3> PartsOf(const StatBonusInfo& info) {
    return {{{StatPartSource::Enhancement, info.enhancementBonus},
             {StatPartSource::Equipment, info.equipmentBonus},
             {StatPartSource::Passive, info.passiveBonus}}};
}

}  // namespace

StatBreakdown::StatBreakdown() {
    // Relies on the enumerators running from 0 without gaps and on kStatCount matching their
    // number. A stat added without raising the count would have no entry, and `at` would throw for
    // it.
    for (int i = 0; i < kStatCount; ++i) statBonuses.emplace(static_cast<ShownStat>(i), StatBonusInfo{});
}

void StatBreakdown::SetStat(ShownStat stat, float baseValue, float enhancement, float equipment, float passive) {
    StatBonusInfo& info = GetBonusInfo(stat);
    info.baseValue = baseValue;
    info.enhancementBonus = enhancement;
    info.equipmentBonus = equipment;
    info.passiveBonus = passive;
}

void StatBreakdown::Reset() {
    // Entries are zeroed rather than erased, so references handed out by GetBonusInfo stay valid
    // and later lookups still succeed.
    for (auto& entry : statBonuses) entry.second.Reset();
}

// Overwrites the passive part of the stats listed here. The five attributes, Accuracy, HitBonus
// and DamageBonus are not among them and keep the passive part they had.
void StatBreakdown::CalculatePassiveBonuses(const UnitStats& before, const UnitStats& after) {
    // Subtracts in the fields' own type and converts afterwards, so large integer stats do not
    // lose their small difference to float rounding.
    const auto diff = [](auto a, auto b) { return static_cast<float>(a - b); };
    SetPassiveBonus(ShownStat::PhysicalAttack, diff(after.PhysicalAttack, before.PhysicalAttack));
    SetPassiveBonus(ShownStat::MagicalAttack, diff(after.MagicalAttack, before.MagicalAttack));
    SetPassiveBonus(ShownStat::MaxHP, diff(after.MaxHP, before.MaxHP));
    SetPassiveBonus(ShownStat::MaxMP, diff(after.MaxMP, before.MaxMP));
    // A lower AC means more defense, so the sign turns round: AC going from 4 to 2 gives 8 - 6 =
    // +2.
    SetPassiveBonus(ShownStat::Defense, static_cast<float>((10 - after.AC) - (10 - before.AC)));
    // From here to DamageReduction fractions become percentage points: 0.05 rising to 0.08 gives
    // about 3. TotalValue adds the parts as they are, so the other parts of these stats must be in
    // percent as well.
    SetPassiveBonus(ShownStat::CriticalChance, (after.CriticalChance - before.CriticalChance) * 100.0f);
    SetPassiveBonus(ShownStat::CriticalDamage, (after.CriticalDamage - before.CriticalDamage) * 100.0f);
    SetPassiveBonus(ShownStat::AttackSpeed, (after.AttackSpeed - before.AttackSpeed) * 100.0f);
    SetPassiveBonus(ShownStat::CooldownReduction, (after.CooldownReduction - before.CooldownReduction) * 100.0f);
    SetPassiveBonus(ShownStat::PenetrationRate, (after.PenetrationRate - before.PenetrationRate) * 100.0f);
    SetPassiveBonus(ShownStat::DamageReduction, (after.DamageReduction - before.DamageReduction) * 100.0f);
    SetPassiveBonus(ShownStat::HPRegen, after.HPRegen - before.HPRegen);
    SetPassiveBonus(ShownStat::MPRegen, after.MPRegen - before.MPRegen);
    SetPassiveBonus(ShownStat::Evasion, after.Evasion - before.Evasion);
    SetPassiveBonus(ShownStat::MoveSpeed, after.MoveSpeed - before.MoveSpeed);
    SetPassiveBonus(ShownStat::MagicResist, diff(after.MR, before.MR));
    // The resistance table always has an entry per element (None first).
    constexpr std::array<ShownStat, 4> resists = {ShownStat::FireResist, ShownStat::IceResist, ShownStat::LightningResist,
                                                 ShownStat::ChaosResist};
    for (std::size_t i = 0; i < resists.size(); ++i) {
        // The + 1 steps over None, so FireResist reads index 1 and ChaosResist index 4. The order
        // of `resists` has to follow the element order of the table.
        SetPassiveBonus(resists[i], diff(after.ElementalResist[i + 1], before.ElementalResist[i + 1]));
    }
}

int StatBreakdown::GetLabelDisplayWidth(std::string_view label) {
    return static_cast<int>(engine::text::DisplayColumns(label));
}

int StatBreakdown::StatPadding(std::string_view label) {
    const int width = GetLabelDisplayWidth(label);
    // A label 8 columns wide gets 4 spaces; one of 12 or more gets none and touches its value.
    // Stopping at 0 matters because FormatStat casts the result to an unsigned count.
    return width < kValueColumn ? kValueColumn - width : 0;
}

std::string StatBreakdown::FormatBonusValue(float value, StatNumberFormat format) {
    switch (format) {
        case StatNumberFormat::A: return fmt::format("{:.1f}", value);
        case StatNumberFormat::B: return fmt::format("{:.2f}", value);
        case StatNumberFormat::C: return fmt::format("{:.3f}", value);
        case StatNumberFormat::Whole: break;
    }
    return ResourceManager::FormatGold(R64(value));
}

std::vector<ShownPart> StatBreakdown::ShownStatParts(const StatBonusInfo& info, float minValue) {
    std::vector<ShownPart> shown;
    for (const auto& [source, value] : PartsOf(info)) {
        // The magnitude is compared, so a penalty of -0.25 passes a minimum of 0.1. With a minimum
        // of 0, parts that are zero are listed too.
        if (std::fabs(value) >= minValue) shown.push_back({source, value});
    }
    return shown;
}

std::vector<ShownPart> StatBreakdown::ShownBaseParts(const StatBonusInfo& info) {
    std::vector<ShownPart> shown;
    for (const auto& [source, value] : PartsOf(info)) {
        // Penalties are left out here but still count in the total: base 10, equipment 3 and
        // passive -2 print 11 followed by (+3) alone.
        if (value > 0.0f) shown.push_back({source, value});
    }
    return shown;
}

std::string StatBreakdown::FormatStat(ShownStat stat, std::string_view label, StatNumberFormat format,
                                      std::string_view suffix, float minValue) const {
    const StatBonusInfo& info = GetBonusInfo(stat);
    // The total includes parts too small to be listed, so the parts shown need not explain all of
    // it.
    std::string line = fmt::format("{}{}{}{}", label, std::string(static_cast<std::size_t>(StatPadding(label)), ' '),
                                   FormatBonusValue(info.TotalValue(), format), suffix);
    for (const ShownPart& part : ShownStatParts(info, minValue)) {
        line += fmt::format(" <color={}>({}{})</color>", ColorOf(part.source), SignedPart(part.value, format), suffix);
    }
    return line;
}

std::string StatBreakdown::FormatBaseStat(ShownStat stat, std::string_view label) const {
    const StatBonusInfo& info = GetBonusInfo(stat);
    // Two-unit labels (the default language's and Japanese attribute names) line up with the
    // three-letter English ones.
    const std::string_view padding = engine::text::Utf16Length(label) == 2 ? "  " : " ";
    std::string line = fmt::format("{}{}{}", label, padding, R(info.TotalValue()));
    for (const ShownPart& part : ShownBaseParts(info)) {
        // Each part is rounded on its own, so one of 0.4 appears as (+0), and the rounded parts
        // may not add up to the rounded total.
        line += fmt::format(" <color={}>(+{})</color>", ColorOf(part.source), R(part.value));
    }
    return line;
}

}  // namespace game
