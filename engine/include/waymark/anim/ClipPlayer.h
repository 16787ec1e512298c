#pragma once
// A simple clip player on a model's object: named clip states, each with a clip of the model, a
// speed, a layer and a loop flag. Playing a state stops the others on its layer; layers are
// applied in increasing order, a higher one overriding the nodes its clip drives. With no states
// in level data, every clip of the model becomes a state of its own name on layer 0.

#include <string>
#include <string_view>
#include <vector>

#include "waymark/anim/Pose.h"
#include "waymark/core/Component.h"

namespace waymark {

class AnimationClip;
class Model;

struct ClipState {
    std::string name;
    /// Name of the model's clip; empty means the state's own name.
    std::string clip;
    float speed = 1.f;
    int32_t layer = 0;
    bool loop = true;
};

class ClipPlayer : public Component {
public:
    std::vector<ClipState> states;
    /// State played when the player starts; empty plays nothing.
    std::string playOnStart;

    /// Plays the state from its start, stopping the other states on its layer. False (with a
    /// warning) when there is no such state.
    bool Play(std::string_view state);
    void Stop(std::string_view state);
    void StopAll();
    bool IsPlaying(std::string_view state) const;
    /// Sets a state's speed; false when there is no such state.
    bool SetSpeed(std::string_view state, float speed);
    /// A state's speed, or 0 when there is no such state.
    float Speed(std::string_view state) const;
    /// Seconds of clip time a state has played (before wrapping), or 0.
    float StateTime(std::string_view state) const;

    // Event-list forms.
    void _Play(std::string state) { Play(state); }
    void _Stop(std::string state) { Stop(state); }
    void _StopAll() { StopAll(); }

    /// Advances the playing states by `dt` game seconds and poses the model.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Running {
        const AnimationClip* clip = nullptr;
        float time = 0.f;
        bool playing = false;
    };
    int32_t Find(std::string_view state) const;
    void Resolve();

    Model* model_ = nullptr;
    std::vector<Running> running_;
    std::vector<int32_t> order_;  // state indices by layer
    Pose pose_;
    bool resolved_ = false;
};

}  // namespace waymark
