// ParticleSystem: the state of an effect's particles, without particles. Headless there is nothing
// to draw, so a system is only what the game asks of it: playing, paused or stopped, its time, and
// whether it still has particles (from a Play until a Clear). A system with `playOnAwake` plays
// each time it is enabled (a pooled effect taken out again replays); disabling stops and clears
// it. A system that does not loop stops playing once `duration` has passed in game time.
#pragma once

#include "engine/component.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    ParticleSystem() = default;

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;  // seconds

    // Each acts on this system and, with `withChildren`, on every system below its object.
    // Play starts a stopped system from the beginning and resumes a paused one.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Stops emitting; the particles out stay until Clear.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);

    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPaused() const { return state_ == State::Paused; }
    [[nodiscard]] bool isStopped() const { return !isPlaying() && !isPaused(); }
    // Playing, or particles still out.
    [[nodiscard]] bool IsAlive() const { return isPlaying() || hasParticles_; }
    // Seconds played since the start (pauses not counted).
    [[nodiscard]] float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F>
    void ForEach(bool withChildren, F&& apply);
    void PlayOne();
    void PauseOne();
    void StopOne();
    [[nodiscard]] double Now() const;
    [[nodiscard]] double Played() const;

    State state_ = State::Stopped;
    double startedAt_ = 0.0;  // game time the current stretch of playing began
    double playedBefore_ = 0.0;  // played before the current stretch
    bool hasParticles_ = false;
};

}  // namespace engine
