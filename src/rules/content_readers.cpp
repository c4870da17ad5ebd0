// The type-tagged content kinds of the rules and their fields.
#include "rules/content_readers.h"

namespace game {

namespace {

// Builds the table that turns a type tag into a function creating the matching passive skill or
// set effect. Default registers each class under its tag, and the stored function makes the
// object, then fills it through the ReadFields overload for that class. Fields absent from the
// entry keep the values the class gave them. Nothing here calls Finish, so detecting unread fields
// is left to the code that owns the reader.
template <typename T>
void AddPassive(ContentReaders& readers, const char* tag) {
    // The lambda captures nothing: the class is fixed by the template argument, so the stored
    // function stays valid after this call returns.
    readers.passiveSkills.emplace(tag, [](EntryReader& entry) -> std::shared_ptr<PassiveSkill> {
        auto passive = std::make_shared<T>();
        // If a field is bad, the exception leaves through here and the shared pointer frees the
        // half-filled object.
        ReadFields(entry, *passive);
        return passive;
    });
}

template <typename T>
void AddSetEffect(ContentReaders& readers, const char* tag) {
    // The links arrive with each call instead of being captured, so the table can be built before
    // any links exist.
    readers.setEffects.emplace(tag, [](EntryReader& entry, const ContentLinks& links) -> std::shared_ptr<SetEffect> {
        auto effect = std::make_shared<T>();
        ReadFields(entry, links, *effect);
        return effect;
    });
}

}  // namespace

// A new kind needs a line here and a ReadFields overload for its class. The tag is the exact text
// content must use.
ContentReaders ContentReaders::Default() {
    ContentReaders readers;
    AddPassive<PassiveAssassinsInstinct>(readers, "PassiveAssassinsInstinct");
    AddPassive<PassiveAvatarOfDestruction>(readers, "PassiveAvatarOfDestruction");
    AddPassive<PassiveDeathsEmbrace>(readers, "PassiveDeathsEmbrace");
    AddPassive<PassiveDivineProtection>(readers, "PassiveDivineProtection");
    AddPassive<PassiveHeadshot>(readers, "PassiveHeadshot");
    AddPassive<PassiveToughBody>(readers, "PassiveToughBody");
    AddPassive<PassiveWisdomPower>(readers, "PassiveWisdomPower");
    AddSetEffect<SetEffectCritAttackSpeed>(readers, "SetEffectCritAttackSpeed");
    AddSetEffect<SetEffectCriticalProc>(readers, "SetEffectCriticalProc");
    return readers;
}

// The type of each member picks the Read overload, so the same call takes 1.5 for a float member
// and rejects it for an int one.
void ReadFields(EntryReader& entry, PassiveAssassinsInstinct& passive) {
    entry.Read("baseAttackSpeed", passive.baseAttackSpeed);
    entry.Read("attackSpeedPerLevel", passive.attackSpeedPerLevel);
    entry.Read("baseCriticalDamage", passive.baseCriticalDamage);
    entry.Read("criticalDamagePerLevel", passive.criticalDamagePerLevel);
}

void ReadFields(EntryReader& entry, PassiveAvatarOfDestruction& passive) {
    entry.Read("basePhysicalAttackBonus", passive.basePhysicalAttackBonus);
    entry.Read("physicalAttackPerLevel", passive.physicalAttackPerLevel);
    entry.Read("basePenetrationRate", passive.basePenetrationRate);
    entry.Read("penetrationRatePerLevel", passive.penetrationRatePerLevel);
}

void ReadFields(EntryReader& entry, PassiveDeathsEmbrace& passive) {
    entry.Read("baseMagicAttackBonus", passive.baseMagicAttackBonus);
    entry.Read("magicAttackPerLevel", passive.magicAttackPerLevel);
    entry.Read("baseMagicResistance", passive.baseMagicResistance);
    entry.Read("magicResistancePerLevel", passive.magicResistancePerLevel);
}

void ReadFields(EntryReader& entry, PassiveDivineProtection& passive) {
    entry.Read("baseDefenseBonus", passive.baseDefenseBonus);
    entry.Read("defensePerLevel", passive.defensePerLevel);
    entry.Read("baseElementalResistance", passive.baseElementalResistance);
    entry.Read("elementalResistancePerLevel", passive.elementalResistancePerLevel);
}

// Two of these keys also occur in PassiveAssassinsInstinct; the tag has already chosen the class,
// so they do not clash.
void ReadFields(EntryReader& entry, PassiveHeadshot& passive) {
    entry.Read("baseCriticalChance", passive.baseCriticalChance);
    entry.Read("criticalChancePerLevel", passive.criticalChancePerLevel);
    entry.Read("baseCriticalDamage", passive.baseCriticalDamage);
    entry.Read("criticalDamagePerLevel", passive.criticalDamagePerLevel);
}

// Keys are case-sensitive: "HPPerLevel" in place of "hpPerLevel" would leave the member at its
// default and stay unread until Finish reports it.
void ReadFields(EntryReader& entry, PassiveToughBody& passive) {
    entry.Read("baseDefenseBonus", passive.baseDefenseBonus);
    entry.Read("defensePerLevel", passive.defensePerLevel);
    entry.Read("baseHPBonus", passive.baseHPBonus);
    entry.Read("hpPerLevel", passive.hpPerLevel);
}

void ReadFields(EntryReader& entry, PassiveWisdomPower& passive) {
    entry.Read("baseMaxMPBonus", passive.baseMaxMPBonus);
    entry.Read("maxMPPerLevel", passive.maxMPPerLevel);
}

// The links are unused but must be accepted, because AddSetEffect passes them to the overload of
// every set effect.
void ReadFields(EntryReader& entry, const ContentLinks&, SetEffectCritAttackSpeed& effect) {
    entry.Read("attackSpeedBonus", effect.attackSpeedBonus);
    entry.Read("duration", effect.duration);
    entry.Read("maxStacks", effect.maxStacks);
}

void ReadFields(EntryReader& entry, const ContentLinks& links, SetEffectCriticalProc& effect) {
    entry.Read("procChance", effect.procChance);
    // The guard makes the skill optional: without the key no lookup happens and the member keeps
    // its initial value. Has does not record the key, so Finish accepts it only if the lookup
    // reads it through the entry.
    if (entry.Has("procSkillData")) effect.procSkillData = links.Skill(entry, "procSkillData");
    entry.Read("procSkillLevel", effect.procSkillLevel);
    entry.Read("procCooldown", effect.procCooldown);
}

}  // namespace game
