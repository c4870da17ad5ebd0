// One game client wired to the backend.
#include "app/client.h"

#include <fmt/format.h>

#include <cstdlib>

#include "combat/combat_readers.h"
#include "combat/combat_set_effects.h"
#include "engine/engine_readers.h"
#include "field/field_content.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/job.h"
#include "engine/preferences.h"
#include "ui/idle_mode_ui.h"
#include "engine/ui/ui_readers.h"
#include "platform/auth/auth_client.h"
#include "platform/auth/database_identity.h"
#include "platform/auth/device_account_sign_in_client.h"
#include "platform/chat/chat_link.h"
#include "platform/database/database_client.h"
#include "platform/device.h"
#include "platform/network_monitor.h"
#include "app/game_scenes.h"
#include "rules/content_reader.h"
#include "rules/hero_manager.h"
#include "social/party_manager.h"

namespace app {

namespace {

constexpr const char* kPreferencesFileName = "preferences.json";
constexpr const char* kTemplatesFolder = "templates";

// Builds every template once, inactive, in a world of its own: a field of the wrong shape or one
// no component reads stops the load here rather than when the game first spawns it.
void CheckTemplates(const GameAssets& assets) {
    // Declared first so that it is destroyed last: the sink goes before `unread`, which it writes
    // to, and both go before the world.
    engine::World scratch(engine::WorldOptions{.name = "content-check"});
    engine::WorldScope scope(scratch);
    scratch.log().SetConsoleLevel(engine::LogLevel::None);
    std::vector<std::string> unread;
    // Template problems surface as log records, not exceptions, so each record at Warning or above
    // is kept as a failure. The console is silenced since the message travels in the exception
    // instead.
    engine::Subscription sink = scratch.log().AddSink([&unread](const engine::LogRecord& r) {
        if (r.level >= engine::LogLevel::Warning) unread.push_back(r.message);
    });
    // The same installation a real client gets, so templates are checked against the same
    // component readers. A warning logged here is also kept, and is thrown after the first
    // template is built.
    InstallAssets(scratch, assets);
    engine::GameObject& holder = engine::GameObject::Create("Checked");
    // Must come before the loop: what is instantiated under an inactive parent is inactive in the
    // hierarchy too.
    holder.SetActive(false);
    for (const std::string& name : assets.templates->Names()) {
        engine::Instantiate(*assets.templates->Find(name), &holder.transform());
        // Stops at the first template that logged something and reports only its first message.
        if (!unread.empty()) throw engine::TemplateError(unread.front());
    }
}

}  // namespace

std::filesystem::path DefaultContentDirectory() {
    // A variable that is set but empty counts as unset and falls through to the compiled-in
    // folder.
    if (const char* dir = std::getenv("HEROFIELD_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
    return HEROFIELD_CONTENT_DIR;
}

std::shared_ptr<const GameAssets> LoadContent(const std::filesystem::path& directory) {
    try {
        // The catalogues are read beside the templates, and the combat content after them on the
        // templates' thread (it needs them); what names heroes is checked after.
        struct TemplatesAndCombat {
            std::shared_ptr<const engine::TemplateLibrary> templates;
            std::shared_ptr<const game::CombatContent> combat;
        };
        // The job borrows `directory` by reference, so it has to finish while this function's
        // argument is still alive. Inside it the templates come first, because the combat content
        // is loaded from them.
        auto templatesAndCombat = engine::StartJob([&directory] {
            TemplatesAndCombat loaded;
            loaded.templates = std::make_shared<const engine::TemplateLibrary>(
                engine::TemplateLibrary::LoadDirectory(directory / kTemplatesFolder));
            loaded.combat = std::make_shared<const game::CombatContent>(game::LoadCombatContent(directory, *loaded.templates));
            return loaded;
        });
        auto assets = std::make_shared<GameAssets>();
        assets->content = std::make_shared<const game::GameContent>(game::LoadGameContent(directory, game::CombatContentReaders()));
        // Waits for the job. The steps below need both halves: the combat check compares against
        // the catalogues, and the field content takes templates, catalogues and combat together.
        TemplatesAndCombat loaded = templatesAndCombat.get();
        assets->templates = std::move(loaded.templates);
        assets->combat = std::move(loaded.combat);
        game::CheckCombatContent(*assets->combat, *assets->content);
        assets->field = std::make_shared<const game::FieldContent>(
            game::LoadFieldContent(directory, *assets->templates, *assets->content, *assets->combat));
        // Last, because it installs the whole bundle in its scratch world, the field content
        // included.
        CheckTemplates(*assets);
        return assets;
    } catch (const std::exception& e) {
        // Whatever standard exception a loader or check raised leaves as one BackendError that
        // names the folder.
        throw BackendError(fmt::format("the game content in {}: {}", directory.string(), e.what()));
    }
}

// Templates and field may be null and are then skipped; content and combat are passed on without a
// check. Used for both the scratch world and real clients, and has to run before any template is
// instantiated, since that relies on the readers registered here.
void InstallAssets(engine::World& world, const GameAssets& assets) {
    game::GameContent::Install(world, assets.content);
    if (assets.templates) engine::TemplateLibrary::Of(world) = *assets.templates;
    game::CombatContent::Install(world, assets.combat);
    if (assets.field) game::FieldContent::Install(world, assets.field);
    engine::ui::RegisterUiComponentReaders(world);
    engine::RegisterEngineComponentReaders(world);
    game::RegisterCombatComponentReaders(world);
    game::HeroManager::RegisterTemplateReader(world);
}

// Builds the world in dependency order: preferences, device, sign-in, database and chat, then
// content and scenes. The world keeps references into `backend`, so the backend must outlive it. A
// throw on the way destroys the partly built world.
std::unique_ptr<engine::World> MakeClient(Backend& backend, const ClientOptions& options) {
    engine::WorldOptions worldOptions;
    worldOptions.backendClock = &backend.clock();
    worldOptions.manualTime = options.manualTime;
    worldOptions.advanceBackendClock = options.advanceBackendClock;
    worldOptions.deviceSkewMillis = options.deviceSkewMillis;
    worldOptions.seed = options.seed;
    worldOptions.name = options.name;
    auto world = std::make_unique<engine::World>(worldOptions);
    // Makes the new world the current one for the Current() lookups below; it ends with this
    // function, so the caller needs a scope of its own.
    engine::WorldScope scope(*world);

    // With a data directory /d and no client directory, preferences go to /d/preferences.json;
    // with client directory /a they go to /a/preferences.json. When both are empty, no file is set
    // up.
    const std::filesystem::path& clientDirectory =
        options.clientDirectory.empty() ? backend.dataDirectory() : options.clientDirectory;
    if (!clientDirectory.empty()) world->registry().Emplace<engine::Preferences>(clientDirectory / kPreferencesFileName);
    // Before anything reads them: a run that ended in idle mode left the player's settings aside.
    game::IdleModePreferences::RestoreAfterInterruption(engine::Preferences::Current());

    platform::DeviceOptions device;
    // Taken from the backend, not from `clientDirectory`: two clients with separate preferences
    // still share one device directory, and `deviceIdOverride` is what tells them apart.
    device.dataDirectory = backend.dataDirectory();
    device.deviceIdOverride = options.deviceIdOverride;
    device.environment = options.environment;
    // Captures the raw pointer because the unique_ptr is moved out to the caller on return; the
    // world itself stays at the same address.
    device.utcNowMillis = [w = world.get()] { return w->DeviceNowMillis(); };
    std::string error;
    std::optional<platform::Device> opened = platform::Device::Open(device, &error);
    if (!opened) throw BackendError(fmt::format("the device of client {}: {}", options.name, error));
    world->registry().Emplace<platform::Device>(std::move(*opened));

    platform::AuthClientOptions auth;
    // Left unset for a client without a directory, which therefore has no file to keep its sign-in
    // in.
    if (!clientDirectory.empty()) auth.keptSignInFile = clientDirectory / platform::AuthClient::kKeptSignInFileName;
    platform::AuthClient::Install(*world, backend.auth(), auth);
    platform::DeviceAccountSignInClient::InstallSettings(*world, {&backend.auth(), backend.accounts(), options.chooser});

    auto& database = world->registry().Emplace<platform::database::DatabaseClient>(*world, backend.database());
    // Follows the auth client's installation, as the database takes its identity from the
    // signed-in user.
    platform::UseSignedInIdentity(database, *world);
    platform::chat::ChatLink::Install(*world, backend.chat());
    platform::NetworkMonitor::Current().SetOffline(options.offline);

    std::shared_ptr<const GameAssets> assets = options.assets;
    // Reads and checks the whole folder again on each call without `options.assets`, so a process
    // running several clients should load once and pass the result. `contentDirectory` is ignored
    // when assets are given.
    if (!assets) assets = LoadContent(options.contentDirectory.empty() ? DefaultContentDirectory() : options.contentDirectory);
    InstallAssets(*world, *assets);
    game::PartyManager::UsePartyManager(*world);

    std::shared_ptr<const GameFonts> fonts = options.fonts;
    if (!fonts) fonts = std::make_shared<const GameFonts>(GameFonts::Load());
    // Scenes are added once services, content and fonts are all in place.
    AddGameScenes(*world, fonts);
    return world;
}

}  // namespace app
