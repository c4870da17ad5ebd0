// Waking the objects of a batch when it closes: each tree is walked once, and what the callbacks
// of a walk change (under objects already walked or not yet) still wakes, sleeps and goes as it
// did when every object of the batch was walked again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object_store.h"
#include "engine/world.h"

namespace {

using engine::GameObject;

std::vector<std::string>* journal = nullptr;

class Recorder : public engine::Component {
public:
    std::function<void()> onAwake;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }

private:
    void Note(const char* what) {
        if (journal != nullptr) journal->push_back(std::string(what) + " " + gameObject().name());
    }
};

struct Tree {
    GameObject* root;
    GameObject* a;
    GameObject* a1;
    GameObject* a2;
    GameObject* b;
    GameObject* b1;
    GameObject* outside;
};

// Root { A { A1 { A2 } } } and B { B1 } made in one batch, beside an awake "Outside" made before;
// `change` runs in the Awake of the object `actor` names.
std::vector<std::string> WakeWith(const std::string& actor, const std::function<void(Tree&)>& change) {
    engine::World world;
    engine::WorldScope scope(world);
    world.log().SetConsoleLevel(engine::LogLevel::None);
    std::vector<std::string> log;
    journal = &log;
    Tree t{};
    t.outside = &GameObject::Create("Outside");
    t.outside->AddComponent<Recorder>();
    log.clear();
    {
        engine::ObjectStore::Batch batch(world.objects());
        t.root = &GameObject::Create("Root");
        t.a = &GameObject::Create("A", &t.root->transform());
        t.a1 = &GameObject::Create("A1", &t.a->transform());
        t.a2 = &GameObject::Create("A2", &t.a1->transform());
        t.b = &GameObject::Create("B");  // a second tree of the batch
        t.b1 = &GameObject::Create("B1", &t.b->transform());
        for (GameObject* o : {t.root, t.a, t.a1, t.a2, t.b, t.b1}) {
            Recorder& recorder = o->AddComponent<Recorder>();
            if (o->name() == actor) recorder.onAwake = [&t, &change] { change(t); };
        }
    }
    log.push_back("closed");
    for (GameObject* o : {t.a2, t.b1}) {
        log.push_back(o->name() + (o->activeInHierarchy() ? " active" : " inactive") + " under " +
                      (o->transform().parent() ? o->transform().parent()->gameObject().name() : "none"));
    }
    journal = nullptr;
    return log;
}

TEST(BatchWake, EachTreeWakesOnceAndChangesMadeWhileWakingHold) {
    struct Case {
        const char* name;
        std::string actor;
        std::function<void(Tree&)> change;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> plain = {
        "Awake Root", "OnEnable Root", "Awake A",  "OnEnable A",  "Awake A1",        "OnEnable A1",
        "Awake A2",   "OnEnable A2",   "Awake B",  "OnEnable B",  "Awake B1",        "OnEnable B1",
        "closed",     "A2 active under A1",        "B1 active under B"};
    const std::vector<Case> cases = {
        {"nothing", "Root", [](Tree&) {}, plain},
        {"a walked object deactivates a later tree", "A",
         [](Tree& t) { t.b->SetActive(false); },
         {"Awake Root", "OnEnable Root", "Awake A", "OnEnable A", "Awake A1", "OnEnable A1", "Awake A2",
          "OnEnable A2", "closed", "A2 active under A1", "B1 inactive under B"}},
        {"the root deactivates a child and activates it again", "Root",
         [](Tree& t) {
             t.a->SetActive(false);
             t.a->SetActive(true);
         },
         {"Awake Root", "Awake A", "OnEnable A", "Awake A1", "OnEnable A1", "Awake A2", "OnEnable A2",
          "OnEnable Root", "Awake B", "OnEnable B", "Awake B1", "OnEnable B1", "closed", "A2 active under A1",
          "B1 active under B"}},
        {"a deep object moves into a later tree", "A",
         [](Tree& t) { t.a1->transform().SetParent(&t.b1->transform()); },
         {"Awake Root", "OnEnable Root", "Awake A", "Awake A1", "OnEnable A1", "Awake A2", "OnEnable A2",
          "OnEnable A", "Awake B", "OnEnable B", "Awake B1", "OnEnable B1", "closed", "A2 active under A1",
          "B1 active under B"}},
        {"an object of a later tree moves under an inactive object outside", "Root",
         [](Tree& t) {
             t.outside->SetActive(false);
             t.b1->transform().SetParent(&t.outside->transform());
         },
         {"Awake Root", "OnDisable Outside", "OnEnable Root", "Awake A", "OnEnable A", "Awake A1", "OnEnable A1",
          "Awake A2", "OnEnable A2", "Awake B", "OnEnable B", "closed", "A2 active under A1",
          "B1 inactive under Outside"}},
        {"a component added to an object not yet woken", "A1",
         [](Tree& t) { t.a2->AddComponent<Recorder>(); },
         {"Awake Root", "OnEnable Root", "Awake A", "OnEnable A", "Awake A1", "Awake A2", "OnEnable A2",
          "OnEnable A1", "Awake A2", "OnEnable A2", "Awake B", "OnEnable B", "Awake B1", "OnEnable B1", "closed",
          "A2 active under A1", "B1 active under B"}},
        {"an object made under a woken one", "A2",
         [](Tree& t) {
             GameObject& late = GameObject::Create("Late", &t.a->transform());
             late.AddComponent<Recorder>();
         },
         {"Awake Root", "OnEnable Root", "Awake A", "OnEnable A", "Awake A1", "OnEnable A1", "Awake A2",
          "Awake Late", "OnEnable Late", "OnEnable A2", "Awake B", "OnEnable B", "Awake B1", "OnEnable B1",
          "closed", "A2 active under A1", "B1 active under B"}},
        {"a batch of its own opened while waking", "Root",
         [](Tree& t) {
             engine::ObjectStore::Batch inner(engine::World::Current().objects());
             GameObject& late = GameObject::Create("Late", &t.b1->transform());
             late.AddComponent<Recorder>();
         },
         {"Awake Root", "Awake Late", "OnEnable Late", "OnEnable Root", "Awake A", "OnEnable A", "Awake A1",
          "OnEnable A1", "Awake A2", "OnEnable A2", "Awake B", "OnEnable B", "Awake B1", "OnEnable B1", "closed",
          "A2 active under A1", "B1 active under B"}},
        {"the root deactivates itself", "Root",
         [](Tree& t) { t.root->SetActive(false); },
         {"Awake Root", "Awake B", "OnEnable B", "Awake B1", "OnEnable B1", "closed", "A2 inactive under A1",
          "B1 active under B"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WakeWith(row.actor, row.change), row.expected);
    }
}

}  // namespace
