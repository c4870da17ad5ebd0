// Reading and running the reference vectors.
#include "support/reference_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace testing_support {

// Turns rows of JSON reference data into game structs and runs each row against the handler
// registered for its operation. RunReferenceRows reads the files line by line, feeds a row's
// listed random draws to a scripted generator and passes the row's input and expected output to
// the handler. The converters above it build stats and items from such JSON, and ExpectUnitStats
// compares a computed result with an expected one. They differ in strictness: those reading
// through at() throw when a key is missing, while ReadUnitStats and ItemOf leave the field as it
// was. An exception thrown inside a handler becomes a test failure for that row, and the run goes
// on.
game::Stats StatsOf(const json& j) {
    return game::Stats(j.at("STR").get<int>(), j.at("DEX").get<int>(), j.at("CON").get<int>(), j.at("INT").get<int>(),
                 j.at("WIS").get<int>());
}

std::vector<int> IntsOf(const json& j) { return j.get<std::vector<int>>(); }

// Overwrites just the fields whose keys are present, so whatever `s` held before survives for the
// others. It returns void because the ASSERT_EQ below needs a void function to return from.
void ReadUnitStats(const json& j, game::UnitStats& s) {
    auto i = [&](const char* key, int& field) {
        if (j.contains(key)) field = j[key].get<int>();
    };
    auto f = [&](const char* key, float& field) {
        if (j.contains(key)) field = F(j[key]);
    };
    i("MaxHP", s.MaxHP);
    i("MaxMP", s.MaxMP);
    i("PhysicalAttack", s.PhysicalAttack);
    i("MagicalAttack", s.MagicalAttack);
    i("AC", s.AC);
    i("MR", s.MR);
    i("HitBonus", s.HitBonus);
    i("DamageBonus", s.DamageBonus);
    f("HPRegen", s.HPRegen);
    f("MPRegen", s.MPRegen);
    f("MoveSpeed", s.MoveSpeed);
    f("CriticalChance", s.CriticalChance);
    f("CriticalDamage", s.CriticalDamage);
    f("AttackSpeed", s.AttackSpeed);
    f("Evasion", s.Evasion);
    f("Accuracy", s.Accuracy);
    f("PenetrationRate", s.PenetrationRate);
    f("DamageReduction", s.DamageReduction);
    f("CooldownReduction", s.CooldownReduction);
    if (j.contains("MainElement")) s.MainElement = EnumOf<game::ElementType>(j["MainElement"]);
    if (j.contains("ElementalResist")) {
        const auto values = IntsOf(j["ElementalResist"]);
        // A wrong count leaves this function before the copy, which would otherwise run past the
        // fixed-size array or fill it partly. Only this function ends: the caller carries on with
        // the fields read so far, and the test is marked failed.
        ASSERT_EQ(values.size(), game::kElementCount);
        std::copy(values.begin(), values.end(), s.ElementalResist.begin());
    }
}

game::UnitStats UnitStatsOf(const json& j) {
    game::UnitStats s;
    ReadUnitStats(j, s);
    return s;
}

// Keys missing from `expected` are still compared, against the defaults of a fresh UnitStats. A
// row must therefore list every field whose result differs from its default. The floats are
// compared for exact equality, with no tolerance, so even reordering a formula's arithmetic can
// fail a row.
void ExpectUnitStats(const json& expected, const game::UnitStats& actual) {
    game::UnitStats want;
    ReadUnitStats(expected, want);
    EXPECT_EQ(want.MaxHP, actual.MaxHP);
    EXPECT_EQ(want.MaxMP, actual.MaxMP);
    EXPECT_EQ(want.PhysicalAttack, actual.PhysicalAttack);
    EXPECT_EQ(want.MagicalAttack, actual.MagicalAttack);
    EXPECT_EQ(want.AC, actual.AC);
    EXPECT_EQ(want.MR, actual.MR);
    EXPECT_EQ(want.HitBonus, actual.HitBonus);
    EXPECT_EQ(want.DamageBonus, actual.DamageBonus);
    EXPECT_EQ(want.HPRegen, actual.HPRegen);
    EXPECT_EQ(want.MPRegen, actual.MPRegen);
    EXPECT_EQ(want.MoveSpeed, actual.MoveSpeed);
    EXPECT_EQ(want.CriticalChance, actual.CriticalChance);
    EXPECT_EQ(want.CriticalDamage, actual.CriticalDamage);
    EXPECT_EQ(want.AttackSpeed, actual.AttackSpeed);
    EXPECT_EQ(want.Evasion, actual.Evasion);
    EXPECT_EQ(want.Accuracy, actual.Accuracy);
    EXPECT_EQ(want.PenetrationRate, actual.PenetrationRate);
    EXPECT_EQ(want.DamageReduction, actual.DamageReduction);
    EXPECT_EQ(want.MainElement, actual.MainElement);
    EXPECT_EQ(want.ElementalResist, actual.ElementalResist);
    EXPECT_EQ(want.CooldownReduction, actual.CooldownReduction);
}

