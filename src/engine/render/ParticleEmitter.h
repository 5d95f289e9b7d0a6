#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

/// A node that throws out short-lived pictures while it is in the running scene.
class ParticleEmitter : public Node {
public:
    /// A value drawn anew for each particle, at most `variance` away from `value`.
    struct Varying {
        float value = 0;
        float variance = 0;
    };

    /// What living particles follow when the emitter moves.
    enum class Space {
        World,    ///< Nothing.
        Parent,   ///< The emitter's parent.
        Emitter,  ///< The emitter.
    };

    struct Settings {
        static constexpr float kEndless = -1;

        size_t maxParticles = 100;
        float rate = 20;            ///< Particles a second.
        float duration = kEndless;  ///< Seconds of emission.
        bool removeWhenDone = false;
        Space space = Space::World;
        Point positionVariance{};
        Point gravity{};
        Varying life{1};
        Varying angle{90};  ///< Degrees, counter-clockwise from the x axis.
        Varying speed;
        Varying startSize{16};
        Varying endSize{16};
        Varying spin;  ///< Degrees a second, clockwise.
        Rgba startColor{255, 255, 255, 255};
        Rgba endColor{255, 255, 255, 0};
        Blend blend = Blend::Normal;
    };

    /// Changes apply to the particles emitted afterwards.
    Settings& settings() { return settings_; }
    void setFrame(SpriteFrame* frame) {
        frame_ = frame;
        noteChange();
    }

    size_t particleCount() const { return particles_.size(); }
    bool isEmitting() const;

    void onEnter() override;
    void draw(Renderer& renderer) override;

private:
    struct Particle {
        Point origin;
        Point offset;
        Point velocity;
        float age, life, startSize, endSize, spin;
    };

    void advance(float seconds);
    void emit();
    /// From the emitter's space to the one that particles stay in.
    Transform toParticleSpace() const;

    Settings settings_;
    Ref<SpriteFrame> frame_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float due_ = 0;
};

}  // namespace engine
