/*
 * Plays an animation state machine on a model. Named setters write into one array of floats, which
 * the transition conditions read; Advance takes at most one transition, moves the clock of the
 * current state, samples its clip and hands the pose to the model, blending from the outgoing
 * state while a fade lasts. Parameter values are filled in Awake, while clips are looked up once,
 * by the first Advance. Values, clips and the asset's own lists are matched by index.
 */
#include "waymark/anim/AnimParams.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "waymark/anim/AnimationSystem.h"
#include "waymark/anim/Model.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/NameCheck.h"

namespace waymark {

void AnimParams::Awake() {
    model_ = GetComponent<Model>();
    if (controller) {
        // Every parameter type is held as a float; bools and triggers are 0 or 1 once set by name.
        values_.resize(controller->parameters().size());
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i] = controller->parameters()[i].defaultValue;
    }
}

void AnimParams::OnEnable() {
    world().EnsureSystem<AnimationSystem>().Add(*this);
}

void AnimParams::OnDisable() {
    if (auto* s = world().GetSystem<AnimationSystem>()) s->Remove(*this);
}

// Gives the index into values_, or -1 when there is no controller or no parameter of that name and
// type. Setters then do nothing and getters return false or 0.
int32_t AnimParams::Param(std::string_view name, ParamType type) const {
    if (!controller) return -1;
    const int32_t i = controller->FindParameter(name);
    if (i < 0 || controller->parameters()[static_cast<size_t>(i)].type != type) {
        Warn(name, type);
        return -1;
    }
    // The array is sized in Awake, so a controller assigned afterwards can have parameters without
    // an entry here; those are refused without a warning.
    return static_cast<size_t>(i) < values_.size() ? i : -1;
}

void AnimParams::Warn(std::string_view name, ParamType type) const {
    // Each name is reported once per component, whatever type was asked for, so a call repeated
    // every frame does not flood the log.
    for (const auto& w : warned_)
        if (w == name) return;
    warned_.emplace_back(name);
    const std::string near = TypeRegistry::Nearest(name, controller->ParameterNames(type));
    Log::Warning(ConfigErrorText(
        *this, "",
        Concat("no ", ParamTypeName(type), " parameter \"", name, "\" in \"", controller->path(),
               "\"", near.empty() ? "" : Concat("; did you mean \"", near, "\"?"))));
}

// The same test as Param but without the warning, for callers that only want to ask.
bool AnimParams::HasParameter(std::string_view name, ParamType type) const {
    if (!controller) return false;
    const int32_t i = controller->FindParameter(name);
    return i >= 0 && controller->parameters()[static_cast<size_t>(i)].type == type;
}

