// The user node, branch by branch.
#include "persistence/user_node_codec.h"

#include <map>
#include <utility>

#include "persistence/account_codec.h"
#include "persistence/auto_sell_codec.h"
#include "persistence/database_keys.h"
#include "persistence/field_codec.h"
#include "persistence/heroes_codec.h"
#include "persistence/inventory_codec.h"
#include "persistence/party_codec.h"
#include "persistence/profile_codec.h"
#include "persistence/record_keys.h"
#include "persistence/resources_codec.h"
#include "persistence/shop_codec.h"

namespace game {

namespace {

using json = nlohmann::json;
using K = RecordKeys;
using platform::database::Snapshot;

// Reads and builds the whole user node by handing each branch to its own codec. Read makes the
// record tree and, when the hero keys were not consecutive, moves the indexes that point into the
// roster to the new numbering; RenumberedRoster then gives the update that stores that numbering.
// Node builds the full form of a record, and CreationDocument the form for a new account, whose
// second overload fills gaps in an account branch that is already stored without replacing what is
// there.
constexpr std::string_view kCreatedBranches[] = {K::Account, K::Profile, K::Resources, K::Field, K::Heroes, K::Inventory};
// Any one of these marks a node as holding game data. Account and profile are not listed, so a
// node with just those two does not count.
constexpr std::string_view kGameBranches[] = {K::Heroes, K::Resources, K::Inventory, K::Field};

// The stored indexes into the roster named hero keys: they now name positions. An index whose
// hero could not be read falls back to the first hero, or takes the item off.
void FollowRenumbering(const std::map<std::int32_t, std::int32_t>& positionOfKey, UserData& record) {
    // With hero keys 0, 2 and 5 the positions are 0, 1 and 2: a stored current hero of 5 becomes
    // 2, and a stored 3, which names no hero that was read, becomes 0.
    const auto current = positionOfKey.find(record.lastUsedHeroIndex);
    record.lastUsedHeroIndex = current == positionOfKey.end() ? 0 : current->second;
    if (!record.inventory) return;
    for (ItemInstanceData& item : record.inventory->items) {
        // A negative index means that no hero wears the item, so there is nothing to translate.
        if (item.equippedHeroIndex < 0) continue;
        const auto wearer = positionOfKey.find(item.equippedHeroIndex);
        if (wearer != positionOfKey.end()) {
            item.equippedHeroIndex = wearer->second;
        } else {
            item.equippedHeroIndex = -1;
            // The slot is cleared together with the index, so an item without a wearer names no
            // slot either.
            item.equippedSlot.clear();
        }
    }
}

// A time's KST text stored beside it names the same moment: a time that is kept keeps its text,
// or its lack of one.
bool IsKstTextOfStoredTime(std::string_view key, const Snapshot& stored) {
    const std::string_view suffix = DatabaseKeys::KstSuffix;
    // The strict size test demands some text before the suffix, so the suffix alone is not taken
    // for a time's text.
    return key.size() > suffix.size() && key.ends_with(suffix) && stored.HasChild(key.substr(0, key.size() - suffix.size()));
}

// Adds to `document` what `value`, to be written at `path`, holds that `stored` (the node at
// `path`) lacks: a value stored at a path stays, a node stored where `value` has none is kept.
void AddWhatIsMissing(const json& value, const std::string& path, const Snapshot& stored, json& document) {
    if (!stored.Exists()) {
        // The whole missing subtree goes in as one entry and the descent ends here, so no added
        // path lies below another added path.
        document[path] = value;
        return;
    }
    // Something is stored here. If either side is a plain value there is nothing to descend into,
    // and the stored one stays.
    if (!value.is_object() || stored.ChildrenCount() == 0) return;
    for (const auto& [key, child] : value.items()) {
        // The stored time is kept, and the fresh text would describe a different moment, so the
        // text is left out even though it is missing.
        if (!stored.HasChild(key) && IsKstTextOfStoredTime(key, stored)) continue;
        AddWhatIsMissing(child, RecordPath({path, key}), stored.Child(key), document);
    }
}

// The branch at `key` read by `read`, or null when the node has no such key.
template <typename Read>
auto BranchOf(const Snapshot& node, platform::database::ValidKey key, Read read) -> decltype(read(node)) {
    const Snapshot branch = node.Child(key);
    // The reader is not called for an absent branch, so null in the record means "not in the node"
    // and is not confused with a branch full of defaults.
    return branch.Exists() ? read(branch) : nullptr;
}

}  // namespace

platform::database::Reference UserNodeCodec::NodeOf(const platform::database::Reference& root, std::string_view userId) {
    return root.Child(DatabaseKeys::Users).ChildKey(userId);
}

UserNodeCodec::Contents UserNodeCodec::Read(const Snapshot& node) {
    Contents contents;
    auto record = std::make_shared<UserData>();
    record->account = BranchOf(node, AccountCodec::Key(), AccountCodec::Read);
    record->profile = BranchOf(node, ProfileCodec::Key(), ProfileCodec::Read);
    record->resources = BranchOf(node, ResourcesCodec::Key(), ResourcesCodec::Read);
    record->field = BranchOf(node, FieldCodec::Key(), FieldCodec::Read);
    // Not read through BranchOf: the result is a roster with its numbering, not a pointer that
    // could be null.
    HeroesCodec::Roster roster = HeroesCodec::Read(node.Child(HeroesCodec::Key()));
    record->heroes = std::move(roster.heroes);
    record->heroesRenumbered = roster.renumbered;
    record->lastUsedHeroIndex = HeroesCodec::ReadLastUsedHeroIndex(node);
    record->heroSlotCount = HeroesCodec::ReadHeroSlotCount(node);
    record->inventory = BranchOf(node, InventoryCodec::Key(), InventoryCodec::Read);
    // Has to follow the reading of both the current hero index and the inventory, since it
    // rewrites the indexes in both.
    if (record->heroesRenumbered) FollowRenumbering(roster.positionOfKey, *record);
    record->party = BranchOf(node, PartyCodec::Key(), PartyCodec::Read);
    record->shop = BranchOf(node, ShopCodec::Key(), ShopCodec::Read);
    if (const Snapshot list = node.Child(AutoSellCodec::Key()); list.Exists()) contents.autoSellItemIds = AutoSellCodec::Read(list);
    contents.record = std::move(record);
    return contents;
}

json UserNodeCodec::Node(const UserData& record, const std::optional<std::vector<std::int32_t>>& autoSellItemIds) {
    json node = json::object();
    if (record.account) node[AccountCodec::Key()] = AccountCodec::Node(*record.account);
    if (record.profile) node[ProfileCodec::Key()] = ProfileCodec::Node(*record.profile);
    if (record.resources) node[ResourcesCodec::Key()] = ResourcesCodec::Node(*record.resources);
    if (record.field) node[FieldCodec::Key()] = FieldCodec::Node(*record.field);
    // The hero helpers return entries that carry their own keys, so they are merged into the node
    // instead of being assigned under one key.
    node.update(HeroesCodec::Heroes(record.heroes));
    node.update(HeroesCodec::LastUsedHeroIndex(record.lastUsedHeroIndex));
    node.update(HeroesCodec::HeroSlotCount(record.heroSlotCount));
    if (record.inventory) node[InventoryCodec::Key()] = InventoryCodec::Node(*record.inventory);
    if (record.party) node[PartyCodec::Key()] = PartyCodec::Node(*record.party);
    if (record.shop) node[ShopCodec::Key()] = ShopCodec::Node(*record.shop);
    if (autoSellItemIds) node.update(AutoSellCodec::List(*autoSellItemIds));
    return node;
}

json UserNodeCodec::CreationDocument(const UserData& record) {
    json heroes = json::object();
    // The heroes go in as an object keyed by position, in the new-account form. Each pointer must
    // be non-null.
    for (std::size_t i = 0; i < record.heroes.size(); ++i) heroes[IdKey(static_cast<std::int64_t>(i))] = HeroesCodec::NewAccountHeroNode(*record.heroes[i]);
    json document = json::object();
    if (record.account) document[AccountCodec::Key()] = AccountCodec::Node(*record.account);
    if (record.profile) document[ProfileCodec::Key()] = ProfileCodec::Node(*record.profile);
    if (record.resources) document[ResourcesCodec::Key()] = ResourcesCodec::Node(*record.resources);
    if (record.field) document[FieldCodec::Key()] = FieldCodec::NewAccountNode(*record.field);
    document[HeroesCodec::Key()] = std::move(heroes);
    document.update(HeroesCodec::LastUsedHeroIndex(record.lastUsedHeroIndex));
    document.update(HeroesCodec::HeroSlotCount(record.heroSlotCount));
    if (record.inventory) document[InventoryCodec::Key()] = InventoryCodec::Node(*record.inventory);
    return document;
}

json UserNodeCodec::CreationDocument(const UserData& record, const Snapshot& existing) {
    json document = CreationDocument(record);
    const std::string account(AccountCodec::Key());
    const Snapshot stored = existing.Child(account);
    // With no stored account, or none in the record, nothing can clash and the full document is
    // used.
    if (!stored.Exists() || !document.contains(account)) return document;
    const json fresh = std::move(document[account]);
    // The whole-branch entry must go: it would replace the stored account and overlap the deeper
    // paths added next.
    document.erase(account);
    // If the stored account lacks only the version, just that path is added; if it lacks nothing,
    // the document has no account entry at all.
    AddWhatIsMissing(fresh, account, stored, document);
    return document;
}

std::span<const std::string_view> UserNodeCodec::CreatedBranches() { return kCreatedBranches; }

bool UserNodeCodec::HasGameBranches(const Snapshot& node) {
    for (std::string_view key : kGameBranches) {
        if (node.HasChild(key)) return true;
    }
    return false;
}

UpdateMap UserNodeCodec::RenumberedRoster(const UserData& record) {
    // Heroes, current index and items belong in one update, because the latter two refer to heroes
    // by position and would point at the wrong ones if the roster were stored alone.
    UpdateMap updates = HeroesCodec::Heroes(record.heroes);
    Merge(updates, HeroesCodec::LastUsedHeroIndex(record.lastUsedHeroIndex));
    if (record.inventory) Merge(updates, InventoryCodec::Items(record.inventory->items));
    return updates;
}

std::string_view UserNodeCodec::ServerTimeSyncKey() { return K::ServerTimeSync; }
std::string_view UserNodeCodec::ServerTimeCheckKey() { return K::ServerTimeCheck; }

}  // namespace game
