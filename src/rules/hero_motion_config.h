// The attack and skill animations of a hero kind: how many of each it has and their names
// ("Attack1", "Attack2", ..., "Skill1", ...), the same names as the states of the hero animation.
#pragma once

#include <string>
#include <vector>

namespace game {

class HeroMotionConfig {
public:
    // One attack and one skill motion.
    HeroMotionConfig();
    // Each count is at least 1.
    HeroMotionConfig(int attackCount, int skillCount);

    int attackMotionCount = 1;
    int skillMotionCount = 1;

    [[nodiscard]] const std::vector<std::string>& AttackAnimationNames() const { return attackAnimationNames; }
    [[nodiscard]] const std::vector<std::string>& SkillAnimationNames() const { return skillAnimationNames; }

    // The name of a motion index; an index outside the motions is motion 0.
    [[nodiscard]] std::string GetAttackAnimation(int index) const;
    [[nodiscard]] std::string GetSkillAnimation(int index) const;

    // A count of 0 or less becomes 1; the names are rebuilt for the counts.
    void Validate();
    // One name per motion of each kind.
    void BuildAnimationNames();

    // The name of the motion with this number (1 for index 0).
    [[nodiscard]] static std::string AttackAnimationName(int number);
    [[nodiscard]] static std::string SkillAnimationName(int number);

private:
    std::vector<std::string> attackAnimationNames;
    std::vector<std::string> skillAnimationNames;
};

}  // namespace game
