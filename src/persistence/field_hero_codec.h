// The stored form of the published field-hero record (fieldHeroes/<nickname>): the update the
// hub publishes it with and the record's key table. Its reader is the field session's, which
// reads other players' records by nickname with these keys.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "persistence/field_hero_data.h"
#include "persistence/record_keys.h"
#include "platform/database/reference.h"

namespace game {

class FieldHeroCodec {
public:
    // The record's keys; those it shares with a hero node (and the profile's nickname) are the
    // same texts.
    struct Keys {
        static constexpr std::string_view HeroUniqueId = RecordKeys::HeroUniqueId;
        static constexpr std::string_view EnhanceLevel = RecordKeys::EnhanceLevel;
        static constexpr std::string_view IsSealed = RecordKeys::IsSealed;
        static constexpr std::string_view Nickname = RecordKeys::Nickname;
        static constexpr std::string_view LastUpdateTime = RecordKeys::LastUpdateTime;
        static constexpr std::string_view CurrentFieldId = RecordKeys::CurrentFieldId;
        static constexpr std::string_view AccountLevel = RecordKeys::AccountLevel;
        static constexpr std::string_view IsBot = RecordKeys::IsBot;
        static constexpr std::string_view IsPvPModeActive = RecordKeys::IsPvPModeActive;
        static constexpr std::string_view PartyLeader = RecordKeys::PartyLeader;
        static constexpr std::string_view CombatPower = RecordKeys::CombatPower;
        // slot name -> {ItemUniqueId, EnhanceLevel}
        static constexpr std::string_view Equipment = RecordKeys::Equipment;
        static constexpr std::string_view ItemUniqueId = RecordKeys::ItemUniqueId;
        static constexpr std::string_view Skills = RecordKeys::Skills;              // skill id -> level
        static constexpr std::string_view SkillAutoUse = RecordKeys::SkillAutoUse;  // skill id -> flag
    };

    // The record of `nickname` below the database root. The nickname is one key: one that is not
    // gives a reference on which every operation fails.
    [[nodiscard]] static platform::database::Reference RecordOf(const platform::database::Reference& root,
                                                                std::string_view nickname);
    // The multi-path update that publishes `record`: each key replaces its whole value, keys not
    // named stay. `lastUpdateTime` is the time of this write (the record's empty text is not
    // stored); skill ids are decimal keys.
    [[nodiscard]] static nlohmann::json Update(const FieldHeroData& record, nlohmann::json lastUpdateTime);
};

}  // namespace game
