// The field's spawn system: every hero on the current field that is not the player's own (other
// players' heroes, the player's party members' and bots), with a spawn state per nickname and the
// bot count. It fills a field when the player enters it (field_population.cpp), reads the
// records other players publish (field_hero_loading.cpp) and spawns one hero from a record.
//
// A component on the field manager's object, which adds it and calls Initialize; the bot maker
// (BotSpawnSystem, or another IBotSpawnSystem the object carries) sits on the same object. Every
// routine here runs on this component.
//
// Field generations: each clear of the field (the field manager's ClearField, every field change,
// the populate routine's own clear) starts a new generation. A spawn, fill or populate begun in an
// older generation ends at its next step: a hero it was setting up is destroyed, never listed,
// and it changes nothing of the new field's states. Routines that spawn for the field take the
// generation when they begin and test IsCurrentGeneration after each wait.
//
// The chat client reports by nickname each user whose presence on the field ended (silent too
// long, or gone from the field's channel) through the class-wide departure notice; the spawn
// system answers it by removing that user's hero (or a whole foreign party once none of it is
// left) and putting another user, party or a bot in its place (field_replacement.cpp). While
// bots are on the field, the field manager starts a bot's replacement by a present user at most
// every 10 s. The player's own party is kept beside the player's hero and in its group
// (field_party_members.cpp): a user the party service lists in the player's party, whose record
// names the player's leader, is the player's party wherever it is met, never a foreign party, and
// takes no place. A record naming that leader without the service's word is a user in no party:
// any user writes its own record.
//
// Main thread only; routines interleave at their waits, and the spawn states keep one nickname
// from being spawned twice.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"
#include "field/field_subsystems.h"
#include "persistence/field_hero_codec.h"
#include "persistence/field_hero_data.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"
#include "rules/enum_names.h"

namespace game {

class FieldManager;
class HeroProcessor;
class PartyGroup;

// The state of one nickname on the current field. Stored numbers: append only.
enum class SpawnState : std::int32_t {
    None = 0,      // tried and given back: it may be spawned again
    Spawning = 1,  // claimed by a spawn that is under way, or whose record or template is missing
    Spawned = 2,   // its hero is listed
};

// Whether the party leader's PvP mode has been applied to the player: one flag per world, kept
// across field changes, set on joining a party and cleared on leaving it.
struct PartyPvPSync {
    bool synced = false;
};

// What can take a bot's or a departed player's place. Stored numbers: append only.
enum class ReplacementType : std::int32_t {
    Solo = 0,   // a user in no party
    Party = 1,  // a whole party, whatever its size
};

// One candidate for a place on the field.
struct ReplacementCandidate {
    ReplacementType Type = ReplacementType::Solo;
    std::string MainNickname;                       // the solo user, or the party's leader
    std::optional<FieldHeroData> UserData;          // the solo user's record
    std::vector<std::string> PartyMembers;          // the party's nicknames, leader first
    std::map<std::string, FieldHeroData> PartyData;  // a record for every one of them
};

// A place that changed hands: a bot gave way to a user or a party, or a departed user or party
// gave way to another or to a bot.
struct PlaceHandover {
    enum class Reason : std::int32_t { BotReplaced = 0, Departure = 1 };
    Reason reason = Reason::BotReplaced;
    std::vector<std::string> gone;  // the bot, the departed user, or the departed party (leader first)
    std::string takenBy;            // the candidate's nickname (a party's leader) or the new bot's; empty when its spawn failed
    bool takenByBot = false;
    ReplacementType takenByType = ReplacementType::Solo;
};

class FieldSpawnSystem final : public engine::Component, public IFieldSpawnSystem {
    struct FieldUserLeftTag;
    struct PlaceHandedOverTag;
    using FieldUserLeft = engine::ClassEvent<FieldUserLeftTag, const std::string&>;
    using PlaceHandedOver = engine::ClassEvent<PlaceHandedOverTag, const PlaceHandover&>;

public:
    static constexpr float BOT_REPLACEMENT_COOLDOWN = 10.0f;  // least game time between two replacements
    static constexpr float SKIP_CACHE_DURATION = 60.0f;       // lifetime of the replacement skip set
    static constexpr float kPopulateStartDelay = 2.0f;        // from a field change to its population
    static constexpr float kPlayerHeroPollInterval = 0.1f;    // while the population waits for the player's hero
    // Game time a party member query may take; then it counts as an empty list.
    static constexpr float kPartyMembersTimeout = 10.0f;
    // Party members stand this far from their base.
    static constexpr float kNearbyMinRadius = 2.0f;
    static constexpr float kNearbyMaxRadius = 5.0f;
    // With the player's hero exactly at the origin, the base near it is drawn within this share of
    // the terrain's size around it.
    static constexpr float kNearOriginSpread = 0.1f;
    // Tries of bot nicknames per place of a fill before the place is given up.
    static constexpr int kBotNicknameTries = 1000;

