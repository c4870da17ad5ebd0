// The application of one world.
#include "startup/application.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

// Keeps one application object in each world's registry and passes on the game's request to quit.
Application& Application::Current() { return engine::World::Current().registry().GetOrCreate<Application>(); }

void Application::Quit() {
    if (quitRequested) return;
    // Set before the event is raised, so a listener that calls Quit again returns at once.
    quitRequested = true;
    engine::Log::Info("the game asked to quit");
    quitRequestedEvent.Raise();
}

}  // namespace game
