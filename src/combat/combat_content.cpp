// Reading the combat content and building the field scene's combat managers from it.
#include "combat/combat_content.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "combat/audio_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_sound_manager.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "rules/content_reader.h"
#include "rules/game_content.h"

namespace game {

namespace {
constexpr std::array<std::string_view, 3> kParameterTypeNames = {"Float", "Bool", "Trigger"};
constexpr std::array<std::string_view, 4> kConditionModeNames = {"If", "IfNot", "Greater", "Less"};
}  // namespace

template <>
std::span<const std::string_view> NamesOf<engine::AnimatorParameterType>() {
    // The span points at an array with static storage, so it stays valid after the return.
    return kParameterTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<engine::AnimatorConditionMode>() {
    return kConditionModeNames;
}

namespace {

using nlohmann::json;

// A transition's source that stands for every state.
constexpr const char* kAnyState = "AnyState";

// The registry entry that holds the installed content for a world. Its shared pointer keeps alive
// what CombatContent::Of hands out as a raw pointer.
struct InstalledCombatContent {
    std::shared_ptr<const CombatContent> content;
};

// Fills a controller definition section by section, then lets the engine build the controller from
// it. The controller's name comes from the caller, not from the document, while `file` serves the
// error messages.
engine::AnimatorControllerRef ReadController(const json& document, const std::string& name, const std::string& file) {
    EntryReader root(document, file);
    engine::AnimatorControllerDefinition definition;
    definition.name = name;
    for (EntryReader& p : root.Objects("parameters")) {
        engine::AnimatorParameterDefinition parameter;
        p.ReadName("name", parameter.name);
        p.ReadRequired("type", parameter.type);
        // Which type "default" is read as depends on the parameter's type, so the type has to be
        // read first. For a Trigger no default is read.
        if (parameter.type == engine::AnimatorParameterType::Float) p.Read("default", parameter.defaultFloat);
        if (parameter.type == engine::AnimatorParameterType::Bool) p.Read("default", parameter.defaultBool);
        p.Finish();
        definition.parameters.push_back(std::move(parameter));
    }
    for (EntryReader& s : root.Objects("states")) {
        engine::AnimatorStateDefinition state;
        s.ReadName("name", state.name);
        // The name is reserved: a transition from a state called this could not be told apart from
        // one that starts anywhere.
        if (state.name == kAnyState) s.Fail("name", fmt::format("\"{}\" stands for every state", kAnyState));
        s.ReadRequired("length", state.length);
        s.Read("loop", state.loop);
        for (EntryReader& e : s.Objects("events")) {
            engine::AnimationEventDefinition event;
            e.ReadRequired("time", event.time);
            e.ReadName("function", event.functionName);
            // Set only when the file gives it, so an event without an integer stays distinct from
            // one with 0. Receivers choose their own fallback, as BaseHeroMotion::OnAnimationEvent
            // does.
            if (e.Has("int")) {
                int value = 0;
                e.Read("int", value);
                event.intParameter = value;
            }
            e.Finish();
            state.events.push_back(std::move(event));
        }
        s.Finish();
        definition.states.push_back(std::move(state));
    }
    root.ReadName("defaultState", definition.defaultState);
    for (EntryReader& t : root.Objects("transitions")) {
        engine::AnimatorTransitionDefinition transition;
        t.ReadName("from", transition.from);
        // In the definition an empty source stands for every state; the word itself exists only in
        // the content files.
        if (transition.from == kAnyState) transition.from.clear();
        t.ReadName("to", transition.to);
        for (EntryReader& c : t.Objects("conditions")) {
            engine::AnimatorConditionDefinition condition;
            c.ReadName("parameter", condition.parameter);
            c.ReadRequired("mode", condition.mode);
            c.Read("threshold", condition.threshold);
            c.Finish();
            transition.conditions.push_back(std::move(condition));
        }
        // When the key is absent, the definition keeps its own initial exit time instead of
        // receiving the 0 used here as a starting value.
        if (t.Has("exitTime")) {
            float exitTime = 0.0f;
            t.Read("exitTime", exitTime);
            transition.exitTime = exitTime;
        }
        t.Read("duration", transition.duration);
        t.Read("canTransitionToSelf", transition.canTransitionToSelf);
        t.Finish();
        definition.transitions.push_back(std::move(transition));
    }
    root.Finish();
    // Problems the engine finds while building the controller are rethrown as ContentError with
    // the file's name, so callers of the loader meet one kind of error for bad content.
    try {
        return std::make_shared<const engine::AnimatorController>(std::move(definition));
    } catch (const engine::AnimatorControllerError& e) {
        throw ContentError(fmt::format("{}: {}", file, e.what()));
    }
}

std::vector<engine::AnimatorControllerRef> ReadControllers(const std::filesystem::path& directory) {
    const std::filesystem::path folder = directory / CombatContent::kAnimationsFolder;
    std::error_code ec;
    // With an error code this check returns false instead of throwing, so a path that cannot be
    // examined is reported in the same way as a missing folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        throw ContentError(fmt::format("{}: the animation folder is missing", folder.string()));
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no specified order. Sorting makes the controllers' order, and which
    // broken file is reported first, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<engine::AnimatorControllerRef> controllers;
    for (const auto& path : files) {
        // A file "knight.json" gives a controller named "knight", and messages show the path
        // relative to the content directory rather than the full one.
        const std::string shown = std::string(CombatContent::kAnimationsFolder) + "/" + path.filename().string();
        controllers.push_back(ReadController(ReadContentFile(path), path.stem().string(), shown));
    }
    return controllers;
}

std::vector<engine::AudioClipRef> ReadClips(const json& document) {
    EntryReader root(document, CombatContent::kClipsFile);
    std::vector<engine::AudioClipRef> clips;
    std::set<std::string, std::less<>> names;
    for (EntryReader& c : root.Entries("clips")) {
        engine::AudioClip clip;
        c.ReadName("name", clip.name);
        // Given to the reader ahead of the remaining checks, so it already knows which clip it is
        // on when one of them fails.
        c.SetName(clip.name);
        c.ReadRequired("length", clip.length);
        // Written as a negation so that NaN is refused too; a plain `<= 0` comparison would let it
        // through.
        if (!(clip.length > 0.0f)) c.Fail("length", "must be a number of seconds above 0");
        // insert reports false in `second` when the name is already present, so one call both
        // records the name and finds the duplicate.
        if (!names.insert(clip.name).second) c.Fail("name", "another clip has this name");
        c.Finish();
        clips.push_back(std::make_shared<const engine::AudioClip>(std::move(clip)));
    }
    root.Finish();
    return clips;
}

// Returns definitions, not mixers: CombatContent::Install hands them to the world's audio library
// later. Names must be unique because the scene file picks its mixer by name.
std::vector<engine::AudioMixerDefinition> ReadMixers(const json& document) {
    EntryReader root(document, CombatContent::kMixersFile);
    std::vector<engine::AudioMixerDefinition> mixers;
    for (EntryReader& m : root.Entries("mixers")) {
        engine::AudioMixerDefinition definition;
        m.ReadName("name", definition.name);
        m.SetName(definition.name);
        for (EntryReader& g : m.Objects("groups")) {
            engine::AudioMixerGroupDefinition group;
            g.ReadName("name", group.name);
            g.Read("parent", group.parent);
            g.Read("volumeParameter", group.volumeParameter);
            g.Read("volume", group.volume);
            g.Finish();
            definition.groups.push_back(std::move(group));
        }
        m.Finish();
        // A trial build whose result is thrown away. It brings out a bad definition while the file
        // and entry are still known, rather than at installation.
        try {
            (void)engine::AudioMixer::Create(definition);
        } catch (const engine::AudioMixerError& e) {
            throw ContentError(fmt::format("{}: {}", m.where(), e.what()));
        }
        if (std::any_of(mixers.begin(), mixers.end(), [&](const auto& other) { return other.name == definition.name; })) {
            m.Fail("name", "another mixer has this name");
        }
        mixers.push_back(std::move(definition));
    }
    root.Finish();
    return mixers;
}

// An absent key keeps the colour passed in, which is how callers supply defaults. Three numbers
// get an alpha of 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
engine::Color ColorOf(EntryReader& reader, std::string_view key, engine::Color color) {
    if (!reader.Has(key)) return color;
    const std::vector<float> c = reader.Floats(key);
    // The indexing below relies on this check: with any size other than 3 or 4 the code must not
    // get past Fail.
    if ((c.size() != 3 && c.size() != 4) || std::any_of(c.begin(), c.end(), [](float v) { return v < 0.0f || v > 1.0f; })) {
        reader.Fail(key, "expected [r, g, b] or [r, g, b, a], each 0 to 1");
    }
    return {c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

// Works like ColorOf: an absent key returns the vector passed in, and a present one must have
// exactly three numbers, with no limit on their range.
engine::Vector3 VectorOf(EntryReader& reader, std::string_view key, engine::Vector3 vector) {
    if (!reader.Has(key)) return vector;
    const std::vector<float> v = reader.Floats(key);
    if (v.size() != 3) reader.Fail(key, "expected [x, y, z]");
    return {v[0], v[1], v[2]};
}

std::vector<platform::FloatingNumberTemplateRef> ReadNumberTemplates(const json& document) {
    EntryReader root(document, CombatContent::kNumberTemplatesFile);
    std::vector<platform::FloatingNumberTemplateRef> templates;
    for (EntryReader& t : root.Entries("numberTemplates")) {
        platform::FloatingNumberTemplate prefab;
        t.ReadName("name", prefab.name);
        t.SetName(prefab.name);
        // The template's own initial colour is the fallback, as its initial font size and lifetime
        // are for the reads that follow.
        prefab.color = ColorOf(t, "color", prefab.color);
        t.Read("fontSize", prefab.fontSize);
        t.Read("lifetime", prefab.lifetime);
        // Tested after the reads, so the value that ends up in the template is checked whether it
        // came from the file or from the default. The negated form refuses NaN.
        if (!(prefab.fontSize > 0.0f)) t.Fail("fontSize", "must be above 0");
        if (!(prefab.lifetime > 0.0f)) t.Fail("lifetime", "must be a number of seconds above 0");
        if (std::any_of(templates.begin(), templates.end(), [&](const auto& other) { return other->name == prefab.name; })) {
            t.Fail("name", "another template has this name");
        }
        t.Finish();
        templates.push_back(std::make_shared<const platform::FloatingNumberTemplate>(std::move(prefab)));
    }
    root.Finish();
    return templates;
}

// With `inChildren` false only this node is looked at. With true the search goes depth first
// through the whole subtree, since the recursion passes true on, and it stops at the first match.
bool HasComponent(const engine::TemplateNode& node, std::string_view type, bool inChildren) {
    for (const engine::TemplateComponent& c : node.components) {
        if (c.type == type) return true;
    }
    if (!inChildren) return false;
    return std::any_of(node.children.begin(), node.children.end(),
                       [&](const engine::TemplateNode& child) { return HasComponent(child, type, true); });
}

// The names of combat.json checked against the assets as they are read.
class SceneReader {
public:
    // Keeps references only, so both arguments must outlive the reader. The content must already
    // hold its clips, mixers and number templates, because the scene's names are looked up in
    // them.
    SceneReader(CombatContent& content, const engine::TemplateLibrary& templates) : content_(content), templates_(templates) {}

    // The audio section has to be read before combatSound: the combat mixer group is checked
    // against the mixer that the audio section names. An absent section leaves the content's
    // initial values in place.
    void Read(const json& document) {
        EntryReader root(document, CombatContent::kSceneFile);
        if (root.Has("objectPool")) ReadPool(root.Object("objectPool"));
        ReadHitEffects(root);
        if (root.Has("audio")) ReadAudio(root.Object("audio"));
        if (root.Has("combatSound")) ReadSound(root.Object("combatSound"));
        if (root.Has("damageNumbers")) ReadNumbers(root.Object("damageNumbers"));
        root.Finish();
    }

private:
    void ReadPool(EntryReader r) {
        PoolSettings& pool = content_.poolSettings;
        r.Read("defaultInitialSize", pool.defaultInitialSize);
        r.Read("defaultMaxSize", pool.defaultMaxSize);
        r.Read("defaultAutoExpand", pool.defaultAutoExpand);
        r.Read("debugMode", content_.poolDebugMode);
        // The limits are applied after reading, so they cover values kept from the defaults as
        // well as those in the file.
        if (pool.defaultInitialSize < 0) r.Fail("defaultInitialSize", "must be 0 or more");
        if (pool.defaultMaxSize < 1) r.Fail("defaultMaxSize", "must be 1 or more");
        r.Finish();
    }

    // Resolves each name to its template at load time. What other content refers to is the
    // position in this list, so an entry must never be skipped or moved.
    void ReadHitEffects(EntryReader& root) {
        const std::vector<std::string> names = root.Strings("hitEffects");
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string field = fmt::format("hitEffects[{}]", i);
            if (names[i].empty()) {
                // An empty name keeps its place as a null entry: in ["a", "", "b"], "b" stays at
                // index 2. CheckReferences later refuses content that points at such a gap.
                content_.hitEffects.push_back(nullptr);
                continue;
            }
            engine::TemplateRef prefab = templates_.Find(names[i]);
            if (!prefab) root.Fail(field, fmt::format("no template is named \"{}\"", names[i]));
            // The despawn component must sit on the template's root itself, whereas the particle
            // system below may be anywhere in its tree.
            if (!HasComponent(prefab->root(), "EffectAutoDespawn", false)) {
                root.Fail(field, fmt::format("the template \"{}\" has no EffectAutoDespawn on its root", names[i]));
            }
            if (!HasComponent(prefab->root(), "ParticleSystem", true)) {
                root.Fail(field, fmt::format("the template \"{}\" has no ParticleSystem", names[i]));
            }
            content_.hitEffects.push_back(std::move(prefab));
        }
    }

    // Finds the mixer that the audio section chose, or null when no mixer has that name. The
    // pointer leads into content_.mixers, so that list must not change while it is in use.
    const engine::AudioMixerDefinition* Mixer() const {
        for (const engine::AudioMixerDefinition& m : content_.mixers) {
            if (m.name == content_.audio.mixer) return &m;
        }
        return nullptr;
    }

    // An empty group is allowed and means none. A named group needs a chosen mixer that contains
    // it, so content_.audio.mixer must be set before this is called.
    void Group(EntryReader& r, std::string_view key, std::string& out) {
        r.Read(key, out);
        if (out.empty()) return;
        const engine::AudioMixerDefinition* mixer = Mixer();
        if (mixer == nullptr) r.Fail(key, "names a group, but audio.mixer names no mixer");
        if (std::none_of(mixer->groups.begin(), mixer->groups.end(), [&](const auto& g) { return g.name == out; })) {
            r.Fail(key, fmt::format("the mixer \"{}\" has no group \"{}\"", mixer->name, out));
        }
    }

    void ReadAudio(EntryReader r) {
        // Read ahead of the three groups because Group looks them up in this mixer. Leaving it
        // empty is accepted as long as no group is named.
        r.Read("mixer", content_.audio.mixer);
        if (!content_.audio.mixer.empty() && Mixer() == nullptr) {
            r.Fail("mixer", fmt::format("no mixer of {} is named \"{}\"", CombatContent::kMixersFile, content_.audio.mixer));
        }
        Group(r, "masterGroup", content_.audio.masterGroup);
        Group(r, "bgmGroup", content_.audio.bgmGroup);
        Group(r, "sfxGroup", content_.audio.sfxGroup);
        r.Finish();
    }

    // Returns the names as written, empty ones included, because skill sounds are picked by
    // position and dropping an entry would shift those after it.
    std::vector<std::string> Clips(EntryReader& r, std::string_view key) {
        std::vector<std::string> names = r.Strings(key);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty()) continue;  // an empty entry: nothing plays
            const bool known = std::any_of(content_.clips.begin(), content_.clips.end(),
                                           [&](const engine::AudioClipRef& c) { return c->name == names[i]; });
            if (!known) r.Fail(fmt::format("{}[{}]", key, i), fmt::format("no clip of {} is named \"{}\"", CombatContent::kClipsFile, names[i]));
        }
        return names;
    }

    void ReadSound(EntryReader r) {
        CombatContent::Sound& sound = content_.sound;
        // Checked against the mixer of the audio section; combatSound has no mixer of its own.
        Group(r, "combatMixerGroup", sound.combatMixerGroup);
        r.Read("audioSourcePoolSize", sound.audioSourcePoolSize);
        if (sound.audioSourcePoolSize < 0) r.Fail("audioSourcePoolSize", "must be 0 or more");
        sound.defaultAttackSounds = Clips(r, "defaultAttackSounds");
        sound.defaultCriticalSounds = Clips(r, "defaultCriticalSounds");
        sound.defaultHitSounds = Clips(r, "defaultHitSounds");
        sound.skillSounds = Clips(r, "skillSounds");
        for (EntryReader& s : r.Objects("heroSpecificSounds")) {
            CombatContent::SoundSet set;
            // Only read here. Whether such a hero exists is decided in CheckReferences, which has
            // the game's heroes at hand.
            s.ReadRequired("heroUniqueId", set.heroUniqueId);
            s.Read("heroName", set.heroName);
            set.attackSounds = Clips(s, "attackSounds");
            set.criticalAttackSounds = Clips(s, "criticalAttackSounds");
            set.hitSounds = Clips(s, "hitSounds");
            s.Finish();
            sound.heroSpecificSounds.push_back(std::move(set));
        }
        r.Finish();
    }

    // Checks a number template by name and stores only the name; BuildCombatManagers turns it into
    // the template. An empty name is accepted and leaves that kind of number without one.
    void Prefab(EntryReader& r, std::string_view key, std::string& out) {
        r.Read(key, out);
        if (out.empty()) return;
        const bool known = std::any_of(content_.numberTemplates.begin(), content_.numberTemplates.end(),
                                       [&](const platform::FloatingNumberTemplateRef& t) { return t->name == out; });
        if (!known) r.Fail(key, fmt::format("no template of {} is named \"{}\"", CombatContent::kNumberTemplatesFile, out));
    }

    void ReadNumbers(EntryReader r) {
        CombatContent::Numbers& n = content_.damageNumbers;
        Prefab(r, "normalPrefab", n.normalPrefab);
        Prefab(r, "criticalPrefab", n.criticalPrefab);
        Prefab(r, "dotPrefab", n.dotPrefab);
        Prefab(r, "hpRecoveryPrefab", n.hpRecoveryPrefab);
        Prefab(r, "mpRecoveryPrefab", n.mpRecoveryPrefab);
        // A reference into the content, so the assignments below write straight to it. Each passes
        // the current value as its own fallback, and a key missing from the file therefore changes
        // nothing.
        DamageNumberStyle& style = n.style;
        style.normalOffset = VectorOf(r, "normalOffset", style.normalOffset);
        style.criticalOffset = VectorOf(r, "criticalOffset", style.criticalOffset);
        style.dotOffset = VectorOf(r, "dotOffset", style.dotOffset);
        style.hpRecoveryOffset = VectorOf(r, "hpRecoveryOffset", style.hpRecoveryOffset);
        style.mpRecoveryOffset = VectorOf(r, "mpRecoveryOffset", style.mpRecoveryOffset);
        style.normalColor = ColorOf(r, "normalColor", style.normalColor);
        style.lightColor = ColorOf(r, "lightColor", style.lightColor);
        style.poisonColor = ColorOf(r, "poisonColor", style.poisonColor);
        style.purpleColor = ColorOf(r, "purpleColor", style.purpleColor);
        style.fireColor = ColorOf(r, "fireColor", style.fireColor);
        r.Finish();
    }

    CombatContent& content_;
    const engine::TemplateLibrary& templates_;
};

// What the game's content refers to by index must be in the lists: every hero's, skill's and
// set effect's hit effect, every skill's and set effect's sound, and every sound set's hero.
void CheckReferences(const CombatContent& content, const GameContent& game) {
    // Builds messages of the form "file: field: problem" and throws, so the first bad reference
    // ends the check.
    const auto fail = [](std::string_view what, std::string_view problem) {
        throw ContentError(fmt::format("{}: {}: {}", CombatContent::kSceneFile, what, problem));
    };
    // A negative index means no effect and passes. Otherwise the index must lie inside the list
    // and its slot must be filled: with three entries whose second is empty, 0 and 2 pass while 1
    // and 3 fail.
    const auto hitEffect = [&](int index, const std::string& who) {
        // This test has to come before the cast below, which would turn -1 into a very large
        // index.
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= content.hitEffects.size() || !content.hitEffects[static_cast<std::size_t>(index)]) {
            fail("hitEffects", fmt::format("{} plays hit effect {}, which is not in the list", who, index));
        }
    };
    // The same rule for sounds, where a gap is an empty clip name rather than a null template.
    const auto skillSound = [&](int index, const std::string& who) {
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= content.sound.skillSounds.size() ||
            content.sound.skillSounds[static_cast<std::size_t>(index)].empty()) {
            fail("combatSound.skillSounds", fmt::format("{} plays skill sound {}, which is not in the list", who, index));
        }
    };
    // Heroes refer to hit effects only; skills and set effects are checked for both an effect and
    // a sound.
    for (const HeroInfo& hero : game.heroes) hitEffect(hero.hitEffectIndex, fmt::format("hero {}", hero.heroUniqueId));
    for (const auto& skill : game.skills) {
        hitEffect(skill->skillHitEffectIndex, fmt::format("skill {}", skill->skillName));
        skillSound(skill->skillSoundIndex, fmt::format("skill {}", skill->skillName));
    }
    for (const auto& [id, effect] : game.setEffects) {
        hitEffect(effect->effectIndex, fmt::format("set effect {}", id));
        skillSound(effect->soundIndex, fmt::format("set effect {}", id));
    }
    // Runs the other way round: here the combat content names a hero, and the game content must
    // know it. The loop counts positions so that the message can point at the entry.
    for (std::size_t i = 0; i < content.sound.heroSpecificSounds.size(); ++i) {
        const int id = content.sound.heroSpecificSounds[i].heroUniqueId;
        if (game.FindHero(id) == nullptr) {
            fail(fmt::format("combatSound.heroSpecificSounds[{}].heroUniqueId", i), fmt::format("no hero has the id {}", id));
        }
    }
}

