// The spawn system: its wiring, the field's users, positions and the spawn of one hero.
#include "field/field_spawn_system.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "combat/base_hero_motion.h"
#include "combat/field_position_helper.h"
#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "engine/awaitables.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"
#include "field/bot_spawn_system.h"
#include "field/field_manager.h"
#include "field/field_users.h"
#include "persistence/data_manager.h"
#include "persistence/party_service.h"
#include "rules/hero_manager.h"

namespace game {

namespace {
// Each name sits at its enum value's stored number: Spawning = 1 is the second entry. A value
// appended to the enum needs its name appended here.
constexpr std::array<std::string_view, 3> kSpawnStateNames = {"None", "Spawning", "Spawned"};
constexpr std::array<std::string_view, 2> kReplacementTypeNames = {"Solo", "Party"};
}  // namespace

template <>
std::span<const std::string_view> NamesOf<SpawnState>() {
    return kSpawnStateNames;
}

template <>
std::span<const std::string_view> NamesOf<ReplacementType>() {
    return kReplacementTypeNames;
}

// The flag lives in the world's registry and not in this component, so it outlasts it. The first
// access creates it as false, whether that access reads or sets.
bool FieldSpawnSystem::PartyLeaderPvPSynced() { return engine::World::Current().registry().GetOrCreate<PartyPvPSync>().synced; }

void FieldSpawnSystem::SetPartyLeaderPvPSynced(bool synced) {
    engine::World::Current().registry().GetOrCreate<PartyPvPSync>().synced = synced;
}

void FieldSpawnSystem::Initialize(FieldManager& manager) {
    fieldManager = &manager;
    IBotSpawnSystem* bots = gameObject().GetComponent<IBotSpawnSystem>();
    // A bot maker already on the object is kept, whichever implementation it is; the default one
    // is added only when there is none.
    if (bots == nullptr) bots = &gameObject().AddComponent<BotSpawnSystem>();
    // The reference is held as a Component because the interface is not one itself; BotMaker casts
    // it back on each use and gives null once the component is gone.
    botSpawnSystem = dynamic_cast<engine::Component*>(bots);
    bots->Initialize(manager);
    // The notice is class-wide and can outlive this component, while the handler captures this, so
    // the subscription has to end in OnDestroy.
    fieldUserLeft = OnFieldUserLeft().Subscribe([this](const std::string& nickname) { HandleFieldUserLeft(nickname); });
}

void FieldSpawnSystem::OnDestroy() {
    // The notice is cut first, so a departure raised during the teardown below cannot start new
    // work on this component.
    fieldUserLeft.Unsubscribe();
    if (populateRoutine.IsRunning()) StopRoutine(populateRoutine);
    // Heroes being set up are not listed yet: they go with the routines that were making them.
    for (const engine::Ref<engine::GameObject>& hero : heroesBeingSpawned) {
        if (engine::GameObject* object = hero.Get()) engine::Destroy(object);
    }
    heroesBeingSpawned.clear();
}

IBotSpawnSystem* FieldSpawnSystem::BotMaker() const { return dynamic_cast<IBotSpawnSystem*>(botSpawnSystem.Get()); }

std::string FieldSpawnSystem::OwnNickname() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->Nickname() : std::string();
}

std::string FieldSpawnSystem::OwnPartyLeader() {
    const IPartyManager* party = IPartyManager::Instance();
    return party != nullptr ? party->CurrentPartyLeader() : std::string();
}

bool FieldSpawnSystem::IsOwnPartyMember(const std::string& nickname) {
    const IPartyManager* party = IPartyManager::Instance();
    return party != nullptr && party->IsInParty() && party->IsMyPartyMember(nickname);
}

bool FieldSpawnSystem::IsOwnPartyRecord(const std::string& nickname, const FieldHeroData& record) {
    const std::string leader = OwnPartyLeader();
    return !leader.empty() && record.partyLeader == leader && IsOwnPartyMember(nickname);
}

// With the player in A's party, a record naming A gives A for a nickname the service lists and an
// empty leader for one it does not. A record naming another leader B gives B unchanged. In no
// party the player has no leader to compare with, so the record's word stands.
std::string FieldSpawnSystem::RecordPartyLeader(const std::string& nickname, const FieldHeroData& record) {
    const std::string leader = OwnPartyLeader();
    if (!leader.empty() && record.partyLeader == leader && !IsOwnPartyMember(nickname)) return {};
    return record.partyLeader;
}

engine::GameObject* FieldSpawnSystem::FindListedHero(const std::string& nickname) const {
    for (const engine::Ref<engine::GameObject>& object : otherHeroes) {
        // An entry whose object has been destroyed elsewhere stays in the list, so the reference
        // is tested before the component is asked for.
        const HeroProcessor* hero = object ? object->GetComponent<HeroProcessor>() : nullptr;
        if (hero != nullptr && hero->GetNickname() == nickname) return object.Get();
    }
    return nullptr;
}

