// Animation names of a hero kind.
#include "rules/hero_motion_config.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

std::vector<std::string> Names(int count, std::string (*nameOf)(int)) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(nameOf(i + 1));
    return names;
}

// The names list has no entry for an index when the counts were changed without a rebuild;
// the name is then derived from the index as the rebuilt list would give it.
std::string NameAt(const std::vector<std::string>& names, int count, int index, std::string (*nameOf)(int)) {
    if (index < 0 || index >= count) index = 0;
    if (static_cast<std::size_t>(index) < names.size()) return names[static_cast<std::size_t>(index)];
    return nameOf(index + 1);
}

}  // namespace

HeroMotionConfig::HeroMotionConfig() { BuildAnimationNames(); }

HeroMotionConfig::HeroMotionConfig(int attackCount, int skillCount)
    : attackMotionCount(std::max(1, attackCount)), skillMotionCount(std::max(1, skillCount)) {
    BuildAnimationNames();
}

std::string HeroMotionConfig::AttackAnimationName(int number) { return fmt::format("Attack{}", number); }
std::string HeroMotionConfig::SkillAnimationName(int number) { return fmt::format("Skill{}", number); }

void HeroMotionConfig::BuildAnimationNames() {
    attackAnimationNames = Names(attackMotionCount, &AttackAnimationName);
    skillAnimationNames = Names(skillMotionCount, &SkillAnimationName);
}

std::string HeroMotionConfig::GetAttackAnimation(int index) const {
    return NameAt(attackAnimationNames, attackMotionCount, index, &AttackAnimationName);
}

std::string HeroMotionConfig::GetSkillAnimation(int index) const {
    return NameAt(skillAnimationNames, skillMotionCount, index, &SkillAnimationName);
}

void HeroMotionConfig::Validate() {
    if (attackMotionCount <= 0) attackMotionCount = 1;
    if (skillMotionCount <= 0) skillMotionCount = 1;
    BuildAnimationNames();
}

}  // namespace game
