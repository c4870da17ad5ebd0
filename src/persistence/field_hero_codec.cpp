// The published field-hero record.
#include "persistence/field_hero_codec.h"

#include <utility>

#include "persistence/codec_values.h"
#include "persistence/database_keys.h"
#include "persistence/heroes_codec.h"

namespace game {

platform::database::Reference FieldHeroCodec::RecordOf(const platform::database::Reference& root, std::string_view nickname) {
    return root.Child(DatabaseKeys::FieldHeroes).ChildKey(nickname);
}

nlohmann::json FieldHeroCodec::Update(const FieldHeroData& record, nlohmann::json lastUpdateTime) {
    nlohmann::json update = nlohmann::json::object();
    update[Keys::HeroUniqueId] = record.heroUniqueId;
    update[Keys::EnhanceLevel] = record.enhanceLevel;
    update[Keys::IsSealed] = record.isSealed;
    update[Keys::Nickname] = record.nickname;
    update[Keys::LastUpdateTime] = std::move(lastUpdateTime);
    update[Keys::CurrentFieldId] = record.currentFieldId;
    update[Keys::AccountLevel] = record.accountLevel;
    update[Keys::IsBot] = record.isBot;
    update[Keys::IsPvPModeActive] = record.isPvPModeActive;
    update[Keys::PartyLeader] = record.partyLeader;
    update[Keys::CombatPower] = record.combatPower;
    update[Keys::Equipment] = HeroesCodec::EquipmentsNode(record.equipment);
    update[Keys::Skills] = CodecValues::IntKeyedMap(record.skills);
    update[Keys::SkillAutoUse] = CodecValues::IntKeyedMap(record.skillAutoUse);
    return update;
}

}  // namespace game