// No entry and a None entry are different answers: the first means the nickname was not tried on
// this field, the second that a spawn gave it back.
std::optional<SpawnState> FieldSpawnSystem::GetSpawnState(const std::string& nickname) const {
    const auto it = spawnStates.find(nickname);
    if (it == spawnStates.end()) return std::nullopt;
    return it->second;
}

// --- The field's users. ---

std::vector<std::string> FieldSpawnSystem::GetFieldUserNicknames() const {
    std::vector<std::string> nicknames;
    const IFieldUsers* users = IFieldUsers::Instance();
    if (users == nullptr) return nicknames;
    // Without a data manager the own nickname is empty, and the comparison below then drops only
    // users with an empty nickname.
    const std::string own = OwnNickname();
    for (const auto& user : users->GetFieldUsers()) {
        if (user != nullptr && user->nickname != own) nicknames.push_back(user->nickname);
    }
    return nicknames;
}

std::vector<std::string> FieldSpawnSystem::GetUnspawnedFieldUsers() const {
    std::vector<std::string> unspawned;
    for (std::string& nickname : GetFieldUserNicknames()) {
        // An entry of whatever state rules the nickname out, None included, whereas
        // HasUnspawnedUsers still counts a user in None or Spawning. The move is fine because the
        // list is a temporary copy.
        if (!nickname.empty() && !spawnStates.contains(nickname)) unspawned.push_back(std::move(nickname));
    }
    return unspawned;
}

// Asked every frame while bots stand in: the users are looked at where they are kept.
bool FieldSpawnSystem::HasUnspawnedUsers() const {
    const IFieldUsers* users = IFieldUsers::Instance();
    if (users == nullptr) return false;
    const std::string own = OwnNickname();
    return users->AnyFieldUser([this, &own](const FieldUserInfo& user) {
        return user.nickname != own && GetSpawnState(user.nickname) != SpawnState::Spawned;
    });
}

std::set<std::string> FieldSpawnSystem::ListedNicknames() const {
    std::set<std::string> nicknames;
    for (const engine::Ref<engine::GameObject>& object : otherHeroes) {
        const HeroProcessor* hero = object ? object->GetComponent<HeroProcessor>() : nullptr;
        if (hero == nullptr) continue;
        std::string nickname = hero->GetNickname();
        if (!nickname.empty()) nicknames.insert(std::move(nickname));
    }
    return nicknames;
}

void FieldSpawnSystem::Shuffle(std::vector<std::string>& list) {
    engine::Random& random = engine::World::Current().random();
    // A Fisher-Yates shuffle from the end. For three names, n = 3 swaps index 2 with an index
    // drawn from 0 to 2, then n = 2 swaps index 1 with 0 or 1. A list of none or one draws nothing
    // from the generator.
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        const int k = random.Range(0, n);
        std::swap(list[static_cast<std::size_t>(n - 1)], list[static_cast<std::size_t>(k)]);
    }
}

// --- Positions. ---

engine::Vector3 FieldSpawnSystem::GetRandomSpawnPosition() const {
    const FieldManager* manager = fieldManager.Get();
    const BattleFieldInfo* field = manager != nullptr ? manager->CurrentField() : nullptr;
    if (field == nullptr) return engine::Vector3::zero();
    return FieldPositionHelper::GetRandomFieldPosition(field->terrainSize, field->spawnMargin);
}

engine::Vector3 FieldSpawnSystem::GetNearbySpawnPosition(const engine::Vector3& base) {
    return FieldPositionHelper::GetNearbyPosition(base, kNearbyMinRadius, kNearbyMaxRadius);
}

engine::Vector3 FieldSpawnSystem::GetPositionNearPlayer() const {
    FieldManager* manager = fieldManager.Get();
    const HeroProcessor* player = manager != nullptr ? manager->GetPlayerHero() : nullptr;
    engine::Vector3 base = player != nullptr ? player->transform().position() : engine::Vector3::zero();
    const BattleFieldInfo* field = manager != nullptr ? manager->CurrentField() : nullptr;
    // The squared length is compared, so 1e-10 means within 0.00001 units of the origin. A missing
    // hero also gives the origin and takes this branch. On a terrain of size 200 the spread is 20,
    // so x and z are drawn between -20 and 20. Without a field the base stays at the origin.
    if (base.sqrMagnitude() < 1e-10f && field != nullptr) {
        engine::Random& random = engine::World::Current().random();
        const float spread = kNearOriginSpread * field->terrainSize;
        const float x = random.Range(-spread, spread);
        const float z = random.Range(-spread, spread);
        base = {x, 0.0f, z};
    }
    return GetNearbySpawnPosition(base);
}

