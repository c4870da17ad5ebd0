// The spawn system's replacements: a bot giving way to a present user or party, and the place
// of a departed user or foreign party taken by another or by a bot.
#include <algorithm>
#include <set>
#include <utility>

#include "combat/hero_processor.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/time.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"
#include "field/party_group_manager.h"

namespace game {

namespace {

// Gives null both for a null object and for one without the component, so callers can pass the
// result of Ref::Get() straight in.
HeroProcessor* HeroOf(engine::GameObject* object) { return object != nullptr ? object->GetComponent<HeroProcessor>() : nullptr; }

}  // namespace

// --- Bots giving way. ---

engine::Routine FieldSpawnSystem::TryReplaceSingleBot() {
    // The flag keeps a second attempt from starting while one waits. Each exit after it is set
    // must clear it again, or later attempts would all end here.
    if (isReplacingBot || currentBotCount <= 0) co_return;
    isReplacingBot = true;
    // The cool-down runs from every attempt, also one that finds nobody.
    lastBotReplacementTime = engine::Time::time();
    const std::uint64_t generation = fieldGeneration;
    std::optional<ReplacementCandidate> candidate;
    engine::Routine search =
        FindReplacementCandidate([&candidate](std::optional<ReplacementCandidate> found) { candidate = std::move(found); });
    co_await std::move(search);
    if (!candidate || !IsCurrentGeneration(generation)) {
        isReplacingBot = false;
        co_return;
    }
    // Looked up only now, since the bots may have changed while the search waited.
    engine::GameObject* bot = FindFirstBot();
    if (bot == nullptr) {
        // The count promised a bot but the list holds none, so the count is rebuilt from the list;
        // at 0 it then stops later attempts at the first check.
        RecountBots();
        isReplacingBot = false;
        co_return;
    }
    engine::Routine replace = ReplaceBot(bot, std::move(*candidate));
    co_await std::move(replace);
    isReplacingBot = false;
}

// A search for a bot's place honours the skip cache; a departure's search, which passes false,
// looks at skipped users too.
engine::Routine FieldSpawnSystem::FindReplacementCandidate(CandidateCallback callback) { return SearchCandidate(true, std::move(callback)); }

engine::Routine FieldSpawnSystem::FindPartyCandidate(std::string partyLeader, std::string checkedNickname,
                                                     CandidateCallback callback) {
    return SearchPartyCandidate(std::move(partyLeader), std::move(checkedNickname), true, std::move(callback));
}

engine::Routine FieldSpawnSystem::FindDepartureReplacement(CandidateCallback callback) {
    return SearchCandidate(false, std::move(callback));
}

engine::Routine FieldSpawnSystem::FindDeparturePartyCandidate(std::string partyLeader, CandidateCallback callback) {
    // The leader is passed twice by copy: moving one could leave the other empty, as the order in
    // which the arguments are built is not fixed.
    return SearchPartyCandidate(partyLeader, partyLeader, false, std::move(callback));
}

// Draws unspawned users in random order and stops at the first who yields a solo user or a
// complete party. Each path that runs to its end calls the callback once, if one is set, with
// nullopt when nobody fits, so an awaiting caller gets its answer.
engine::Routine FieldSpawnSystem::SearchCandidate(bool forBot, CandidateCallback callback) {
    const std::uint64_t generation = fieldGeneration;
    // The cache expires as a whole, not entry by entry: a user skipped just before the limit is
    // looked at again as soon as it has passed.
    if (forBot && engine::Time::time() - skippedUsersClearedAt > SKIP_CACHE_DURATION) {
        skippedUsers.clear();
        skippedUsersClearedAt = engine::Time::time();
    }
    std::vector<std::string> nicknames;
    for (std::string& nickname : GetUnspawnedFieldUsers()) {
        if (!forBot || IsNotSkipped(nickname)) nicknames.push_back(std::move(nickname));
    }
    Shuffle(nicknames);
    for (const std::string& nickname : nicknames) {
        std::optional<FieldHeroData> record;
        engine::Routine load = LoadFieldHeroData(nickname, [&record](std::optional<FieldHeroData> read) { record = std::move(read); });
        co_await std::move(load);
        // Leaves the loop rather than the routine, so that the callback below still reports that
        // nobody was found.
        if (!IsCurrentGeneration(generation)) break;
        // Claimed meanwhile by another routine: its place would be taken for nothing.
        if (!record || spawnStates.contains(nickname)) continue;
        const std::string leader = RecordPartyLeader(nickname, *record);
        if (leader.empty()) {
            if (forBot) skippedUsers.erase(nickname);
            ReplacementCandidate solo;
            solo.Type = ReplacementType::Solo;
            solo.MainNickname = nickname;
            solo.UserData = std::move(record);
            if (callback) callback(std::move(solo));
            co_return;
        }
        if (IsOwnPartyRecord(nickname, *record)) {
            // The player's party member takes no place: it joins the player's hero on the way.
            engine::Routine join = JoinOwnParty(nickname, std::move(record));
            co_await std::move(join);
            if (!IsCurrentGeneration(generation)) break;
            continue;
        }
        std::optional<ReplacementCandidate> party;
        engine::Routine partySearch = SearchPartyCandidate(leader, nickname, forBot,
                                                           [&party](std::optional<ReplacementCandidate> found) { party = std::move(found); });
        co_await std::move(partySearch);
        if (!IsCurrentGeneration(generation)) break;
        if (party) {
            if (callback) callback(std::move(party));
            co_return;
        }
    }
    if (callback) callback(std::nullopt);
}

// Takes a party whole or not at all: an empty member list, one member already claimed or one
// unreadable record refuses it. A party of four with three readable records therefore yields
// nullopt.
engine::Routine FieldSpawnSystem::SearchPartyCandidate(std::string partyLeader, std::string checkedNickname, bool forBot,
                                                       CandidateCallback callback) {
    std::vector<std::string> members;
    engine::Routine query = LoadPartyMembers(partyLeader, [&members](std::vector<std::string> read) { members = std::move(read); });
    co_await std::move(query);
    // Any entry counts, whatever its state, so a member need not be fully spawned to block the
    // party.
    const bool claimed = std::any_of(members.begin(), members.end(),
                                     [this](const std::string& member) { return spawnStates.contains(member); });
    if (members.empty() || claimed) {
        // Remembers the user whose record led here, so that searches for a bot's place pass them
        // by until the cache is cleared. An empty member list or a missing record leaves no such
        // mark.
        if (claimed && forBot) skippedUsers.insert(checkedNickname);
        if (callback) callback(std::nullopt);
        co_return;
    }
    ReplacementCandidate party;
    party.Type = ReplacementType::Party;
    party.MainNickname = partyLeader;
    for (const std::string& member : members) {
        std::optional<FieldHeroData> record;
        engine::Routine load = LoadFieldHeroData(member, [&record](std::optional<FieldHeroData> read) { record = std::move(read); });
        co_await std::move(load);
        if (!record) {
            if (callback) callback(std::nullopt);
            co_return;
        }
        party.PartyData.insert_or_assign(member, std::move(*record));
    }
    party.PartyMembers = std::move(members);
    if (forBot) skippedUsers.erase(partyLeader);
    if (callback) callback(std::move(party));
}

engine::GameObject* FieldSpawnSystem::FindFirstBot() const {
    for (const engine::Ref<engine::GameObject>& object : otherHeroes) {
        const HeroProcessor* hero = HeroOf(object.Get());
        if (hero != nullptr && hero->HeroType() == game::HeroType::Bot) return object.Get();
    }
    return nullptr;
}

// Reads the bot's position and nickname before RemoveBot destroys it, then spawns the candidate on
// the same spot. The parameter is a Ref, so a bot already gone when the routine starts is noticed
// and nothing happens.
engine::Routine FieldSpawnSystem::ReplaceBot(engine::Ref<engine::GameObject> botToReplace, ReplacementCandidate candidate) {
    engine::GameObject* bot = botToReplace.Get();
    if (bot == nullptr) co_return;
    const engine::Vector3 base = bot->transform().position();
    const HeroProcessor* hero = HeroOf(bot);
    PlaceHandover handover;
    handover.reason = PlaceHandover::Reason::BotReplaced;
    handover.gone = {hero != nullptr ? hero->GetNickname() : std::string()};
    handover.takenByType = candidate.Type;
    // Copied because candidate is moved into the spawn before the name is used.
    const std::string mainNickname = candidate.MainNickname;
    const std::uint64_t generation = fieldGeneration;
    RemoveBot(bot);
    int spawned = 0;
    engine::Routine spawn = SpawnCandidateAt(std::move(candidate), base, &spawned);
    co_await std::move(spawn);
    if (!IsCurrentGeneration(generation)) co_return;
    // With no hero spawned, takenBy stays as it was, yet the event is still raised, so listeners
    // must allow for a place that was given up and not filled.
    if (spawned > 0) handover.takenBy = mainNickname;
    PlaceHandedOver::Get().Raise(handover);
}

// Reports how many heroes came: 0 or 1 for a solo user, at most the member count for a party.
engine::Routine FieldSpawnSystem::SpawnCandidateAt(ReplacementCandidate candidate, engine::Vector3 basePosition, int* spawned) {
    int count = 0;
    if (candidate.Type == ReplacementType::Solo) {
        engine::Routine spawn = SpawnFieldHero(candidate.MainNickname, false, std::move(candidate.UserData), basePosition,
                                               [&count](engine::GameObject* hero) { count += hero != nullptr ? 1 : 0; });
        co_await std::move(spawn);
    } else {
        std::set<std::string> handled;
        // PartyMembers is moved but PartyData is lent by pointer. That holds because candidate
        // lives in this frame until the awaited spawn has ended.
        engine::Routine spawn = SpawnPartyAt(candidate.MainNickname, std::move(candidate.PartyMembers), basePosition,
                                             &candidate.PartyData, &handled, &count);
        co_await std::move(spawn);
    }
    if (spawned != nullptr) *spawned = count;
}

// --- Removing heroes. ---

void FieldSpawnSystem::RemoveBot(engine::GameObject* object) {
    if (object == nullptr) return;
    // Only a bot is taken out of the count, the spawn states and the field manager, all while its
    // hero still exists. Any other object is just unlisted and destroyed.
    if (HeroProcessor* hero = HeroOf(object); hero != nullptr && hero->HeroType() == game::HeroType::Bot) {
        currentBotCount = std::max(0, currentBotCount - 1);
        if (const std::string nickname = hero->GetNickname(); !nickname.empty()) spawnStates.erase(nickname);
        if (FieldManager* manager = fieldManager.Get()) manager->UnregisterHero(*hero);
    }
    std::erase_if(otherHeroes, [object](const engine::Ref<engine::GameObject>& listed) { return listed == object; });
    engine::Destroy(*object);
}

void FieldSpawnSystem::RemoveHeroByNickname(engine::GameObject* object, const std::string& nickname) {
    if (object == nullptr) return;
    Discard(*object, nickname);
}

void FieldSpawnSystem::RecountBots() {
    currentBotCount = static_cast<int>(std::count_if(otherHeroes.begin(), otherHeroes.end(), [](const auto& object) {
        const HeroProcessor* hero = HeroOf(object.Get());
        return hero != nullptr && hero->HeroType() == game::HeroType::Bot;
    }));
}

// --- Departures. ---

void FieldSpawnSystem::HandleFieldUserLeft(const std::string& nickname) {
    if (nickname == OwnNickname() || GetSpawnState(nickname) != SpawnState::Spawned) return;
    engine::GameObject* object = FindListedHero(nickname);
    if (object == nullptr) {
        // A leftover state would keep the nickname claimed, and the searches would go on passing
        // this user over.
        spawnStates.erase(nickname);
        engine::Log::Warning("field: {} left the field, but no hero of theirs is listed", nickname);
        return;
    }
    if (const PartyGroupManager* groups = PartyGroupManager::Instance()) {
        const PartyGroup* group = groups->GetHeroPartyGroup(object->GetComponent<HeroProcessor>());
        // Members of another party are held back until the last of them has left; the player's own
        // party members are replaced one by one, like lone users.
        if (group != nullptr && !group->isLocalParty) {
            HandleFieldPartyMemberLeft(*group, nickname);
            return;
        }
    }
    // A user in no party, or a member of the player's own party.
    StartRoutine(ReplaceDepartedHero(object, nickname));
}

// With A, B and C in the party, A leaving while B is still on the field changes nothing. When the
// last of them leaves, the loop finds none of the others present and the party gives up its place
// as one.
void FieldSpawnSystem::HandleFieldPartyMemberLeft(const PartyGroup& group, const std::string& nickname) {
    const std::vector<std::string> present = GetFieldUserNicknames();
    for (const HeroProcessor* member : group.GetAllMembers()) {
        const std::string memberNickname = member->GetNickname();
        // The leaver is not compared, so the party is not held here even if the user list still
        // has that nickname.
        if (memberNickname == nickname) continue;
        // Someone of the party is still here: its heroes stay until the whole party has left.
        if (std::find(present.begin(), present.end(), memberNickname) != present.end()) return;
    }
    // The routine takes its own copy of the leader's name, which it needs because it removes this
    // group while it runs.
    StartRoutine(ReplaceDepartedParty(group.partyLeaderNickname));
}

engine::Routine FieldSpawnSystem::ReplaceDepartedHero(engine::Ref<engine::GameObject> heroToRemove, std::string nickname) {
    engine::GameObject* object = heroToRemove.Get();
    if (object == nullptr) co_return;
    const engine::Vector3 base = object->transform().position();
    RemoveHeroByNickname(object, nickname);
    engine::Routine fill = FillDepartedPlace({nickname}, base);
    co_await std::move(fill);
}

engine::Routine FieldSpawnSystem::ReplaceDepartedParty(std::string partyLeaderNickname) {
    PartyGroupManager* groups = PartyGroupManager::Instance();
    const PartyGroup* group = groups != nullptr ? groups->GetPartyGroup(partyLeaderNickname) : nullptr;
    std::vector<HeroProcessor*> members;
    // A copy of the member list, so that removing heroes cannot disturb the loop below.
    if (group != nullptr) members = group->GetAllMembers();
    const engine::Vector3 base = !members.empty() ? members.front()->transform().position() : GetRandomSpawnPosition();
    std::vector<std::string> gone;
    for (HeroProcessor* member : members) {
        std::string nickname = member->GetNickname();
        if (engine::GameObject* listed = FindListedHero(nickname)) RemoveHeroByNickname(listed, nickname);
        gone.push_back(std::move(nickname));
    }
    if (groups != nullptr) groups->RemovePartyGroup(partyLeaderNickname);
    engine::Routine fill = FillDepartedPlace(std::move(gone), base);
    co_await std::move(fill);
}

// Both kinds of departure end here. One candidate takes the place, even if a whole party left it,
// and when the search finds nobody a single bot is tried. With neither a candidate nor a bot
// maker, the event still tells who has gone.
engine::Routine FieldSpawnSystem::FillDepartedPlace(std::vector<std::string> gone, engine::Vector3 base) {
    const std::uint64_t generation = fieldGeneration;
    std::optional<ReplacementCandidate> candidate;
    engine::Routine search =
        FindDepartureReplacement([&candidate](std::optional<ReplacementCandidate> found) { candidate = std::move(found); });
    co_await std::move(search);
    if (!IsCurrentGeneration(generation)) co_return;
    PlaceHandover handover;
    handover.reason = PlaceHandover::Reason::Departure;
    handover.gone = std::move(gone);
    if (candidate) {
        handover.takenByType = candidate->Type;
        const std::string mainNickname = candidate->MainNickname;
        int spawned = 0;
        engine::Routine spawn = SpawnCandidateAt(std::move(*candidate), base, &spawned);
        co_await std::move(spawn);
        if (spawned > 0) handover.takenBy = mainNickname;
    } else if (IBotSpawnSystem* bots = BotMaker()) {
        handover.takenByBot = true;
        // The number of bots serves as the index: with three on the field, index 3 is asked for,
        // the one after 0, 1 and 2.
        std::string name = bots->GenerateBotNickname(currentBotCount);
        bool came = false;
        engine::Routine spawn = SpawnFieldHero(name, true, std::nullopt, base, [&came](engine::GameObject* hero) { came = hero != nullptr; });
        co_await std::move(spawn);
        if (came) handover.takenBy = std::move(name);
    }
    // Both branches above wait for a spawn, so this one check covers a clear during either of
    // them.
    if (!IsCurrentGeneration(generation)) co_return;
    PlaceHandedOver::Get().Raise(handover);
}

}  // namespace game