// Returns the first entry with this name, or null when there is none, which is also the ordinary
// outcome for a prefab the scene file left out.
template <typename T>
std::shared_ptr<const T> Named(const std::vector<std::shared_ptr<const T>>& list, const std::string& name) {
    for (const auto& entry : list) {
        if (entry->name == name) return entry;
    }
    return nullptr;
}

// The result has one entry per name, with null for an empty name, so a skill sound's index means
// the same here as it did in the content file.
std::vector<engine::AudioClipRef> ClipsNamed(const engine::AudioLibrary& library, const std::vector<std::string>& names) {
    std::vector<engine::AudioClipRef> clips;
    for (const std::string& name : names) clips.push_back(name.empty() ? nullptr : library.FindClip(name));
    return clips;
}

}  // namespace

// Any bad content ends the load with an exception, so no partly filled content is returned. With
// `heroes` null the cross-checks against the game's content are skipped, and CheckCombatContent
// can make them later.
CombatContent LoadCombatContent(const std::filesystem::path& directory, const engine::TemplateLibrary& templates,
                                const GameContent* heroes) {
    CombatContent content;
    content.animations = ReadControllers(directory);
    content.clips = ReadClips(ReadContentFile(directory / CombatContent::kClipsFile));
    content.mixers = ReadMixers(ReadContentFile(directory / CombatContent::kMixersFile));
    content.numberTemplates = ReadNumberTemplates(ReadContentFile(directory / CombatContent::kNumberTemplatesFile));
    // Must come after the four reads above, since the scene file refers to clips, mixers and
    // number templates by name and each name is checked as it is read.
    SceneReader(content, templates).Read(ReadContentFile(directory / CombatContent::kSceneFile));
    if (heroes != nullptr) CheckReferences(content, *heroes);
    return content;
}

