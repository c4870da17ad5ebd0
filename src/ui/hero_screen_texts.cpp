// The hero screens' texts.
#include "ui/hero_screen_texts.h"

#include <fmt/format.h>

#include <array>

#include "ui/screen_texts.h"

namespace game::hero_texts {

namespace {

// Builds the hero screens' variable sentences with fmt and gathers their fixed translated labels
// into one table. Each translated sentence picks its wording from the display language at the
// moment of the call, so a text already on screen keeps its old wording until it is formatted
// again. The table is kept by hand: a LocalizedText added to the header reaches All() only once it
// is listed here too.
constexpr std::array kAll = {ExpandLabel,          SellLabel,          EnhanceWarningFirst, EnhanceWarningSafe,
                             EnhanceWarningCommon, EnhanceWarningRare, EnhanceWarningLegendary,
                             EnhanceWarningMythic, LearnLabel,         LearnFailed,         UpgradeWarningFirst,
                             UpgradeWarningHigher, EmptySlot,          SealedLabel,         ChangeHeroLabel,
                             UpgradeLabel,         AutoUseOn,          AutoUseOff};

platform::TextLanguage Language() { return DisplayLanguage(); }

}  // namespace

std::string FormatHeroCount(std::int32_t owned, std::int32_t limit) { return fmt::format("{} / {}", owned, limit); }

// The Default case leaves the switch for the Korean sentence below it, which also catches a value
// without a case, so a text is returned whatever the language. The other switches here work the
// same way.
std::string FormatExpansionQuestion(std::int32_t newLimit) {
    switch (Language()) {
        case platform::TextLanguage::English: return fmt::format("Expand the roster to {} heroes?", newLimit);
        case platform::TextLanguage::Japanese: return fmt::format("英雄枠を{}に拡張しますか？", newLimit);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("영웅 슬롯을 {}개로 확장하시겠습니까?", newLimit);
}

// The level is printed even at 0, as in "Sell Knight (+0)?". The Korean sentence writes both
// particle forms because the right one depends on the name's last sound.
std::string FormatSaleQuestion(std::string_view heroName, std::int32_t enhanceLevel) {
    switch (Language()) {
        case platform::TextLanguage::English: return fmt::format("Sell {} (+{})?", heroName, enhanceLevel);
        case platform::TextLanguage::Japanese: return fmt::format("{}（+{}）を売却しますか？", heroName, enhanceLevel);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("{} (+{})을(를) 판매하시겠습니까?", heroName, enhanceLevel);
}

std::string FormatUnknownHeroName(std::int32_t heroUniqueId) { return fmt::format("Hero #{}", heroUniqueId); }

std::string FormatLearnQuestion(std::string_view skillName) {
    switch (Language()) {
        case platform::TextLanguage::English: return fmt::format("Learn {}?", skillName);
        case platform::TextLanguage::Japanese: return fmt::format("{}を習得しますか？", skillName);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("{}을(를) 배우시겠습니까?", skillName);
}

std::string FormatRequiredAccountLevel(std::int32_t level) {
    switch (Language()) {
        case platform::TextLanguage::English: return fmt::format("Needs account level {}.", level);
        case platform::TextLanguage::Japanese: return fmt::format("アカウントレベル{}が必要です。", level);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("계정 레벨 {}이(가) 필요합니다.", level);
}

std::string FormatRequiredEnhanceLevel(std::int32_t level) {
    switch (Language()) {
        case platform::TextLanguage::English: return fmt::format("Needs the hero at +{}.", level);
        case platform::TextLanguage::Japanese: return fmt::format("英雄の強化+{}が必要です。", level);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("영웅 강화 +{}이(가) 필요합니다.", level);
}

// The label arrives already translated, since the caller picks its language: "Sealed" and "Knight"
// give "[Sealed] Knight".
std::string FormatSealedName(std::string_view sealedLabel, std::string_view heroName) {
    return fmt::format("[{}] {}", sealedLabel, heroName);
}

// Level 0 would give "+0 Knight"; HeroSlot calls this only for levels above 0.
std::string FormatEnhancedName(std::int32_t enhanceLevel, std::string_view heroName) {
    return fmt::format("+{} {}", enhanceLevel, heroName);
}

std::string FormatCombatPower(std::int64_t combatPower) { return "CP " + screen_texts::FormatAmount(combatPower); }

// The span views the constant table above, which lives as long as the program, so callers may keep
// it.
std::span<const LocalizedText> All() { return kAll; }

}  // namespace game::hero_texts
