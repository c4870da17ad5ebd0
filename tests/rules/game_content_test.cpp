// Loading content: the defaults of missing fields, errors that name file, entry and field, the
// readers of type-tagged kinds, and the shipped content folder in full.
#include "rules/game_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "engine/game_object.h"
#include "engine/object_template.h"
#include "rules/enum_names.h"
#include "rules/game_constants.h"
#include "rules/hero_manager.h"
#include "rules/set_effects.h"
#include "support/language_world.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using nlohmann::json;

// A small content set in which every kind refers to another.
ContentDocuments SmallContent() {
    // The documents are built in memory under the file-name constants, so a test can alter one
    // value before loading. Entries refer to one another by id or name across the lists, and the
    // loader has to turn those into pointers.
    ContentDocuments documents;
    documents.files[ContentDocuments::kPassiveSkillsFile] = json::parse(R"({"passiveSkills": [
        {"id": "tough", "type": "PassiveToughBody", "baseHPBonus": 8}]})");
    // The order matters, because the Skill helper and the expected messages address entries by
    // position: 0 is PowerShot, 1 is ToughBody, 2 is Meteor. PowerShot's first level effect leaves
    // decimalPlaces out and its second sets 2, so one skill shows both the default and a read
    // value.
    documents.files[ContentDocuments::kSkillsFile] = json::parse(R"({"skills": [
        {"skillId": "PowerShot", "skillName": "강사격", "levelEffects": [
            {"effectType": "MultiHitCount", "baseValue": 2},
            {"effectType": "StunDuration", "baseValue": 1, "decimalPlaces": 2}]},
        {"skillId": "ToughBody", "skillName": "강철 육체", "skillType": "Passive", "passiveSkill": "tough"},
        {"skillId": "Meteor", "skillName": "메테오", "elementType": "Fire"}]})");
    // procChance is left out while effectIndex is given, so the same effect can show a default of
    // 25 next to the 3 that was read.
    documents.files[ContentDocuments::kSetEffectsFile] = json::parse(R"({"setEffects": [
        {"id": "proc", "type": "SetEffectCriticalProc", "procSkillData": "Meteor", "effectIndex": 3}]})");
    // There are exactly two items, so an entry appended by a bad-content row becomes items[2] in
    // the expected message. Item 101 leaves its rarity out to show the default.
    documents.files[ContentDocuments::kItemsFile] = json::parse(R"({"items": [
        {"itemUniqueId": 101, "itemName": "철 검", "equipmentSlot": "MainWeapon", "physicalAttack": 10},
        {"itemUniqueId": 102, "itemName": "철 투구", "equipmentSlot": "Helmet", "rarity": "Rare"}]})");
    documents.files[ContentDocuments::kItemSetsFile] = json::parse(R"({"itemSets": [
        {"setType": "Novice", "setName": "초보 세트", "itemIds": [101, 102],
         "setBonuses": [{"requiredPieces": 2, "bonusSTR": 3, "setEffects": ["proc"]}]}]})");
    // Only PowerShot states a goldCost. The ToughBody entry holds nothing but its skillId, so its
    // other fields must come from defaults.
    documents.files[ContentDocuments::kHeroSkillTablesFile] = json::parse(R"({"heroSkillTables": [
        {"id": "hunter", "learnableSkills": [{"skillId": "PowerShot", "goldCost": 2000}, {"skillId": "ToughBody"}]}]})");
    // Hero 1 has a motionConfig with an attack count of 0, to trigger the correction to 1, and no
    // combatBehavior. Hero 2 has an empty combatBehavior object and neither skillData nor
    // motionConfig. Between them they separate an absent object, which stays null, from an empty
    // one, which is created with defaults.
    documents.files[ContentDocuments::kHeroesFile] = json::parse(R"({"heroStatusBarPrefab": "ui/bar",
        "classIcons": [{"heroClass": "Hunter", "icon": "icons/hunter"}],
        "heroes": [{"heroUniqueId": 1, "displayName": "사냥꾼", "heroClass": "Hunter", "heroRarity": "Rare",
                    "skillData": "hunter", "motionConfig": {"attackMotionCount": 0, "skillMotionCount": 2}},
                   {"heroUniqueId": 2, "displayName": "전사", "heroClass": "Warrior", "heroRarity": "Common",
                    "combatBehavior": {}}]})");
    return documents;
}

