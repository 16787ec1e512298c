/*
 * Plays the clips of the object's Model by state name and hands the model one combined pose.
 * Resolve ties each state to its clip and sorts the states by layer; until it has worked, Play
 * fails and Advance does nothing. Once the component is enabled, AnimationSystem calls Advance,
 * which samples the playing states from the lowest layer up into the shared pose_, so higher
 * layers overwrite the nodes they animate. states and running_ go by the same index.
 */
#include "waymark/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "waymark/anim/AnimationSystem.h"
#include "waymark/anim/Model.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/LintView.h"

namespace waymark {

void ClipPlayer::Awake() {
    model_ = GetComponent<Model>();
    if (!model_) ConfigError(*this, "model", "no Model on this object");
    // Here rather than in Start, so that a clip an OnStart list plays is not replaced by this
    // one when the list's object comes first in the file.
    Resolve();
    if (!playOnStart.empty()) Play(playOnStart);
}

// Does its work once. A call made while there is no model changes nothing, so a later Play can try
// again.
void ClipPlayer::Resolve() {
    if (resolved_ || !model_ || !model_->model) return;
    // Set before the clips are looked up, so that a missing clip is reported once and not again on
    // each Play.
    resolved_ = true;
    const ModelAsset& asset = *model_->model;
    // The states made here loop at speed 1 and all share layer 0, so playing one stops the others.
    if (states.empty())
        for (const auto& c : asset.clips)
            states.push_back({c->name(), "", 1.f, 0, true});
    running_.assign(states.size(), Running{});
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string& clip = states[i].clip.empty() ? states[i].name : states[i].clip;
        running_[i].clip = asset.FindClip(clip);
        if (!running_[i].clip)
            ConfigError(
                *this, "states",
                Concat("state \"", states[i].name, "\": the model has no clip \"", clip, "\""));
    }
    order_.resize(states.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int32_t>(i);
    // A stable sort keeps states of one layer in listed order: layers 1, 0, 1 give the order 1, 0,
    // 2.
    std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
        return states[static_cast<size_t>(a)].layer < states[static_cast<size_t>(b)].layer;
    });
    pose_.CopyFrom(asset.restPose);
}

void ClipPlayer::OnEnable() {
    world().EnsureSystem<AnimationSystem>().Add(*this);
}

void ClipPlayer::OnDisable() {
    // GetSystem may give null, in which case there is no list to leave.
    if (auto* s = world().GetSystem<AnimationSystem>()) s->Remove(*this);
}

// When two states share a name, the first one is found.
int32_t ClipPlayer::Find(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int32_t>(i);
    return -1;
}

bool ClipPlayer::Play(std::string_view state) {
    Resolve();
    const int32_t i = Find(state);
    // running_ has no slots until Resolve has worked, so a state can be listed and still not be
    // playable.
    if (i < 0 || static_cast<size_t>(i) >= running_.size()) {
        std::vector<std::string> names;
        for (const auto& s : states)
            names.push_back(s.name);
        const std::string near = TypeRegistry::Nearest(state, names);
        Log::Warning(
            ConfigErrorText(*this, "",
                            Concat("no clip state \"", state, "\"",
                                   near.empty() ? "" : Concat("; did you mean \"", near, "\"?"))));
        return false;
    }
    const int32_t layer = states[static_cast<size_t>(i)].layer;
    // This stops the chosen state too; it is started again below from time 0, so playing a running
    // state restarts it.
    for (size_t k = 0; k < running_.size(); ++k)
        if (states[k].layer == layer) running_[k].playing = false;
    running_[static_cast<size_t>(i)].playing = true;
    running_[static_cast<size_t>(i)].time = 0.f;
    return true;
}

// An unknown name is ignored. The time is kept, so StateTime still tells where the state stopped.
void ClipPlayer::Stop(std::string_view state) {
    const int32_t i = Find(state);
    if (i >= 0 && static_cast<size_t>(i) < running_.size())
        running_[static_cast<size_t>(i)].playing = false;
}

void ClipPlayer::StopAll() {
    for (Running& r : running_)
        r.playing = false;
}

bool ClipPlayer::IsPlaying(std::string_view state) const {
    const int32_t i = Find(state);
    return i >= 0 && static_cast<size_t>(i) < running_.size() &&
           running_[static_cast<size_t>(i)].playing;
}

// Changes the state's own speed, which Advance reads on its next step; the time played so far
// stays.
bool ClipPlayer::SetSpeed(std::string_view state, float speed) {
    const int32_t i = Find(state);
    if (i < 0) return false;
    states[static_cast<size_t>(i)].speed = speed;
    return true;
}

// An unknown state gives 0, the same as a state whose speed is 0.
float ClipPlayer::Speed(std::string_view state) const {
    const int32_t i = Find(state);
    return i < 0 ? 0.f : states[static_cast<size_t>(i)].speed;
}

