// Makes one game client: a world wired to the process's backend, with its preferences, device,
// sign-in, database client, chat link and network monitor, and the game's scenes, as the program
// runs it. Tests make several side by side on one backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/backend.h"
#include "app/game_fonts.h"
#include "combat/combat_content.h"
#include "field/field_content.h"
#include "engine/object_template.h"
#include "engine/world.h"
#include "platform/auth/account_chooser.h"
#include "rules/game_content.h"

namespace app {

// The content folder as one load: the rules' catalogues (heroes, items, sets, skills), the
// templates (templates/*.json) and the combat runtime's assets and scene settings.
struct GameAssets {
    std::shared_ptr<const game::GameContent> content;
    std::shared_ptr<const engine::TemplateLibrary> templates;
    std::shared_ptr<const game::CombatContent> combat;
    std::shared_ptr<const game::FieldContent> field;
};

struct ClientOptions {
    std::string name = "client";
    // Who the device's account sign-in picks: a scripted chooser for --account, a console
    // chooser on a terminal. Required.
    std::shared_ptr<platform::AccountChooser> chooser;
    // Stands for another device on the same data directory (--device-id): never stored.
    std::optional<std::string> deviceIdOverride;
    bool offline = false;
    // Manual time for tests; the program runs on wall time so stored times stay real.
    bool manualTime = false;
    bool advanceBackendClock = true;
    std::int64_t deviceSkewMillis = 0;
    std::uint32_t seed = 0x5EED;
    // Where the preferences and the kept sign-in live; the backend's data directory when empty
    // (and nowhere for a backend in memory). Two clients of one test each keep their own.
    std::filesystem::path clientDirectory{};
    // The environment the device reads its system language from; the process's when empty.
    std::function<std::optional<std::string>(const char*)> environment{};
    // Shared by the clients of a process; loaded when null.
    std::shared_ptr<const GameFonts> fonts;
    // The game's content, shared by the clients of a process; loaded from `contentDirectory`
    // (DefaultContentDirectory() when empty) when null.
    std::shared_ptr<const GameAssets> assets;
    std::filesystem::path contentDirectory{};
};

// The content folder of this build: $HEROFIELD_CONTENT_DIR when set, else the source tree's.
std::filesystem::path DefaultContentDirectory();

// Loads the content folder and builds every template once to check its fields; throws
// BackendError naming the folder, the file and what was wrong.
std::shared_ptr<const GameAssets> LoadContent(const std::filesystem::path& directory);

// Installs the assets in `world` and registers the readers of every component templates use.
void InstallAssets(engine::World& world, const GameAssets& assets);

// The world, ready to step: the intro scene loads on its first frame. Throws BackendError
// when the device id cannot be read or is refused, or the content cannot be loaded.
std::unique_ptr<engine::World> MakeClient(Backend& backend, const ClientOptions& options);

}  // namespace app