// The numbers expected here are mostly the initial values of the C++ objects, not values from the
// documents. Changing such a default in a class changes what existing content means and has to be
// matched here.
TEST(GameContent, MissingFieldsTakeTheDefaultsOfNewObjects) {
    const GameContent content = LoadGameContent(SmallContent());

    const auto shot = content.FindSkill(SkillId::PowerShot);
    // ASSERT stops the test at a null pointer, since the lines after it dereference the skill; the
    // EXPECT checks that follow let the remaining fields be reported too.
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->skillType, SkillType::Active);
    EXPECT_EQ(shot->targetType, SkillTargetType::Self);
    EXPECT_EQ(shot->damageType, SkillDamageType::Magic);
    EXPECT_EQ(shot->mpCostReductionType, ReductionType::Percentage);
    EXPECT_EQ(shot->cooldown, 5.0f);
    EXPECT_EQ(shot->range, 5.0f);
    EXPECT_EQ(shot->valueType, SkillValueType::Multiplier);
    EXPECT_EQ(shot->skillSoundIndex, -1);
    EXPECT_EQ(shot->soundPosition, SoundPlayPosition::Target);
    EXPECT_EQ(shot->effectSpawnYOffset, 0.5f);
    EXPECT_EQ(shot->skillHitEffectIndex, -1);
    EXPECT_EQ(shot->hitEffectYOffset, 1.0f);
    EXPECT_EQ(shot->aiPriority, 1.0f);
    ASSERT_EQ(shot->levelEffects.size(), 2u);
    EXPECT_EQ(shot->levelEffects[0].scalingType, ReductionType::Absolute);
    EXPECT_EQ(shot->levelEffects[0].decimalPlaces, 1);
    // The suffix is compared with the named constant, so the test holds whatever text that
    // constant contains.
    EXPECT_EQ(shot->levelEffects[0].unitSuffix, SkillLevelEffect::kDefaultText);
    EXPECT_EQ(shot->levelEffects[1].decimalPlaces, 2);

    // The map hands out the passive through a more general pointer. The cast succeeds only if the
    // type tag in the document made the loader create a PassiveToughBody.
    const auto tough = std::dynamic_pointer_cast<const PassiveToughBody>(content.passiveSkills.at("tough"));
    ASSERT_NE(tough, nullptr);
    EXPECT_EQ(tough->baseHPBonus, 8.0f);
    EXPECT_EQ(tough->baseDefenseBonus, 1);
    EXPECT_EQ(tough->defensePerLevel, 0.5f);
    // Comparing shared pointers compares addresses, so this proves that the skill holds the loaded
    // passive itself and not an equal copy.
    EXPECT_EQ(content.FindSkill(SkillId::ToughBody)->passiveSkill, tough);

    const ItemData* sword = content.FindItem(101);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->rarity, ItemRarity::Normal);
    EXPECT_EQ(sword->maxEnhanceLevel, 10);
    EXPECT_FALSE(sword->globalAcquisitionNotification);

    // The lookup goes through the hero's skill table by skill id, and this entry gave only the id,
    // so the four values below are all defaults.
    const LearnableSkill* learnable = content.heroSkillTables.at("hunter")->GetLearnableSkill(SkillId::ToughBody);
    ASSERT_NE(learnable, nullptr);
    EXPECT_EQ(learnable->requiredAccountLevel, 1);
    EXPECT_EQ(learnable->goldCost, 1000);
    EXPECT_EQ(learnable->maxSkillLevel, 10);
    EXPECT_EQ(learnable->minSuccessRate, 30.0f);

    const HeroInfo* hunter = content.FindHero(1);
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->heroElement, ElementType::None);
    EXPECT_EQ(hunter->hitEffectYOffset, 1.0f);
    // The key is absent for hero 1, so the pointer stays empty after loading. A null here is a
    // normal state for code that reads the content before a catalogue has filled it in.
    EXPECT_FALSE(hunter->combatBehavior) << "made by class when the catalogue starts";
    ASSERT_TRUE(hunter->motionConfig);
    EXPECT_EQ(hunter->motionConfig->attackMotionCount, 1) << "a count of 0 is validated to 1";
    // The motion index counts from 0 while the animation names count from 1, so index 1 gives
    // "Skill2", the last of the two skill motions configured.
    EXPECT_EQ(hunter->motionConfig->GetSkillAnimation(1), "Skill2");
    const HeroInfo* warrior = content.FindHero(2);
    EXPECT_FALSE(warrior->skillData);
    EXPECT_FALSE(warrior->motionConfig);
    // An empty JSON object is enough to create the behaviour, and the range of 5 then comes from
    // its default.
    ASSERT_TRUE(warrior->combatBehavior);
    EXPECT_EQ(warrior->combatBehavior->soloAttackRange, 5.0f);
}

