/*
 * Moves, ages and draws particles kept in one vector. Entering the scene schedules advance(),
 * which moves the living, drops those past their life and then emits new ones; draw() only reads
 * the result. Life, sizes and spin are rolled once per particle in emit(), while gravity, colours
 * and blending are read from the settings as they stand, so changing those also reaches particles
 * already in flight.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

float vary(ParticleEmitter::Varying varying) {
    return varying.value + varying.variance * Random::real(-1, 1);
}

Rgba mix(Rgba from, Rgba to, float share) {
    // The difference is taken as int, so a falling channel works too: 255 to 0 at a share of 0.5
    // gives 127.5, cut to 127.
    const auto channel = [share](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * share); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

}  // namespace

bool ParticleEmitter::isEmitting() const {
    return settings_.duration < 0 || elapsed_ < settings_.duration;
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    schedule(&ParticleEmitter::advance);
}

void ParticleEmitter::advance(float seconds) {
    // Asked before the dead are dropped, so the step that removes the last particle still counts
    // as a change.
    if (!particles_.empty() || isEmitting()) {
        noteChange();
    }
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity = particle.velocity + settings_.gravity * seconds;
        particle.offset = particle.offset + particle.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });

    if (isEmitting()) {
        // Fractions of a particle carry over between steps: at a rate of 20, a step of 0.02 s adds
        // 0.4. The final step of a limited emission counts only the time that was left.
        due_ += settings_.rate * (settings_.duration < 0 ? seconds : std::min(seconds, settings_.duration - elapsed_));
        elapsed_ += seconds;
        // With 3.4 due and room for one, one is emitted and 2.4 remains, of which the line after
        // the loop keeps 0.4.
        for (; due_ >= 1 && particles_.size() < settings_.maxParticles; --due_) {
            emit();
        }
        // What found no room is not owed later.
        due_ -= std::floor(due_);
    } else if (particles_.empty() && settings_.removeWhenDone) {
        removeFromParent();
    }
}

void ParticleEmitter::emit() {
    const float angle = vary(settings_.angle) * kRadiansPerDegree;
    const float speed = vary(settings_.speed);
    // The lower bound on life keeps draw() from dividing by zero, and the one on the sizes keeps a
    // wide variance from mirroring the picture.
    particles_.push_back({
        .origin = toParticleSpace().apply(Point{}),
        .offset = {vary({0, settings_.positionVariance.x}), vary({0, settings_.positionVariance.y})},
        .velocity = {std::cos(angle) * speed, std::sin(angle) * speed},
        .age = 0,
        .life = std::max(vary(settings_.life), 1e-3f),
        .startSize = std::max(vary(settings_.startSize), 0.0f),
        .endSize = std::max(vary(settings_.endSize), 0.0f),
        .spin = vary(settings_.spin) * kRadiansPerDegree,
    });
}

Transform ParticleEmitter::toParticleSpace() const {
    switch (settings_.space) {
    case Space::World:
        return worldTransform();
    case Space::Parent:
        return transform();
    case Space::Emitter:
        break;
    }
    return {};
}

void ParticleEmitter::draw(Renderer& renderer) {
    Texture* texture = frame_ ? frame_->texture() : nullptr;
    if (!texture || !renderer.isDrawing()) {
        return;
    }
    const Rect uv = frame_->uv();
    // Each particle is the whole picture on a unit square; a trimmed frame covers part of it.
    const Rect area = frame_->placedIn({{-0.5f, -0.5f}, {1, 1}});
    // Origins are brought back into the emitter's present space: one left at x 100 in the world
    // appears at -30 once an unrotated, unscaled emitter has moved to 130.
    const Transform toEmitter = toParticleSpace().inverted();
    for (const Particle& particle : particles_) {
        const float share = particle.age / particle.life;
        const float size = std::lerp(particle.startSize, particle.endSize, share);
        // The size is folded into the rotation, which scales the unit square, and the angle comes
        // from the age, so nothing accumulates.
        const float cos = std::cos(particle.spin * particle.age) * size;
        const float sin = std::sin(particle.spin * particle.age) * size;
        const Point centre = toEmitter.apply(particle.origin) + particle.offset;
        const Renderer::Space space(renderer, {cos, -sin, sin, cos, centre.x, centre.y});
        renderer.drawRect({texture, shader(), nullptr, settings_.blend}, area, uv,
                          premultiplied(mix(settings_.startColor, settings_.endColor, share)));
    }
}

}  // namespace engine
