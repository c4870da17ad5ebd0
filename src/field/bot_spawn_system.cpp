// Bot records.
#include "field/bot_spawn_system.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "field/field_content.h"
#include "field/field_manager.h"
#include "persistence/item_manager.h"
#include "persistence/server_time_helper.h"
#include "platform/device.h"
#include "platform/localization.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"

namespace game {

namespace {

// A draw of a range with both ends included.
int DrawInclusive(BotRandom& generator, int min, int max) { return generator.Next(min, max + 1); }

// Just the millisecond part, 0 to 999, so the seeds of one moment differ only by what the callers
// add to it.
std::uint32_t LocalMillisecond() {
    return static_cast<std::uint32_t>(platform::Device::Current().LocalNow().millisecond);
}

// Server time in ms as text; the device's clock while the server clock is not ready.
std::string CurrentTimeText() {
    if (ServerTimeHelper::IsServerTimeReady()) return std::to_string(ServerTimeHelper::GetCurrentServerTimestamp());
    return std::to_string(platform::Device::Current().UtcNowMillis());
}

}  // namespace

// Copies the installed names over the ones held, so a SetNames made before waking is lost when
// there is content. With none installed the lists stay as they were, and empty lists lead
// GenerateBotNickname to its fallback name.
void BotSpawnSystem::Awake() {
    if (const FieldContent* content = FieldContent::Of(world())) names = content->botNames;
}

void BotSpawnSystem::Initialize(FieldManager& fieldManager) { manager = &fieldManager; }

std::uint32_t BotSpawnSystem::NicknameHash(std::string_view nickname) {
    std::uint32_t hash = 2166136261u;
    for (const char c : nickname) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and a
        // non-ASCII nickname would hash differently from platform to platform.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned multiplication wraps modulo 2^32, which the hash relies on.
        hash *= 16777619u;
    }
    return hash;
}

std::unique_ptr<BotRandom> BotSpawnSystem::MakeGenerator(std::uint32_t seed) const {
    if (generatorFactory) return generatorFactory(seed);
    return std::make_unique<SeededBotRandom>(seed);
}

// With no manager or no current field the bot gets row 1, the weakest. The reference points into
// the static table, so it stays valid while a record is built.
const BotSpecRange& BotSpawnSystem::CurrentRow() const {
    const FieldManager* field = manager.Get();
    const BattleFieldInfo* current = field != nullptr ? field->CurrentField() : nullptr;
    return BotSpecRange::ForLevel(current != nullptr ? current->botLevel : 1);
}

// --- Nicknames. ---

std::string BotSpawnSystem::GenerateBotNickname(std::int32_t botIndex) {
    // Seeds wrap in 32 bits, whatever the index.
    const std::uint32_t seed = LocalMillisecond() + static_cast<std::uint32_t>(botIndex) * static_cast<std::uint32_t>(kNicknameSeedStep);
    // At millisecond 500, bot 2 gets the seed 500 + 2 * 137 = 774.
    const std::unique_ptr<BotRandom> generator = MakeGenerator(seed);
    const bool defaultLanguage = platform::Localization::Current().CurrentCode() == platform::LocaleCodes::Default;
    const std::vector<std::string>& words = defaultLanguage ? names.defaultLanguageWords : names.otherLanguageWords;
    // Both draws are made before the lists are checked, the word first, so the fallback name
    // carries the same number the full nickname would have had. 25 words and 900 numbers allow
    // 22,500 nicknames per list.
    const int wordIndex = generator->Next(0, static_cast<int>(BotNames::kWordCount));
    const int number = DrawInclusive(*generator, BotNames::kMinNumber, BotNames::kMaxNumber);
    // Names that were never installed are empty, and indexing them with wordIndex would read out
    // of bounds.
    if (words.size() != BotNames::kWordCount || names.nicknameFormat.empty()) {
        engine::Log::Error("bots: no name words are installed (content/{}); the bot is named by its number",
                           BotNames::kBotsFile);
        return "Bot" + std::to_string(number);
    }
    return names.Format(words[static_cast<std::size_t>(wordIndex)], number);
}

std::optional<FieldHeroData> BotSpawnSystem::GenerateBotHero(std::int32_t botIndex) {
    return CreateBotFieldHeroData(GenerateBotNickname(botIndex));
}

// --- Records. ---