    using SpawnCallback = std::function<void(engine::GameObject*)>;
    using RecordCallback = std::function<void(std::optional<FieldHeroData>)>;
    using BatchCallback = std::function<void(std::map<std::string, FieldHeroData>)>;
    using MembersCallback = std::function<void(std::vector<std::string>)>;
    using CandidateCallback = std::function<void(std::optional<ReplacementCandidate>)>;

    // --- The departure notice, one per world. ---
    // Raised with the nickname of each user whose presence on the current field ended.
    static engine::Listenable<const std::string&>& OnFieldUserLeft() { return FieldUserLeft::Get(); }
    static void NotifyFieldUserLeft(const std::string& nickname) { FieldUserLeft::Get().Raise(nickname); }
    // Raised when a replacement of a bot or of a departed user or party has spawned (or failed
    // to spawn) what takes the place.
    static engine::Listenable<const PlaceHandover&>& OnPlaceHandedOver() { return PlaceHandedOver::Get(); }

    // Whether the party leader's PvP mode has been applied to the player (PartyPvPSync).
    [[nodiscard]] static bool PartyLeaderPvPSynced();
    static void SetPartyLeaderPvPSynced(bool synced);

    FieldSpawnSystem() = default;

    // --- Wiring. ---
    // Keeps the manager and hands it to the bot maker of this object, adding a BotSpawnSystem
    // when there is none; answers the departure notice from now on.
    void Initialize(FieldManager& manager) override;

    // --- State. ---
    // Every hero this system spawned and has not removed, in the order they were listed (a copy;
    // an entry reads as none once its object is gone).
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> OtherPlayerHeroes() const override { return otherHeroes; }
    void VisitOtherPlayerHeroes(const std::function<void(engine::GameObject&)>& visit) const override {
        for (const engine::Ref<engine::GameObject>& entry : otherHeroes) {
            if (engine::GameObject* object = entry.Get()) visit(*object);
        }
    }
    [[nodiscard]] int CurrentBotCount() const override { return currentBotCount; }
    [[nodiscard]] float LastBotReplacementTime() const override { return lastBotReplacementTime; }
    [[nodiscard]] bool IsReplacingBot() const override { return isReplacingBot; }
    // The nickname's state; none when it has no entry.
    [[nodiscard]] std::optional<SpawnState> GetSpawnState(const std::string& nickname) const;
    [[nodiscard]] const std::map<std::string, SpawnState>& SpawnStates() const { return spawnStates; }
    [[nodiscard]] const std::vector<std::string>& PrioritySpawnNicknames() const { return prioritySpawnNicknames; }
    [[nodiscard]] bool EnablePrioritySpawn() const { return enablePrioritySpawn; }
    [[nodiscard]] bool IsPopulating() const { return populateRoutine.IsRunning(); }
    [[nodiscard]] std::uint64_t FieldGeneration() const { return fieldGeneration; }
    [[nodiscard]] bool IsCurrentGeneration(std::uint64_t generation) const { return generation == fieldGeneration; }
    [[nodiscard]] const std::set<std::string>& SkippedUsers() const { return skippedUsers; }

    // --- The players present on the field (the chat's field users). ---
    // Their nicknames in the chat's order, without the player's own; empty without a chat client.
    [[nodiscard]] std::vector<std::string> GetFieldUserNicknames() const;
    // Those that are not empty and have no spawn state.
    [[nodiscard]] std::vector<std::string> GetUnspawnedFieldUsers() const;
    // Some field user is not Spawned (no entry, None or Spawning).
    [[nodiscard]] bool HasUnspawnedUsers() const override;

    // --- Positions on the current field (the world's generator). ---
    // A point drawn within the current field's spawn margin; the origin without a field.
    [[nodiscard]] engine::Vector3 GetRandomSpawnPosition() const;
    // A point 2 to 5 units from `base` on the ground.
    [[nodiscard]] static engine::Vector3 GetNearbySpawnPosition(const engine::Vector3& base);
    // A point 2 to 5 units from the player's hero (from a point near the origin when the hero is
    // at the origin or missing).
    [[nodiscard]] engine::Vector3 GetPositionNearPlayer() const;

