// Audio sources, the listener, the recorder and the library.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

// Plays clips in game time and writes what would be heard into the world's recorder. Play notes
// the start time and records a gain worked out from the listener's place, the roll-off and the
// mixer group. Nothing runs when a clip ends: isPlaying works that out from the clock, and Stop
// and time rely on it. The recorder reuses its slots, so Play and Stop must fill in every field.
// The library finds the clips and mixer groups that sources use.
float RollOff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    // A negative minimum counts as 0 and a maximum below the minimum is raised to it, so hi is
    // never less than lo.
    const float lo = std::max(minDistance, 0.0f);
    const float hi = std::max(maxDistance, lo);
    if (distance <= lo) return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        if (distance >= hi || hi <= lo) return 0.0f;
        // With a range of 1 to 11, a distance of 6 gives (11 - 6) / 10 = 0.5.
        return (hi - distance) / (hi - lo);
    }
    // Logarithmic: the gain halves with each doubling of the distance, and stops falling at the
    // maximum distance.
    if (lo <= 0.0f) return 0.0f;
    // With a range of 1 to 500, a distance of 4 gives 0.25, and anything past 500 stays at 0.002
    // rather than reaching silence.
    return lo / std::min(distance, hi);
}

}  // namespace

double AudioSource::Now() const { return world().time().timeAsDouble; }

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    // Playing again while already playing just moves the start time; no Stop is recorded for the
    // interrupted play.
    startedAt_ = Now();
    // Stays empty without a listener, and GainAt then applies no roll-off.
    std::optional<Vector3> ears;
    if (AudioListener* listener = AudioListener::Current()) ears = listener->transform().position();
    AudioRecord& record = AudioRecorder::Of(world()).Add(AudioRecord::Kind::Play, startedAt_);
    record.source = instanceId();
    record.sourceName = gameObject().name();
    record.clip = clip->name;
    record.position = transform().position();
    // Recorded as set, while the gain clamps it: a volume of 1.5 is recorded as 1.5 but heard as
    // 1.
    record.volume = volume;
    record.spatialBlend = spatialBlend;
    if (outputAudioMixerGroup) {
        record.group = outputAudioMixerGroup->path();
        record.groupVolume = outputAudioMixerGroup->EffectiveVolume();
    } else {
        // Must be reset, or a reused slot would show the group of an older record.
        record.group.clear();
        record.groupVolume = 0.0f;
    }
    record.gain = GainAt(ears);
}

void AudioSource::Stop() {
    // A clip that ran out by itself leaves playing_ true. Clearing the flag here without a record
    // means that Stop records appear only for sounds that were cut short.
    if (!isPlaying()) {
        playing_ = false;
        return;
    }
    playing_ = false;
    AudioRecord& record = AudioRecorder::Of(world()).Add(AudioRecord::Kind::Stop, Now());
    record.source = instanceId();
    record.sourceName = gameObject().name();
    if (clip) {
        record.clip = clip->name;
    } else {
        record.clip.clear();
    }
    record.position = transform().position();
    record.volume = 0.0f;
    record.spatialBlend = 0.0f;
    record.group.clear();
    record.groupVolume = 0.0f;
    record.gain = 0.0f;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // The end is exclusive: a 2 second clip started at 10 is no longer playing at 12. The length
    // is read from the current clip, so swapping clips during play changes the end.
    return loop || Now() < startedAt_ + static_cast<double>(clip->length);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double elapsed = Now() - startedAt_;
    // A 2 second loop is at 1 after 5 seconds. The length test keeps fmod from dividing by zero,
    // which would give NaN.
    if (loop && clip->length > 0.0f) return static_cast<float>(std::fmod(elapsed, static_cast<double>(clip->length)));
    return static_cast<float>(elapsed);
}

float AudioSource::GainAt(const std::optional<Vector3>& listener) const {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float distance = listener ? Vector3::Distance(*listener, transform().position()) : 0.0f;
    const float placed = RollOff(rolloffMode, distance, minDistance, maxDistance);
    // Volume 0.8, blend 0.5 and a roll-off of 0.25 give 0.8 × (0.5 + 0.125) = 0.5; a group at -20
    // dB then brings it to 0.05.
    float gain = std::clamp(volume, 0.0f, 1.0f) * ((1.0f - blend) + blend * placed);
    if (outputAudioMixerGroup) gain *= DecibelsToGain(outputAudioMixerGroup->EffectiveVolume());
    return gain;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioListener* AudioListener::Current() {
    return World::Current().objects().FindFirstOfType<AudioListener>(
        false, [](const AudioListener& listener) { return listener.isActiveAndEnabled(); });
}

AudioRecorder& AudioRecorder::Of(World& world) { return world.registry().GetOrCreate<AudioRecorder>(); }

// Room for the usual names in every slot at once: a record then only overwrites, and a longer
// name over a shorter one stays within the room.
AudioRecorder::AudioRecorder() {
    constexpr std::size_t kNameRoom = 48;
    records_.MakeSlots([](AudioRecord& slot) {
        slot.sourceName.reserve(kNameRoom);
        slot.clip.reserve(kNameRoom);
        slot.group.reserve(kNameRoom);
    });
}

// The count covers plays since the last Clear, including those whose records were overwritten:
// after 1200 plays it says 1200, though at most 1000 records remain.
AudioRecord& AudioRecorder::Add(AudioRecord::Kind kind, double time) {
    if (kind == AudioRecord::Kind::Play) ++plays_;
    AudioRecord& slot = records_.Next();
    slot.kind = kind;
    slot.time = time;
    return slot;
}

// Returns copies, which later overwriting of the slots does not touch.
std::vector<AudioRecord> AudioRecorder::Plays() const {
    std::vector<AudioRecord> plays;
    for (const AudioRecord& r : records_) {
        if (r.kind == AudioRecord::Kind::Play) plays.push_back(r);
    }
    return plays;
}

void AudioRecorder::Clear() {
    records_.Clear();
    plays_ = 0;
}

AudioLibrary& AudioLibrary::Of(World& world) { return world.registry().GetOrCreate<AudioLibrary>(); }

void AudioLibrary::AddClip(AudioClipRef clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

AudioClipRef AudioLibrary::FindClip(std::string_view name) const {
    const auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

AudioMixerRef AudioLibrary::AddMixer(const AudioMixerDefinition& definition) {
    AudioMixerRef mixer = AudioMixer::Create(definition);
    // Create throws on a bad definition before this line, so the old mixer stays registered. After
    // a replacement, sources holding a group of the old mixer still use that one, which FindMixer
    // no longer returns.
    mixers_[definition.name] = mixer;
    return mixer;
}

AudioMixerRef AudioLibrary::FindMixer(std::string_view name) const {
    const auto it = mixers_.find(name);
    return it != mixers_.end() ? it->second : nullptr;
}

// Splits at the first slash and matches the rest against a group's own name, not its path, so
// "main/SFX" finds SFX at any depth.
AudioMixerGroupRef AudioLibrary::FindGroup(std::string_view mixerAndGroup) const {
    const std::size_t slash = mixerAndGroup.find('/');
    if (slash == std::string_view::npos) return nullptr;
    AudioMixerRef mixer = FindMixer(mixerAndGroup.substr(0, slash));
    return mixer ? mixer->FindGroup(mixerAndGroup.substr(slash + 1)) : nullptr;
}

}  // namespace engine
