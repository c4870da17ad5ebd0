// The screens' texts.
#include "ui/screen_texts.h"

#include <fmt/format.h>

#include <array>

#include "persistence/resource_manager.h"

namespace game::screen_texts {

namespace {

constexpr std::array kAll = {Cancel, NotEnoughGold, EnhanceConfirm, SuccessRateLabel, EnhanceDefaultWarning, PvPOff};

}  // namespace

std::string FormatAmount(std::int64_t amount) { return ResourceManager::FormatGold(amount); }
std::string FormatPercent(float percent) { return fmt::format("{:.2f}%", percent); }
std::string FormatLevel(std::int32_t level) { return fmt::format("Lv.{}", level); }

std::string FormatRateLine(std::string_view label, float ratePercent) {
    return fmt::format("{}: {}", label, FormatPercent(ratePercent));
}

std::string FormatExperience(std::int32_t level, float percent) {
    return fmt::format("{} ({})", FormatLevel(level), FormatPercent(percent));
}

std::string FormatLevelBonusLevel(std::int32_t level) { return fmt::format("Account level {}\n", level); }
std::string FormatLevelBonusGold(std::int32_t level) { return fmt::format("Gold from monsters +{}%\n", level); }
std::string FormatLevelBonusOffline(std::int64_t maxOfflineGold) {
    return fmt::format("Offline reward up to {} gold", maxOfflineGold);
}

std::string FormatBattery(std::int32_t percent) { return fmt::format("{}%", percent); }

std::span<const LocalizedText> All() { return kAll; }

std::string Show(const LocalizedText& text) { return std::string(text.Get(DisplayLanguage())); }

}  // namespace game::screen_texts
