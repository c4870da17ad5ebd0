/*
 * Tests engine::Preferences, a store of typed values kept in a JSON file: what survives a save,
 * how stored and damaged files are read, and when a Save writes. The fixture gives each test a
 * current World, whose log records it gathers, and a new temporary folder. Where a value must have
 * reached the disk, a second Preferences on the same file reads it, so one held only in memory
 * cannot pass. Later tests use Preferences::Current, which follows the current world, and let the
 * world save by itself.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/herofield-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "preferences.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Keeps the error level only, so records of other levels do not upset the counts in the tests.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& r : records) {
            if (r.level == engine::LogLevel::Error) out.push_back(r.message);
        }
        return out;
    }
    // An unreadable file gives a marker text, so a comparison fails with something legible instead
    // of throwing.
    std::string Read(const fs::path& path) const { return engine::ReadWholeFile(path).value_or("<missing>"); }
    void Write(const fs::path& path, const std::string& contents) {
        // A fatal failure here leaves this helper only; the calling test goes on.
        ASSERT_TRUE(engine::WriteFileAtomically(path, contents));
    }

    engine::World world;
    engine::WorldScope scope{world};
    // Declared before the sink, whose callback appends here: it is built before a record can
    // arrive and destroyed after the sink.
    std::vector<engine::LogRecord> records;
    engine::Subscription sink = world.log().AddSink([this](const engine::LogRecord& r) { records.push_back(r); });
    fs::path dir;
    fs::path file;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveASaveAndReload) {
    {
        Preferences prefs(file);
        prefs.SetInt("chatSize", 3);
        prefs.SetInt("min", std::numeric_limits<int>::min());
        prefs.SetFloat("BGMVolume", 55.5f);
        prefs.SetString("language", "ja");
        // Hangul, an emoji of four bytes, quotes and a newline in one value, so both the encoding
        // and the escaping in the file are put to use.
        prefs.SetString("nickname", "\xED\x95\x9C\xF0\x9F\x98\x80 \"q\"\n");
        // The empty string is a key like any other.
        prefs.SetString("", "empty key");
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    // The first object is gone by now, so what follows can only come from the file.
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("chatSize", 0), 3);
    EXPECT_EQ(prefs.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.GetFloat("BGMVolume", 0.0f), 55.5f);
    EXPECT_EQ(prefs.GetString("language"), "ja");
    EXPECT_EQ(prefs.GetString("nickname"), "\xED\x95\x9C\xF0\x9F\x98\x80 \"q\"\n");
    EXPECT_EQ(prefs.GetString(""), "empty key");
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(Errors().empty());

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the bits for the file's type. What is left says that the owner alone may read
    // and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, FloatsComeBackBitForBit) {
    // Both ends of the range, the smallest steps, a negative zero and the infinities. JSON has no
    // number for an infinity or a NaN, so these need a form of their own in the file.
    const std::vector<float> floats = {
        0.1f, 100.0f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::nextafter(1.0f, 2.0f),
    };
    {
        Preferences prefs(file);
        for (std::size_t i = 0; i < floats.size(); ++i) prefs.SetFloat(std::to_string(i), floats[i]);
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(file);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        // Compared as bits because == takes -0.0 and 0.0 as equal. The default, 7.0, is not in the
        // list, so a lost key cannot pass for a value.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat(std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    // A NaN is not equal even to itself, so this asks only for its kind and not for its bits.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 7.0f)));
}

TEST_F(PreferencesTest, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    Preferences prefs;  // memory-backed
    prefs.SetInt("k", 3);
    EXPECT_EQ(prefs.GetInt("k", 9), 3);
    // The stored 3 is not converted to 3.0: a read of another type gets the default. The defaults
    // differ from the stored values throughout, so a result shows where it came from.
    EXPECT_EQ(prefs.GetFloat("k", 7.5f), 7.5f);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");
    prefs.SetString("k", "text");  // replaces the int
    EXPECT_EQ(prefs.GetInt("k", 9), 9);
    EXPECT_EQ(prefs.GetString("k", "d"), "text");
    prefs.SetFloat("k", 2.0f);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("k", 7.5f), 2.0f);

    EXPECT_FALSE(prefs.HasKey("absent"));
    EXPECT_EQ(prefs.GetInt("absent", -4), -4);
    prefs.SetInt("other", 1);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("k"));
    EXPECT_FALSE(prefs.HasKey("other"));
    // Without a file there is nothing to write, and that counts as success.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.File().has_value());
}

TEST_F(PreferencesTest, AMissingFileIsEmptyAndNothingIsWrittenBeforeSave) {
    // The folder "sub" does not exist yet. Neither opening nor setting a value may create it; Save
    // does.
    Preferences prefs(dir / "sub" / "preferences.json");
    EXPECT_FALSE(prefs.HasKey("language"));
    // A missing file is the normal first start, so not even a record of a lower level is expected.
    EXPECT_TRUE(records.empty());
    prefs.SetString("language", "en");
    EXPECT_FALSE(fs::exists(dir / "sub"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(dir / "sub" / "preferences.json").GetString("language"), "en");
}

TEST_F(PreferencesTest, ReadsTheStoredFormat) {
    // The layout the program writes; stored files from earlier runs must keep loading.
    Write(file, R"({
  "format": 1,
  "values": {
    "BGMVolume": {"float": 80.0},
    "SFXVolume": {"float": 25},
    "chatSize": {"int": 5},
    "language": {"string": "en"},
    "inf": {"float": "-Infinity"}
  }
})");
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetFloat("BGMVolume", 100.0f), 80.0f);
    // Stored as the whole number 25, which must still read as a float.
    EXPECT_EQ(prefs.GetFloat("SFXVolume", 100.0f), 25.0f);
    EXPECT_EQ(prefs.GetInt("chatSize", 3), 5);
    EXPECT_EQ(prefs.GetString("language"), "en");
    // An infinity is stored as a text inside the float entry.
    EXPECT_EQ(prefs.GetFloat("inf", 0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferencesTest, UnrecognisedEntriesAreKeptThroughASave) {
    // Four entries that cannot be read, each for its own reason: an unknown type, 3000000000 above
    // the greatest int, 2147483647, 1e300 beyond a float, and a value with no type around it.
    Write(file, R"({"format": 1, "values": {
        "flag": {"bool": true},
        "huge": {"int": 3000000000},
        "far": {"float": 1e300},
        "plain": 7,
        "known": {"int": 1}}})");
    {
        Preferences prefs(file);
        for (const char* key : {"flag", "huge", "far", "plain"}) {
            SCOPED_TRACE(key);
            // The key counts as present although each typed read gives the default.
            EXPECT_TRUE(prefs.HasKey(key));
            EXPECT_EQ(prefs.GetInt(key, -1), -1);
            EXPECT_EQ(prefs.GetFloat(key, -1.0f), -1.0f);
        }
        EXPECT_EQ(prefs.GetInt("known", 0), 1);
        // A real change, so that the Save has to write the file and the unread entries must pass
        // through it.
        prefs.SetInt("known", 2);
        ASSERT_TRUE(prefs.Save());
    }
    // Read with the JSON library and not with Preferences, which would give only defaults for
    // these entries.
    const auto saved = nlohmann::json::parse(Read(file));
    EXPECT_EQ(saved["values"]["flag"], nlohmann::json::parse(R"({"bool": true})"));
    EXPECT_EQ(saved["values"]["huge"]["int"], 3000000000LL);
    EXPECT_EQ(saved["values"]["far"]["float"], 1e300);
    EXPECT_EQ(saved["values"]["plain"], 7);
    EXPECT_EQ(saved["values"]["known"]["int"], 2);
}

TEST_F(PreferencesTest, ADamagedFileIsReportedCopiedAndKeptUntilTheNextSave) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // The rows run from text that is no JSON at all to valid JSON of the wrong shape. The last one
    // is well formed apart from a key with a byte that UTF-8 never uses.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut off", R"({"format": 1, "values": {"chatSize": {"int")"},
        {"not an object", "[1, 2]"},
        {"no values", R"({"format": 1})"},
        {"values not an object", R"({"format": 1, "values": 3})"},
        {"invalid UTF-8", "{\"format\": 1, \"values\": {\"\xFF\": {\"int\": 1}}}"},
    };
    const fs::path copy = file.string() + ".damaged";
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The log and the copy are shared by the rows, so both are cleared; otherwise a row could
        // pass on what the one before it left.
        records.clear();
        fs::remove(copy);
        Write(file, row.contents);

        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("chatSize"));
        const auto errors = Errors();
        // Fatal, since the lines below read the first error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        // Loading alone changes nothing in the damaged file; it only puts the copy beside it.
        EXPECT_EQ(Read(file), row.contents);
        EXPECT_EQ(Read(copy), row.contents);

        prefs.SetInt("chatSize", 4);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(file).GetInt("chatSize", 0), 4);
        // The Save has replaced the damaged file by now, so the copy is the one place where the
        // old contents remain.
        EXPECT_EQ(Read(copy), row.contents);
    }
}

TEST_F(PreferencesTest, AFailedSaveIsLoggedAndKeepsTheValues) {
    // A regular file stands where the path needs a folder, so the save fails whatever rights the
    // user has; taking rights away would not stop root.
    Write(dir / "blocker", "a file where a folder should be");
    Preferences prefs(dir / "blocker" / "preferences.json");
    prefs.SetInt("chatSize", 6);
    EXPECT_FALSE(prefs.Save());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("blocker"), std::string::npos) << Errors()[0];
    // The change still counts as unsaved after the failure, and the value stays readable.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetInt("chatSize", 0), 6);
}

TEST_F(PreferencesTest, InvalidUtf8IsStoredAsReplacementCharacters) {
    {
        Preferences prefs(file);
        prefs.SetString("name\xFF", "va\xC0lue");
        // The byte C0 comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
        // The key goes through the same change on setting and on reading, so both the raw and the
        // replaced spelling find the entry.
        EXPECT_EQ(prefs.GetString("name\xFF"), "va\xEF\xBF\xBDlue");
        EXPECT_TRUE(prefs.HasKey("name\xEF\xBF\xBD"));
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(Preferences(file).GetString("name\xFF"), "va\xEF\xBF\xBDlue");
}

TEST_F(PreferencesTest, CurrentBelongsToTheCurrentWorld) {
    Preferences::Current().SetInt("chatSize", 8);
    // No Preferences was registered in the fixture's world, so Current gives one that lives in
    // memory only.
    EXPECT_FALSE(Preferences::Current().File().has_value());
    {
        engine::World other;
        engine::WorldScope otherScope(other);
        EXPECT_FALSE(Preferences::Current().HasKey("chatSize"));
        // Current has already been used in this world, yet the object put in here is the one that
        // the next lines get; the Save reaching the file shows it.
        other.registry().Emplace<Preferences>(file);
        Preferences::Current().SetInt("chatSize", 2);
        ASSERT_TRUE(Preferences::Current().Save());
    }
    // The inner scope has ended, so Current is the fixture's own again, untouched by the value set
    // in the other world.
    EXPECT_EQ(Preferences::Current().GetInt("chatSize", 0), 8);
    EXPECT_EQ(Preferences(file).GetInt("chatSize", 0), 2);
}

namespace {

// A component that stores a value at the moment the world tells it of a change of state.
class StoresOnCallback : public engine::Component {
protected:
    // Stores 1 or 0, so the test's default of -1 can only mean that nothing was saved.
    void OnApplicationPause(bool paused) override { Preferences::Current().SetInt("paused", paused ? 1 : 0); }
    void OnApplicationFocus(bool focused) override { Preferences::Current().SetInt("focused", focused ? 1 : 0); }
    void OnDestroy() override { Preferences::Current().SetInt("destroyed", 1); }
};

}  // namespace

TEST_F(PreferencesTest, TheWorldSavesAtPauseFocusLossAndQuitWithWhatComponentsStoredThen) {
    world.registry().Emplace<Preferences>(file);
    engine::GameObject::Create("Settings").AddComponent<StoresOnCallback>();
    // Opens the file anew at each call and so sees only what is on the disk at that moment.
    const auto stored = [this](const char* key) { return Preferences(file).GetInt(key, -1); };

    // The component stores values in both of these callbacks, so there is something to save, and
    // still no file may appear.
    world.SimulatePause(false);
    world.SimulateFocus(true);
    EXPECT_FALSE(fs::exists(file)) << "resuming and gaining focus save nothing";
    world.SimulatePause(true);
    // The value was set inside the pause callback itself, so the save must come after the
    // components have been told.
    EXPECT_EQ(stored("paused"), 1);
    world.SimulateFocus(false);
    EXPECT_EQ(stored("focused"), 0);
    Preferences::Current().SetInt("volume", 40);
    world.SimulateQuit();
    EXPECT_EQ(stored("volume"), 40);
    // OnDestroy stored this one, so at quit the save has to follow the destruction of the
    // components.
    EXPECT_EQ(stored("destroyed"), 1);
}

// A Save leaves the file alone only while it holds exactly what would be written: anything that
// changed the values or the file since this object last read or wrote it makes it write again.
TEST_F(PreferencesTest, ASaveRewritesTheFileUnlessItHoldsTheseValuesAlready) {
    // A new inode is the sign of a rewrite, which holds as long as a Save puts a new file in place
    // of the old one. A missing file gives 0, so writing it again after a removal counts as a
    // change too.
    const auto inodeOf = [](const fs::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    struct Case {
        const char* name;
        // Between the first Save (or the load) and the Save that is watched.
        std::function<void(Preferences&, const fs::path&)> between;
        bool rewritten;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Preferences&, const fs::path&) {}, false},
        {"the same value set again", [](Preferences& p, const fs::path&) { p.SetInt("chatSize", 3); }, false},
        {"a value changed", [](Preferences& p, const fs::path&) { p.SetInt("chatSize", 4); }, true},
        {"a key deleted", [](Preferences& p, const fs::path&) { p.DeleteKey("language"); }, true},
        {"the file removed", [](Preferences&, const fs::path& f) { fs::remove(f); }, true},
        {"the file replaced by another program",
         [](Preferences&, const fs::path& f) { ASSERT_TRUE(engine::WriteFileAtomically(f, "{}")); }, true},
        {"the file's rights widened", [](Preferences&, const fs::path& f) { ::chmod(f.c_str(), 0644); }, true},
    };
    // What the file holds can be known from having written it or from having read it; each case is
    // tried from both starts.
    for (const bool fromLoad : {false, true}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (fromLoad ? ", after a load" : ", after a save"));
            fs::remove(file);
            std::optional<Preferences> prefs;
            prefs.emplace(file);
            prefs->SetInt("chatSize", 3);
            prefs->SetString("language", "en");
            ASSERT_TRUE(prefs->Save());
            // Destroys the object that saved and builds one that knows the file only from loading
            // it.
            if (fromLoad) prefs.emplace(file);
            const std::string before = Read(file);

            row.between(*prefs, file);
            // Taken after the row's own action, so a file that the row itself replaced is not
            // mistaken for the work of the Save.
            const ino_t between = inodeOf(file);
            ASSERT_TRUE(prefs->Save());
            EXPECT_FALSE(prefs->HasUnsavedChanges());
            // The Save reports success either way, so only the inode tells whether it wrote.
            EXPECT_EQ(inodeOf(file) != between, row.rewritten);
            if (!row.rewritten) EXPECT_EQ(Read(file), before);
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            // For the row that widened the rights to 0644, this shows that the rewrite brought
            // 0600 back.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            Preferences reread(file);
            EXPECT_EQ(reread.GetInt("chatSize", 0), prefs->GetInt("chatSize", 0));
            EXPECT_EQ(reread.GetString("language"), prefs->GetString("language"));
        }
    }
}

// A file in another layout than the one written (here without indentation) is rewritten by the
// first Save even when the values are the same, as every Save did before.
TEST_F(PreferencesTest, AFileInAnotherLayoutIsRewrittenByTheFirstSave) {
    Write(file, R"({"format":1,"values":{"chatSize":{"int":3}}})");
    Preferences prefs(file);
    ASSERT_TRUE(prefs.Save());
    // The layout is spelt out in full: an indentation of two spaces and a newline at the end. A
    // change to how the file is written shows up here.
    EXPECT_EQ(Read(file), "{\n  \"format\": 1,\n  \"values\": {\n    \"chatSize\": {\n      \"int\": 3\n    }\n  }\n}\n");
}
