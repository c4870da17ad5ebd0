// Element multipliers, colours and names.
#include "rules/element_table.h"

#include <array>

#include "rules/localized_text.h"
#include "rules/number_rules.h"

namespace game {

namespace {

using Row = std::array<float, kElementCount>;

// Rows: attacker; columns: defender; both in ElementType order None, Fire, Ice, Lightning, Chaos.
constexpr std::array<Row, kElementCount> kMultipliers = {{
    {1.0f, 1.0f, 1.0f, 1.0f, 1.05f},
    {1.0f, 1.0f, 1.3f, 0.7f, 1.05f},
    {1.0f, 0.7f, 1.0f, 1.3f, 1.05f},
    {1.0f, 1.3f, 0.7f, 1.0f, 1.05f},
    {1.15f, 1.15f, 1.15f, 1.15f, 1.2f},
}};
// This row serves an attacker outside the five elements, so the defender lookup still has a row to
// read. Such an attacker gets 1.0 even against Chaos, where None gets 1.05.
constexpr Row kNeutralRow = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kNeutral = 1.0f;

// Entries follow ElementType order; entry 0 is also the fallback of GetElementColor.
constexpr std::array<engine::Color, kElementCount> kColors = {{
    {0.5f, 0.5f, 0.5f, 1.0f},
    {1.0f, 0.3f, 0.0f, 1.0f},
    {0.3f, 0.8f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.3f, 1.0f},
    {0.6f, 0.0f, 0.8f, 1.0f},
}};

// Each entry holds the Korean, English and Japanese name, in that order.
constexpr std::array<LocalizedText, kElementCount> kNames = {{
    {"무속성", "Neutral", "無属性"},
    {"화염", "Fire", "炎"},
    {"얼음", "Ice", "氷"},
    {"번개", "Lightning", "雷"},
    {"혼돈", "Chaos", "混沌"},
}};

}  // namespace

float ElementTable::GetDamageMultiplier(ElementType attacker, ElementType defender) {
    // The inner lookup picks the attacker's row, the outer one the defender's column. Fire against
    // Ice reads row 1, column 2 and gives 1.3; with the arguments swapped it gives 0.7.
    return ByKey(ByKey(kMultipliers, attacker, kNeutralRow), defender, kNeutral);
}

engine::Color ElementTable::GetElementColor(ElementType element) { return ByKey(kColors, element, kColors[0]); }

std::string_view ElementTable::GetElementName(ElementType element) {
    return GetElementName(element, DisplayLanguage());
}

std::string_view ElementTable::GetElementName(ElementType element, platform::TextLanguage language) {
    return ByKey(kNames, element, kNames[0]).Get(language);
}

}  // namespace game
