// The audio mixer: a tree of groups under one master, each with a volume in decibels, and the
// exposed parameters by which the game sets a group's volume ("BGMVolume" on the music group).
// A source that outputs to a group is attenuated by that group's volume and every ancestor's.
// Built from an AudioMixerDefinition; one live mixer per world (its parameters are that world's state).
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A mixer whose groups do not fit together; the message names the part.
class AudioMixerError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct AudioMixerGroupDefinition {
    std::string name;
    std::string parent;           // empty for the master group only
    std::string volumeParameter;  // the exposed parameter that sets this group's volume; may be empty
    float volume = 0.0f;          // decibels, within the mixer's range
};

// The first group is the master; every other names a parent listed before it.
struct AudioMixerDefinition {
    std::string name;
    std::vector<AudioMixerGroupDefinition> groups;
};

class AudioMixer;

class AudioMixerGroup {
public:
    [[nodiscard]] const std::string& name() const { return name_; }
    // "main/Master/SFX": the mixer and the groups from the master down.
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] AudioMixer& mixer() const { return *mixer_; }
    [[nodiscard]] AudioMixerGroup* parent() const { return parent_; }
    [[nodiscard]] float volume() const { return volume_; }
    // This group's volume plus its ancestors', in decibels (the mixer's floor at most).
    [[nodiscard]] float EffectiveVolume() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, AudioMixerGroup* parent, std::string name, std::string path, float volume)
        : mixer_(&mixer), parent_(parent), name_(std::move(name)), path_(std::move(path)), volume_(volume) {}

    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    std::string name_;
    std::string path_;
    float volume_;
    float authoredVolume_ = 0.0f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // Group volumes are held within this range, as a mixer's faders are.
    static constexpr float kMinVolume = -80.0f;
    static constexpr float kMaxVolume = 20.0f;

    // Checks the definition (a master, unique group and parameter names, parents listed first,
    // volumes within range). Throws AudioMixerError naming the part.
    static std::shared_ptr<AudioMixer> Create(const AudioMixerDefinition& definition);

    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] AudioMixerGroup& master() const { return *groups_.front(); }
    // A group by name; null when there is none. It stays valid as long as the shared pointer.
    [[nodiscard]] std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
    [[nodiscard]] std::vector<std::string> ParameterNames() const;

    // Sets an exposed parameter, held within the volume range. False (nothing changes) for an
    // unknown parameter or a value that is not a number.
    bool SetFloat(std::string_view parameter, float value);
    // The parameter's value, or none for an unknown parameter.
    [[nodiscard]] std::optional<float> GetFloat(std::string_view parameter) const;
    // Back to the authored volume.
    bool ClearFloat(std::string_view parameter);

private:
    AudioMixer() = default;
    [[nodiscard]] AudioMixerGroup* GroupOf(std::string_view parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::pair<std::string, AudioMixerGroup*>> parameters_;
};

using AudioMixerRef = std::shared_ptr<AudioMixer>;
using AudioMixerGroupRef = std::shared_ptr<AudioMixerGroup>;

// Decibels to a linear gain; the floor and below is silence.
[[nodiscard]] float DecibelsToGain(float decibels);

}  // namespace engine