// Equality in this test means the same object. If the loader made copies while linking, the values
// would still match but these comparisons would fail.
TEST(GameContent, ReferencesAreTheLoadedObjects) {
    const GameContent content = LoadGameContent(SmallContent());
    const auto meteor = content.FindSkill(SkillId::Meteor);

    // at() throws on an empty list, so a set or tier that failed to load ends the test with an
    // error instead of undefined behaviour.
    const auto& tier = content.itemSets.at(0).setBonuses.at(0);
    ASSERT_EQ(tier.setEffects.size(), 1u);
    EXPECT_EQ(tier.setEffects[0], content.setEffects.at("proc"));
    // The tier stores its effects by base pointer, so the cast is needed to reach the proc fields,
    // and it also confirms the class picked by the type tag.
    const auto* proc = dynamic_cast<const SetEffectCriticalProc*>(tier.setEffects[0].get());
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->procSkillData, meteor);
    EXPECT_EQ(proc->id, "proc");
    EXPECT_EQ(proc->effectIndex, 3);
    EXPECT_EQ(proc->procChance, 25.0f);

    const HeroInfo* hunter = content.FindHero(1);
    EXPECT_EQ(hunter->skillData, content.heroSkillTables.at("hunter"));
    // This follows the whole chain from hero to skill table to learnable entry to skill. The
    // document gives the entry only a skill name, so the pointer must have been filled in from the
    // loaded skills.
    EXPECT_EQ(hunter->skillData->GetLearnableSkill(SkillId::PowerShot)->skillData,
              content.FindSkill(SkillId::PowerShot));
    EXPECT_EQ(content.classIcons.at(0).icon, "icons/hunter");
    EXPECT_EQ(content.heroStatusBarPrefab, "ui/bar");
}

// One row of the bad-content table: an edit that spoils otherwise valid documents, and the text
// the resulting error must contain.
struct BadContent {
    const char* name;
    std::function<void(ContentDocuments&)> change;
    // Each part is searched for separately, so a row can check the location and the explanation
    // without fixing the words between them.
    std::vector<std::string> messageParts;
};

// These helpers return references, so an assignment through them edits the documents in place. The
// index must already exist: on a mutable JSON array, operator[] past the end grows the array with
// nulls instead of failing, which would spoil the documents in a different way than the row
// intends.
json& Skill(ContentDocuments& d, std::size_t i) { return d.files[ContentDocuments::kSkillsFile]["skills"][i]; }
json& Hero(ContentDocuments& d, std::size_t i) { return d.files[ContentDocuments::kHeroesFile]["heroes"][i]; }
json& Set(ContentDocuments& d) { return d.files[ContentDocuments::kItemSetsFile]["itemSets"][0]; }