    // --- Spawning one hero. ---
    // Spawns `nickname`'s hero from `preloadedData`, else from a made-up record for a bot, else
    // from the published record it reads. Refused (onSpawned gets none) for the player's own
    // nickname unless a bot, and for a nickname already Spawning or Spawned. A missing record or
    // template ends it quietly: the nickname stays Spawning and onSpawned is not called. A hero
    // is listed, Spawned and handed to onSpawned after its two set-up frames, with full HP and MP.
    // A spawn overtaken by a clear of the field destroys its hero and hands none. The hero is the
    // player's party member (near the player, in the player's PvP mode) only when the party
    // service lists it.
    [[nodiscard]] engine::Routine SpawnFieldHero(std::string nickname, bool isBot, std::optional<FieldHeroData> preloadedData,
                                                 std::optional<engine::Vector3> spawnPosition,
                                                 SpawnCallback onSpawned = {});
    // After a frame, registers `hero` with the field when it is not registered (with a warning).
    [[nodiscard]] engine::Routine EnsureHeroRegistered(engine::Ref<HeroProcessor> hero, std::string nickname);

    // --- Reading published records (field_hero_loading.cpp). Each reports once, before it ends. ---
    // The records of the listed nicknames, read all at once; a nickname whose read failed, whose
    // record is absent or unreadable (or that is no single database key) is absent from the map.
    [[nodiscard]] engine::Routine LoadFieldHeroDataBatch(std::vector<std::string> nicknames, BatchCallback callback);
    // One record, or none.
    [[nodiscard]] engine::Routine LoadFieldHeroData(std::string nickname, RecordCallback callback);
    // The leader first, then the members of the leader's party, from the party service; empty at
    // once without one, and empty when its query fails or has not answered within 10 s.
    [[nodiscard]] engine::Routine LoadPartyMembers(std::string leaderNickname, MembersCallback callback);
    // The record a snapshot of fieldHeroes/<nickname> holds; none when it does not exist. Throws
    // FieldHeroRecordError, naming the key, for a value that cannot be read (an integer or a flag
    // whose text does not parse, an equipment entry without its item or its level).
    [[nodiscard]] static std::optional<FieldHeroData> ParseFieldHeroData(const platform::database::Snapshot& snapshot);
    // The hero record another player's hero carries: the record's kind, enhancement (0 to 10),
    // seal, its equipment (a copy; items the item catalogue lacks dropped, enhancement 0 to the
    // item's maximum), its skills the kind can learn (levels 1 to the kind's maximum; others
    // dropped), full HP and MP, and auto-use: the record's entries for those skills, or every
    // kept skill on when the record has none.
    [[nodiscard]] static HeroData CreateHeroDataFromFieldData(const FieldHeroData& record);
    // A new map with the same entries; empty for none.
    [[nodiscard]] static std::map<std::int32_t, std::int32_t> ConvertSkillLevels(
        const std::map<std::int32_t, std::int32_t>* levels);

    // --- Population (field_population.cpp). ---
    // Replaces the priority list and its switch.
    void SetPrioritySpawnSettings(const std::vector<std::string>& nicknames, bool enabled) override;
    // Stops the running populate routine and starts a new one.
    void StartSpawningOtherPlayers() override;
    // The field's clear: stops the populate routine, destroys every listed hero and every hero
    // being set up, forgets the spawn states, the bot count and the skip set, and starts a new
    // generation.
    void ClearAllOtherPlayerHeroes() override;
    // Fills the current field up to its cap on other players: priority users, then the player's
    // own party (no place), then the field's users in random order, then bots; a user in no party
    // takes a place, a whole foreign party one. Begins with a 2 s wait and a wait for the
    // player's hero.
    [[nodiscard]] engine::Routine PopulateField();
    // Fills `emptySlotCount` more places: field users not on the field yet in random order (a
    // party only when none of it is on the field), then bots whose nicknames are not on it.
    [[nodiscard]] engine::Routine FillEmptySlots(int emptySlotCount);

