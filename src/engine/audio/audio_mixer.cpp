// Mixer groups and their exposed volume parameters.
#include "engine/audio/audio_mixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Builds a mixer's group tree from its definition and then serves volume changes by parameter
// name. Create adds groups one at a time, so its lookups see only those listed earlier, which is
// how duplicates and misplaced parents are found. The mixer owns the groups, and parameters point
// straight at them. Setting a parameter changes only that group's own volume; EffectiveVolume adds
// up the chain to the master on each call, so a change reaches all descendants at once.
[[noreturn]] void Fail(const AudioMixerDefinition& definition, std::size_t group, std::string_view field, std::string_view problem) {
    throw AudioMixerError(fmt::format("audio mixer '{}': groups[{}].{}: {}", definition.name, group, field, problem));
}

}  // namespace

// Adding decibels equals multiplying gains: -6 under a master at -10 gives -16. Only the floor is
// applied to the sum, so -50 under -50 gives -80, while 20 under 20 gives 40, above kMaxVolume.
float AudioMixerGroup::EffectiveVolume() const {
    float total = 0.0f;
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) total += g->volume_;
    return std::max(total, AudioMixer::kMinVolume);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(const AudioMixerDefinition& definition) {
    // The constructor is private, so make_shared cannot be used. The shared pointer must exist
    // before the first FindGroup, which calls shared_from_this.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->name_ = definition.name;
    if (definition.groups.empty()) throw AudioMixerError(fmt::format("audio mixer '{}': groups: a mixer needs a master group", definition.name));
    for (std::size_t i = 0; i < definition.groups.size(); ++i) {
        const AudioMixerGroupDefinition& g = definition.groups[i];
        if (g.name.empty()) Fail(definition, i, "name", "must not be empty");
        if (mixer->FindGroup(g.name)) Fail(definition, i, "name", fmt::format("\"{}\" is named twice", g.name));
        AudioMixerGroup* parent = nullptr;
        if (i == 0) {
            if (!g.parent.empty()) Fail(definition, i, "parent", "the first group is the master and has no parent");
        } else {
            if (g.parent.empty()) Fail(definition, i, "parent", "missing: only the first group is the master");
            // The raw pointer outlives the temporary handle because the mixer owns the group.
            // Growth of groups_ moves the unique_ptrs, not the groups they point to.
            parent = mixer->FindGroup(g.parent).get();
            if (parent == nullptr) Fail(definition, i, "parent", fmt::format("no group before it is named \"{}\"", g.parent));
        }
        // The negated form also refuses NaN; both limits are allowed.
        if (!(g.volume >= kMinVolume && g.volume <= kMaxVolume)) {
            Fail(definition, i, "volume", fmt::format("must be {} to {} dB", kMinVolume, kMaxVolume));
        }
        const std::string path = parent == nullptr ? definition.name + "/" + g.name : parent->path() + "/" + g.name;
        auto group = std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*mixer, parent, g.name, path, g.volume));
        group->authoredVolume_ = g.volume;
        if (!g.volumeParameter.empty()) {
            if (mixer->GroupOf(g.volumeParameter) != nullptr) {
                Fail(definition, i, "volumeParameter", fmt::format("\"{}\" is exposed twice", g.volumeParameter));
            }
            // Taken before the group moves into groups_; the move leaves its address unchanged.
            mixer->parameters_.emplace_back(g.volumeParameter, group.get());
        }
        // Added last, so a group that names itself as parent is not found above and is refused.
        mixer->groups_.push_back(std::move(group));
    }
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    for (const auto& g : groups_) {
        // The handle points at the group but shares ownership of the mixer, so holding one group
        // keeps the whole tree, and its parent pointers, alive.
        if (g->name() == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    }
    return nullptr;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : parameters_) names.push_back(name);
    return names;
}

AudioMixerGroup* AudioMixer::GroupOf(std::string_view parameter) const {
    for (const auto& [name, group] : parameters_) {
        if (name == parameter) return group;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    AudioMixerGroup* group = GroupOf(parameter);
    // NaN has to be refused here because clamp would let it through; infinities are clamped to the
    // limits.
    if (group == nullptr || std::isnan(value)) return false;
    group->volume_ = std::clamp(value, kMinVolume, kMaxVolume);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const AudioMixerGroup* group = GroupOf(parameter);
    if (group == nullptr) return std::nullopt;
    return group->volume_;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    AudioMixerGroup* group = GroupOf(parameter);
    if (group == nullptr) return false;
    group->volume_ = group->authoredVolume_;
    return true;
}

float DecibelsToGain(float decibels) {
    // The floor gives exactly 0, where the formula would give 0.0001 at -80. NaN also gives 0.
    // Above the floor, -20 gives 0.1, 0 gives 1 and 20 gives 10.
    if (!(decibels > AudioMixer::kMinVolume)) return 0.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(decibels) / 20.0));
}

}  // namespace engine
