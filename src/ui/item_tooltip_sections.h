// What the item tooltip says about one catalogue entry at one enhance level, as pure functions:
// the name, the type line, the description, the base stats, the special effects and the set
// section, each first as the values it shows (which stat, which colour or format, which number)
// and then as the rich text the tooltip writes. The placement of the panel on the canvas is here
// too. Nothing here reads a world except the set effects' own descriptions.
//
// Enhancement factor m = 1 + g x L in single precision (g the rarity's growth, L the level);
// "scaled" is m x base, "scaled and rounded" rounds that half to even.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/localization.h"
#include "rules/item_data.h"
#include "rules/item_set_data.h"

namespace game::item_tooltip {

// The colour fields of the tooltip.
enum class ColorRole {
    normalName,
    rareName,
    legendaryName,
    mythicName,
    enhance,
    stat,
    attribute,
    effect,
    setName,
    activeSet,
    inactiveSet,
};
[[nodiscard]] std::string_view ColorRoleName(ColorRole role);  // "statColor"
// The colour as the rich-text markup writes it ("#FFD700").
[[nodiscard]] std::string_view ColorText(ColorRole role);
// The rarity's name colour (Normal's for any other value).
[[nodiscard]] ColorRole NameColorOf(ItemRarity rarity);

// --- The name. ---
enum class NameField { itemName, itemNameEn, itemNameJp };
struct NameParts {
    bool withLevel = false;  // level 1 and above
    ColorRole color = ColorRole::normalName;
    int level = 0;
    NameField field = NameField::itemName;
};
[[nodiscard]] NameParts NameOf(const ItemData& item, int enhanceLevel, platform::TextLanguage language);
[[nodiscard]] const std::string& NameText(const ItemData& item, NameField field);
[[nodiscard]] std::string BuildNameText(const ItemData& item, int enhanceLevel, platform::TextLanguage language);

// The rarity's name, a separator and the slot's name.
[[nodiscard]] std::string BuildTypeLine(const ItemData& item, platform::TextLanguage language);
// The localized description, falling back to the default one; empty when there is none.
[[nodiscard]] std::string BuildDescription(const ItemData& item, platform::TextLanguage language);

// --- Stats and effects. ---
[[nodiscard]] float EnhanceFactor(const ItemData& item, int enhanceLevel);

// The label of one of the 27 stat roles ("physicalAttack", "maxHP"...); a key outside them is
// returned as it stands.
[[nodiscard]] std::string LocalizeStatLabel(std::string_view key, platform::TextLanguage language);

struct StatLine {
    std::string_view key;  // the ItemData field
    ColorRole color = ColorRole::stat;
    int value = 0;
};
// One line per base stat above 0, in the tooltip's order.
[[nodiscard]] std::vector<StatLine> StatLines(const ItemData& item, int enhanceLevel);
[[nodiscard]] std::string BuildStatsText(const ItemData& item, int enhanceLevel, platform::TextLanguage language);

enum class EffectFormat { decimal, integer, regeneration, moveSpeed, cooldown, resistance };
[[nodiscard]] std::string_view EffectFormatName(EffectFormat format);
struct EffectLine {
    std::string_view key;       // the ItemData field
    std::string_view labelKey;  // its label (max HP and max HP percent share one)
    EffectFormat format = EffectFormat::decimal;
    double value = 0.0;  // a float or an integer, exactly
};
// One line per special stat whose base is above 0, in the twenty rows' order.
[[nodiscard]] std::vector<EffectLine> EffectLines(const ItemData& item, int enhanceLevel);
[[nodiscard]] std::string BuildEffectsText(const ItemData& item, int enhanceLevel, platform::TextLanguage language);

// --- The set section. ---
enum class PartFormat { integer, A, B, C, resistance };
[[nodiscard]] std::string_view PartFormatName(PartFormat format);
struct BonusPart {
    std::string_view key;       // the ItemSetBonus field
    std::string_view labelKey;  // its label
    PartFormat format = PartFormat::integer;
    double value = 0.0;  // as stored
};
struct SetBonusEntry {
    bool active = false;
    ColorRole color = ColorRole::inactiveSet;
    int requiredPieces = 0;
    std::vector<BonusPart> parts;
    std::vector<std::string> effectParts;  // the set effects' texts, in list order
    [[nodiscard]] bool HasPartsLine() const { return !parts.empty() || !effectParts.empty(); }
};
[[nodiscard]] SetBonusEntry SetBonusOf(const ItemSetBonus& bonus, int wornPieces, platform::TextLanguage language);
// The header line and, when there are parts, the parts line.
[[nodiscard]] std::string AppendSetBonus(const SetBonusEntry& entry, platform::TextLanguage language);
// The set's name wrapped in its colour.
[[nodiscard]] std::string SetNameMarkup(std::string_view name);
// The localized name of `set` from its record; the type's name when the record is missing or
// every name is empty.
[[nodiscard]] std::string LocalizedSetName(ItemSetType set, const ItemSetData* record, platform::TextLanguage language);
// Every bonus of the record in order, trailing white space trimmed; empty without a record.
[[nodiscard]] std::string BuildSetBonusLines(const ItemSetData* record, int wornPieces, platform::TextLanguage language);

// --- Placement. ---
inline constexpr float kFixedPlaceMaxHeight = 600.0f;
inline constexpr float kFixedPlaceY = 450.0f;
inline constexpr float kEdgeMargin = 20.0f;
// The panel's top edge from the canvas's centre for a panel `panelHeight` high on a canvas
// `canvasHeight` high.
[[nodiscard]] float PlaceTooltipPanel(float panelHeight, float canvasHeight);

// Trailing white space removed.
[[nodiscard]] std::string TrimEnd(std::string text);

}  // namespace game::item_tooltip
