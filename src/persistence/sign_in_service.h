// The sign-in service as the player's data and the settings screen see it: whether it is usable
// and signed in, its sign-out, the account deletion, and the class-wide event of a completed
// sign-in. The start-up's sign-in service
// implements it and registers itself (engine::Service<ISignInService>::Register); tests use a
// fake.
#pragma once

#include "engine/class_event.h"
#include "engine/event.h"
#include "engine/task.h"
#include "persistence/login_result.h"

namespace engine {
class World;
}

namespace game {

class ISignInService {
    struct LoginCompleteTag;
    using LoginCompleteEvent = engine::ClassEvent<LoginCompleteTag, const LoginResult&>;

public:
    // The service can be used: it is ready, or a user is signed in.
    [[nodiscard]] virtual bool IsReady() const = 0;
    // A user is signed in.
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    // Saves the player's data, clears it and signs out; nothing while not signed in.
    virtual void Logout() = 0;
    // Deletes the signed-in account; true when it is gone. False without a signed-in user or
    // when the service refused; the task may also end with an error.
    virtual engine::Task<bool> DeleteAccount() = 0;

    // The current world's (`world`'s) service: the registered one, else, unless the world is
    // quitting, the first found in the loaded scenes (then registered); null without one.
    [[nodiscard]] static ISignInService* Instance();
    [[nodiscard]] static ISignInService* Instance(engine::World& world);
    // Raised after every successful interactive sign-in. Class-wide: subscribers may attach
    // before the service exists.
    static engine::Listenable<const LoginResult&>& OnLoginComplete() { return LoginCompleteEvent::Get(); }


protected:
    ~ISignInService() = default;
    // For the implementation: announces a completed sign-in on the current world.
    static void RaiseLoginComplete(const LoginResult& result) { LoginCompleteEvent::Get().Raise(result); }
};

}  // namespace game
