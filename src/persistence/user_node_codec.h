// The user node (users/<user id>) as a whole, put together from the branch codecs: its reader
// (what UserDataParser::ParseUserData gives), its whole form, a new account's creation document,
// the rewrite of a renumbered roster, and the nodes and keys of the node itself. Every key and
// path of the user node is spelled by these codecs alone.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/reference.h"
#include "platform/database/snapshot.h"

namespace game {

class UserNodeCodec {
public:
    using Snapshot = platform::database::Snapshot;

    // The node of `userId` below the database root. The user id is one key: one that is not
    // gives a reference on which every operation fails.
    [[nodiscard]] static platform::database::Reference NodeOf(const platform::database::Reference& root,
                                                              std::string_view userId);

    struct Contents {
        std::shared_ptr<UserData> record;
        // The auto-sell list, when the node has one (it is not part of the record).
        std::optional<std::vector<std::int32_t>> autoSellItemIds;
    };
    // The record of an existing node. Each branch is read only when its key exists (the heroes
    // are always a list); a hero's index is its position among the readable heroes, and when the
    // stored keys were not 0..n-1 the current-hero index and the items' wearers follow the new
    // numbering (an index that named no readable hero becomes the first hero, or takes the item
    // off) and the record says so (heroesRenumbered). Throws only on an unexpected failure.
    [[nodiscard]] static Contents Read(const Snapshot& userNode);
    // The whole node of a record, with the auto-sell list when given: what Read reads back as
    // the same record.
    [[nodiscard]] static nlohmann::json Node(const UserData& record,
                                             const std::optional<std::vector<std::int32_t>>& autoSellItemIds = std::nullopt);
    // A new account's first version: its top-level keys (account, profile, resources, field,
    // heroes, lastUsedHeroIndex, heroSlotCount, inventory), each replacing its branch. What later
    // writers create (the PvP switch, auto-use and cool-downs, party, shop, auto-sell) stays out.
    [[nodiscard]] static nlohmann::json CreationDocument(const UserData& record);
    // The same, to be written over the node `existing`: an account branch stored there is kept,
    // given only what the new account holds that it lacks (a stored leaf stays as it is).
    [[nodiscard]] static nlohmann::json CreationDocument(const UserData& record, const Snapshot& existing);
    // The branches a creation must leave.
    [[nodiscard]] static std::span<const std::string_view> CreatedBranches();
    // A node that holds any game branch (heroes, resources, inventory, field): an account that
    // exists, never created over. A node with an account branch alone is created over.
    [[nodiscard]] static bool HasGameBranches(const Snapshot& userNode);
    // The roster of a renumbered record written again, before any write by hero index: the
    // heroes, the current-hero index and, with an inventory, the items with their wearers.
    [[nodiscard]] static UpdateMap RenumberedRoster(const UserData& record);
    // The server clock's two nodes below the user node.
    [[nodiscard]] static std::string_view ServerTimeSyncKey();
    [[nodiscard]] static std::string_view ServerTimeCheckKey();
};

}  // namespace game
