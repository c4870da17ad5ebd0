// What the field selection screen needs of the field session: the field being played, the
// catalogue, whether a field may be entered and the move itself. A component of the field scene
// offers it (found in the loaded scenes), forwarding to the field session's manager; there is
// none outside the field scene, and the screen then opens without rows and moves nowhere.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/service.h"
#include "engine/world.h"
#include "field/battle_field_info.h"

namespace game {

class IFieldTravel {
public:
    [[nodiscard]] virtual std::int32_t CurrentFieldId() const = 0;
    // The field being played, or null.
    [[nodiscard]] virtual const BattleFieldInfo* CurrentField() const = 0;
    // The whole catalogue in catalogue order, as a new list.
    [[nodiscard]] virtual std::vector<const BattleFieldInfo*> GetAllFields() const = 0;
    // False for an unknown field or one above the account level.
    [[nodiscard]] virtual bool CanEnterField(std::int32_t fieldId) const = 0;
    // Clears the field and builds `fieldId` (the current one again for a re-entry).
    virtual void ChangeField(std::int32_t fieldId) = 0;

    // The registered one, else the first of the loaded scenes (then registered); else null.
    [[nodiscard]] static IFieldTravel* Instance() {
        engine::World* world = engine::World::CurrentOrNull();
        if (world == nullptr || world->isQuitting()) return nullptr;
        return engine::Service<IFieldTravel>::FindInScenes(*world);
    }

protected:
    ~IFieldTravel() = default;
};

}  // namespace game