void AnimParams::SetBool(std::string_view name, bool value) {
    if (int32_t i = Param(name, ParamType::Bool); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1.f : 0.f;
}
bool AnimParams::GetBool(std::string_view name) const {
    const int32_t i = Param(name, ParamType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.f;
}
void AnimParams::SetTrigger(std::string_view name) {
    // The value stays 1 until a transition that tests it is taken or ResetTrigger clears it, so a
    // trigger set too early waits for its transition.
    if (int32_t i = Param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1.f;
}
void AnimParams::ResetTrigger(std::string_view name) {
    if (int32_t i = Param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0.f;
}
void AnimParams::SetFloat(std::string_view name, float value) {
    if (int32_t i = Param(name, ParamType::Float); i >= 0) values_[static_cast<size_t>(i)] = value;
}
float AnimParams::GetFloat(std::string_view name) const {
    const int32_t i = Param(name, ParamType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.f;
}

std::string_view AnimParams::currentState() const {
    if (!controller || current_ < 0) return {};
    return controller->states()[static_cast<size_t>(current_)].name;
}

bool AnimParams::Ready() {
    // Setup is tried once. Later calls only report whether a state was entered, so a configuration
    // error is not logged every frame and a failed setup is not tried again.
    if (resolved_) return current_ >= 0;
    resolved_ = true;
    if (!controller) {
        ConfigError(*this, "controller", "is not set");
        return false;
    }
    if (!model_ || !model_->model) {
        ConfigError(*this, "controller", "no Model with a model file on this object");
        return false;
    }
    const ModelAsset& asset = *model_->model;
    clips_.resize(controller->states().size());
    for (size_t i = 0; i < clips_.size(); ++i) {
        clips_[i] = asset.FindClip(controller->states()[i].clip);
        // A missing clip does not stop the machine: its entry stays null, the state counts as
        // having no length, and the model shows the rest pose in it.
        if (!clips_[i])
            ConfigError(
                *this, "controller",
                Concat("state \"", controller->states()[i].name, "\": model \"", asset.path(),
                       "\" has no clip \"", controller->states()[i].clip, "\""));
    }
    pose_.CopyFrom(asset.restPose);
    from_.CopyFrom(asset.restPose);
    current_ = controller->defaultState;
    return true;
}

float AnimParams::Length(int32_t state) const {
    const AnimationClip* c = clips_[static_cast<size_t>(state)];
    return c ? c->duration : 0.f;
}

// The source state, the exit time and every condition must all agree. A transition with neither
// exit time nor conditions holds as soon as its source state is current.
bool AnimParams::Holds(const AnimTransition& t) const {
    if (t.from >= 0 && t.from != current_) return false;
    if (t.from < 0 && t.to == current_)
        return false;  // "any" does not restart the state it leads to
    if (t.exitTime >= 0.f) {
        const float len = Length(current_);
        // Measured in clip lengths and not wrapped, so loops add up: 3 seconds into a 2 second
        // clip is 1.5, and an exit time of 1.5 waits for the middle of the second pass. A state
        // without length counts as played once. A negative exit time skips the test.
        const float played = len > 0.f ? currentTime_ / len : 1.f;
        if (played < t.exitTime) return false;
    }
    for (const AnimCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        switch (controller->parameters()[static_cast<size_t>(c.parameter)].type) {
            case ParamType::Bool:
                if ((v != 0.f) != c.boolValue) return false;
                break;
            case ParamType::Trigger:
                if (v == 0.f) return false;
                break;
            case ParamType::Float:
                // Both comparisons are strict, so a value equal to the threshold passes neither.
                // Written as negations, they also reject NaN.
                if (c.greater ? !(v > c.threshold) : !(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void AnimParams::Enter(int32_t state, float duration) {
    // The outgoing state keeps its time so that it can play on during the fade. Only one is
    // remembered, so a transition taken in mid-fade replaces the older one. A duration of zero
    // clears it, which means that blendDuration_ is above zero whenever previous_ is set and
    // Advance can divide by it.
    if (duration > 0.f) {
        previous_ = current_;
        previousTime_ = currentTime_;
        blendTime_ = 0.f;
        blendDuration_ = duration;
    } else {
        previous_ = -1;
    }
    current_ = state;
    currentTime_ = 0.f;
}

namespace {
float ClipTime(const AnimationClip* clip, float time, bool loop) {
    const float d = clip->duration;
    if (!(d > 0.f)) return 0.f;
    if (!loop) return std::clamp(time, 0.f, d);
    float t = std::fmod(time, d);
    // The remainder keeps the sign of the time, as when a negative speed plays backwards: -0.5 in
    // a 2 second clip becomes 1.5, while 5 becomes 1.
    return t < 0.f ? t + d : t;
}
}  // namespace

void AnimParams::Advance(float dt) {
    if (!Ready()) return;
    // One transition per frame, the first in the asset's order that holds; the triggers it
    // tested are used up.
    for (const AnimTransition& t : controller->transitions)
        if (Holds(t)) {
            for (const AnimCondition& c : t.conditions)
                if (controller->parameters()[static_cast<size_t>(c.parameter)].type ==
                    ParamType::Trigger)
                    values_[static_cast<size_t>(c.parameter)] = 0.f;
            Enter(t.to, t.duration);
            break;
        }
    const float step = dt * speed;
    // Read after the transition, so a state entered in this frame already moves on by one step.
    const AnimStateDef& cur = controller->states()[static_cast<size_t>(current_)];
    currentTime_ += step * cur.speed;
    const ModelAsset& asset = *model_->model;
    // Starting from the rest pose keeps last frame's values out of whatever the clip does not
    // write.
    pose_.CopyFrom(asset.restPose);
    if (const AnimationClip* c = clips_[static_cast<size_t>(current_)])
        c->Sample(ClipTime(c, currentTime_, cur.loop), pose_);
    if (previous_ >= 0) {
        const AnimStateDef& prev = controller->states()[static_cast<size_t>(previous_)];
        previousTime_ += step * prev.speed;
        // The fade runs on the component's speed but not on either state's own: 0.2 seconds at
        // speed 2 are over in 0.1.
        blendTime_ += step;
        from_.CopyFrom(asset.restPose);
        if (const AnimationClip* c = clips_[static_cast<size_t>(previous_)])
            c->Sample(ClipTime(c, previousTime_, prev.loop), from_);
        const float w = std::clamp(blendTime_ / blendDuration_, 0.f, 1.f);
        // The result is built in from_, leaving pose_ as sampled. With 0.05 of 0.2 seconds gone
        // the weight is 0.25, a quarter of the way to the new state.
        from_.BlendToward(pose_, w);
        model_->ApplyPose(from_);
        // At full weight the fade is done, and later frames skip the second sample.
        if (w >= 1.f) previous_ = -1;
        return;
    }
    model_->ApplyPose(pose_);
}

namespace {

// Level data that writes a parameter by name (a dialog line's talk parameter) is checked against
// the state machine asset of the AnimParams it refers to.
std::string CheckParameterName(const nlohmann::json& holder, AssetStore& assets,
                               std::string_view kind, std::string_view name) {
    auto path = holder.find("controller");
    if (path == holder.end() || !path->is_string()) return {};
    auto* sm = dynamic_cast<AnimStateMachine*>(
        assets.Find(AnimStateMachine::kAssetKind, path->get_ref<const std::string&>()));
    if (!sm) return {};
    // Any kind other than "trigger" or "float" is checked as a bool.
    ParamType type = ParamType::Bool;
    if (kind == "trigger")
        type = ParamType::Trigger;
    else if (kind == "float")
        type = ParamType::Float;
    const int32_t i = sm->FindParameter(name);
    if (i >= 0 && sm->parameters()[static_cast<size_t>(i)].type == type) return {};
    const std::string near = TypeRegistry::Nearest(name, sm->ParameterNames(type));
    return Concat("no ", ParamTypeName(type), " parameter \"", name, "\" in \"", sm->path(), "\"",
                  near.empty() ? "" : Concat("; did you mean \"", near, "\"?"));
}

// The initializer does the registering when the program loads; the constant itself is never read.
[[maybe_unused]] const bool kNameCheck = RegisterNameCheck(typeid(AnimParams), &CheckParameterName);

}  // namespace

WAYMARK_COMPONENT(AnimParams, "AnimParams") {
    type.Summary(
        "The animation state machine of a character: runs a .animparams.json asset on the Model of "
        "its object, driven by named bool, trigger and float parameters.");
    type.Field<&AnimParams::controller>("controller")
        .Doc("The state machine asset (.animparams.json).");
    type.Field<&AnimParams::speed>("speed").Doc(
        "Playback speed; multiplies every state's own speed.");
    type.Operation<&AnimParams::_SetTrigger>("SetTrigger")
        .Doc("Fires the named trigger parameter.");
    type.Operation<&AnimParams::_ResetTrigger>("ResetTrigger")
        .Doc("Clears the named trigger parameter.");
    type.Operation<&AnimParams::_SetSpeed>("SetSpeed").Doc("Sets the playback speed.");
}

}  // namespace waymark