// A message runs from the file to the list position, the entry's id in brackets and the field
// path, as in skills[0] (PowerShot) with levelEffects[1].decimalPlaces. The id in brackets is the
// one after the edit: renaming Meteor to PowerShot gives skills[2] (PowerShot). Where an id is
// missing or not usable the position still identifies the entry, as for items[2].
const std::vector<BadContent> kBadContent = {
    {"misspelt field",
     [](auto& d) { Skill(d, 0)["cooldwn"] = 3; },
     {"skills.json: skills[0] (PowerShot): field \"cooldwn\": unknown field"}},
    {"text for a number",
     [](auto& d) { Skill(d, 0)["cooldown"] = "five"; },
     {"skills.json: skills[0] (PowerShot): field \"cooldown\": expected a number"}},
    {"fraction for a whole number",
     [](auto& d) { Skill(d, 0)["mpCost"] = 2.5; },
     {"field \"mpCost\": expected a whole number"}},
    {"whole number out of range",
     [](auto& d) { Skill(d, 0)["mpCost"] = 5000000000LL; },
     {"field \"mpCost\"", "out of range"}},
    {"unknown enumeration name",
     [](auto& d) { Skill(d, 2)["elementType"] = "Water"; },
     {"skills[2] (Meteor): field \"elementType\": unknown name \"Water\"", "None, Fire, Ice, Lightning, Chaos"}},
    {"missing name",
     [](auto& d) { Skill(d, 2).erase("skillName"); },
     {"skills[2] (Meteor): field \"skillName\": missing"}},
    {"empty name", [](auto& d) { Skill(d, 2)["skillName"] = ""; }, {"field \"skillName\": must not be empty"}},
    {"bad field of a nested record",
     [](auto& d) { Skill(d, 0)["levelEffects"][1]["decimalPlaces"] = -1; },
     {"skills[0] (PowerShot): field \"levelEffects[1].decimalPlaces\": must not be negative"}},
    {"unknown field of a nested record",
     [](auto& d) { Skill(d, 0)["levelEffects"][0]["maximum"] = 3; },
     {"field \"levelEffects[0].maximum\": unknown field"}},
    {"duplicate skill",
     [](auto& d) { Skill(d, 2)["skillId"] = "PowerShot"; },
     {"skills[2] (PowerShot): field \"skillId\": the skill PowerShot is already defined"}},
    {"unknown passive effect",
     [](auto& d) { Skill(d, 1)["passiveSkill"] = "iron"; },
     {"skills[1] (ToughBody): field \"passiveSkill\": no passive skill \"iron\" in passive_skills.json"}},
    {"unknown passive type",
     [](auto& d) { d.files[ContentDocuments::kPassiveSkillsFile]["passiveSkills"][0]["type"] = "PassiveIron"; },
     {"passive_skills.json: passiveSkills[0] (tough): field \"type\": unknown passive skill type \"PassiveIron\""}},
    {"field of another passive type",
     [](auto& d) { d.files[ContentDocuments::kPassiveSkillsFile]["passiveSkills"][0]["baseMaxMPBonus"] = 2; },
     {"passiveSkills[0] (tough): field \"baseMaxMPBonus\": unknown field"}},
    {"proc skill not loaded",
     [](auto& d) { d.files[ContentDocuments::kSetEffectsFile]["setEffects"][0]["procSkillData"] = "Strike"; },
     {"set_effects.json: setEffects[0] (proc): field \"procSkillData\": no skill Strike in skills.json"}},
    {"duplicate hero",
     [](auto& d) { Hero(d, 1)["heroUniqueId"] = 1; },
     {"heroes.json: heroes[1] (1): field \"heroUniqueId\": the id 1 is already used by heroes.json: heroes[0] (1)"}},
    {"hero without class",
     [](auto& d) { Hero(d, 1).erase("heroClass"); },
     {"heroes[1] (2): field \"heroClass\": missing"}},
    {"unknown skill table",
     [](auto& d) { Hero(d, 1)["skillData"] = "warrior"; },
     {"heroes[1] (2): field \"skillData\": no skill table \"warrior\" in hero_skill_tables.json"}},
    {"unknown field of the motion configuration",
     [](auto& d) { Hero(d, 0)["motionConfig"]["attackCount"] = 2; },
     {"heroes[0] (1): field \"motionConfig.attackCount\": unknown field"}},
    {"learnable skill not loaded",
     [](auto& d) {
         // Strike is a name the skill enumeration accepts but SmallContent does not define. The
         // error is therefore about a skill that is not loaded, unlike the unknown name Water in
         // an earlier row.
         d.files[ContentDocuments::kHeroSkillTablesFile]["heroSkillTables"][0]["learnableSkills"][0]["skillId"] =
             "Strike";
     },
     {"hero_skill_tables.json: heroSkillTables[0] (hunter): field \"learnableSkills[0].skillId\": no skill Strike"}},
    {"set piece not an item",
     [](auto& d) { Set(d)["itemIds"].push_back(999); },
     {"item_sets.json: itemSets[0] (Novice): field \"itemIds\": no item 999 in items.json"}},
    {"item in two sets",
     [](auto& d) {
         // Starting from a copy of the valid set keeps its remaining fields acceptable, so only
         // the changes below decide which error appears.
         json second = Set(d);
         // A different set type keeps the new entry from being a second Novice set, which would be
         // another mistake than the one under test.
         second["setType"] = "ThunderGod";
         // Only 102 is shared with the first set, which lets the message name exactly that item
         // and its first owner.
         second["itemIds"] = json::array({102});
         second["setBonuses"] = json::array();
         d.files[ContentDocuments::kItemSetsFile]["itemSets"].push_back(second);
     },
     {"itemSets[1] (ThunderGod): field \"itemIds\": item 102 already belongs to item_sets.json: itemSets[0] (Novice)"}},
    {"unknown set effect",
     [](auto& d) { Set(d)["setBonuses"][0]["setEffects"] = json::array({"storm"}); },
     {"itemSets[0] (Novice): field \"setBonuses[0].setEffects\": no set effect \"storm\" in set_effects.json"}},
    {"tier without pieces",
     [](auto& d) { Set(d)["setBonuses"][0]["requiredPieces"] = 0; },
     {"field \"setBonuses[0].requiredPieces\": must be at least 1"}},
    {"the set None",
     [](auto& d) { Set(d)["setType"] = "None"; },
     {"itemSets[0] (None): field \"setType\": None is not a set"}},
    {"entry that is not an object",
     [](auto& d) { d.files[ContentDocuments::kItemsFile]["items"].push_back(7); },
     {"items.json: items[2]: expected an object, got number"}},
    {"list that is not a list",
     [](auto& d) { d.files[ContentDocuments::kItemsFile]["items"] = json::object(); },
     {"items.json: field \"items\": expected a list"}},
    {"unknown top-level field",
     [](auto& d) { d.files[ContentDocuments::kHeroesFile]["hero"] = json::array(); },
     {"heroes.json: field \"hero\": unknown field"}},
    {"file that is not an object",
     [](auto& d) { d.files[ContentDocuments::kSkillsFile] = json::array(); },
     {"skills.json: expected an object, got array"}},
};

