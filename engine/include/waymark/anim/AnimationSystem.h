#pragma once
// The animation step of a world, after every component's LateUpdate: clip players and state
// machines advance by the frame's game time and pose their models, aim constraints turn bones
// after that pose, and skinned models compute their joint matrices last. Only objects with an
// animation component are visited, so the rest cost nothing.

#include <vector>

#include "waymark/core/World.h"

namespace waymark {

class AimConstraint;
class AnimParams;
class ClipPlayer;
class Model;

class AnimationSystem : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Presentation, 0};
    void OnLateUpdate(World& world) override;

    void Add(ClipPlayer& p) { Insert(players_, &p); }
    void Remove(ClipPlayer& p) { Erase(players_, &p); }
    void Add(AnimParams& p) { Insert(machines_, &p); }
    void Remove(AnimParams& p) { Erase(machines_, &p); }
    void Add(AimConstraint& c) { Insert(aims_, &c); }
    void Remove(AimConstraint& c) { Erase(aims_, &c); }
    void Add(Model& m) { Insert(skinned_, &m); }
    void Remove(Model& m) { Erase(skinned_, &m); }

    /// Runs the animation step for `dt` seconds of game time (what OnLateUpdate does with the
    /// frame time); benchmarks and tests call it directly.
    void Advance(float dt);

private:
    template <class T>
    static void Insert(std::vector<T*>& v, T* p) {
        for (T* q : v)
            if (q == p) return;
        v.push_back(p);
    }
    template <class T>
    static void Erase(std::vector<T*>& v, T* p) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == p) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::vector<ClipPlayer*> players_;
    std::vector<AnimParams*> machines_;
    std::vector<AimConstraint*> aims_;
    std::vector<Model*> skinned_;
};

}  // namespace waymark
