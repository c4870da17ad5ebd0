// The hero's stats on the test field: the recalculation against the rules worked by hand, the
// saved HP and MP ratios, the equipment's armour class, the clamps, the buffed copy and when it
// is rebuilt, HP and MP changes, and regeneration as the root drives it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "combat/hero_processor.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/status_effect_controller.h"
#include "persistence/equipment_stat_totals.h"
#include "engine/mathf.h"
#include "persistence/item_manager.h"
#include "rules/combat_calculator.h"
#include "rules/game_content.h"
#include "rules/hero_manager.h"
#include "rules/skill_data.h"
#include "support/arena_world.h"

namespace game {
namespace {

using testing_support::ArenaWorld;

// The inventory's equip event, raised as the inventory raises it.
engine::Event<const ItemInstance&, int, const std::string&>& Equipped() {
    // Lets a test call Raise itself with an item, a roster index and a slot name, so the listeners
    // run although no inventory has equipped anything. The caller has to put the item into the
    // hero's record beforehand.
    return static_cast<engine::Event<const ItemInstance&, int, const std::string&>&>(ItemManager::OnItemEquippedWithHero());
}

// One row feeds both sides of the comparison: the record the hero is built from and the
// calculation in ByHand. The setEffects count takes no part in ByHand; it is compared with the
// number of active effects instead.
struct HeroCase {
    const char* name;
    int heroId;
    int enhanceLevel;
    std::map<std::string, EquipmentData> equipment;
    SkillId passive;  // HPRecovery: none
    int passiveLevel;
    int setEffects;  // set effects the worn sets switch on
};

// The stats of a hero worked out from the rules one step at a time.
UnitStats ByHand(const HeroCase& c, const std::shared_ptr<const SkillData>& passive) {
    const HeroManager& catalogue = *HeroManager::Instance();
    const HeroInfo& entry = *catalogue.GetHeroData(c.heroId);
    // Takes the address of the row's own map, the same content the test copies into the record, so
    // both sides total identical equipment.
    const EquipmentStatTotals totals = ItemManager::Instance()->CalculateAllEquipmentStatsFromDictionary(&c.equipment);
    Stats a = catalogue.GetHeroStatsAtEnhanceLevel(c.heroId, c.enhanceLevel);
    // The equipment's five attributes go in before ApplyHeroStats, because that call takes the
    // attributes as its input. Added later, they would not count towards anything worked out from
    // them.
    a = Stats(a.STR + totals.BaseStats.STR, a.DEX + totals.BaseStats.DEX, a.CON + totals.BaseStats.CON,
              a.INT + totals.BaseStats.INT, a.WIS + totals.BaseStats.WIS);
    UnitStats s;
    s.ApplyHeroStats(a, entry.heroClass, entry.heroRarity, entry.heroElement, c.enhanceLevel);
    s.PhysicalAttack += totals.PhysicalAttack;
    s.MagicalAttack += totals.MagicalAttack;
    // Integer division: 25 defence lowers the armour class by 2, and 9 lowers it by nothing. The
    // floor of -200 applies after the subtraction.
    s.AC = std::max(s.AC - totals.PhysicalDefense / 10, -200);
    s.MR += totals.MagicResist;
    s.ApplySpecialStats(totals.SpecialStats);
    // The passive comes after the equipment and before the limits below, so that a passive cannot
    // push a rate past its limit. A null passive skips the step, and the row's passiveLevel is
    // then not read.
    if (passive != nullptr) passive->passiveSkill->ApplyEffect(s, c.passiveLevel);
    // ClampStats also holds CriticalChance, PenetrationRate and Evasion at 0 or above. Those
    // floors are not repeated here, so a new row should not drive any of the three below 0.
    s.CriticalDamage = std::max(s.CriticalDamage, 1.01f);
    s.CooldownReduction = std::clamp(s.CooldownReduction, 0.0f, 0.8f);
    s.DamageReduction = std::clamp(s.DamageReduction, 0.0f, 0.95f);
    s.MR = std::clamp(s.MR, 0, 95);
    for (int& r : s.ElementalResist) r = std::clamp(r, 0, 95);
    s.AttackSpeed = std::max(s.AttackSpeed, 0.5f);
    return s;
}

// Every row gets its own arena and record. The expected stats are compared as a whole UnitStats,
// so a difference in any compared field fails the row, and SCOPED_TRACE names it.
TEST(HeroStats, ARecalculationBuildsTheStatsFromCatalogueEquipmentSetsAndPassives) {
    const std::vector<HeroCase> cases = {
        {"common warrior, nothing worn", 1, 0, {}, SkillId::HPRecovery, 0, 0},
        {"rare fire mage, the whole beginner mage set, wisdom power",
         15,
         3,
         {{"MainWeapon", {511, 2}}, {"Helmet", {512, 0}}, {"Armor", {513, 1}}, {"Ring", {514, 4}}},
         SkillId::WisdomPower,
         2,
         0},
        {"mythic lightning warrior, three thunder god pieces and a plain sword, tough body",
         31,
         7,
         {{"MainWeapon", {521, 5}}, {"Helmet", {522, 0}}, {"Gloves", {524, 3}}, {"SubWeapon", {102, 1}}},
         SkillId::ToughBody,
         3,
         1},
        {"legendary ice hunter, two novice pieces, headshot",
         24,
         10,
         {{"MainWeapon", {501, 0}}, {"Helmet", {502, 9}}},
         SkillId::Headshot,
         1,
         0},
    };
    for (const HeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaWorld arena;
        auto record = ArenaWorld::Record(c.heroId, c.enhanceLevel);
        // The record must be complete before it goes to Local: no frame runs in this test, so the
        // stats checked below are already worked out when Local returns.
        record->equipments = c.equipment;
        record->lastHP = 0.5f;
        std::shared_ptr<const SkillData> passive;
        if (c.passive != SkillId::HPRecovery) {
            // The hero knows the passive through its id and level in the record, while ByHand gets
            // the skill data itself. Both have to name the same skill and level.
            passive = GameContent::Of(arena.world)->FindSkill(c.passive);
            record->skills[static_cast<int>(c.passive)] = c.passiveLevel;
        }
        HeroProcessor& hero = arena.Local(record);
        const HeroStatsController& stats = *hero.StatsController();
        const UnitStats expected = ByHand(c, passive);
        ASSERT_NE(stats.UnitStats(), nullptr);
        EXPECT_EQ(*stats.UnitStats(), expected);
        EXPECT_EQ(stats.HeroClass(), HeroManager::Instance()->GetHeroClass(c.heroId));
        EXPECT_EQ(stats.HeroRarity(), HeroManager::Instance()->GetHeroRarity(c.heroId));
        EXPECT_EQ(stats.CurrentHP(), engine::Mathf::RoundToInt(0.5f * static_cast<float>(expected.MaxHP)))
            << "the saved ratio";
        EXPECT_EQ(stats.CurrentMP(), expected.MaxMP) << "no saved MP ratio: full";
        // Counts the effects switched on, not the sets worn: the mage row wears four pieces of one
        // set and still expects 0, while the three thunder god pieces give 1.
        EXPECT_EQ(hero.GetComponent<HeroSetEffectController>()->GetActiveEffects().size(),
                  static_cast<std::size_t>(c.setEffects));
        EXPECT_GT(hero.CombatPower(), 0);
    }
}

// RestoredHPMP takes, in order: whether the hero is the local one, whether to keep the current
// values, the HP and MP ratios, the two maxima, and the current HP and MP.
TEST(HeroStats, SavedRatiosGiveHPAndMPInSinglePrecisionRoundingHalfToEven) {
    struct Row {
        float ratio;
        int max;
        int hp;
    };
    // The 0.35 row tells single from double precision: in double, 0.35f * 10 stays just below 3.5
    // and would round to 3. The last row is the ordinary case, 0.99 * 984 being about 974.2.
    const std::vector<Row> rows = {
        {0.0f, 40, 40},   // nothing saved: full
        {-0.5f, 40, 40},  // below 0: full
        {0.01f, 40, 1},   // 0.4 rounds to 0, the minimum is 1
        {0.25f, 10, 2},   // 2.5 rounds to the even 2
        {0.35f, 10, 4},   // 0.35f * 10 is 3.5 in single precision: 4
        {0.99f, 984, 974},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ratio);
        // The current values are 7 and 7 and the keep flag is off. No row expects 7, so a result
        // that leaked the current value would fail.
        EXPECT_EQ(HeroStatsController::RestoredHPMP(true, false, r.ratio, r.ratio, r.max, r.max, 7, 7).hp, r.hp);
        const auto other = HeroStatsController::RestoredHPMP(false, false, r.ratio, r.ratio, r.max, r.max, 7, 7);
        EXPECT_EQ(other.hp, r.max) << "other heroes are full";
        EXPECT_EQ(other.mp, r.max);
    }
    // With the keep flag on, the ratios are ignored: 0.1 would give 50 and 9, but the current 600
    // and 0 are brought to 500 and 1 instead.
    const auto kept = HeroStatsController::RestoredHPMP(true, true, 0.1f, 0.1f, 500, 90, 600, 0);
    EXPECT_EQ(kept.hp, 500) << "kept HP is held to the new maximum";
    EXPECT_EQ(kept.mp, 1) << "and never below 1";
}

TEST(HeroStats, EquipmentDefenceLowersArmourClassByWholeTenthsDownToMinus200) {
    struct Row {
        int ac;
        int defence;
        int expected;
    };
    // The division truncates towards zero, so -15 gives -1 and the armour class rises to 11;
    // rounding down would give 12. In the last row -195 - 10 is -205, which is held at -200.
    for (const Row& r : std::vector<Row>{{10, 25, 8}, {10, 9, 10}, {10, 10, 9}, {10, -15, 11}, {-195, 100, -200}}) {
        SCOPED_TRACE(r.defence);
        UnitStats s;
        s.AC = r.ac;
        EquipmentStatTotals totals;
        totals.PhysicalDefense = r.defence;
        HeroStatsController::AddEquipmentCombatValues(s, totals);
        EXPECT_EQ(s.AC, r.expected);
    }
}

TEST(HeroStats, ClampsHoldEveryRateToItsRange) {
    UnitStats s;
    s.CriticalChance = -0.1f;
    s.CriticalDamage = 1.0f;
    s.CooldownReduction = 0.95f;
    s.DamageReduction = 1.2f;
    s.PenetrationRate = -1.0f;
    s.MR = 120;
    // Mixes values on both sides of the range 0 to 95 with two inside it: 50 and the limit 95 must
    // come through unchanged.
    s.ElementalResist = {-5, 100, 50, 96, 95};
    s.Evasion = -3.0f;
    s.AttackSpeed = 0.2f;
    HeroStatsController::ClampStats(s);
    // Exact float comparison works here because a clamped value is the limit itself, not the
    // result of arithmetic.
    EXPECT_EQ(s.CriticalChance, 0.0f);
    EXPECT_EQ(s.CriticalDamage, 1.01f);
    EXPECT_EQ(s.CooldownReduction, 0.8f);
    EXPECT_EQ(s.DamageReduction, 0.95f);
    EXPECT_EQ(s.PenetrationRate, 0.0f);
    EXPECT_EQ(s.MR, 95);
    EXPECT_EQ(s.ElementalResist, (std::array<int, kElementCount>{0, 95, 50, 95, 95}));
    EXPECT_EQ(s.Evasion, 0.0f);
    EXPECT_EQ(s.AttackSpeed, 0.5f);
}

TEST(HeroStats, BuffsAreAddedToACopyThatIsRebuiltOnlyWhenStale) {
    ArenaWorld arena;
    HeroProcessor& hero = arena.Local(ArenaWorld::Record(1));
    HeroStatsController& stats = *hero.StatsController();
    StatusEffectController& effects = *hero.StatusEffects();
    // Copied by value, so it still holds the original numbers after the test writes to the
    // controller's stats further down. No frame runs in this test, so none of the 10 s effects
    // expires.
    const UnitStats base = *stats.UnitStats();

    struct Row {
        float debuff;
        int acAdded;
    };
    // The two halves pin down rounding to even: 2.5 adds 2 and 3.5 adds 4. Truncation would give 3
    // for the second, and rounding halves up would give 3 for the first. A debuff raises the
    // armour class, the opposite of what equipment defence does.
    for (const Row& r : std::vector<Row>{{2.5f, 2}, {3.5f, 4}}) {
        SCOPED_TRACE(r.debuff);
        // Removes the previous row's debuff, so that each amount is measured alone.
        effects.ClearAllStatusEffects();
        effects.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, 10.0f, r.debuff, nullptr, -1, 1.0f, 1.0f);
        EXPECT_EQ(hero.GetUnitStats()->AC, base.AC + r.acAdded);
    }
    effects.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, 10.0f, 500.0f, nullptr, -1, 1.0f, 1.0f);
    EXPECT_EQ(hero.GetUnitStats()->AC, 50) << "the cap";

    effects.ApplyBuffEffect(StatusEffectType::AttackSpeedBuff, 10.0f, 20.0f, nullptr, -1, 1.0f, 1.0f);
    effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 10.0f, 7.0f, nullptr, -1, 1.0f, 1.0f);
    const UnitStats* buffed = hero.GetUnitStats();
    // The attack speed buff is a percentage of the base value, 20 meaning times 1.2, while the
    // evasion buff is added as it stands.
    EXPECT_EQ(buffed->AttackSpeed, base.AttackSpeed * (1.0f + 20.0f / 100.0f));
    EXPECT_EQ(buffed->Evasion, base.Evasion + 7.0f);
    EXPECT_EQ(stats.UnitStats()->Evasion, base.Evasion) << "the unbuffed stats keep their values";

    // Nothing marked it stale: a change below the copy does not show until a buff changes.
    stats.unitStats->Evasion = 99.0f;
    EXPECT_EQ(hero.GetUnitStats()->Evasion, base.Evasion + 7.0f);
    effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 10.0f, 5.0f, nullptr, -1, 1.0f, 1.0f);
    // The weaker 5 neither replaces the 7 nor marks the copy stale. A rebuild would have picked up
    // the 99 written above.
    EXPECT_EQ(hero.GetUnitStats()->Evasion, base.Evasion + 7.0f) << "a weaker buff changes nothing";
    effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 10.0f, 8.0f, nullptr, -1, 1.0f, 1.0f);
    // 107 shows two things: the rebuild starts from the current unbuffed stats, and 8 takes the
    // place of 7. Stacked buffs would give 114.
    EXPECT_EQ(hero.GetUnitStats()->Evasion, 99.0f + 8.0f) << "a stronger one rebuilds";
}