// All rows run in one test. A row passes only if loading throws a ContentError whose text contains
// each of the listed parts.
TEST(GameContent, BadContentNamesTheFileTheEntryAndTheField) {
    for (const BadContent& bad : kBadContent) {
        // The trace adds the row's name to any failure inside the loop, which otherwise would
        // point at the same line for all rows.
        SCOPED_TRACE(bad.name);
        // The documents are built anew for each row, so one row's edit cannot cause or hide the
        // error expected by the next.
        ContentDocuments documents = SmallContent();
        bad.change(documents);
        try {
            (void)LoadGameContent(documents);
            // This is reached only when the load returned normally. It records a failure without
            // leaving the loop, so later rows are still tried. An exception of another type is not
            // caught here and ends the test.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            for (const std::string& part : bad.messageParts) {
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what() << "\nlacks: " << part;
            }
        }
    }
}

TEST(GameContent, ReadingAFolderNamesAMissingOrBrokenFile) {
    testing_support::TempDir dir;
    // The loop binds to a member of the temporary, which keeps the whole temporary alive until the
    // loop ends. Each stream is also a temporary, destroyed at the end of its statement, so the
    // file is flushed and closed before anything reads it.
    for (const auto& [file, document] : SmallContent().files) std::ofstream(dir / file) << document.dump();
    // This first load shows that the folder is valid as written, so the failure further down comes
    // from the change made to it.
    EXPECT_EQ(LoadGameContent(dir.path()).heroes.size(), 2u);

    // Opening the stream truncates the existing file, leaving just an array that is never closed.
    std::ofstream(dir / ContentDocuments::kItemsFile) << R"({"items": [)";
    try {
        (void)LoadGameContent(dir.path());
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // A syntax error has no entry or field to point at, so the message is expected to carry
        // the file name alone.
        EXPECT_NE(std::string(e.what()).find("items.json: not valid JSON"), std::string::npos) << e.what();
    }
    std::filesystem::remove(dir / ContentDocuments::kHeroesFile);
    EXPECT_THROW((void)LoadGameContent(dir.path()), ContentError);
}

// A set effect of a higher layer, read under a tag the rules also know.
class CountingProc final : public SetEffectCriticalProc {
public:
    // The base class has no such field, so a value read from the document shows that the replacing
    // reader ran.
    int extra = 0;
};

