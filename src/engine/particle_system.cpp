// Particle system state.
#include "engine/particle_system.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

double ParticleSystem::Now() const { return world().time().timeAsDouble; }

// playedBefore_ holds the stretches before the last pause. With 2 s saved, a resume at 10 and now
// 11.5, the result is 3.5.
double ParticleSystem::Played() const {
    return state_ == State::Playing ? playedBefore_ + (Now() - startedAt_) : playedBefore_;
}

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& apply) {
    if (!withChildren) {
        apply(*this);
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) apply(*system);
}

void ParticleSystem::PlayOne() {
    if (isPlaying()) return;
    // Resuming from a pause keeps the time. Any other start begins at zero, including a
    // non-looping system that ran out: its state is still Playing, but isPlaying() is false.
    if (state_ != State::Paused) playedBefore_ = 0.0;
    state_ = State::Playing;
    startedAt_ = Now();
    hasParticles_ = true;
}

void ParticleSystem::PauseOne() {
    if (state_ != State::Playing) return;
    // Must come before the state change, because Played() counts the current stretch only while
    // Playing.
    playedBefore_ = Played();
    state_ = State::Paused;
}

// Leaves hasParticles_ alone; Clear and OnDisable reset it.
void ParticleSystem::StopOne() {
    playedBefore_ = 0.0;
    state_ = State::Stopped;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PlayOne(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PauseOne(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.StopOne(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.hasParticles_ = false; });
}

bool ParticleSystem::isPlaying() const {
    return state_ == State::Playing && (loop || Played() < static_cast<double>(duration));
}

float ParticleSystem::time() const {
    const double played = Played();
    // A finished one-shot stays at its duration, though Played() keeps growing.
    if (!loop && played > static_cast<double>(duration)) return duration;
    return static_cast<float>(played);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    StopOne();
    hasParticles_ = false;
}

}  // namespace engine
