// Audio: clips (a named sound with a length), sources that play them at their object's place
// into a mixer group, the listener that hears them, and the world's audio library (the clips of
// the content and the world's live mixers).
//
// There is no sound device: what plays goes to the world's AudioRecorder, which keeps every play
// and stop with the gain it would be heard at (the source's volume, its distance roll-off from the
// listener blended by its spatial blend, and its group's volume), so tests and the headless
// program can see what was heard. A source plays in game time: it is playing from Play until its
// clip's length has passed (or until Stop, disabling, or deactivation), looping clips until stopped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/component.h"
#include "engine/kept_ring.h"
#include "engine/object_table.h"
#include "engine/vector3.h"

namespace engine {

class World;

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

enum class AudioRolloffMode : std::uint8_t { Logarithmic = 0, Linear = 1 };

class AudioSource final : public Component {
public:
    AudioSource() = default;

    AudioClipRef clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = true;  // plays each time it is enabled
    AudioMixerGroupRef outputAudioMixerGroup;  // none: straight to the listener
    float spatialBlend = 0.0f;  // 0: heard the same everywhere; 1: fully placed in the world
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Starts the clip from its beginning (again, when it plays). Nothing without a clip.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const;
    // Seconds into the clip (0 when not playing).
    [[nodiscard]] float time() const;

    // The gain of the source as heard from `listener` now: volume × (1 − blend + blend × roll-off)
    // × its group's gain.
    [[nodiscard]] float GainAt(const std::optional<Vector3>& listener) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] double Now() const;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

// The ears of the world: the first enabled listener on an active object hears every source.
class AudioListener final : public Component {
public:
    AudioListener() = default;
    [[nodiscard]] static AudioListener* Current();
};

struct AudioRecord {
    enum class Kind : std::uint8_t { Play, Stop };
    Kind kind = Kind::Play;
    double time = 0.0;  // game time
    ObjectId source;
    std::string sourceName;
    std::string clip;
    Vector3 position;
    float volume = 0.0f;
    float spatialBlend = 0.0f;
    std::string group;         // the group's path; empty without one
    float groupVolume = 0.0f;  // decibels
    float gain = 0.0f;         // as heard, linear
};

// The world's sound output while there is no device: the newest records, and totals.
class AudioRecorder {
public:
    static constexpr std::size_t kKept = 1000;
    static AudioRecorder& Of(World& world);
    AudioRecorder();

    // The slot of a new record of `kind` at game time `time`, filled in place by the caller
    // (every field: a reused slot holds an old record).
    AudioRecord& Add(AudioRecord::Kind kind, double time);
    // The newest kKept, oldest first.
    [[nodiscard]] const KeptRing<AudioRecord>& records() const { return records_; }
    [[nodiscard]] std::int64_t playCount() const { return plays_; }
    // Records of plays only, oldest first.
    [[nodiscard]] std::vector<AudioRecord> Plays() const;
    void Clear();

private:
    KeptRing<AudioRecord> records_{kKept};
    std::int64_t plays_ = 0;
};

// The content's clips (shared by every world) and the world's live mixers, by name.
class AudioLibrary {
public:
    static AudioLibrary& Of(World& world);

    void AddClip(AudioClipRef clip);
    [[nodiscard]] AudioClipRef FindClip(std::string_view name) const;
    // A live mixer of this world built from `definition` (replacing one of the same name).
    AudioMixerRef AddMixer(const AudioMixerDefinition& definition);
    [[nodiscard]] AudioMixerRef FindMixer(std::string_view name) const;
    // "main/SFX": a group of a mixer; null when either is unknown.
    [[nodiscard]] AudioMixerGroupRef FindGroup(std::string_view mixerAndGroup) const;

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::map<std::string, AudioMixerRef, std::less<>> mixers_;
};

}  // namespace engine
