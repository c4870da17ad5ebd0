// Instances of templates: the whole tree before any Awake, authored fields, placement, errors.
#include "engine/instantiate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_readers.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Template;
using engine::TemplateFields;

// Templates give the number and not the name: the goblin's "element": 2 is read as Ice.
enum class Element : std::uint8_t { None = 0, Fire = 1, Ice = 2 };

class Stats : public engine::Component {
public:
    int level = 1;
    // Left out of the goblin's JSON on purpose of the test below, which expects this default to
    // survive the reading.
    float range = 1.5f;
    Element element = Element::None;
    std::vector<int> resistances{0, 0, 0, 0, 0};
    engine::TemplateRef statusBar;
};

// Looks at its siblings and children when it wakes: they must be complete by then.
class Root : public engine::Component {
public:
    // Would show up in sawInAwake if Awake ran before the fields were read.
    std::string label = "unset";
    // Written in the template as a path from the root, "Body/Hand". The same path gives a game
    // object here and that object's Stats in handStats, depending on the type of the field.
    engine::Ref<GameObject> hand;
    engine::Ref<Stats> handStats;
    // Stays empty until Awake has run, so the tests also use it to tell whether the component
    // woke.
    std::vector<std::string> sawInAwake;

protected:
    void Awake() override {
        const Stats* own = GetComponent<Stats>();
        // The last Stats found is the one on Hand, two levels down. back() needs at least one, so
        // the template must carry a Stats.
        const Stats* child = GetComponentsInChildren<Stats>().back();
        sawInAwake = {label, std::to_string(own ? own->level : -1), std::to_string(child->level),
                      hand ? hand->name() : "none"};
    }
};

// Parsed anew on each call, so a test can change its copy without touching another's.
nlohmann::json GoblinJson() {
    return nlohmann::json::parse(R"({
      "name": "Goblin",
      "rotation": [0, 45, 0],
      "components": [
        {"type": "Root", "fields": {"label": "goblin", "hand": "Body/Hand", "handStats": "Body/Hand"}},
        {"type": "Stats", "fields": {"level": 3, "element": 2, "resistances": [0, 5, 0, 0, -5],
                                     "statusBar": "status_bar"}}
      ],
      "children": [
        {"name": "Body", "position": [0, 1, 0], "children": [
          {"name": "Hand", "components": [{"type": "Stats", "fields": {"level": 7}}]}
        ]}
      ]
    })");
}

// The members depend on their order: scope needs the world, and sink writes to warnings, so it is
// declared after it and destroyed before it. The sink's lambda holds this, so a Fixture must stay
// where it was built.
struct Fixture {
    engine::World world;
    engine::WorldScope scope{world};
    std::vector<std::string> warnings;
    engine::Subscription sink = world.log().AddSink([this](const engine::LogRecord& r) {
        if (r.level == engine::LogLevel::Warning) warnings.push_back(r.message);
    });
    // Parsed before the constructor body registers any reader. Component types are only matched
    // with readers at Instantiate.
    Template goblin = Template::Parse(GoblinJson(), "goblin", "content/templates/goblin.json");

    Fixture() {
        // Quiets the console only; the sink above still receives the warnings that the tests
        // count.
        world.log().SetConsoleLevel(engine::LogLevel::None);
        auto& readers = engine::ComponentReaders::Of(world);
        // The name must equal the "type" text in the JSON, as that is how a component finds its
        // reader.
        readers.Register<Root>("Root", [](Root& r, const TemplateFields& f) {
            f.Read("label", r.label);
            f.Read("hand", r.hand);
            f.Read("handStats", r.handStats);
        });
        readers.Register<Stats>("Stats", [](Stats& s, const TemplateFields& f) {
            f.Read("level", s.level);
            f.Read("range", s.range);
            f.Read("element", s.element);
            f.Read("resistances", s.resistances);
            f.Read("statusBar", s.statusBar);
        });
        // The goblin's statusBar names this template, so without it every Instantiate of the
        // goblin would fail as the "nope" row below does. An empty object is enough for a
        // template.
        engine::TemplateLibrary::Of(world).Add(std::make_shared<const Template>(
            Template::Parse(nlohmann::json::object(), "status_bar", "content/templates/status_bar.json")));
    }
};

