// The field music: a component on the field manager's object that plays the clip a field names
// on one audio source, routed into the audio manager's music group so the music volume applies.
// Entering a field with the clip already playing lets it go on; a negative index, or one with no
// clip, is silence.
#pragma once

#include <vector>

#include "combat/field_services.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class FieldBGMSystem : public engine::Component {
public:
    FieldBGMSystem() = default;

    // Remembers the field manager.
    void Initialize(ICombatFieldManager& manager);
    // Remembers the source and the clips; routes the source into the music group when there is
    // one (a warning for no source).
    void SetupBGM(engine::AudioSource* audioSource, std::vector<engine::AudioClipRef> clips);
    // Plays clip `bgmIndex` from its beginning, unless it is the one already playing.
    void ChangeBGM(int bgmIndex);
    // Stops the source and forgets the index.
    void StopBGM();

    [[nodiscard]] int CurrentIndex() const { return currentIndex; }
    [[nodiscard]] engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    [[nodiscard]] const std::vector<engine::AudioClipRef>& Clips() const { return clips; }

private:
    engine::Ref<ICombatFieldManager> manager;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipRef> clips;
    int currentIndex = -1;
};

}  // namespace game