// Makes the same checks as loading with the heroes given, for content that was loaded without
// them.
void CheckCombatContent(const CombatContent& content, const GameContent& heroes) { CheckReferences(content, heroes); }

// Adds the assets to the world's libraries and then records the content itself.
// BuildCombatManagers depends on both: it reads names from the content and finds clips and mixers
// in the audio library.
void CombatContent::Install(engine::World& world, std::shared_ptr<const CombatContent> content) {
    if (content) {
        auto& controllers = engine::AnimatorControllerLibrary::Of(world);
        for (const auto& controller : content->animations) controllers.Add(controller);
        auto& audio = engine::AudioLibrary::Of(world);
        for (const auto& clip : content->clips) audio.AddClip(clip);
        for (const auto& mixer : content->mixers) audio.AddMixer(mixer);
        auto& numbers = platform::FloatingNumberTemplates::Of(world);
        for (const auto& prefab : content->numberTemplates) numbers.Add(prefab);
    }
    // Moved from last, because the loops above still read `content`. Null content is stored too
    // and replaces an earlier one, after which Of returns null; assets already added to the
    // libraries are not taken out.
    world.registry().GetOrCreate<InstalledCombatContent>().content = std::move(content);
}

// Null when nothing was installed and also when null was installed. The registry's entry owns the
// content, so the pointer must not be kept beyond the next Install.
const CombatContent* CombatContent::Of(engine::World& world) {
    const InstalledCombatContent* installed = world.registry().Find<InstalledCombatContent>();
    return installed != nullptr ? installed->content.get() : nullptr;
}