// Every key is required here, unlike in ReadUnitStats: a missing one throws instead of quietly
// leaving a default.
game::EquipmentSpecialStats SpecialStatsOf(const json& j) {
    game::EquipmentSpecialStats s;
    s.CriticalChance = F(j.at("CriticalChance"));
    s.CriticalDamage = F(j.at("CriticalDamage"));
    s.HPRegen = F(j.at("HPRegen"));
    s.MPRegen = F(j.at("MPRegen"));
    s.AttackSpeed = F(j.at("AttackSpeed"));
    s.HitBonus = j.at("HitBonus").get<int>();
    s.DamageBonus = j.at("DamageBonus").get<int>();
    s.Evasion = F(j.at("Evasion"));
    s.CooldownReduction = F(j.at("CooldownReduction"));
    s.PenetrationRate = F(j.at("PenetrationRate"));
    s.DamageReduction = F(j.at("DamageReduction"));
    s.MoveSpeed = F(j.at("MoveSpeed"));
    s.MaxHPBonus = j.at("MaxHPBonus").get<int>();
    s.MaxMPBonus = j.at("MaxMPBonus").get<int>();
    s.MaxHPPercent = F(j.at("MaxHPPercent"));
    s.MaxMPPercent = F(j.at("MaxMPPercent"));
    const auto resist = IntsOf(j.at("ElementalResist"));
    std::copy(resist.begin(), resist.end(), s.ElementalResist.begin());
    return s;
}

// Rows name just the item properties that matter to them; the rest keep the defaults of ItemData.
game::ItemData ItemOf(const json& j) {
    game::ItemData item;
    if (j.contains("rarity")) item.rarity = EnumOf<game::ItemRarity>(j["rarity"]);
    if (j.contains("equipmentSlot")) item.equipmentSlot = EnumOf<game::EquipmentSlot>(j["equipmentSlot"]);
    ReadIf(j, "physicalAttack", item.physicalAttack);
    ReadIf(j, "magicalAttack", item.magicalAttack);
    ReadIf(j, "damageBonus", item.damageBonus);
    ReadIf(j, "physicalDefense", item.physicalDefense);
    ReadIf(j, "magicResist", item.magicResist);
    ReadIf(j, "STR", item.STR);
    ReadIf(j, "INT", item.INT);
    ReadIf(j, "hitBonus", item.hitBonus);
    ReadIf(j, "resistFire", item.resistFire);
    ReadIf(j, "resistIce", item.resistIce);
    ReadIf(j, "resistLightning", item.resistLightning);
    ReadIf(j, "resistChaos", item.resistChaos);
    ReadIf(j, "DEX", item.DEX);
    ReadIf(j, "CON", item.CON);
    ReadIf(j, "WIS", item.WIS);
    ReadIf(j, "maxHPBonus", item.maxHPBonus);
    ReadIf(j, "maxMPBonus", item.maxMPBonus);
    ReadIf(j, "maxEnhanceLevel", item.maxEnhanceLevel);
    ReadIf(j, "itemUniqueId", item.itemUniqueId);
    ReadIf(j, "criticalChance", item.criticalChance);
    ReadIf(j, "criticalDamage", item.criticalDamage);
    ReadIf(j, "HPRegen", item.HPRegen);
    ReadIf(j, "MPRegen", item.MPRegen);
    ReadIf(j, "evasion", item.evasion);
    ReadIf(j, "damageReduction", item.damageReduction);
    ReadIf(j, "attackSpeed", item.attackSpeed);
    ReadIf(j, "penetrationRate", item.penetrationRate);
    ReadIf(j, "cooldownReduction", item.cooldownReduction);
    ReadIf(j, "moveSpeed", item.moveSpeed);
    ReadIf(j, "maxHPPercent", item.maxHPPercent);
    ReadIf(j, "maxMPPercent", item.maxMPPercent);
    return item;
}

namespace {

// A value no formula draws; a row whose formula consumed it drew more than the row lists.
constexpr double kSentinelDraw = -1.0;

}  // namespace

void RunReferenceRows(const std::string& directory, const std::vector<std::string>& files,
                      const std::map<std::string, RowHandler>& handlers) {
    // Counted across all the files together, so an operation may appear in any one of them.
    std::map<std::string, int> rowsRun;
    for (const std::string& file : files) {
        const std::string path = directory + "/" + file;
        std::ifstream input(path);
        ASSERT_TRUE(input) << "cannot open " << path;
        std::string text;
        // The increment sits in the loop header, so blank and skipped lines count too and the
        // number in the trace matches the file.
        for (int line = 1; std::getline(input, text); ++line) {
            if (text.empty()) continue;
            const json row = json::parse(text);
            const auto handler = handlers.find(row.at("op").get<std::string>());
            if (handler == handlers.end()) continue;  // an operation another binary runs
            // Lives until the end of this iteration, so failures raised inside the handler name
            // the file, line and row text.
            SCOPED_TRACE(file + ":" + std::to_string(line) + ": " + text);
            const json& in = row.at("in");
            std::vector<double> draws;
            if (in.contains("draws")) draws = in["draws"].get<std::vector<double>>();
            // The extra draw makes both kinds of mismatch visible. With draws 0.2 and 0.7 the
            // script holds three values: a handler that uses two leaves 1, one that uses a third
            // leaves 0, and one that uses a single draw leaves 2. A row without draws holds the
            // sentinel alone, so its handler must draw nothing.
            draws.push_back(kSentinelDraw);
            // A new generator for each row keeps leftover draws from reaching the next one.
            engine::Random random(1);
            random.Script(draws);
            try {
                handler->second(in, row.at("out"), random);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "bad row: " << e.what();
            }
            EXPECT_EQ(random.ScriptRemaining(), 1u) << "draws consumed differ from the row's";
            // Reached after a caught exception as well, so a bad row still counts as found.
            ++rowsRun[handler->first];
        }
    }
    // Without this check a misspelt operation name or an omitted file would let the test pass
    // having compared nothing. Indexing creates a zero count for an operation that was never met.
    for (const auto& [op, handler] : handlers) {
        EXPECT_GT(rowsRun[op], 0) << "no rows of " << op << " were found";
    }
}


}  // namespace testing_support
