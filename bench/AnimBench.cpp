// Animation: 100 skinned humanoids of 20 joints, each playing a clip (sampling, posing the nodes
// and building the joint matrices) or running the character's state machine with a blend; and
// the clip players' frame against a flat loop over arrays doing the same joint work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "AllocCounter.h"
#include "Sides.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/anim/AnimationSystem.h"
#include "waymark/anim/ClipPlayer.h"
#include "waymark/anim/Model.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/level/AssetStore.h"

namespace waymark::bench {
namespace {

// The engine's side of both benchmarks. system stays null when an asset fails to load, so callers
// test it before use. world is declared after store and is therefore destroyed first, taking its
// components away before the store their asset pointers came from.
struct Crowd {
    AssetStore store{WAYMARK_SOURCE_DIR "/demo"};
    World world;
    AnimationSystem* system = nullptr;
    const ModelAsset* modelAsset = nullptr;
    std::vector<AnimParams*> machines;

    Crowd(int count, bool stateMachine) {
        LevelReport report;
        auto* model = dynamic_cast<ModelAsset*>(
            store.Load("model", "assets/models/Humanoid.glb", report, "", ""));
        auto* states = dynamic_cast<AnimStateMachine*>(store.Load(
            "animation states", "assets/anim/Character.animparams.json", report, "", ""));
        if (!model || !states) {
            for (const auto& line : report.Lines())
                Log::Error(line);
            return;
        }
        modelAsset = model;
        world.CreateScene("Bench");
        world.BeginLoad();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world.CreateObject("Npc");
            // Rows of ten, one unit apart: character 37 stands at x = 7, z = 3.
            o.transform().SetPosition(
                Vec3(static_cast<float>(i % 10), 0.f, static_cast<float>(i / 10)));
            o.AddComponent<Model>().model = model;
            if (stateMachine) {
                auto& a = o.AddComponent<AnimParams>();
                a.controller = states;
                machines.push_back(&a);
            } else {
                // Odd characters talk and even ones idle. FlatCrowd makes the same choice, so both
                // sides sample the same mix of clips.
                o.AddComponent<ClipPlayer>().playOnStart = i % 2 ? "talk" : "idle";
            }
        }
        world.EndLoad();
        world.Step(1.f / 60.f);  // start, first pose
        system = world.GetSystem<AnimationSystem>();
    }
};

void BM_AnimateSkinnedCrowd(benchmark::State& state) {
    const bool stateMachine = state.range(1) != 0;
    Crowd crowd(static_cast<int>(state.range(0)), stateMachine);
    if (!crowd.system) {
        state.SkipWithError("the demo humanoid did not load");
        return;
    }
    // Talk is switched each 30 frames, half a second of animation time: on at frame 30 (30 / 30 =
    // 1, odd), off at frame 60 (60 / 30 = 2, even).
    int frame = 0;
    // Read after the crowd is built and has taken its first step, so loading and start-up
    // allocations stay out of the figure.
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        // Keeps the machines moving between states, so blends are part of the cost.
        if (stateMachine && ++frame % 30 == 0)
            for (AnimParams* a : crowd.machines)
                a->SetBool("Talk", (frame / 30) % 2 == 1);
        // Advances the animation system alone, which keeps the rest of the world's step out of the
        // time.
        crowd.system->Advance(1.f / 60.f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(state.range(0));
    state.counters["joints"] = 20;
}
BENCHMARK(BM_AnimateSkinnedCrowd)
    ->ArgsProduct({{100}, {0, 1}})
    ->ArgNames({"characters", "state_machine"})
    ->Unit(benchmark::kMicrosecond);

// --------------------------------------------------------------------------------------------
// The clip players' frame against a flat loop of the same joint work

// What a character is made of, as plain arrays: each frame samples the character's clip into a
// copy of the rest pose, multiplies every node's local matrix into its parent's (parents first),
// and makes each skin's joint matrices, all with glm and nothing else.
struct FlatCrowd {
    // One character's state. pose and world are indexed by the model's node number, while
    // joints[k] belongs to skinnedNodes[k].
    struct Character {
        Mat4 placement{1.f};
        const AnimationClip* clip = nullptr;
        float time = 0.f;
        Pose pose;
        std::vector<Mat4> world;
        std::vector<std::vector<Mat4>> joints;  // one array per skinned node
    };
    const ModelAsset* model = nullptr;
    std::vector<int32_t> order;         // parents before their children
    std::vector<int32_t> skinnedNodes;  // nodes that draw a skinned mesh
    std::vector<Character> characters;

    FlatCrowd(const ModelAsset& m, int count) : model(&m) {
        // Depth-first walk with an explicit stack. A node is pushed only when its parent is
        // popped, which puts parents first in order. Pushing in reverse keeps siblings in their
        // listed order: for root 0 with children 1 and 2, 2 is pushed before 1, so 1 and its
        // subtree come out first.
        std::vector<int32_t> stack(m.roots.rbegin(), m.roots.rend());
        while (!stack.empty()) {
            const int32_t n = stack.back();
            stack.pop_back();
            order.push_back(n);
            const auto& children = m.nodes[static_cast<size_t>(n)].children;
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (m.nodes[i].skin >= 0 && m.nodes[i].mesh >= 0) skinnedNodes.push_back(int32_t(i));
        for (int i = 0; i < count; ++i) {
            Character c;
            c.placement = glm::translate(
                Mat4(1.f), Vec3(static_cast<float>(i % 10), 0.f, static_cast<float>(i / 10)));
            c.clip = m.FindClip(i % 2 ? "talk" : "idle");
            c.pose = m.restPose;
            // The arrays get their full size here, so that Frame only overwrites them.
            c.world.assign(m.nodes.size(), Mat4(1.f));
            for (int32_t n : skinnedNodes)
                c.joints.emplace_back(m.skins[size_t(m.nodes[size_t(n)].skin)].joints.size(),
                                      Mat4(1.f));
            characters.push_back(std::move(c));
        }
    }

    // Value of one channel at time t, held at the first or last key outside the keyed range. Cubic
    // channels store three entries per key (in-tangent, value, out-tangent), so the value of key 2
    // is at 3 * 2 + 1 = 7. Cubic rotations come back unnormalised, and Frame normalises them.
    static Vec4 Sample(const AnimationChannel& ch, float t, bool rotation) {
        const auto& times = ch.times;
        const bool cubic = ch.interpolation == Interpolation::CubicSpline;
        auto value = [&](size_t k) { return cubic ? ch.values[3 * k + 1] : ch.values[k]; };
        if (t <= times.front()) return value(0);
        if (t >= times.back()) return value(times.size() - 1);
        // The first key later than t. The two early returns guarantee that it exists and is not
        // key 0, so b - 1 is valid. With keys at 0, 0.5 and 1, t = 0.5 gives b = 2, a = 1 and s =
        // 0.
        const size_t b = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
        const size_t a = b - 1;
        const float dt = times[b] - times[a];
        // Step channels hold the earlier key; the test on dt also keeps the division below away
        // from zero.
        if (ch.interpolation == Interpolation::Step || !(dt > 0.f)) return value(a);
        const float s = (t - times[a]) / dt;
        // Cubic Hermite blend of the two values, the out-tangent of a and the in-tangent of b.
        // Tangents are per second, hence the factor dt. At s = 0.5 the weights are 0.5, 0.125, 0.5
        // and -0.125.
        if (cubic) {
            const float s2 = s * s, s3 = s2 * s;
            return (2.f * s3 - 3.f * s2 + 1.f) * value(a) +
                   (s3 - 2.f * s2 + s) * dt * ch.values[3 * a + 2] +
                   (-2.f * s3 + 3.f * s2) * value(b) + (s3 - s2) * dt * ch.values[3 * b];
        }
        if (rotation) {
            const Vec4 qa = value(a), qb = value(b);
            // Channel values hold x, y, z, w, but the quaternion constructor takes w first.
            Quat q0(qa.w, qa.x, qa.y, qa.z), q1(qb.w, qb.x, qb.y, qb.z);
            // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
            if (glm::dot(q0, q1) < 0.f) q1 = -q1;
            const Quat r = glm::normalize(glm::slerp(q0, q1, s));
            return Vec4(r.x, r.y, r.z, r.w);
        }
        return glm::mix(value(a), value(b), s);
    }

    [[gnu::noinline]] void Frame(float dt) {
        const ModelAsset& m = *model;
        for (Character& c : characters) {
            c.time += dt;
            const float d = c.clip->duration;
            // Loops the clip: 5.5 s into a 2 s clip samples at 1.5 s. fmod keeps the sign of its
            // first argument, so a negative time is lifted back into range.
            float t = std::fmod(c.time, d);
            if (t < 0.f) t += d;
            Pose& pose = c.pose;
            // Whatever the clip has no channel for keeps its rest value.
            pose.CopyFrom(m.restPose);
            for (const AnimationChannel& ch : c.clip->channels) {
                const size_t n = static_cast<size_t>(ch.node);
                const Vec4 v = Sample(ch, t, ch.path == ChannelPath::Rotation);
                if (ch.path == ChannelPath::Translation) {
                    pose.positions[n] = Vec3(v);
                } else if (ch.path == ChannelPath::Rotation) {
                    pose.rotations[n] = glm::normalize(Quat(v.w, v.x, v.y, v.z));
                } else {
                    pose.scales[n] = Vec3(v);
                }
            }
            for (int32_t i : order) {
                const size_t n = static_cast<size_t>(i);
                // Builds translation * rotation * scale without full matrix products: the scale
                // multiplies the rotation's columns and the position fills the fourth.
                Mat4 local = glm::mat4_cast(pose.rotations[n]);
                local[0] *= pose.scales[n].x;
                local[1] *= pose.scales[n].y;
                local[2] *= pose.scales[n].z;
                local[3] = Vec4(pose.positions[n], 1.f);
                const int32_t parent = m.nodes[n].parent;
                // Relies on order: the parent's matrix must already be this frame's. Roots hang
                // from the character's placement instead.
                c.world[n] = (parent < 0 ? c.placement : c.world[size_t(parent)]) * local;
            }
            for (size_t k = 0; k < skinnedNodes.size(); ++k) {
                const size_t node = size_t(skinnedNodes[k]);
                const ModelSkin& skin = m.skins[size_t(m.nodes[node].skin)];
                // Read right to left, the product below takes a bind-pose vertex into the joint's
                // space, out to the world with the posed joint, and back into the space of the
                // node that draws the mesh.
                const Mat4 toMesh = glm::inverse(c.world[node]);
                std::vector<Mat4>& out = c.joints[k];
                for (size_t j = 0; j < out.size(); ++j)
                    out[j] = toMesh * c.world[size_t(skin.joints[j])] * skin.inverseBindMatrices[j];
            }
        }
        // Makes the compiler assume the matrices are read, so it cannot drop the work as unused.
        benchmark::ClobberMemory();
    }
};

// Times the engine and the flat loop in turns within one run and reports the ratio of the two. The
// crowd uses clip players, since the flat side has no state machine to match.
void BM_SkinnedCrowdAgainstFlat(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, false);
    if (!crowd.system) {
        state.SkipWithError("the demo humanoid did not load");
        return;
    }
    // Keeps a pointer to the crowd's model, so crowd must outlive it.
    FlatCrowd flat(*crowd.modelAsset, count);
    auto engine = [&] { crowd.system->Advance(1.f / 60.f); };
    auto plain = [&] { flat.Frame(1.f / 60.f); };
    Sides sides;
    for (auto _ : state)
        sides.Round(20, engine, 20, plain);
    const double posed = sides.measured(), reference = sides.reference();
    state.counters["us_per_frame"] = posed * 1e6;
    state.counters["flat_us_per_frame"] = reference * 1e6;
    // The limit is 1.3: 130 us per frame against a flat 100 us would just reach it.
    sides.Report(state, posed / reference, 1.3);
}
BENCHMARK(BM_SkinnedCrowdAgainstFlat)
    ->Arg(100)
    ->ArgName("characters")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace waymark::bench