TEST(GameContent, AReaderRegisteredForATagReplacesTheRulesOwn) {
    // Working on a copy of the default readers keeps the other tags readable and confines the
    // replacement to this test.
    ContentReaders readers = ContentReaders::Default();
    // Assigning under an existing tag overwrites its reader. The reader gets the entry and the
    // links to content already loaded, and returns the finished object.
    readers.setEffects["SetEffectCriticalProc"] = [](EntryReader& entry, const ContentLinks& links) {
        auto effect = std::make_shared<CountingProc>();
        // The fields of the base class are read by the shared function, which also resolves
        // procSkillData through the links. A derived reader then adds only its own fields.
        ReadFields(entry, links, *effect);
        // A field that no reader asks for is reported as unknown, so this call both fetches the
        // value and makes the key acceptable.
        entry.Read("extra", effect->extra);
        return effect;
    };
    ContentDocuments documents = SmallContent();
    documents.files[ContentDocuments::kSetEffectsFile]["setEffects"][0]["extra"] = 4;
    const GameContent content = LoadGameContent(documents, readers);
    const auto* proc = dynamic_cast<const CountingProc*>(content.setEffects.at("proc").get());
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->extra, 4);
    // The link to the skill is still resolved, so replacing a reader does not lose the base
    // behaviour.
    EXPECT_EQ(proc->procSkillData, content.FindSkill(SkillId::Meteor));

    EXPECT_THROW((void)LoadGameContent(documents), ContentError) << "the rules' reader knows no extra field";
}

// ---- The shipped content -----------------------------------------------------------------------

class ShippedContent : public testing::Test {
protected:
    // The folder is loaded once for the whole suite instead of once per test. The tests share the
    // result and must leave it unchanged, or their outcome would depend on the order they run in.
    static void SetUpTestSuite() {
        content = new GameContent(LoadGameContent(std::filesystem::path(HEROFIELD_CONTENT_DIR)));
    }
    static void TearDownTestSuite() {
        // The suite owns the object through a plain pointer, so it is deleted here after the last
        // test and the pointer is cleared.
        delete content;
        content = nullptr;
    }
    static GameContent* content;
};
GameContent* ShippedContent::content = nullptr;

// Lists the values of an enumeration by counting its names up from the first value. This relies on
// the values being consecutive: a first value of -1 with three names yields -1, 0 and 1. Tests
// loop over this list so that a newly added enumerator demands content without any change here.
template <typename E>
std::vector<E> AllOf() {
    std::vector<E> values;
    for (std::size_t i = 0; i < NamesOf<E>().size(); ++i) {
        // The index is made signed before the addition, so a first value below zero gives the
        // intended result and does not wrap around.
        values.push_back(static_cast<E>(static_cast<std::int64_t>(i) + FirstValueOf<E>));
    }
    return values;
}

// One check covers the three languages, so a failure tells which entry is incomplete but not which
// language is empty.
void ExpectThreeNames(const std::string& ko, const std::string& en, const std::string& ja, const std::string& what) {
    EXPECT_FALSE(ko.empty() || en.empty() || ja.empty()) << what << " lacks a name in a language";
}

// insert() reports false in its second member when the value is already in the set, so the failure
// names the repeated id.
TEST_F(ShippedContent, IdsAreUnique) {
    std::set<int> heroes;
    for (const HeroInfo& hero : content->heroes)
        EXPECT_TRUE(heroes.insert(hero.heroUniqueId).second) << hero.heroUniqueId;
    std::set<int> items;
    for (const ItemData& item : content->items)
        EXPECT_TRUE(items.insert(item.itemUniqueId).second) << item.itemUniqueId;
    std::set<SkillId> skills;
    for (const auto& skill : content->skills)
        EXPECT_TRUE(skills.insert(skill->skillId).second) << ToString(skill->skillId);
    std::set<ItemSetType> sets;
    for (const ItemSetData& set : content->itemSets)
        EXPECT_TRUE(sets.insert(set.setType).second) << ToString(set.setType);
}

TEST_F(ShippedContent, EveryClassInEveryRarityWithNamesInTheThreeLanguages) {
    // Collects the class and rarity pairs that occur. Several heroes may share a pair, since only
    // a missing one counts as an error.
    std::set<std::pair<HeroClass, HeroRarity>> seen;
    for (const HeroInfo& hero : content->heroes) {
        const std::string what = "hero " + std::to_string(hero.heroUniqueId);
        ExpectThreeNames(hero.displayName, hero.displayNameEn, hero.displayNameJp, what);
        EXPECT_TRUE(IsDefined(hero.heroElement)) << what;
        EXPECT_FALSE(hero.heroPrefab.empty()) << what;
        seen.emplace(hero.heroClass, hero.heroRarity);
    }
    // The loops run over the enumerations and not over the loaded heroes, because a gap in the
    // content can only be found from the list of what should be there.
    for (HeroClass heroClass : AllOf<HeroClass>()) {
        for (HeroRarity rarity : AllOf<HeroRarity>()) {
            EXPECT_TRUE(seen.contains({heroClass, rarity})) << ToString(heroClass) << " " << ToString(rarity);
        }
        const auto icon = std::find_if(content->classIcons.begin(), content->classIcons.end(),
                                       [&](const ClassIconInfo& i) { return i.heroClass == heroClass; });
        EXPECT_NE(icon, content->classIcons.end()) << "no icon for " << ToString(heroClass);
    }
    EXPECT_NE(content->FindHero(GameConstants::Hero::DEFAULT_HERO_ID), nullptr) << "the starter hero";
    EXPECT_FALSE(content->heroStatusBarPrefab.empty());
}