TEST(Instantiate, BuildsTheWholeTreeWithItsFieldsBeforeAnyAwake) {
    Fixture f;
    GameObject& goblin = engine::Instantiate(f.goblin, {5, 0, 5}, engine::Quaternion::identity());
    const Root* root = goblin.GetComponent<Root>();
    ASSERT_NE(root, nullptr);
    // The values come from four places: a field of Root, its sibling Stats, the Stats on the
    // grandchild, and the resolved reference.
    EXPECT_EQ(root->sawInAwake, (std::vector<std::string>{"goblin", "3", "7", "Hand"}));

    const Stats* stats = goblin.GetComponent<Stats>();
    EXPECT_EQ(stats->element, Element::Ice);
    EXPECT_EQ(stats->resistances, (std::vector<int>{0, 5, 0, 0, -5}));
    EXPECT_EQ(stats->range, 1.5f);  // absent: the component's default
    ASSERT_TRUE(stats->statusBar);
    EXPECT_EQ(stats->statusBar->name(), "status_bar");
    EXPECT_EQ(root->handStats.Get(), goblin.transform().Find("Body/Hand")->gameObject().GetComponent<Stats>());
    // Every field in the goblin's JSON is asked for by a reader, so nothing is left to warn about.
    EXPECT_TRUE(f.warnings.empty());
}

TEST(Instantiate, PlacesTheRoot) {
    Fixture f;
    GameObject& parent = GameObject::Create("pool");
    parent.transform().SetPosition({100, 0, 0});
    GameObject& atPose = engine::Instantiate(f.goblin, {1, 2, 3}, engine::Quaternion::identity(), &parent.transform());
    // The pose is in world space: the parent at x = 100 does not turn this into 101.
    EXPECT_EQ(atPose.transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(atPose.transform().parent(), &parent.transform());
    GameObject& local = engine::Instantiate(f.goblin, &parent.transform());
    // Without a pose the template's own placement counts relative to the parent: no position in
    // the JSON, so 0 + 100.
    EXPECT_EQ(local.transform().position(), engine::Vector3(100, 0, 0));
    EXPECT_NEAR(local.transform().eulerAngles().y, 45.0f, 1e-3f);  // the template's own rotation
    EXPECT_EQ(local.name(), "Goblin");
}

TEST(Instantiate, AnInactiveRootWakesAtItsFirstActivation) {
    Fixture f;
    nlohmann::json j = GoblinJson();
    j["active"] = false;
    Template dormant = Template::Parse(j, "dormant", "memory");
    GameObject& instance = engine::Instantiate(dormant);
    EXPECT_TRUE(instance.GetComponent<Root>()->sawInAwake.empty());
    instance.SetActive(true);
    // Four entries mean one complete run of Awake.
    EXPECT_EQ(instance.GetComponent<Root>()->sawInAwake.size(), 4u);
}

TEST(Instantiate, ErrorsNameWhereAndLeaveNothingBehind) {
    struct Row {
        const char* name;
        const char* jsonPointer;
        nlohmann::json value;
        std::vector<std::string> inMessage;
    };
    // Each row breaks one value of a valid template through its JSON pointer, and lists the pieces
    // of text that must all be in the message. In the last row 1e12 does not fit the int level.
    const Row rows[] = {
        {"unknown component type", "/children/0/children/0/components/0/type", "Missing",
         {"goblin.json", "Body/Hand", "no reader", "Missing"}},
        {"a text where a number belongs", "/components/1/fields/level", "three",
         {"template 'goblin'", "object 'Goblin'", "component Stats", "field 'level'", "\"three\""}},
        {"a path to no object", "/components/0/fields/hand", "Body/Foot", {"field 'hand'", "Body/Foot"}},
        {"an unknown template", "/components/1/fields/statusBar", "nope", {"field 'statusBar'", "no template"}},
        {"a number out of range", "/components/1/fields/level", 1e12, {"field 'level'"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row, so the counts at the end start from zero and see only this
        // row's leftovers.
        Fixture f;
        nlohmann::json j = GoblinJson();
        j[nlohmann::json::json_pointer(row.jsonPointer)] = row.value;
        // Outside the try block, since parsing accepts all these values; the error has to come
        // from Instantiate.
        Template broken = Template::Parse(j, "goblin", "content/templates/goblin.json");
        try {
            engine::Instantiate(broken);
            ADD_FAILURE() << "no error";
        } catch (const engine::TemplateError& e) {
            for (const std::string& part : row.inMessage) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        // Some errors, like the one at Body/Hand, lie deep in the tree, yet no part of the
        // instance may remain.
        EXPECT_EQ(f.world.scenes().GetActiveScene().rootCount(), 0u);
        EXPECT_EQ(engine::FindObjectsOfType<Stats>(true).size(), 0u);
    }
}

TEST(Instantiate, AFieldNoReaderAsksForIsWarnedAbout) {
    Fixture f;
    nlohmann::json j = GoblinJson();
    // Adds the misspelt key beside the correct "level", so the instance itself is still built
    // without an error.
    j["components"][1]["fields"]["levle"] = 4;
    engine::Instantiate(Template::Parse(j, "goblin", "goblin.json"));
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("'levle'"), std::string::npos);
}

}  // namespace
