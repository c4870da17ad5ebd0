// The profile branch.
#include "persistence/profile_codec.h"

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"

namespace game {

namespace {

using K = RecordKeys;

std::string ProfilePath(std::string_view key) { return RecordPath({K::Profile, key}); }

}  // namespace

platform::database::ValidKey ProfileCodec::Key() { return K::Profile; }

std::shared_ptr<ProfileData> ProfileCodec::Read(const platform::database::Snapshot& node) {
    auto profile = std::make_shared<ProfileData>();
    profile->nickname = SnapshotReader::Text(node, K::Nickname, "");
    profile->level = SnapshotReader::Int(node, K::Level, 1);
    profile->exp = SnapshotReader::Long(node, K::Exp, 0);
    return profile;
}

nlohmann::json ProfileCodec::Node(const ProfileData& profile) {
    nlohmann::json node = nlohmann::json::object();
    node[K::Nickname] = profile.nickname;
    node[K::Level] = profile.level;
    node[K::Exp] = profile.exp;
    return node;
}

platform::database::Snapshot ProfileCodec::NicknameOf(const platform::database::Snapshot& userNode) {
    return userNode.Child(ProfilePath(K::Nickname));
}

UpdateMap ProfileCodec::Nickname(const std::string& nickname) { return {{ProfilePath(K::Nickname), nickname}}; }
UpdateMap ProfileCodec::Level(std::int32_t level) { return {{LevelPath(), level}}; }
UpdateMap ProfileCodec::Exp(std::int64_t exp) { return {{ExpPath(), exp}}; }

const std::string& ProfileCodec::LevelPath() {
    static const std::string path = ProfilePath(K::Level);
    return path;
}

const std::string& ProfileCodec::ExpPath() {
    static const std::string path = ProfilePath(K::Exp);
    return path;
}

}  // namespace game