TEST_F(ShippedContent, EveryTemplateAHeroNamesExists) {
    // The templates are loaded separately from the game content. Hero entries refer to them by
    // plain name, so a misspelt name only shows when both are compared as here.
    const engine::TemplateLibrary templates =
        engine::TemplateLibrary::LoadDirectory(std::filesystem::path(HEROFIELD_CONTENT_DIR) / "templates");
    for (const HeroInfo& hero : content->heroes) {
        EXPECT_NE(templates.Find(hero.heroPrefab), nullptr)
            << "hero " << hero.heroUniqueId << " names template \"" << hero.heroPrefab << "\"";
    }
}

TEST_F(ShippedContent, EverySkillExistsIsReachableAndIsComplete) {
    // A skill counts as reachable if a hero skill table teaches it or a critical-proc set effect
    // casts it. Both sources are gathered before the main loop, which then checks each id against
    // the result.
    std::set<SkillId> reachable;
    for (const auto& [id, table] : content->heroSkillTables) {
        for (const auto& learnable : table->learnableSkills) {
            ASSERT_NE(learnable->skillData, nullptr) << id;
            reachable.insert(learnable->skillData->skillId);
        }
    }
    for (const auto& [id, effect] : content->setEffects) {
        // The cast gives null for other kinds of set effect, and those are skipped because they
        // contribute no skill here.
        if (const auto* proc = dynamic_cast<const SetEffectCriticalProc*>(effect.get())) {
            ASSERT_NE(proc->procSkillData, nullptr) << id;
            reachable.insert(proc->procSkillData->skillId);
        }
    }
    // Going through the ids of the enumeration, not the loaded skills, is what reveals an id
    // without an entry.
    for (SkillId id : AllOf<SkillId>()) {
        SCOPED_TRACE(ToString(id));
        const auto skill = content->FindSkill(id);
        ASSERT_NE(skill, nullptr);
        ExpectThreeNames(skill->skillName, skill->skillNameEn, skill->skillNameJp, "name");
        ExpectThreeNames(skill->description, skill->descriptionEn, skill->descriptionJp, "description");
        EXPECT_FALSE(skill->icon.empty());
        EXPECT_TRUE(reachable.contains(id)) << "neither learnable nor cast by a set effect";
        // The passive object and the skill type must agree in both directions: a passive skill
        // needs one, and any other skill must have none but needs an effect prefab, a valid
        // cooldown and a positive value.
        if (skill->skillType == SkillType::Passive) {
            EXPECT_NE(skill->passiveSkill, nullptr);
        } else {
            EXPECT_EQ(skill->passiveSkill, nullptr);
            EXPECT_FALSE(skill->skillEffectPrefab.empty());
            // Level 1 with no reduction is the plain starting case, and even there the result may
            // not fall below the minimum cooldown.
            EXPECT_GE(skill->CalculateCooldown(1, 0.0f), SkillData::kMinCooldown);
            EXPECT_GT(skill->CalculateValue(1, Stats()), 0.0f);
        }
        for (const SkillLevelEffect& effect : skill->levelEffects) {
            EXPECT_GT(effect.CalculateValue(1), 0.0f) << "a level effect that does nothing at level 1";
        }
    }
    // The loop has already found an entry for each id, so an equal count leaves no room for
    // surplus entries.
    EXPECT_EQ(content->skills.size(), static_cast<std::size_t>(kSkillIdCount));
}

TEST_F(ShippedContent, HeroesListSkillsTheirMotionsCanPlay) {
    for (const HeroInfo& hero : content->heroes) {
        SCOPED_TRACE("hero " + std::to_string(hero.heroUniqueId));
        // Shipped heroes need both objects, although the loader accepts heroes without them.
        // ASSERT is used because the loop below dereferences both.
        ASSERT_NE(hero.skillData, nullptr);
        ASSERT_TRUE(hero.motionConfig);
        EXPECT_FALSE(hero.skillData->learnableSkills.empty());
        for (const auto& learnable : hero.skillData->learnableSkills) {
            // The motion index counts from 0, so it must stay below the count: a hero with two
            // skill motions may use 0 and 1.
            EXPECT_LT(learnable->skillMotionIndex, hero.motionConfig->skillMotionCount)
                << ToString(learnable->skillData->skillId);
            EXPECT_GE(learnable->skillMotionIndex, 0);
        }
    }
}