TEST(HeroStats, HealingAndMPChangesStayWithinTheirLimits) {
    ArenaWorld arena;
    HeroProcessor& hero = arena.Local(ArenaWorld::Record(1));
    HeroStatsController& stats = *hero.StatsController();
    const int maxHP = stats.MaxHP();
    const int maxMP = stats.MaxMP();
    stats.SetCurrentHP(10);
    stats.SetCurrentMP(5);

    // Recoveries of 0 or less change nothing: an authored negative recovery never leaves a living
    // hero below 0.
    for (int amount : {0, -50}) {
        hero.Heal(amount);
        hero.RecoverMP(amount);
        EXPECT_EQ(stats.CurrentHP(), 10) << amount;
        EXPECT_EQ(stats.CurrentMP(), 5) << amount;
    }
    // From 10 HP this overshoots the maximum by 10, so the result shows the upper limit. The MP
    // call below does the same from 5.
    hero.Heal(maxHP);
    EXPECT_EQ(stats.CurrentHP(), maxHP);
    hero.RecoverMP(maxMP);
    EXPECT_EQ(stats.CurrentMP(), maxMP);

    // UseMP is all or nothing: one point too many returns false and leaves the MP untouched.
    EXPECT_FALSE(hero.UseMP(maxMP + 1));
    EXPECT_EQ(stats.CurrentMP(), maxMP);
    EXPECT_TRUE(hero.UseMP(maxMP)) << "exactly what it has";
    EXPECT_EQ(stats.CurrentMP(), 0);

    stats.TakeDamage(-30);
    EXPECT_EQ(stats.CurrentHP(), maxHP) << "negative damage is no damage";
    stats.SetCurrentHP(maxHP + 5);
    EXPECT_EQ(stats.CurrentHP(), maxHP);
    stats.SetCurrentHP(-5);
    EXPECT_EQ(stats.CurrentHP(), 0);
}