    // --- Bot replacement and departures (field_replacement.cpp). ---
    // Replaces at most one bot by a present user or party not yet on the field; the cool-down
    // runs from every attempt, also one that finds nobody.
    [[nodiscard]] engine::Routine TryReplaceSingleBot() override;
    // A present user not on the field, in random order: one in no party, or its whole party when
    // none of it is claimed on the field (else the user is skipped for up to 60 s). The bot
    // searches use the skip set; the departure searches neither read nor change it. A user whose
    // party is the player's own is brought beside the player on the way and is no candidate.
    [[nodiscard]] engine::Routine FindReplacementCandidate(CandidateCallback callback);
    [[nodiscard]] engine::Routine FindPartyCandidate(std::string partyLeader, std::string checkedNickname,
                                                     CandidateCallback callback);
    [[nodiscard]] engine::Routine FindDepartureReplacement(CandidateCallback callback);
    [[nodiscard]] engine::Routine FindDeparturePartyCandidate(std::string partyLeader, CandidateCallback callback);
    // The first listed bot, or null.
    [[nodiscard]] engine::GameObject* FindFirstBot() const;
    // Removes the bot, then spawns the candidate where it stood.
    [[nodiscard]] engine::Routine ReplaceBot(engine::Ref<engine::GameObject> botToReplace, ReplacementCandidate candidate);
    // A solo candidate at `basePosition`; a party's leader there and the others 2 to 5 units
    // around it, grouped. `spawned` (may be null) counts the heroes that came.
    [[nodiscard]] engine::Routine SpawnCandidateAt(ReplacementCandidate candidate, engine::Vector3 basePosition,
                                                   int* spawned = nullptr);
    void RemoveBot(engine::GameObject* hero);
    void RemoveHeroByNickname(engine::GameObject* hero, const std::string& nickname);
    // The bot count taken again from the list.
    void RecountBots();
    // The departure notice's answer: a user's hero goes and another takes its place; a foreign
    // party's heroes stay until none of them is left on the field's channel.
    void HandleFieldUserLeft(const std::string& nickname);
    void HandleFieldPartyMemberLeft(const PartyGroup& group, const std::string& nickname);
    [[nodiscard]] engine::Routine ReplaceDepartedHero(engine::Ref<engine::GameObject> heroToRemove, std::string nickname);
    // The party led by `partyLeaderNickname` goes; one candidate or one bot takes its place.
    [[nodiscard]] engine::Routine ReplaceDepartedParty(std::string partyLeaderNickname);

    // Empties the replacement skip set (noting when) when it holds anything.
    void ClearSkippedUsersCache();
    [[nodiscard]] bool IsNotSkipped(const std::string& nickname) const { return !skippedUsers.contains(nickname); }

    // --- The player's party on the field (field_party_members.cpp). ---
    void HandlePartyJoin() override;
    void HandlePartyLeave() override;
    void SpawnSinglePartyMember(const std::string& memberNickname) override;
    // Removes the member's LocalPartyMember hero (the last listed); its place is not refilled.
    // The player's own nickname is warned about and changes nothing.
    void RemoveSinglePartyMember(const std::string& memberNickname) override;
    void RestoreLocalPartyGroup(HeroProcessor& newLocalHero) override;
    // The party's heroes already on the field become the player's party members in place (one
    // place refilled when any did), the others are spawned near the player, and all are grouped
    // with the player's hero; the player takes the leader's recorded PvP mode.
    [[nodiscard]] engine::Routine JoinPartyOnField();
    // Every LocalPartyMember hero goes with the local group; nothing is refilled.
    [[nodiscard]] engine::Routine LeavePartyOnField();
    // A new member's hero joins the player's: a solo or a foreign leader's hero on the field is
    // converted in place (its former party removed, one place refilled), else it is spawned.
    [[nodiscard]] engine::Routine AddPartyMemberOnField(std::string memberNickname);
    [[nodiscard]] engine::Routine RebuildLocalPartyGroup(engine::Ref<HeroProcessor> newLocalHero);

protected:
    void OnDestroy() override;

private:
    struct PopulateRun;

