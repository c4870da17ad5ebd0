// The names the unit animations, their drivers and the unit code share: parameters, states,
// triggers and the functions of the clips' events. The hero and monster controllers of
// content/animations/ are authored with exactly these.
#pragma once

#include <array>
#include <string_view>

namespace game::MotionNames {

// Parameters.
inline constexpr std::string_view MoveSpeed = "MoveSpeed";  // float: 0 standing, 1 walking
inline constexpr std::string_view IsDead = "IsDead";        // bool
inline constexpr std::string_view IsStunned = "IsStunned";  // bool

// States. Stun blocks everything; a unit fights only in Locomotion.
inline constexpr std::string_view Locomotion = "Locomotion";
inline constexpr std::string_view Stun = "Stun";
inline constexpr std::string_view Dead = "Dead";

// Attack and skill motions: each is a state and the trigger that starts it, spelt as
// HeroMotionConfig names its motions ("Attack1" for motion index 0).
inline constexpr int kMaxAttackMotions = 5;
inline constexpr int kMaxSkillMotions = 5;
inline constexpr std::array<std::string_view, kMaxAttackMotions> Attacks = {"Attack1", "Attack2", "Attack3", "Attack4",
                                                                            "Attack5"};
inline constexpr std::array<std::string_view, kMaxSkillMotions> Skills = {"Skill1", "Skill2", "Skill3", "Skill4",
                                                                          "Skill5"};
// The two skill states with fixed triggers of every driver (Skill1 and Skill2): while the hero is
// in one of them, the skill component starts no cast.
inline constexpr std::array<std::string_view, 2> FixedSkillStates = {Skills[0], Skills[1]};

// Clip events: the hit frames of attack motion N (its int is the hit's index in the motion,
// 0 for the first) and the moment a cast skill takes effect. A monster's attack calls the first.
inline constexpr std::array<std::string_view, kMaxAttackMotions> AttackTimings = {
    "Attack1TimingOn", "Attack2TimingOn", "Attack3TimingOn", "Attack4TimingOn", "Attack5TimingOn"};
inline constexpr std::string_view CastSkillTiming = "CastSkillTimingOn";

}  // namespace game::MotionNames
