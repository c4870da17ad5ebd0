// The base of the per-user managers that live on the user-data hub's object (profile, login
// record, gold and cash, heroes, offline reward, inventory, party, auto-sell, shop cool-downs).
// The hub makes each one in its EnsureSubManagers, hands it its branch of every record it sets,
// and tells it when it forgets the signed-in user. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class DataManager;
class DatabaseService;
struct UserData;

class HubSubManager : public engine::Component {
public:
    // Keeps the back-reference to the hub; called once by the hub after it made the manager.
    // An override calls this first.
    virtual void Initialize(DataManager& hub);

    // The hub, or null before Initialize or once the hub is gone.
    [[nodiscard]] DataManager* Hub() const;

protected:
    friend class DataManager;

    // The hub's database service and user id; null and empty without a hub.
    [[nodiscard]] game::DatabaseService* Database() const;
    // The id is the hub's own: a copy outlives the next sign-in.
    [[nodiscard]] const std::string& HubUserId() const;

    // A record the hub sets (SetUserData), never null. The manager takes its branch; one that
    // the record lacks usually leaves it with what it had.
    virtual void ReceiveUserData(const std::shared_ptr<UserData>& record) { (void)record; }
    // The hub forgets the signed-in user (ClearData).
    virtual void ForgetUserData() {}

private:
    engine::Ref<DataManager> hub_;
};

}  // namespace game
