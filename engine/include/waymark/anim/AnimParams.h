#pragma once
// The animation state machine on a character's object: it runs an AnimStateMachine asset on the
// Model of its object, driven by named bool, trigger and float parameters that event lists and
// components set, and blends between states' poses when a transition has a duration. Setting a
// parameter the asset lacks changes nothing and warns once, suggesting the nearest name.

#include <string>
#include <string_view>
#include <vector>

#include "waymark/anim/AnimStateMachine.h"
#include "waymark/anim/Pose.h"
#include "waymark/core/Component.h"

namespace waymark {

class AnimationClip;
class Model;

class AnimParams : public Component {
public:
    /// The state machine asset ("controller").
    AnimStateMachine* controller = nullptr;
    /// Playback speed multiplying every state's own speed ("speed").
    float speed = 1.f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// True when the asset has a parameter of that name and type.
    bool HasParameter(std::string_view name, ParamType type) const;

    /// Name of the state playing (the one being blended to during a transition); "" without
    /// an asset.
    std::string_view currentState() const;
    /// Seconds the current state has played, at its speed.
    float currentStateTime() const { return currentTime_; }
    /// True while a transition's blend runs.
    bool inTransition() const { return previous_ >= 0; }

    // Event-list forms.
    void _SetTrigger(std::string name) { SetTrigger(name); }
    void _ResetTrigger(std::string name) { ResetTrigger(name); }
    void _SetSpeed(float s) { speed = s; }

    /// Takes transitions, advances the states by `dt` game seconds and poses the model.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t Param(std::string_view name, ParamType type) const;
    void Warn(std::string_view name, ParamType type) const;
    bool Ready();
    void Enter(int32_t state, float duration);
    bool Holds(const AnimTransition& t) const;
    float Length(int32_t state) const;

    Model* model_ = nullptr;
    std::vector<float> values_;
    std::vector<const AnimationClip*> clips_;
    int32_t current_ = -1;
    float currentTime_ = 0.f;
    int32_t previous_ = -1;
    float previousTime_ = 0.f;
    float blendTime_ = 0.f;
    float blendDuration_ = 0.f;
    Pose pose_;
    Pose from_;
    bool resolved_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace waymark
