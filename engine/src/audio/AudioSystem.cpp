/*
 * Connects a world's sound sources to an AudioDevice and keeps them in step with the scene. Add
 * gives a source a slot and, if there is a device, a voice; Play, Stop and ApplyVolume act on that
 * voice at once, and OnLateUpdate then refreshes gain, listener and positions each frame. Without
 * a device the same calls keep their bookkeeping, so play counts, records and IsPlaying still work
 * in silence. In loopback mode the frame update also renders the sound into capture_.
 */
#include "waymark/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "AudioDevice.h"
#include "waymark/audio/AudioMixer.h"
#include "waymark/audio/SoundClip.h"
#include "waymark/audio/SoundSource.h"
#include "waymark/core/Log.h"
#include "waymark/render/Camera.h"

namespace waymark {

namespace {
AudioOutput gDefaultOutput = AudioOutput::Silent;
bool gToldSilence = false;
constexpr int kRenderBlock = 1024;
}  // namespace

void AudioSystem::SetDefaultOutput(AudioOutput output) {
    gDefaultOutput = output;
}

AudioOutput AudioSystem::DefaultOutput() {
    return gDefaultOutput;
}

AudioSystem& AudioSystem::Of(World& world) {
    return world.EnsureSystem<AudioSystem>();
}

AudioSystem::AudioSystem(AudioOutput output, float captureSeconds, const char* deviceName)
    : output_(output) {
    std::string error;
    if (output == AudioOutput::Device) {
        device_ = AudioDevice::Open(deviceName, error);
    } else if (output == AudioOutput::Loopback) {
        device_ = AudioDevice::OpenLoopback(kLoopbackRate, error);
        // Two floats per frame. The capacity reserved here is the limit of the recording, as
        // OnLateUpdate does not let capture_ grow beyond it.
        capture_.reserve(static_cast<size_t>(std::max(captureSeconds, 0.f) * kLoopbackRate) * 2);
        scratch_.resize(kRenderBlock * 2);
    }
    // From here on a null device_ means silence, and output_ agrees with it whatever was asked
    // for.
    if (output != AudioOutput::Silent && !device_) {
        output_ = AudioOutput::Silent;
        // Once per run: a game without sound hardware goes on in silence.
        if (!gToldSilence) {
            gToldSilence = true;
            Log::Warning(Concat("Audio: ", error, "; playing in silence"));
        }
    }
    records_.reserve(kMaxRecords);
}

AudioSystem::~AudioSystem() {
    // Voices go while the device still exists. Resetting slot_ makes a later Remove on another
    // system return early instead of using a stale index.
    for (SoundSource* s : sources_) {
        if (device_) device_->DestroyVoice(s->voice_);
        s->voice_ = 0;
        s->slot_ = UINT32_MAX;
    }
}

void AudioSystem::UseMixer(AudioMixer* mixer) {
    mixer_ = mixer;
    mixerVersion_ = mixer ? mixer->version() - 1 : 0;
    ApplyMixer();
}

void AudioSystem::ApplyMixer() {
    float db = 0.f;
    if (mixer_) {
        mixerVersion_ = mixer_->version();
        // Without a mixer, or with one that lacks the master parameter, the level is 0 dB, a gain
        // of 1.
        if (!mixer_->GetFloat(AudioMixer::kMasterVolume, db)) db = 0.f;
    }
    listenerGain_ = AudioMixer::DecibelsToGain(
        std::clamp(db, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels));
}

void AudioSystem::Add(SoundSource& source) {
    // UINT32_MAX marks a source that is not registered, so adding twice does not create a second
    // voice.
    if (source.slot_ != UINT32_MAX) return;
    source.slot_ = static_cast<uint32_t>(sources_.size());
    sources_.push_back(&source);
    if (device_) {
        // May be 0 when the device has no voices left; the source stays registered and the device
        // ignores calls for it.
        source.voice_ = device_->CreateVoice();
        device_->SetGain(source.voice_, source.volume());
    }
}

void AudioSystem::Remove(SoundSource& source) {
    if (source.slot_ == UINT32_MAX) return;
    const uint32_t slot = source.slot_;
    // The last source fills the gap, so removal takes constant time but changes the order:
    // removing A from A, B, C leaves C, B. If the source is itself the last, it is given its own
    // slot again, which is why slot_ is reset after this.
    sources_[slot] = sources_.back();
    sources_[slot]->slot_ = slot;
    sources_.pop_back();
    source.slot_ = UINT32_MAX;
    if (device_) device_->DestroyVoice(source.voice_);
    source.voice_ = 0;
    source.playing_ = nullptr;
    source.startedAt_ = -1.0;
}

void AudioSystem::Play(SoundSource& source) {
    const SoundClip* clip = source.clip;
    source.playing_ = clip;
    // Unscaled time, so that a silent clip runs out at the same pace as a real one when the game
    // is paused or slowed.
    source.startedAt_ = clip ? source.time().unscaledTime : -1.0;
    if (!clip) {
        if (device_) device_->Stop(source.voice_);
        return;
    }
    if (device_) {
        // Position and gain are set before the start, so that the first samples are not heard with
        // the voice's previous settings.
        device_->Place(source.voice_, source.spatial, source.transform().position(),
                       source.minDistance, source.maxDistance);
        device_->SetGain(source.voice_, source.volume());
        device_->Play(source.voice_, *clip, source.loop);
    }
    ++playCount_;
    const uint64_t frame = source.time().frameCount;
    // Records stop at kMaxRecords while playCount_ goes on, so the two can differ.
    if (records_.size() < kMaxRecords)
        records_.push_back({clip, Ref<SoundSource>(&source), source.volume(), frame});
    if (Log::TraceEnabled())
        Log::Trace(Concat("sound ", clip->name(), " from ", source.object().path(),
                          ".SoundSource at volume ", source.volume()));
}

void AudioSystem::Stop(SoundSource& source) {
    source.playing_ = nullptr;
    source.startedAt_ = -1.0;
    if (device_) device_->Stop(source.voice_);
}

bool AudioSystem::IsPlaying(const SoundSource& source) const {
    if (!source.playing_) return false;
    // With a device the voice itself knows. In silence the clock decides: a 2 second clip started
    // at 10.0 is playing at 11.9 and over at 12.0, while a looping one lasts until it is stopped.
    if (device_) return device_->Playing(source.voice_);
    if (source.loop) return true;
    return source.time().unscaledTime - source.startedAt_ < source.playing_->length();
}

void AudioSystem::ApplyVolume(SoundSource& source) {
    if (device_) device_->SetGain(source.voice_, source.volume());
}

// Needs a device; OnLateUpdate checks for one before calling.
void AudioSystem::Place(World& world) {
    if (const Camera* camera = Camera::main(world)) {
        const Transform& t = camera->transform();
        device_->SetListener(t.position(), t.forward(), t.up(), listenerGain_);
    } else {
        device_->SetListener(Vec3(0.f), math::kForward, math::kUp, listenerGain_);
    }
    for (SoundSource* s : sources_)
        if (s->playing_)
            device_->Place(s->voice_, s->spatial, s->transform().position(), s->minDistance,
                           s->maxDistance);
}

void AudioSystem::OnLateUpdate(World& world) {
    // Comes before Place, which passes listenerGain_ on, so a changed master volume is heard in
    // the same frame.
    if (mixer_ && mixer_->version() != mixerVersion_) ApplyMixer();
    if (!device_) return;
    Place(world);
    if (output_ != AudioOutput::Loopback) return;
    // Audio runs in real time, not game time: a paused game still sounds.
    renderDebt_ += static_cast<double>(world.time().unscaledDeltaTime) * kLoopbackRate;
    // Whole frames are rendered and the fraction is carried over: a debt of 800.6 renders 800 and
    // leaves 0.6, so rounding does not make the sound drift from the clock.
    int frames = static_cast<int>(renderDebt_);
    renderDebt_ -= frames;
    while (frames > 0) {
        const int n = std::min(frames, kRenderBlock);
        const size_t room = (capture_.capacity() - capture_.size()) / 2;
        // The block fits in the reserved capacity, so resize does not reallocate. Otherwise it is
        // rendered into scratch_ and dropped, which still moves the voices forward so that clips
        // end on time.
        if (room >= static_cast<size_t>(n)) {
            const size_t at = capture_.size();
            capture_.resize(at + static_cast<size_t>(n) * 2);
            device_->Render(capture_.data() + at, n);
        } else {
            device_->Render(scratch_.data(), n);
        }
        frames -= n;
    }
}

}  // namespace waymark
