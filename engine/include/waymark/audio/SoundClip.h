#pragma once
// A sound file (WAV or OGG Vorbis) decoded once, when a level first refers to it, into 16-bit
// samples that every sound source playing it shares.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "waymark/core/Asset.h"
#include "waymark/core/Result.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

class SoundClip : public Asset {
public:
    static constexpr const char* kAssetKind = "sound clip";
    static constexpr ArgKind kArgKind = ArgKind::SoundClip;

    /// Limits that a file must keep within; checked before anything is allocated.
    static constexpr uintmax_t kMaxFileBytes = 256ull << 20;
    static constexpr size_t kMaxSamples = size_t{96} << 20;  // about 17 minutes of 48 kHz stereo
    static constexpr int kMaxSampleRate = 384000;

    SoundClip() = default;
    /// A clip from interleaved samples (1 or 2 channels).
    SoundClip(std::vector<int16_t> samples, int channels, int sampleRate);

    /// Interleaved samples, `channels` per frame.
    const std::vector<int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    /// Length in seconds.
    float length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_)
                               : 0.f;
    }
    /// Unique for the life of the process, so that devices can key their copies by it.
    uint64_t id() const { return id_; }

private:
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

/// Decodes a WAV file's bytes (PCM 8, 16, 24 or 32 bits, or 32-bit float; mono or stereo) into
/// `out`; fails with what is wrong when it cannot.
Result DecodeWav(std::span<const uint8_t> bytes, SoundClip& out);
/// Decodes an OGG Vorbis file's bytes (mono or stereo) into `out`.
Result DecodeOggVorbis(std::span<const uint8_t> bytes, SoundClip& out);

}  // namespace waymark
