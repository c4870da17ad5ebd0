// The readers of content kinds chosen by a type tag: passive skills and set effects. The rules
// know the seven passives and the two set-effect kinds; a higher layer may register its own
// reader for a tag (a set effect with combat behaviour, say) before the content is loaded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "rules/content_reader.h"
#include "rules/passive_skill.h"
#include "rules/set_effect.h"
#include "rules/set_effects.h"
#include "rules/skill_types.h"

namespace game {

// What a reader may look up among the content loaded before it (skills come before set effects).
class ContentLinks {
public:
    virtual ~ContentLinks() = default;
    // The loaded skill the field names; fails naming the field when it is not a loaded skill.
    [[nodiscard]] virtual std::shared_ptr<const SkillData> Skill(EntryReader& entry, std::string_view key) const = 0;
};

class ContentReaders {
public:
    // Each reader makes the object of its tag and reads the fields of that kind; the loader reads
    // the fields every kind shares (the id and type tag, a set effect's names and visuals).
    using PassiveSkillReader = std::function<std::shared_ptr<PassiveSkill>(EntryReader&)>;
    using SetEffectReader = std::function<std::shared_ptr<SetEffect>(EntryReader&, const ContentLinks&)>;

    std::map<std::string, PassiveSkillReader, std::less<>> passiveSkills;
    std::map<std::string, SetEffectReader, std::less<>> setEffects;

    // The kinds the rules know, under their class names ("PassiveToughBody", "SetEffectCriticalProc").
    [[nodiscard]] static ContentReaders Default();
};

// The fields of each kind, for readers of derived classes.
void ReadFields(EntryReader& entry, PassiveAssassinsInstinct& passive);
void ReadFields(EntryReader& entry, PassiveAvatarOfDestruction& passive);
void ReadFields(EntryReader& entry, PassiveDeathsEmbrace& passive);
void ReadFields(EntryReader& entry, PassiveDivineProtection& passive);
void ReadFields(EntryReader& entry, PassiveHeadshot& passive);
void ReadFields(EntryReader& entry, PassiveToughBody& passive);
void ReadFields(EntryReader& entry, PassiveWisdomPower& passive);
void ReadFields(EntryReader& entry, const ContentLinks& links, SetEffectCritAttackSpeed& effect);
void ReadFields(EntryReader& entry, const ContentLinks& links, SetEffectCriticalProc& effect);

}  // namespace game
