// The stored form of the published field-hero record (fieldHeroes/<nickname>): the update the
// hub publishes it with, the record's key table, and the reading of a record that the field
// session builds other players' heroes from.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "persistence/field_hero_data.h"
#include "persistence/record_keys.h"
#include "platform/database/reference.h"

namespace game {

// A present value of a published record that cannot be read; the message names its key.
class FieldHeroRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    // The publication's update kept from one publication to the next: each `Update` writes the
    // record's values into the slots the last one made (texts into their room, maps into the
    // entries they have while their keys stay the same), so a publication of an unchanged shape
    // takes nothing from the heap. What it gives equals `Update(record, lastUpdateTime)`.
    class KeptUpdate {
    public:
        KeptUpdate() = default;
        KeptUpdate(const KeptUpdate&) = delete;
        KeptUpdate& operator=(const KeptUpdate&) = delete;
        // Valid until the next call.
        [[nodiscard]] const nlohmann::json& Update(const FieldHeroData& record, const nlohmann::json& lastUpdateTime);

    private:
        nlohmann::json update;
        // The update's slots, in the order `Update` names its keys; null until the first call.
        struct Slots {
            nlohmann::json* heroUniqueId = nullptr;
            nlohmann::json* enhanceLevel = nullptr;
            nlohmann::json* isSealed = nullptr;
            nlohmann::json* nickname = nullptr;
            nlohmann::json* lastUpdateTime = nullptr;
            nlohmann::json* currentFieldId = nullptr;
            nlohmann::json* accountLevel = nullptr;
            nlohmann::json* isBot = nullptr;
            nlohmann::json* isPvPModeActive = nullptr;
            nlohmann::json* partyLeader = nullptr;
            nlohmann::json* combatPower = nullptr;
            nlohmann::json* equipment = nullptr;
            nlohmann::json* skills = nullptr;
            nlohmann::json* skillAutoUse = nullptr;
        } slots;
    };
    // The record a snapshot of fieldHeroes/<nickname> holds, none when it does not exist. Read:
    // heroUniqueId, enhanceLevel, isSealed, nickname, combatPower, isPvPModeActive, partyLeader,
    // equipment (one entry per child, both of its values required), skills and skillAutoUse (the
    // children with integer keys); the other fields keep a new record's defaults. Integers and
    // flags are read from their text form ("true"/"false" in any letter case). Throws
    // FieldHeroRecordError for a present value that does not read, a text held as a map included.
    [[nodiscard]] static std::optional<FieldHeroData> Read(const platform::database::Snapshot& snapshot);
};

}  // namespace game
