// The audio system's cost per frame with 32 sources playing (looped tones, 3D, moving, heard
// from a turning main camera), against the same world with the sources stopped: silent, through
// the sound device (OpenAL Soft mixes on its own thread; ALSOFT_DRIVERS=null gives a device
// without hardware), and through the loopback device (which mixes the frame's samples on this
// thread too); and heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocCounter.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/audio/SoundClip.h"
#include "waymark/audio/SoundSource.h"
#include "waymark/render/Camera.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kSources = 32;

SoundClip MakeTone() {
    std::vector<int16_t> s(48000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000.f * std::sin(6.2831853f * 220.f * i / 48000.f));
    return SoundClip(std::move(s), 1, 48000);
}

// Moves its object round a circle, so that every source is placed anew each frame.
class BenchOrbit final : public Component {
public:
    void Update() override {
        angle += time().deltaTime;
        transform().SetPosition(Vec3(radius * std::cos(angle), 0.f, radius * std::sin(angle)));
    }
    float angle = 0.f;
    float radius = 4.f;
};
WAYMARK_COMPONENT(BenchOrbit, "BenchOrbit") {}

// range(0): 0 silent, 1 device, 2 loopback; range(1): 1 sources playing, 0 stopped.
void BM_AudioSources(benchmark::State& state) {
    const AudioOutput outputs[] = {AudioOutput::Silent, AudioOutput::Device, AudioOutput::Loopback};
    const AudioOutput output = outputs[state.range(0)];
    const bool playing = state.range(1) != 0;
    World world;
    world.CreateScene("Bench");
    AudioSystem& audio = world.AddSystem<AudioSystem>(output, 0.f);
    SoundClip clip = MakeTone();
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.AddComponent<BenchOrbit>().radius = 0.5f;
    for (int i = 0; i < kSources; ++i) {
        SceneObject& o = world.CreateObject("Speaker");
        auto& orbit = o.AddComponent<BenchOrbit>();
        orbit.angle = static_cast<float>(i);
        orbit.radius = 2.f + static_cast<float>(i % 5);
        auto& s = o.AddComponent<SoundSource>();
        s.clip = &clip;
        s.loop = true;
        s.SetVolume(0.5f);
        if (playing) s.Play();
    }
    world.Step(kDt);
    world.Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        world.Step(kDt);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["playing"] = static_cast<double>(playing ? audio.sources().size() : 0);
    const char* names[] = {"silent", "device", "loopback"};
    state.SetLabel(names[static_cast<int>(audio.output())]);
}
BENCHMARK(BM_AudioSources)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"output", "playing"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench
