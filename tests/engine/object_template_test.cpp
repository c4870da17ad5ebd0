// Parsing template descriptions and loading a folder of them.
#include "engine/object_template.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"

namespace {

using engine::Template;
using engine::TemplateError;

TEST(Template, ParsesTheTreeWithDefaults) {
    Template t = Template::Parse(nlohmann::json::parse(R"({
        "components": [{"type": "A"}],
        "children": [{"name": "Child", "active": false, "scale": [2, 2, 2],
                      "components": [{"type": "B", "enabled": false, "fields": {"x": 1}}]}]
    })"),
                                 "pouch", "pouch.json");
    // The description has no name, so the second argument of Parse supplies it; active is likewise
    // true when left out.
    EXPECT_EQ(t.root().name, "pouch");
    EXPECT_TRUE(t.root().active);
    // Fatal, because the next line indexes the first child.
    ASSERT_EQ(t.root().children.size(), 1u);
    const engine::TemplateNode& child = t.root().children[0];
    EXPECT_EQ(child.name, "Child");
    EXPECT_FALSE(child.active);
    EXPECT_EQ(child.scale, engine::Vector3(2, 2, 2));
    EXPECT_FALSE(child.components[0].enabled);
    // The fields are kept as JSON under their own keys, without a component type "B" having to
    // exist here.
    EXPECT_EQ(child.components[0].fields["x"], 1);
}

TEST(Template, MalformedDescriptionsNameTheObjectAndKey) {
    struct Row {
        const char* json;
        const char* inMessage;
    };
    // A misspelt key has to be an error: if 'childern' were ignored, the children would go missing
    // without a word. The second row has two numbers where a rotation needs three, and its message
    // must give the path from the root, 'Root/Arm', as a bare name could fit several objects.
    const Row rows[] = {
        {R"({"childern": []})", "unknown key 'childern'"},
        {R"({"name": "Root", "children": [{"name": "Arm", "rotation": [0, 90]}]})", "object 'Root/Arm': 'rotation'"},
        {R"({"components": [{"fields": {}}]})", "'type'"},
        {R"({"components": [{"type": "A", "field": {}}]})", "component A: unknown key 'field'"},
        {R"([1, 2])", "must be a JSON object"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        try {
            Template::Parse(nlohmann::json::parse(row.json), "t", "t.json");
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            // Looks for a part of the message, so the wording around it is free to change. The
            // file name is checked apart from it and must be in each message.
            EXPECT_NE(std::string(e.what()).find(row.inMessage), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("t.json"), std::string::npos) << e.what();
        }
    }
}

TEST(TemplateLibrary, LoadsAFolderByFileStemAndNamesABadFile) {
    // The process id keeps test programs that run at the same time out of each other's folder. The
    // removal below clears what an interrupted run with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("herofield_templates_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(engine::WriteFileAtomically(folder / "goblin.json", R"({"name": "Goblin"})"));
    ASSERT_TRUE(engine::WriteFileAtomically(folder / "pouch.json", "{}"));
    // Its contents are not JSON, so the load would throw if it went by anything other than the
    // extension.
    ASSERT_TRUE(engine::WriteFileAtomically(folder / "notes.txt", "not a template"));
    engine::TemplateLibrary library = engine::TemplateLibrary::LoadDirectory(folder);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"goblin", "pouch"}));
    // The library is keyed by the file's stem, "goblin", while the root keeps the name written in
    // the file, "Goblin".
    EXPECT_EQ(library.Find("goblin")->root().name, "Goblin");
    EXPECT_EQ(library.Find("none"), nullptr);

    ASSERT_TRUE(engine::WriteFileAtomically(folder / "broken.json", "{ not json"));
    // The catch takes TemplateError only, so an exception of the JSON library that came through
    // unchanged would fail the test.
    try {
        engine::TemplateLibrary::LoadDirectory(folder);
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(TemplateLibrary, ReportsTheFirstBadFileInNameOrderWhicheverRunReadsIt) {
    // Eight files are read in runs of two, the last run on the loading thread itself.
    struct Row {
        std::vector<std::string> broken;
        std::string reported;
    };
    // The runs are a-b, c-d, e-f and g-h. With a and h broken, the first and the last run both
    // fail and a must win, whichever thread is done first. In the third row only the loading
    // thread's own run fails. The last row lists g before b to show that the order of the list has
    // no effect.
    const Row rows[] = {
        {{"a", "h"}, "a.json"},
        {{"c", "h"}, "c.json"},
        {{"h"}, "h.json"},
        {{"g", "b"}, "b.json"},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("herofield_runs_" + std::to_string(::getpid()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reported);
        // Start each row from an empty folder; the eight files are then written again, broken or
        // whole as the row says.
        std::filesystem::remove_all(folder);
        for (const char* stem : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
            const bool broken = std::find(row.broken.begin(), row.broken.end(), stem) != row.broken.end();
            ASSERT_TRUE(engine::WriteFileAtomically(folder / (std::string(stem) + ".json"), broken ? "{ not json" : "{}"));
        }
        try {
            engine::TemplateLibrary::LoadDirectory(folder);
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(row.reported), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