// Works on the current world, where Install should already have run; the managers get their
// settings only here, from the installed content.
engine::GameObject& BuildCombatManagers() {
    engine::World& world = engine::World::Current();
    engine::GameObject& object = engine::GameObject::Create("CombatManagers");
    object.SetActive(false);  // every field set before the managers wake
    auto& pool = object.AddComponent<AutoObjectPoolManager>();
    auto& effects = object.AddComponent<CombatEffectManager>();
    auto& audio = object.AddComponent<AudioManager>();
    auto& sound = object.AddComponent<CombatSoundManager>();
    auto& numbers = object.AddComponent<DamageNumberManager>();
    // Without installed content the managers are still created and activated, with the values they
    // were constructed with.
    if (const CombatContent* content = CombatContent::Of(world)) {
        pool.poolSettings = content->poolSettings;
        pool.debugMode = content->poolDebugMode;
        effects.hitEffects = content->hitEffects;

        const engine::AudioLibrary& library = engine::AudioLibrary::Of(world);
        // Set before `group` is first called: the lambda reads audio.mainAudioMixer at each call,
        // and without a mixer every group comes out null.
        audio.mainAudioMixer = library.FindMixer(content->audio.mixer);
        // Null stands for no group, either because the name is empty or because no mixer was
        // chosen.
        const auto group = [&](const std::string& name) -> engine::AudioMixerGroupRef {
            return audio.mainAudioMixer && !name.empty() ? audio.mainAudioMixer->FindGroup(name) : nullptr;
        };
        audio.masterGroup = group(content->audio.masterGroup);
        audio.bgmGroup = group(content->audio.bgmGroup);
        audio.sfxGroup = group(content->audio.sfxGroup);

        const CombatContent::Sound& s = content->sound;
        // Looked up in the same mixer object as the music and effects groups, so combat sounds
        // belong to one group tree with them.
        sound.combatMixerGroup = group(s.combatMixerGroup);
        sound.audioSourcePoolSize = s.audioSourcePoolSize;
        sound.defaultAttackSounds = ClipsNamed(library, s.defaultAttackSounds);
        sound.defaultCriticalSounds = ClipsNamed(library, s.defaultCriticalSounds);
        sound.defaultHitSounds = ClipsNamed(library, s.defaultHitSounds);
        sound.skillSounds = ClipsNamed(library, s.skillSounds);
        for (const CombatContent::SoundSet& set : s.heroSpecificSounds) {
            // The values are matched to the fields by position: id, name, attack, critical, hit.
            // The three clip lists have the same type, so swapping two of them would still
            // compile.
            sound.heroSpecificSounds.push_back({set.heroUniqueId, set.heroName, ClipsNamed(library, set.attackSounds),
                                                ClipsNamed(library, set.criticalAttackSounds),
                                                ClipsNamed(library, set.hitSounds)});
        }

        const CombatContent::Numbers& n = content->damageNumbers;
        // Searches the content's own list rather than the world's template library, and gives null
        // for a kind of number that has no template named.
        const auto prefab = [&](const std::string& name) { return Named(content->numberTemplates, name); };
        numbers.normalPrefab = prefab(n.normalPrefab);
        numbers.criticalPrefab = prefab(n.criticalPrefab);
        numbers.dotPrefab = prefab(n.dotPrefab);
        numbers.hpRecoveryPrefab = prefab(n.hpRecoveryPrefab);
        numbers.mpRecoveryPrefab = prefab(n.mpRecoveryPrefab);
        // The cast selects the style base of the manager, so the assignment replaces offsets and
        // colours only and leaves the prefabs set above untouched.
        static_cast<DamageNumberStyle&>(numbers) = n.style;
    }
    object.SetActive(true);
    return object;
}

}  // namespace game
