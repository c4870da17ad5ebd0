// The hub's saves outside the sub-managers' own writes: the full save and the publishing of
// the player's field-hero record, which other players' clients read to show a copy of the
// player's current hero on their field.
#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "engine/service.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/field_codec.h"
#include "persistence/field_hero_codec.h"
#include "persistence/field_hero_data.h"
#include "persistence/field_session.h"
#include "persistence/hero_roster.h"
#include "persistence/party_service.h"
#include "persistence/profile_codec.h"
#include "persistence/profile_manager.h"
#include "persistence/resources_codec.h"
#include "persistence/server_time_helper.h"
#include "persistence/sign_in_service.h"
#include "platform/auth/auth_client.h"
#include "platform/database/database_client.h"
#include "platform/database/path.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"

namespace game {

// Starts its writes and returns without waiting for the database. The order matters: values are
// brought up to date first, then the queue is flushed, and the field-hero record is built last
// from the result.
void DataManager::SaveGameData() {
    const ISignInService* signIn = ISignInService::Instance(world());
    if (!currentUserData || !databaseService || signIn == nullptr || !signIn->IsLoggedIn()) return;
    game::DatabaseService& service = *databaseService;

    // Comes before the flush and the publication, so that whatever it queues or changes in the
    // hero is covered by both.
    if (IFieldManager* field = IFieldManager::Instance()) field->SaveCurrentHeroState();

    UpdateMap updates;
    // A missing branch adds no entries, so its stored values stay as they are instead of being
    // overwritten with defaults.
    if (const auto& profile = currentUserData->profile) {
        Merge(updates, ProfileCodec::Level(profile->level));
        Merge(updates, ProfileCodec::Exp(profile->exp));
    }
    if (const auto& resources = currentUserData->resources) {
        Merge(updates, ResourcesCodec::Gold(resources->gold));
        Merge(updates, ResourcesCodec::Cash(resources->cash));
    }
    // One immediate batch, which also takes over what is queued at these paths. With gold 500
    // still queued and 650 in the record, 650 is sent and the 500 cannot land after it.
    if (!updates.empty()) service.UpdateMultipleData(userId, updates, true);

    if (IOfflineReward* offline = OfflineRewards()) offline->UpdateLastOnlineTime();
    // Must precede SaveFieldHeroData, which reads the field id back from the record through
    // LastFieldId.
    SaveCurrentFieldId();
    // Sends what is still queued for this user at other paths; with an empty queue it does
    // nothing.
    service.SavePendingUpdatesImmediate(userId);
    // Not awaited: a failed publication is logged inside the coroutine and does not reach the
    // caller.
    engine::Task<void> publish = SaveFieldHeroData();
}

void DataManager::SaveCurrentFieldId() {
    const IFieldManager* field = IFieldManager::Instance();
    if (field == nullptr || !currentUserData || !databaseService) return;
    const std::int32_t fieldId = field->CurrentFieldId();
    // A record loaded without a field branch gets one here, so the id has a place in memory; only
    // the id itself is written to the database.
    if (!currentUserData->field) currentUserData->field = std::make_shared<FieldData>();
    currentUserData->field->lastFieldId = fieldId;
    databaseService->UpdateMultipleData(userId, FieldCodec::LastFieldId(fieldId), true);
}

// Also started by the database service's auto-save check. The kept record and update are shared by
// all calls, but nothing is awaited between filling them and starting the write, so two calls on
// the main thread cannot mix their values.
engine::Task<void> DataManager::SaveFieldHeroData() {
    // A copy held by the coroutine: the log after the await still names the nickname this write
    // went to, even if the profile has changed meanwhile.
    const std::string nickname = Nickname();
    const IHeroRoster* roster = HeroRoster();
    const std::shared_ptr<HeroData> hero = roster ? roster->CurrentHero() : nullptr;
    // Having nothing to publish is an ordinary case and ends silently; the checks below log an
    // error because a record was ready to go.
    if (!currentUserData || nickname.empty() || !hero) co_return;
    const auto* auth = engine::Service<platform::AuthClient>::Find(world());
    if (auth == nullptr || !auth->CurrentUser()) {
        engine::Log::Error("the field-hero record of {} is not published: nobody is signed in", nickname);
        co_return;
    }
    // The record is keyed by nickname: one that is not a single key would land elsewhere.
    if (const auto problem = platform::database::KeyProblem(nickname)) {
        engine::Log::Error("the field-hero record of \"{}\" is not published: the nickname {}", nickname, *problem);
        co_return;
    }
    auto* client = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (client == nullptr) {
        engine::Log::Error("the field-hero record of {} is not published: no database client", nickname);
        co_return;
    }

    // Kept from the last publication: its maps' entries and texts take the new values.
    FieldHeroData& record = publishedFieldHero;
    // The record is reused, so each value is assigned on every call, defaults included. A field
    // left unassigned would publish the value of the previous hero.
    record.heroUniqueId = hero->heroUniqueId;
    record.enhanceLevel = hero->enhanceLevel;
    record.isSealed = hero->isSealed;
    record.equipment = hero->equipments;
    FilterLearnableSkillLevels(hero->skills, record.skills);
    record.skillAutoUse = hero->skillAutoUse;
    record.currentFieldId = LastFieldId();
    const game::ProfileManager* profile = ProfileManager();
    record.accountLevel = profile ? profile->Level() : 1;
    record.nickname = nickname;
    record.isBot = false;
    record.isPvPModeActive = currentUserData->field && currentUserData->field->pvpModeActive;
    const IPartyManager* party = IPartyManager::Instance();
    record.partyLeader = party ? party->CurrentPartyLeader() : std::string();
    // The roster needs no null check here: without one there is no hero, and the guard at the top
    // has already returned.
    record.combatPower = roster->CalculateHeroCombatPower(roster->LastUsedHeroIndex());

    // Built whole before it is sent: later changes of the hero do not alter it. Stored with the
    // time of this write, not the record's empty text.
    engine::Task<void> write = FieldHeroRecord(*client, nickname)
                                   .UpdateChildren(fieldHeroUpdate.Update(record, ServerTimeHelper::GetServerTimestamp()));
    // From the await on, only locals are used, so the hub may be destroyed while the write is
    // under way.
    try {
        co_await write;
    } catch (const std::exception& e) {
        engine::Log::Error("publishing the field-hero record of {} failed: {}", nickname, e.what());
    }
}

const platform::database::Reference& DataManager::FieldHeroRecord(platform::database::DatabaseClient& client,
                                                                 const std::string& nickname) {
    KeptRecord& kept = fieldHeroRecord;
    // Rebuilt on first use, for another client or after a nickname change; otherwise repeated
    // publications share one reference. The kept client pointer is only compared, never followed.
    if (kept.client != &client || !kept.reference.HasClient() || kept.nickname != nickname) {
        kept.reference = FieldHeroCodec::RecordOf(client.RootReference(), nickname);
        kept.client = &client;
        kept.nickname = nickname;
    }
    return kept.reference;
}

std::map<std::int32_t, std::int32_t> DataManager::FilterLearnableSkillLevels(
    const std::map<std::int32_t, std::int32_t>& skills) const {
    std::map<std::int32_t, std::int32_t> kept;
    FilterLearnableSkillLevels(skills, kept);
    return kept;
}

void DataManager::FilterLearnableSkillLevels(const std::map<std::int32_t, std::int32_t>& skills,
                                             std::map<std::int32_t, std::int32_t>& into) const {
    into = skills;  // the entries `into` has take the values
    const HeroManager* catalogue = HeroManager::Instance();
    // The copy is already made, so returning here leaves every entry in place.
    if (catalogue == nullptr || IsQuitting()) return;

    const IHeroRoster* roster = HeroRoster();
    const std::shared_ptr<HeroData> hero = roster ? roster->CurrentHero() : nullptr;
    const std::int32_t heroId = hero ? hero->heroUniqueId : 0;
    // The hero kind's learnable skills, read where they lie: a list of a few entries.
    static const std::vector<std::shared_ptr<const LearnableSkill>> kNone;
    const HeroInfo* info = catalogue->GetHeroData(heroId);
    // An unknown hero kind or one without skill data gives the empty list, which the check below
    // treats as no restriction.
    const auto& entries = info != nullptr && info->SkillData() != nullptr ? info->SkillData()->learnableSkills : kNone;
    const auto learnable = [&entries](std::int32_t skillId) {
        return std::any_of(entries.begin(), entries.end(), [skillId](const auto& entry) {
            return entry && entry->skillData && static_cast<std::int32_t>(entry->skillData->skillId) == skillId;
        });
    };
    // Entries without skill data do not count. A list holding nothing but such entries would
    // otherwise match no skill and erase them all.
    const bool anyLearnable = std::any_of(entries.begin(), entries.end(),
                                          [](const auto& entry) { return entry && entry->skillData; });
    if (!anyLearnable) return;
    // With levels {1: 5, 2: 3, 7: 1} and learnable skills 1 and 7, entry 2 is erased and {1: 5, 7:
    // 1} remains. The iterator advances by hand because erase already returns the next entry.
    for (auto it = into.begin(); it != into.end();) {
        if (learnable(it->first)) {
            ++it;
        } else {
            // Logged before the erase, which invalidates the iterator the skill id is read from.
            engine::Log::Warning("skill {} is left out of the field-hero record: hero kind {} cannot learn it", it->first, heroId);
            it = into.erase(it);
        }
    }
}

}  // namespace game