TEST(HeroStats, EquippingAMaximumBonusKeepsTheLocalHerosHPInsteadOfTheSavedRatio) {
    ArenaWorld arena;
    auto record = ArenaWorld::Record(1);
    record->lastHP = 0.5f;
    HeroProcessor& hero = arena.Local(record);
    HeroStatsController& stats = *hero.StatsController();
    // Three below the maximum is far from the saved half, so keeping the HP and restoring the
    // ratio give clearly different results.
    stats.SetCurrentHP(stats.MaxHP() - 3);
    const int before = stats.CurrentHP();

    ItemInstance armour;
    armour.itemUniqueId = 104;  // +40 maximum HP
    // The record is changed before the event is raised, because the recalculation that the event
    // sets off reads the worn equipment from it.
    record->equipments["Armor"] = {104, 0};
    Equipped().Raise(armour, 0, "Armor");
    EXPECT_EQ(stats.CurrentHP(), before) << "kept, not set back to half";
    // before + 3 is the old maximum, so this proves that the armour was counted and the unchanged
    // HP is not just a skipped recalculation.
    EXPECT_GT(stats.MaxHP(), before + 3);

    ItemInstance sword;
    sword.itemUniqueId = 101;  // no maximum bonus, no set: the field asks for the recalculation
    const UnitStats beforeSword = *stats.UnitStats();
    record->equipments["MainWeapon"] = {101, 0};
    Equipped().Raise(sword, 0, "MainWeapon");
    // The sword is already in the record, yet the stats stay as they were: for such an item the
    // event alone starts no recalculation here.
    EXPECT_EQ(*stats.UnitStats(), beforeSword);
    // The local hero sits at roster index 0, so an event for index 3 must pass it by, even with
    // the armour that triggered a recalculation before.
    Equipped().Raise(armour, 3, "Armor");
    EXPECT_EQ(*stats.UnitStats(), beforeSword) << "another roster index";

    hero.RecalculateStats();
    EXPECT_EQ(stats.CurrentHP(), engine::Mathf::RoundToInt(0.5f * static_cast<float>(stats.MaxHP())))
        << "a plain recalculation goes back to the saved ratio";
}

