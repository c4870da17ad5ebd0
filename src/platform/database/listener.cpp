// Listener handles.
#include "platform/database/listener.h"

#include "platform/database/client_core.h"

namespace platform::database {

void ListenerRegistration::Remove() {
    if (id == 0) return;
    if (auto c = core.lock()) c->RemoveListener(id);
    // Zero marks the handle empty, so the destructor's later Remove() returns at once.
    id = 0;
    core.reset();
}

bool ListenerRegistration::Active() const {
    auto c = core.lock();
    // The id stays set until Remove() or a move, so only the core knows of a cancelled listener.
    return c && id != 0 && c->IsListening(id);
}

}  // namespace platform::database