    // The population's own clear (ClearAllOtherPlayerHeroes without stopping the routine).
    void ClearOtherHeroes();
    // Reads `nickname`'s record and places it: a player in no party is spawned (reading the
    // record again) and takes a place, whatever the spawn gave; a foreign party is spawned whole
    // for one place; the player's own party is the own party step's (`priority`) or is brought
    // beside the player. Without a record (warned for a priority user) nothing is taken.
    [[nodiscard]] engine::Routine PlaceFieldUser(std::string nickname, bool priority, PopulateRun* run);
    // The own party step: the leader's PvP mode once per membership, then the members' records
    // in one read and their heroes near the player, grouped with the player's.
    [[nodiscard]] engine::Routine PlaceOwnParty(PopulateRun* run);
    // A party's members at `base` (the leader) and 2 to 5 units around it (the others), each from
    // its record in `records` when given, grouped under the leader. Nicknames in `handled` and the
    // player's own are passed over; each spawned one is added to it.
    [[nodiscard]] engine::Routine SpawnPartyAt(std::string leader, std::vector<std::string> members, engine::Vector3 base,
                                               const std::map<std::string, FieldHeroData>* records,
                                               std::set<std::string>* handled, int* spawned);
    // A member of the player's party spawned near the player's hero and put in the local group.
    [[nodiscard]] engine::Routine JoinOwnParty(std::string nickname, std::optional<FieldHeroData> record);
    // Adds `hero` to the local group, making it (with the player's hero) when there is none.
    void AddToLocalPartyGroup(HeroProcessor& hero);
    // The candidate searches, for a bot (with the skip set) or after a departure (without).
    [[nodiscard]] engine::Routine SearchCandidate(bool forBot, CandidateCallback callback);
    [[nodiscard]] engine::Routine SearchPartyCandidate(std::string partyLeader, std::string checkedNickname, bool forBot,
                                                       CandidateCallback callback);
    // After a departure: the candidate, else a bot named after the bot count, at `base`.
    [[nodiscard]] engine::Routine FillDepartedPlace(std::vector<std::string> gone, engine::Vector3 base);
    // Takes `object` out of the list (its state forgotten, unregistered) and destroys it.
    void Discard(engine::GameObject& object, const std::string& nickname);
    // Makes a listed hero the player's party member in place (re-registered with the field).
    void ConvertToLocalPartyMember(HeroProcessor& hero);
    // The first listed object whose hero carries `nickname`, or null.
    [[nodiscard]] engine::GameObject* FindListedHero(const std::string& nickname) const;
    // The leader of the player's party; empty in none or without a party service.
    [[nodiscard]] static std::string OwnPartyLeader();
    // Whether the party service lists `nickname` in the player's party (its leader or a member).
    [[nodiscard]] static bool IsOwnPartyMember(const std::string& nickname);
    // Whether `nickname`, with `record`, is the player's party member on the field: the party
    // service lists it and its record names the player's leader. Any user writes its own record,
    // so the record alone is a claim, never enough.
    [[nodiscard]] static bool IsOwnPartyRecord(const std::string& nickname, const FieldHeroData& record);
    // The party `nickname`'s record puts it in on the field: the record's leader, or none (a user
    // in no party) when it names the player's leader without the party service listing it.
    [[nodiscard]] static std::string RecordPartyLeader(const std::string& nickname, const FieldHeroData& record);
    // Draws a new order of `list` from the world's generator (for n from its length down to 2,
    // k in 0..n-1, swap n-1 and k).
    static void Shuffle(std::vector<std::string>& list);
    [[nodiscard]] static std::string OwnNickname();
    [[nodiscard]] IBotSpawnSystem* BotMaker() const;
    [[nodiscard]] std::set<std::string> ListedNicknames() const;
    // Finishes a spawn that the field's clear overtook: destroys its hero, hands none.
    static void Abandon(engine::GameObject* hero, const SpawnCallback& onSpawned);
    // A spawn's callback that keeps the hero it made (none when it made none) in `hero`, which
    // must outlive the spawn.
    [[nodiscard]] static SpawnCallback KeepHero(engine::Ref<HeroProcessor>& hero);
    // The heroes of `refs` that still exist, in order.
    [[nodiscard]] static std::vector<HeroProcessor*> Alive(const std::vector<engine::Ref<HeroProcessor>>& refs);

    engine::Ref<FieldManager> fieldManager;
    engine::Ref<engine::Component> botSpawnSystem;  // IBotSpawnSystem
    std::vector<engine::Ref<engine::GameObject>> otherHeroes;
    std::vector<engine::Ref<engine::GameObject>> heroesBeingSpawned;  // created, not yet listed
    std::vector<std::string> prioritySpawnNicknames;
    bool enablePrioritySpawn = false;
    engine::RoutineHandle populateRoutine;
    std::map<std::string, SpawnState> spawnStates;
    int currentBotCount = 0;
    float lastBotReplacementTime = 0.0f;
    bool isReplacingBot = false;
    std::set<std::string> skippedUsers;
    float skippedUsersClearedAt = 0.0f;
    std::uint64_t fieldGeneration = 0;
    engine::Subscription fieldUserLeft;
};

template <>
std::span<const std::string_view> NamesOf<SpawnState>();
template <>
std::span<const std::string_view> NamesOf<ReplacementType>();

}  // namespace game