// --- One hero. ---

FieldSpawnSystem::SpawnCallback FieldSpawnSystem::KeepHero(engine::Ref<HeroProcessor>& hero) {
    // The reference is captured, not copied: the caller's variable must still exist when the spawn
    // reports. A failed spawn that reports null clears it.
    return [&hero](engine::GameObject* object) { hero = object != nullptr ? object->GetComponent<HeroProcessor>() : nullptr; };
}

// The result holds plain pointers, good only until the caller's next wait, since heroes may be
// destroyed in between.
std::vector<HeroProcessor*> FieldSpawnSystem::Alive(const std::vector<engine::Ref<HeroProcessor>>& refs) {
    std::vector<HeroProcessor*> heroes;
    heroes.reserve(refs.size());
    for (const engine::Ref<HeroProcessor>& ref : refs) {
        if (HeroProcessor* hero = ref.Get()) heroes.push_back(hero);
    }
    return heroes;
}

// The spawn states are left alone here: after a clear, the nickname's entry may already belong to
// the new field's spawn.
void FieldSpawnSystem::Abandon(engine::GameObject* hero, const SpawnCallback& onSpawned) {
    if (hero != nullptr) engine::Destroy(hero);
    if (onSpawned) onSpawned(nullptr);
}

// The arguments are taken by value because the routine goes on after its caller's statement has
// ended, and references to temporaries would dangle across the waits.
engine::Routine FieldSpawnSystem::SpawnFieldHero(std::string nickname, bool isBot, std::optional<FieldHeroData> preloadedData,
                                                 std::optional<engine::Vector3> spawnPosition, SpawnCallback onSpawned) {
    const std::string own = OwnNickname();
    // An empty own nickname means it is not known, so the test is passed over rather than matched
    // against users without a name.
    if (!isBot && !own.empty() && nickname == own) {
        engine::Log::Warning("field: {} is the player's own nickname; no other hero is spawned for it", nickname);
        if (onSpawned) onSpawned(nullptr);
        co_return;
    }
    if (const std::optional<SpawnState> state = GetSpawnState(nickname);
        state == SpawnState::Spawning || state == SpawnState::Spawned) {
        engine::Log::Warning("field: {} is already {}; it is not spawned again", nickname, ToString(*state));
        if (onSpawned) onSpawned(nullptr);
        co_return;
    }
    // The claim is made before the first wait. Another routine running during the record's read
    // then sees Spawning and is refused; claimed later, the same nickname could be spawned twice.
    spawnStates[nickname] = SpawnState::Spawning;
    const std::uint64_t generation = fieldGeneration;

    std::optional<FieldHeroData> record = std::move(preloadedData);
    if (!record) {
        if (isBot) {
            if (IBotSpawnSystem* bots = BotMaker()) record = bots->GenerateBotHero(0);
        } else {
            // The callback writes into this routine's own local, which stays in place while the
            // routine waits for the read to end.
            engine::Routine load =
                LoadFieldHeroData(nickname, [&record](std::optional<FieldHeroData> read) { record = std::move(read); });
            co_await std::move(load);
            // The field may have been cleared during the read. No hero exists yet, so there is
            // nothing to destroy and only the callback is told.
            if (!IsCurrentGeneration(generation)) {
                Abandon(nullptr, onSpawned);
                co_return;
            }
        }
    }
    if (!record) co_return;  // stays Spawning, as a template missing below

    const HeroManager* catalogue = HeroManager::Instance();
    // A missing catalogue gives a null template and ends the spawn below, which is why the
    // catalogue is used further down without another test.
    const engine::TemplateRef source = catalogue != nullptr ? catalogue->GetHeroPrefab(record->heroUniqueId) : nullptr;
    if (source == nullptr) co_return;

    // The player's party member by the party service's word only: a record naming the player's
    // leader is the user's own claim.
    const bool isMyPartyMember = IsOwnPartyMember(nickname);
    engine::Vector3 position;
    if (spawnPosition) {
        // A position given by the caller wins over the party rule, for instance when a candidate
        // takes the place of a removed bot.
        position = *spawnPosition;
    } else {
        position = isMyPartyMember ? GetPositionNearPlayer() : GetRandomSpawnPosition();
    }
    engine::GameObject& object = engine::Instantiate(*source, position, source->root().rotation);
    const engine::Ref<engine::GameObject> heroObject = &object;
    auto* hero = object.GetComponent<HeroProcessor>();
    if (hero == nullptr) {
        // Unlike a missing record or template, a template without a HeroProcessor gives the
        // nickname back, so a later spawn may try it again.
        spawnStates[nickname] = SpawnState::None;
        Abandon(&object, onSpawned);
        co_return;
    }
    // From here until it is listed, the hero can be found only through this list; a clear or
    // OnDestroy during the waits below uses it to destroy the hero.
    heroesBeingSpawned.push_back(heroObject);
    // The plain pointer serves only up to the first wait; after that the hero is reached through
    // this reference, which reads as none once it is destroyed.
    const engine::Ref<HeroProcessor> heroRef = hero;

    // The order of the tests decides: bot, then the service's word, then the record. With a
    // foreign leader A in the record, member B becomes OtherPartyMember, while A itself stays
    // OtherPlayer because its leader is its own nickname.
    game::HeroType type = game::HeroType::OtherPlayer;
    if (isBot) {
        type = game::HeroType::Bot;
    } else if (isMyPartyMember) {
        type = game::HeroType::LocalPartyMember;
    } else if (const std::string leader = RecordPartyLeader(nickname, *record); !leader.empty() && leader != nickname) {
        type = game::HeroType::OtherPartyMember;
    }
    hero->SetHeroType(type);
    auto heroData = std::make_shared<HeroData>(CreateHeroDataFromFieldData(*record));
    hero->SetHeroData(heroData);
    hero->SetHeroDataIndex(-1);
    if (const HeroInfo* entry = catalogue->GetHeroInfo(record->heroUniqueId); entry != nullptr && entry->MotionConfig() != nullptr) {
        if (BaseHeroMotion* motion = hero->Motion()) motion->SetMotionConfig(entry->MotionConfig());
    }
    if (!nickname.empty()) {
        hero->SetNickname(nickname);
        object.SetName(HeroProcessor::kObjectNamePrefix + nickname);
    }
    // The record's flag counts only for heroes outside the player's party. A party member recorded
    // as off still gets PvP on when the player's field mode is on, and a bot gets it off whatever
    // its record says.
    bool pvp = record->isPvPModeActive;
    if (isBot) {
        pvp = false;
    } else if (isMyPartyMember) {
        const FieldManager* manager = fieldManager.Get();
        pvp = manager != nullptr && manager->IsPvPModeActive();
    }
    hero->SetPvPMode(pvp);
    if (const FieldManager* manager = fieldManager.Get()) manager->ApplyHeroSkills(*hero, heroData.get());

    // Two set-up frames; a clear of the field meanwhile voids the spawn.
    const auto settled = [&] { return IsCurrentGeneration(generation) && heroRef; };
    const auto forget = [&] { std::erase(heroesBeingSpawned, heroObject); };
    co_await engine::NextFrame();
    // Two things can have happened in the frame: a new generation began, or the hero alone was
    // destroyed. In the second case the object reads as null and Abandon only reports.
    if (!settled()) {
        forget();
        Abandon(heroObject.Get(), onSpawned);
        co_return;
    }
    // The maxima have to be computed before HP and MP are filled from them, a frame later.
    heroRef->RecalculateStats();
    if (HeroStatsController* stats = heroRef->StatsController()) {
        co_await engine::NextFrame();
        if (!settled()) {
            forget();
            Abandon(heroObject.Get(), onSpawned);
            co_return;
        }
        // The controller is fetched again because the pointer taken before the wait may no longer
        // be valid.
        if ((stats = heroRef->StatsController()) != nullptr) {
            stats->SetCurrentHP(stats->MaxHP());
            stats->SetCurrentMP(stats->MaxMP());
        }
    }
    heroRef->CalculateCombatPower();
    // There is no wait from here to the end, so other routines see the hero either as being set up
    // or as listed, Spawned and counted. The callback comes last and finds that state complete.
    forget();
    otherHeroes.push_back(heroObject);
    spawnStates[nickname] = SpawnState::Spawned;
    if (isBot) ++currentBotCount;
    if (onSpawned) onSpawned(heroObject.Get());
}

// The wait leaves the hero a frame to be registered by other means. If the manager or the hero is
// gone by then, the routine ends without a warning.
engine::Routine FieldSpawnSystem::EnsureHeroRegistered(engine::Ref<HeroProcessor> hero, std::string nickname) {
    co_await engine::NextFrame();
    FieldManager* manager = fieldManager.Get();
    HeroProcessor* unit = hero.Get();
    if (manager == nullptr || unit == nullptr) co_return;
    const auto& listed = manager->GetAliveHeroes().Entries();
    // Entries are compared by object, not by nickname, so another hero with the same name does not
    // count as this one.
    const bool registered = std::any_of(listed.begin(), listed.end(),
                                        [unit](const engine::Ref<HeroProcessor>& entry) { return entry.Get() == unit; });
    if (registered) co_return;
    engine::Log::Warning("field: the hero of {} was not registered with the field; registering it", nickname);
    manager->RegisterHero(*unit);
}

}  // namespace game