std::optional<FieldHeroData> BotSpawnSystem::CreateBotFieldHeroData(const std::string& nickname) {
    const BotSpecRange& row = CurrentRow();
    // One generator serves the whole record in a fixed order: kind, hero enhancement, skills,
    // equipment. Adding or moving a draw changes everything drawn after it for the same seed.
    const std::unique_ptr<BotRandom> generator = MakeGenerator(LocalMillisecond() + NicknameHash(nickname));

    const HeroManager* catalogue = HeroManager::Instance();
    if (catalogue == nullptr || catalogue->GetAllHeroes().empty()) {
        engine::Log::Error("bots: the hero catalogue offers no hero; no bot {} is made", nickname);
        return std::nullopt;
    }
    std::vector<const HeroInfo*> kinds;
    for (const HeroInfo& hero : catalogue->GetAllHeroes()) {
        // The comparison needs HeroRarity declared from common to rare. Bot level 4 caps at Rare,
        // so Legendary and Mythic kinds are left out.
        if (hero.HeroRarity() <= row.maxAllowedRarity) kinds.push_back(&hero);
    }
    if (kinds.empty()) {
        for (const HeroInfo& hero : catalogue->GetAllHeroes()) {
            if (hero.HeroRarity() == HeroRarity::Common) kinds.push_back(&hero);
        }
        engine::Log::Error("bots: no hero kind of rarity {} or lower for bot level {}; {}", ToString(row.maxAllowedRarity),
                           row.level, kinds.empty() ? "nor a Common one: no bot " + nickname + " is made" : "a Common kind is taken");
        if (kinds.empty()) return std::nullopt;
    }
    // The list is not empty here, so the draw is a valid index. Each kind has the same chance,
    // whatever its rarity.
    const HeroInfo& kind = *kinds[static_cast<std::size_t>(generator->Next(0, static_cast<int>(kinds.size())))];

    FieldHeroData record;
    record.heroUniqueId = kind.HeroUniqueId();
    record.enhanceLevel = DrawInclusive(*generator, row.heroEnhance.min, row.heroEnhance.max);
    record.isSealed = false;
    record.lastUpdateTime = CurrentTimeText();
    const FieldManager* field = manager.Get();
    // Catalogue field ids start at 1, so 0 stands for no field.
    record.currentFieldId = field != nullptr ? field->CurrentFieldId() : 0;
    record.accountLevel = kBotAccountLevel;
    record.nickname = nickname;
    record.isBot = true;
    record.isPvPModeActive = false;
    record.partyLeader.clear();
    record.combatPower = 0;
    // Looks the kind up again by record.heroUniqueId, which must be set by now.
    AssignBotSkills(record, row, *generator);
    AssignBotEquipment(record, row, *generator);
    return record;
}

// Shuffles the kind's learnable skills and teaches the first few. A kind with no skill table, or
// with nothing learnable in it, leaves the record without skills and takes no draw from the
// generator.
void BotSpawnSystem::AssignBotSkills(FieldHeroData& record, const BotSpecRange& row, BotRandom& generator) const {
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* kind = catalogue != nullptr ? catalogue->GetHeroData(record.heroUniqueId) : nullptr;
    const HeroSkillData* table = kind != nullptr ? kind->SkillData() : nullptr;
    if (table == nullptr) return;
    // An entry without its skill names no skill to learn.
    std::vector<std::shared_ptr<const LearnableSkill>> learnable;
    for (const auto& entry : table->GetAllLearnableSkills()) {
        if (entry != nullptr && entry->skillData != nullptr) learnable.push_back(entry);
    }
    if (learnable.empty()) return;

    const int available = static_cast<int>(learnable.size());
    // The row's range is cut to what the kind offers. Row 10 asks for 4 to 6 skills: a kind with 5
    // gets 4 or 5, and one with 3 gets exactly 3.
    const int most = std::min(available, row.skillCount.max);
    const int count = DrawInclusive(generator, std::min(row.skillCount.min, most), most);
    // A Fisher-Yates shuffle from the back: each step swaps a random entry of the first i into
    // place i - 1, possibly with itself. It stops at 2, as a single entry has nothing to swap
    // with. Only the local pointers move, so the catalogue keeps its order.
    for (int i = available; i >= 2; --i) {
        const int j = generator.Next(0, i);
        std::swap(learnable[static_cast<std::size_t>(i - 1)], learnable[static_cast<std::size_t>(j)]);
    }
    for (int i = 0; i < count && i < available; ++i) {
        const LearnableSkill& entry = *learnable[static_cast<std::size_t>(i)];
        // The skill's own cap wins over the row: row 9 asks for level 4 or 5, but a skill capped
        // at 3 is learned at 3.
        const int top = std::min(entry.maxSkillLevel, row.skillLevel.max);
        const int level = DrawInclusive(generator, std::min(row.skillLevel.min, top), top);
        const auto skillId = static_cast<std::int32_t>(entry.skillData->skillId);
        record.skills[skillId] = level;
        record.skillAutoUse[skillId] = true;
    }
}

// Puts the slots in random order by giving each a random key and sorting, then fills the first
// `count` of them. A key is drawn for every slot, however few get filled.
void BotSpawnSystem::AssignBotEquipment(FieldHeroData& record, const BotSpecRange& row, BotRandom& generator) const {
    const int count = DrawInclusive(generator, row.equipCount.min, row.equipCount.max);
    const std::span<const EquipmentSlot> all = EquipmentSlotHelper::GetAllSlots();
    std::vector<std::pair<int, EquipmentSlot>> keyed;
    keyed.reserve(all.size());
    for (const EquipmentSlot slot : all) keyed.emplace_back(generator.Next(), slot);
    // Equal keys keep the slots' own order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const ItemManager* items = ItemManager::Instance();
    // The second bound matters when the row asks for more items than there are slots.
    for (int i = 0; i < count && i < static_cast<int>(keyed.size()); ++i) {
        const EquipmentSlot slot = keyed[static_cast<std::size_t>(i)].second;
        std::int32_t itemId = 0;
        if (items != nullptr) {
            // A slot no item fits still uses up one of the count, so the bot can end up with fewer
            // items than were drawn.
            const std::vector<const ItemData*> fitting = items->GetItemsBySlot(slot);
            if (fitting.empty()) continue;  // the slot stays empty, with no further draws
            itemId = fitting[static_cast<std::size_t>(generator.Next(0, static_cast<int>(fitting.size())))]->itemUniqueId;
        } else {
            itemId = DrawInclusive(generator, 1, kItemlessMaxItemId);
        }
        const int enhancement = DrawInclusive(generator, row.equipEnhance.min, row.equipEnhance.max);
        record.equipment[ToString(slot)] = EquipmentData{itemId, enhancement};
    }
}

}  // namespace game
