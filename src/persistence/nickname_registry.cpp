// The nickname registry's entries.
#include "persistence/nickname_registry.h"

#include <utility>

#include "persistence/database_keys.h"
#include "persistence/record_keys.h"

namespace game {

platform::database::Reference NicknameRegistry::EntryOf(const platform::database::Reference& root, std::string_view nickname) {
    return root.Child(DatabaseKeys::Nicknames).ChildKey(nickname);
}

nlohmann::json NicknameRegistry::Entry(const std::string& userId, nlohmann::json createdAt) {
    nlohmann::json entry = nlohmann::json::object();
    entry[RecordKeys::UserId] = userId;
    entry[RecordKeys::CreatedAt] = std::move(createdAt);
    return entry;
}

bool NicknameRegistry::IsOwner(const nlohmann::json& entry, const std::string& userId) {
    // An empty id owns nothing, even if an entry stores an empty owner text.
    if (userId.empty() || !entry.is_object()) return false;
    const auto owner = entry.find(RecordKeys::UserId);
    // The order of the tests matters: the iterator is read only when the key was found, and
    // get_ref throws on a value that is not a string, so a malformed entry gives false.
    return owner != entry.end() && owner->is_string() && owner->get_ref<const std::string&>() == userId;
}

}  // namespace game
