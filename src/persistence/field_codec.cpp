// The field branch.
#include "persistence/field_codec.h"

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"

namespace game {

namespace {

using K = RecordKeys;

}  // namespace

platform::database::ValidKey FieldCodec::Key() { return K::Field; }

std::shared_ptr<FieldData> FieldCodec::Read(const platform::database::Snapshot& node) {
    // Starts from a fresh record and gives each field its own fallback, so one bad value does not
    // cost the other, and the result is never null.
    auto field = std::make_shared<FieldData>();
    field->lastFieldId = SnapshotReader::Int(node, K::LastFieldId, 0);
    field->pvpModeActive = SnapshotReader::Bool(node, K::PvpModeActive, false);
    return field;
}

nlohmann::json FieldCodec::Node(const FieldData& field) {
    // Extends the new-account form, so a key added there is stored by the whole form as well.
    nlohmann::json node = NewAccountNode(field);
    node[K::PvpModeActive] = field.pvpModeActive;
    return node;
}

nlohmann::json FieldCodec::NewAccountNode(const FieldData& field) {
    nlohmann::json node = nlohmann::json::object();
    node[K::LastFieldId] = field.lastFieldId;
    return node;
}

// Names the one value's full path, so the PvP switch beside it is not part of the write.
UpdateMap FieldCodec::LastFieldId(std::int32_t fieldId) { return {{RecordPath({K::Field, K::LastFieldId}), fieldId}}; }
UpdateMap FieldCodec::PvpModeActive(bool active) { return {{RecordPath({K::Field, K::PvpModeActive}), active}}; }

}  // namespace game
