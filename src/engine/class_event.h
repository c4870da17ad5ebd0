// Class-wide events: one Event per world for a class (`DataManager::OnUserDataLoaded`), kept in
// the world's registry. `Tag` names the event; a private nested type of the owning class keeps
// raising to that class while everyone may subscribe through the Listenable it hands out.
//
//   class FieldSpawnSystem : public engine::Component {
//       struct FieldUserLeftTag;
//       using FieldUserLeft = engine::ClassEvent<FieldUserLeftTag, const std::string&>;
//   public:
//       static engine::Listenable<const std::string&>& OnFieldUserLeft() { return FieldUserLeft::Get(); }
//       static void NotifyFieldUserLeft(const std::string& nickname) { FieldUserLeft::Get().Raise(nickname); }
//   };
//
// Class-wide state (a flag "one per process" of the game) is a struct of its own kept the same
// way: `world.registry().GetOrCreate<PartyPvPSync>().synced`.
#pragma once

#include "engine/event.h"
#include "engine/world.h"

namespace engine {

template <typename Tag, typename... Args>
class ClassEvent {
public:
    // The event of the current world, created on first use.
    static Event<Args...>& Get() { return Get(World::Current()); }
    static Event<Args...>& Get(World& world) { return world.registry().GetOrCreate<Holder>().event; }

private:
    struct Holder {
        Event<Args...> event;
    };
};

}  // namespace engine
