#pragma once
// Tweens: a float or a 2D vector moved through a getter and a setter to an end value over a
// duration, after a delay, with an easing. The start value is read through the getter when the
// tween begins (after its delay); begin and complete callbacks go to an owner component. Tweens
// advance in the frame's OnAfterUpdate step, in scaled game time unless `unscaledTime` is set, and
// stop when their target or owner is destroyed. A tween started during a frame first advances in
// the next one. Nothing here allocates per frame.

#include <cstdint>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/core/World.h"
#include "waymark/tween/Ease.h"

namespace waymark {

class Component;

/// What to tween. Getters and setters are plain functions of the target, so that advancing a
/// tween is a direct call; a float tween uses x and ignores y.
struct TweenSpec {
    Component* target = nullptr;
    Vec2 (*get)(Component& target) = nullptr;
    void (*set)(Component& target, Vec2 value) = nullptr;
    Vec2 to{0.f};
    float duration = 0.f;
    float delay = 0.f;
    EaseKind ease = EaseKind::Linear;
    /// Advance in real time, also while the game is paused.
    bool unscaledTime = false;
    /// Receives the callbacks; may be the target.
    Component* owner = nullptr;
    void (*onBegin)(Component& owner) = nullptr;
    void (*onComplete)(Component& owner) = nullptr;
};

struct TweenHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
};

class TweenSystem final : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Simulation, 20};
    TweenHandle Start(World& world, const TweenSpec& spec);
    /// Stops a tween where it is, without its complete callback.
    void Kill(TweenHandle handle);
    bool IsActive(TweenHandle handle) const;
    size_t activeCount() const { return active_; }

    void OnAfterUpdate(World& world, float dt) override;

private:
    struct Tween {
        TweenSpec spec;
        Ref<Component> target, owner;
        Vec2 from{0.f};
        double elapsed = 0.0;
        uint64_t startFrame = 0;
        uint32_t generation = 0;
        bool live = false;
        bool begun = false;
    };
    void Finish(Tween& t);
    std::vector<Tween> tweens_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
};

}  // namespace waymark
