// The combat runtime's authored content, read once at start: the animation controllers
// (animations/*.json), the audio clips and mixers (audio/clips.json, audio/mixers.json), the
// floating-number templates (floating_numbers.json), and the field scene's settings of the
// object pool, the hit-effect player, the audio managers and the damage numbers (combat.json),
// whose names are checked against the assets above and the template library. Anything wrong is
// a ContentError naming the file, the entry and the field. One load serves several worlds:
// Install puts its assets into a world's engine libraries and keeps it for BuildCombatManagers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/auto_object_pool_manager.h"
#include "combat/damage_number_manager.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/color.h"
#include "engine/object_template.h"
#include "engine/vector3.h"
#include "platform/floating_numbers.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

class GameContent;

struct CombatContent {
    static constexpr const char* kAnimationsFolder = "animations";
    static constexpr const char* kClipsFile = "audio/clips.json";
    static constexpr const char* kMixersFile = "audio/mixers.json";
    static constexpr const char* kNumberTemplatesFile = "floating_numbers.json";
    static constexpr const char* kSceneFile = "combat.json";

    std::vector<engine::AnimatorControllerRef> animations;  // by file name
    std::vector<engine::AudioClipRef> clips;
    std::vector<engine::AudioMixerDefinition> mixers;
    std::vector<platform::FloatingNumberTemplateRef> numberTemplates;

    // The field scene's managers, as authored. Assets are named; an empty name is an empty entry.
    PoolSettings poolSettings;
    bool poolDebugMode = false;
    std::vector<engine::TemplateRef> hitEffects;

    struct Audio {
        std::string mixer;
        std::string masterGroup;
        std::string bgmGroup;
        std::string sfxGroup;
    } audio;

    struct SoundSet {
        int heroUniqueId = 0;
        std::string heroName;
        std::vector<std::string> attackSounds;
        std::vector<std::string> criticalAttackSounds;
        std::vector<std::string> hitSounds;
    };
    struct Sound {
        std::string combatMixerGroup;  // a group of the audio mixer
        int audioSourcePoolSize = 20;
        std::vector<SoundSet> heroSpecificSounds;
        std::vector<std::string> defaultAttackSounds;
        std::vector<std::string> defaultCriticalSounds;
        std::vector<std::string> defaultHitSounds;
        std::vector<std::string> skillSounds;
    } sound;

    struct Numbers {
        std::string normalPrefab, criticalPrefab, dotPrefab, hpRecoveryPrefab, mpRecoveryPrefab;
        DamageNumberStyle style;
    } damageNumbers;

    // Makes `content` the combat content of a world: its controllers, clips, a live copy of each
    // mixer and its number templates join the world's libraries.
    static void Install(engine::World& world, std::shared_ptr<const CombatContent> content);
    [[nodiscard]] static const CombatContent* Of(engine::World& world);
};

// Reads the content folder's combat files. Hit effects name templates of `templates`, each
// with an EffectAutoDespawn on its root and a ParticleSystem; sound sets name heroes of `heroes`
// when given.
[[nodiscard]] CombatContent LoadCombatContent(const std::filesystem::path& directory,
                                              const engine::TemplateLibrary& templates,
                                              const GameContent* heroes = nullptr);
// The check LoadCombatContent makes with `heroes`, for content read without them (while the
// heroes were read beside it): throws ContentError naming the sound set's hero that is missing.
void CheckCombatContent(const CombatContent& content, const GameContent& heroes);

// The field scene's combat managers, as the installed content authors them, on one new object
// of the current scene: the object pool, the hit-effect player, the audio manager, the combat
// sound player and the damage numbers. Without installed content they take their defaults.
engine::GameObject& BuildCombatManagers();

}  // namespace game