TEST_F(ShippedContent, ItemsForEverySlotInEveryRarityAndSetsOfRealItems) {
    std::set<std::pair<EquipmentSlot, ItemRarity>> seen;
    for (const ItemData& item : content->items) {
        ExpectThreeNames(item.itemName, item.itemNameEn, item.itemNameJp, "item " + std::to_string(item.itemUniqueId));
        EXPECT_GT(item.GetItemScore(), 0) << item.itemUniqueId;
        // As with the heroes, the pairs that occur are collected first and compared with all slot
        // and rarity combinations afterwards.
        seen.emplace(item.equipmentSlot, item.rarity);
    }
    for (EquipmentSlot slot : AllOf<EquipmentSlot>()) {
        for (ItemRarity rarity : AllOf<ItemRarity>()) {
            EXPECT_TRUE(seen.contains({slot, rarity})) << ToString(slot) << " " << ToString(rarity);
        }
    }
    // Only the number of pouch prefabs is compared, one for each rarity name, so adding a rarity
    // also requires another prefab.
    EXPECT_EQ(content->itemPouchPrefabs.size(), NamesOf<ItemRarity>().size());

    std::set<ItemSetType> sets;
    for (const ItemSetData& set : content->itemSets) {
        SCOPED_TRACE(ToString(set.setType));
        sets.insert(set.setType);
        ExpectThreeNames(set.setName, set.setNameEn, set.setNameJp, "set");
        for (int id : set.itemIds) EXPECT_NE(content->FindItem(id), nullptr) << id;
        for (const ItemSetBonus& tier : set.setBonuses) {
            // A tier that asks for more pieces than the set lists could not be reached: with two
            // item ids, requiredPieces may be at most 2.
            EXPECT_LE(tier.requiredPieces, static_cast<int>(set.itemIds.size()));
            for (const auto& effect : tier.setEffects) {
                ExpectThreeNames(effect->effectName, effect->effectNameEn, effect->effectNameJp, effect->id);
            }
        }
    }
    for (ItemSetType type : AllOf<ItemSetType>()) {
        // None stands for having no set, and the loader refuses it as a setType, so no entry can
        // be demanded for it.
        if (type != ItemSetType::None) {
            EXPECT_TRUE(sets.contains(type)) << ToString(type);
        }
    }
}

// Checks the content through the component that serves it at run time, which adds base stats and
// combat behaviour to what the files give.
TEST_F(ShippedContent, TheCatalogueBuildsEveryHero) {
    testing_support::LanguageWorld world;
    // The content is installed before the manager is added, because the manager is expected to
    // hold its heroes as soon as it exists. A copy is installed, so the world never shares
    // ownership of the suite's own object.
    GameContent::Install(world.world, std::make_shared<const GameContent>(*content));
    const HeroManager& catalogue = engine::GameObject::Create("catalogue").AddComponent<HeroManager>();
    ASSERT_EQ(catalogue.GetHeroCount(), static_cast<int>(content->heroes.size()));
    for (const HeroInfo& hero : catalogue.GetAllHeroes()) {
        SCOPED_TRACE("hero " + std::to_string(hero.heroUniqueId));
        ASSERT_NE(hero.BaseStats(), nullptr);
        // The files may leave the behaviour out, in which case the catalogue has to supply one by
        // class. After that it must be present for each hero.
        ASSERT_NE(hero.CombatBehavior(), nullptr);
        EXPECT_GT(catalogue.CalculateHeroCombatPower(hero.heroUniqueId, 0), 0);
        // Enhancing must pay off: the power at level 10 has to be strictly greater than at level
        // 0, not merely equal.
        EXPECT_LT(catalogue.CalculateHeroCombatPower(hero.heroUniqueId, 0),
                  catalogue.CalculateHeroCombatPower(hero.heroUniqueId, 10));
        EXPECT_FALSE(catalogue.GetClassIcon(hero.heroClass).empty());
    }
}

}  // namespace
}  // namespace game