TEST(HeroStats, OtherHeroesAreFullAfterARecalculation) {
    ArenaWorld arena;
    for (HeroType type : {HeroType::LocalPartyMember, HeroType::OtherPlayer, HeroType::OtherPartyMember, HeroType::Bot}) {
        SCOPED_TRACE(ToString(type));
        HeroProcessor& hero = arena.Other("someone", type);
        arena.Frames(2);
        HeroStatsController& stats = *hero.StatsController();
        stats.SetCurrentHP(1);
        stats.SetCurrentMP(1);
        // Sets a trap for both local rules: the saved ratio would give about a third of the
        // maximum, and keeping the current values would leave 1. Full HP and MP rule out both.
        hero.GetHeroData()->lastHP = 0.3f;
        hero.RecalculateStats();
        EXPECT_EQ(stats.CurrentHP(), stats.MaxHP());
        EXPECT_EQ(stats.CurrentMP(), stats.MaxMP());
    }
}

// ---- Regeneration, as the root drives it -----------------------------------------------------

struct RegenerationHero {
    // The two pointers below lead into this arena's world and do not own anything; they are valid
    // for as long as this object lives.
    ArenaWorld arena;
    HeroProcessor* hero = nullptr;
    HeroStatsController* stats = nullptr;

    RegenerationHero() {
        hero = &arena.Local(ArenaWorld::Record(1));
        stats = hero->StatsController();
        // Written straight into the calculated stats, so a test using this hero must not cause a
        // recalculation, which would build them anew.
        stats->unitStats->HPRegen = 2.5f;
        stats->unitStats->MPRegen = 2.5f;
        stats->SetCurrentHP(10);
        stats->SetCurrentMP(10);
        arena.Frames(1, 0.0f);  // started, no time passed
    }
};

