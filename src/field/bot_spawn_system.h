// The records of bots: field heroes that no player published, made up to fill the free places
// of a field. A bot has a generated nickname (a word of the selected language's list and a
// number), a hero kind no rarer than its row of the bot table allows, an enhancement level,
// learned skills (all used automatically) and equipment, each drawn inside the ranges of the
// row of the current field's bot level (BotSpecRange). The spawn system places them.
//
// Each nickname and each record comes from a generator of its own, seeded from the millisecond
// part of the device's local time (plus 137 per bot index for a nickname, plus the nickname's
// hash for a record): two calls in the same millisecond with the same index give the same
// nickname, and the same nickname the same record. The generator factory and the device clock
// are injectable, so a test fixes every draw.
//
// A component on the field manager's object. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "field/bot_names.h"
#include "field/bot_random.h"
#include "field/bot_spec_range.h"
#include "field/field_subsystems.h"
#include "persistence/field_hero_data.h"

namespace game {

class FieldManager;

class BotSpawnSystem final : public engine::Component, public IBotSpawnSystem {
public:
    static constexpr std::int32_t kNicknameSeedStep = 137;  // per bot index
    static constexpr std::int32_t kBotAccountLevel = 100;
    static constexpr std::int32_t kItemlessMaxItemId = 99;  // ids drawn without an item catalogue

    BotSpawnSystem() = default;

    // Remembers the manager: its current field's bot level and id go into each record.
    void Initialize(FieldManager& manager) override;

    // A nickname for the bot of `botIndex` (the spawn system's bot count, or a running index it
    // raises until the nickname is free on the field).
    [[nodiscard]] std::string GenerateBotNickname(std::int32_t botIndex) override;
    // The record of a new bot: CreateBotFieldHeroData(GenerateBotNickname(botIndex)).
    [[nodiscard]] std::optional<FieldHeroData> GenerateBotHero(std::int32_t botIndex) override;
    // The record of a bot named `nickname`; none, with an error logged, when the hero catalogue
    // is missing or has no hero kind to offer.
    [[nodiscard]] std::optional<FieldHeroData> CreateBotFieldHeroData(const std::string& nickname);

    // The word lists and format; taken from the installed field content when the component
    // wakes.
    void SetNames(BotNames names) { this->names = std::move(names); }
    [[nodiscard]] const BotNames& Names() const { return names; }
    // Makes the generators from now on; empty restores the shipped one.
    void SetGeneratorFactory(BotRandomFactory factory) { generatorFactory = std::move(factory); }

    // A hash of the nickname's bytes that is the same in every run (FNV-1a, 32 bits).
    [[nodiscard]] static std::uint32_t NicknameHash(std::string_view nickname);

protected:
    void Awake() override;

private:
    [[nodiscard]] std::unique_ptr<BotRandom> MakeGenerator(std::uint32_t seed) const;
    [[nodiscard]] const BotSpecRange& CurrentRow() const;
    void AssignBotSkills(FieldHeroData& record, const BotSpecRange& row, BotRandom& generator) const;
    void AssignBotEquipment(FieldHeroData& record, const BotSpecRange& row, BotRandom& generator) const;

    engine::Ref<FieldManager> manager;
    BotNames names;
    BotRandomFactory generatorFactory;
};

}  // namespace game
