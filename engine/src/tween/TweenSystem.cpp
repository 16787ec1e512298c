/*
 * Runs property tweens held in reusable slots. Start fills a slot and returns a handle made of
 * slot and generation. OnAfterUpdate then advances the live tweens, waits out each delay, reads
 * the start value and writes eased values until the duration has passed. Completion, Kill and a
 * lost target or owner all end in Finish, which returns the slot to free_.
 */
#include "waymark/tween/TweenSystem.h"

#include "waymark/core/Assert.h"
#include "waymark/core/Component.h"

namespace waymark {

namespace {
// Frame times are summed one by one; their rounding must not hold a tween back a frame.
constexpr double kSlack = 1e-5;
}  // namespace

TweenHandle TweenSystem::Start(World& world, const TweenSpec& spec) {
    WAYMARK_ASSERT(spec.target && spec.get && spec.set,
                   "a tween needs a target, getter and setter");
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[slot];
    t.spec = spec;
    t.target = Ref<Component>(spec.target);
    t.owner = Ref<Component>(spec.owner);
    t.elapsed = 0.0;
    t.startFrame = world.time().frameCount;
    t.live = true;
    t.begun = false;
    // Reusing a slot changes its generation, so a handle to the earlier tween no longer matches in
    // IsActive and cannot kill this one.
    ++t.generation;
    ++active_;
    return {slot, t.generation};
}

bool TweenSystem::IsActive(TweenHandle h) const {
    return h.slot < tweens_.size() && tweens_[h.slot].live &&
           tweens_[h.slot].generation == h.generation;
}

void TweenSystem::Kill(TweenHandle h) {
    if (IsActive(h)) Finish(tweens_[h.slot]);
}

void TweenSystem::Finish(Tween& t) {
    t.live = false;
    t.target.Reset();
    t.owner.Reset();
    free_.push_back(static_cast<uint32_t>(&t - tweens_.data()));
    --active_;
}

void TweenSystem::OnAfterUpdate(World& world, float dt) {
    const float unscaledDt = world.time().unscaledDeltaTime;
    const uint64_t frame = world.time().frameCount;
    // By index: callbacks may start tweens (which land in free slots or at the end and wait for
    // the next frame) or kill them.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].live || tweens_[i].startFrame == frame) continue;
        Component* target = tweens_[i].target.Get();
        if (!target || target->destroyPending() ||
            (tweens_[i].spec.owner && !tweens_[i].owner.Get())) {
            Finish(tweens_[i]);
            continue;
        }
        tweens_[i].elapsed += tweens_[i].spec.unscaledTime ? unscaledDt : dt;
        if (!tweens_[i].begun) {
            if (tweens_[i].elapsed + kSlack < tweens_[i].spec.delay) continue;
            tweens_[i].begun = true;
            // The start value is read after the delay, so the tween sets off from wherever the
            // target has got to by then.
            tweens_[i].from = tweens_[i].spec.get(*target);
            if (tweens_[i].spec.onBegin && tweens_[i].owner.Get())
                tweens_[i].spec.onBegin(*tweens_[i].owner.Get());
            if (!tweens_[i].live || !tweens_[i].target.Get()) continue;
        }
        // Taken only now because onBegin may start tweens and grow tweens_, which would leave an
        // earlier reference dangling.
        Tween& t = tweens_[i];
        // With delay 0.5, duration 2 and elapsed 1.5, run is 1 and the progress 0.5, which OutQuad
        // turns into k = 0.75.
        const double run = t.elapsed - t.spec.delay;
        const bool done = t.spec.duration <= 0.f || run + kSlack >= t.spec.duration;
        if (done) {
            t.spec.set(*target, t.spec.to);
            Component* owner = t.owner.Get();
            // Copied before Finish frees the slot, since a tween started by the callback may take
            // that slot over; the owner is fetched first because Finish resets it.
            auto onComplete = t.spec.onComplete;
            Finish(t);
            if (onComplete && owner) onComplete(*owner);
            continue;
        }
        const float k = Ease(t.spec.ease, static_cast<float>(run / t.spec.duration));
        t.spec.set(*target, t.from + (t.spec.to - t.from) * k);
    }
}

}  // namespace waymark