// The time is neither wrapped nor clamped: 2.5 seconds into a looping clip of 1 second, at speed
// 1, it gives 2.5.
float ClipPlayer::StateTime(std::string_view state) const {
    const int32_t i = Find(state);
    return i >= 0 && static_cast<size_t>(i) < running_.size()
               ? running_[static_cast<size_t>(i)].time
               : 0.f;
}

void ClipPlayer::Advance(float dt) {
    if (!resolved_ || !model_) return;
    bool any = false;
    for (const Running& r : running_)
        any |= r.playing && r.clip;
    if (!any) return;  // nothing playing: the nodes keep their last pose
    // Each step starts from the rest pose, so nodes that no playing clip covers return to rest and
    // do not keep values of a stopped state.
    pose_.CopyFrom(model_->model->restPose);
    for (int32_t i : order_) {
        Running& r = running_[static_cast<size_t>(i)];
        if (!r.playing || !r.clip) continue;
        const ClipState& s = states[static_cast<size_t>(i)];
        r.time += dt * s.speed;
        const float d = r.clip->duration;
        float t = r.time;
        // fmod keeps the sign of its first argument, so a clip played backwards needs the second
        // step: with d = 2, a time of -0.5 becomes 1.5. A clip of zero length goes to the clamp,
        // since fmod by 0 gives no number.
        if (s.loop && d > 0.f) {
            t = std::fmod(t, d);
            if (t < 0.f) t += d;
        } else {
            // Past the end this holds the last pose. The state goes on counting as playing until
            // something stops it.
            t = std::clamp(t, 0.f, d);
        }
        r.clip->Sample(t, pose_);
    }
    model_->ApplyPose(pose_);
}

WAYMARK_STRUCT(ClipState, "ClipState") {
    type.Field<&ClipState::name>("name").Doc("The state's name, which Play and event lists use.");
    type.Field<&ClipState::clip>("clip").Doc(
        "The model's clip it plays; empty means the state's own name.");
    type.Field<&ClipState::speed>("speed").Doc(
        "Clip seconds per second of game time; negative plays backwards.");
    type.Field<&ClipState::layer>("layer").Doc(
        "Playing a state stops the others on its layer; higher layers override lower ones.");
    type.Field<&ClipState::loop>("loop").Doc("Repeat the clip; otherwise it holds its last pose.");
}

namespace {

// What Resolve and Play report at run time, said before the level runs.
void CheckStates(LintView& v) {
    // Without a Model partner, or when its asset is not found, asset stays null and clip names go
    // unchecked.
    std::optional<LintView> model = v.Partner(v.object(), TypeOf<Model>());
    const auto* asset = model ? dynamic_cast<const ModelAsset*>(v.assets().Find(
                                    ModelAsset::kAssetKind, model->AssetPath("model")))
                              : nullptr;
    std::vector<std::string> names = v.Strings("states", "name");
    const std::vector<std::string> clips = v.Strings("states", "clip");
    if (asset)
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& clip = clips[i].empty() ? names[i] : clips[i];
            if (!asset->FindClip(clip))
                v.Warn(Concat("states/", i),
                       Concat("state \"", names[i], "\": the model has no clip \"", clip, "\""));
        }
    // Mirrors Resolve, which makes one state per clip when none is listed.
    if (names.empty() && asset)
        for (const auto& c : asset->clips)
            names.push_back(c->name());
    const std::string start = v.String("playOnStart");
    // With no states listed and no model found, the names cannot be known here, so no warning is
    // given.
    if (start.empty() || (names.empty() && !asset)) return;
    if (std::find(names.begin(), names.end(), start) != names.end()) return;
    const std::string near = TypeRegistry::Nearest(start, names);
    v.Warn("playOnStart", Concat("no clip state \"", start, "\"",
                                 near.empty() ? "" : Concat("; did you mean \"", near, "\"?")));
}

}  // namespace

WAYMARK_COMPONENT(ClipPlayer, "ClipPlayer") {
    type.Needs<Model>(PartnerPlace::OwnObject, "model");
    type.Lint(&CheckStates);
    type.Summary(
        "Plays the clips of the Model on its object by state name, one per layer at a time.");
    type.Field<&ClipPlayer::states>("states").Doc(
        "The clip states; empty makes one state per clip of the model, named after it.");
    type.Field<&ClipPlayer::playOnStart>("playOnStart")
        .Doc("State played when the player starts; empty plays nothing.");
    type.Operation<&ClipPlayer::_Play>("Play").Doc(
        "Plays the named state from its start, stopping the others on its layer.");
    type.Operation<&ClipPlayer::_Stop>("Stop").Doc(
        "Stops the named state; the nodes keep their pose.");
    type.Operation<&ClipPlayer::_StopAll>("StopAll").Doc("Stops every state.");
}

}  // namespace waymark
