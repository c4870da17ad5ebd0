// The field's spawn system: which players' heroes stand on the field. Here only its class-wide
// departure notice: the chat client reports by nickname each user whose presence on the field
// ended (silent too long, or gone from the field's channel), and the spawn system takes that
// user's hero off the field.
#pragma once

#include <string>

#include "engine/class_event.h"
#include "engine/component.h"

namespace game {

class FieldSpawnSystem : public engine::Component {
    struct FieldUserLeftTag;
    using FieldUserLeft = engine::ClassEvent<FieldUserLeftTag, const std::string&>;

public:
    // Raised with the nickname of each user whose presence on the current field ended.
    static engine::Listenable<const std::string&>& OnFieldUserLeft() { return FieldUserLeft::Get(); }
    static void NotifyFieldUserLeft(const std::string& nickname) { FieldUserLeft::Get().Raise(nickname); }
};

}  // namespace game
