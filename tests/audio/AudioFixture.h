#pragma once
// A world whose audio system renders through OpenAL Soft's loopback device (or stays silent),
// with a folder of generated sound files that level snippets can refer to.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/audio/AudioSystem.h"
#include "waymark/audio/SoundClip.h"
#include "waymark/audio/SoundSource.h"
#include "waymark/core/Log.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/render/Camera.h"

namespace waymark::test {

/// The bytes of a PCM WAV file; `extra` goes between the format and data chunks.
inline std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels = 1,
                                     int rate = 48000) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return b;
}

/// `seconds` of a sine tone at `hz`, mono, at half of full scale.
inline std::vector<int16_t> Tone(float seconds, float hz = 440.f, int rate = 48000) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(16000.f * std::sin(6.2831853f * hz * i / rate));
    return s;
}

/// Root-mean-square of the samples of one channel (0 left, 1 right) of interleaved stereo.
inline float Rms(const std::vector<float>& stereo, int channel, size_t fromFrame = 0) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = fromFrame * 2 + channel; i < stereo.size(); i += 2, ++n)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
}

class AudioFixture : public WorldFixture {
protected:
    AudioFixture() {
        dir = std::filesystem::temp_directory_path() /
              Concat("waymark_audio_", getpid(), "_",
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        world->AddSystem<LevelAssets>().SetRoot(dir, &world->settings());
    }
    ~AudioFixture() override {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    /// Gives the world an audio system with `output` (before any source is enabled).
    AudioSystem& UseOutput(AudioOutput output) {
        return world->AddSystem<AudioSystem>(output, 10.f);
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    /// A main camera at the origin looking along +Z.
    Camera& MainCamera() {
        SceneObject& o = Create("Main Camera");
        o.SetTag("MainCamera");
        return o.AddComponent<Camera>();
    }

    std::filesystem::path dir;
};

}  // namespace waymark::test