TEST(HeroRegeneration, OneTickPerTwoSecondsAndTheSurplusOfAFrameIsDropped) {
    RegenerationHero h;
    // The tick size comes from the rules rather than a fixed number. It must be above 0, or the
    // checks below would pass without any regeneration.
    const int tick = CombatCalculator::CalculateHPRegen(2.5f);
    ASSERT_GT(tick, 0);
    h.arena.Frames(1, 2.7f);
    EXPECT_EQ(h.stats->CurrentHP(), 10 + tick) << "one tick, not one and a third";
    EXPECT_EQ(h.stats->regenTimer, 0.0f);
    // Had the 0.7 s been carried over, the timer would reach 2.2 s here and tick. Starting from 0
    // it stands at 1.5 s, and the next 0.5 s brings it to exactly 2 s, which is enough for a tick.
    h.arena.Frames(1, 1.5f);
    EXPECT_EQ(h.stats->CurrentHP(), 10 + tick) << "the 0.7 s beyond the first tick were dropped";
    h.arena.Frames(1, 0.5f);
    EXPECT_EQ(h.stats->CurrentHP(), 10 + 2 * tick);
    EXPECT_EQ(h.stats->CurrentMP(), 10 + 2 * CombatCalculator::CalculateMPRegen(2.5f));
}

TEST(HeroRegeneration, NoneWhileStunnedOrDead) {
    RegenerationHero h;
    h.hero->ApplyStatusEffect(StatusEffectType::Stun, 5.0f, nullptr);
    // Four seconds would be time for two ticks and still lie within the 5 s stun.
    h.arena.For(4.0f, 0.5f);
    EXPECT_EQ(h.stats->CurrentHP(), 10);
    EXPECT_EQ(h.stats->regenTimer, 0.0f) << "the timer does not run either";

    h.hero->ApplyDamage(10);
    ASSERT_TRUE(h.hero->IsDead());
    // About 1 s of the stun is left at this point. The remaining 3 s are longer than a tick's
    // period, so it is death that holds regeneration back.
    h.arena.For(4.0f, 0.5f);
    EXPECT_EQ(h.stats->CurrentHP(), 0);
}

}  // namespace
}  // namespace game
