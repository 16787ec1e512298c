/*
 * Opens an OpenAL device with its context, then turns calls on numbered voices into calls on
 * OpenAL sources. Open and OpenLoopback quiet the sound libraries before their first OpenAL call
 * and return an object that has both device and context, which the other methods rely on. Play
 * uploads a clip's samples the first time it meets the clip's id and reuses that buffer later.
 * Voice 0 means no voice and makes calls on it do nothing. Positions and directions pass through
 * ToAl on their way to OpenAL.
 */
#include "AudioDevice.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdlib>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "waymark/audio/SoundClip.h"

namespace waymark {

namespace {
// The context this code last made current, shared by all devices so that MakeCurrent can skip a
// needless switch. It goes stale if other code switches contexts behind it.
ALCcontext_struct* gCurrent = nullptr;

// Engine space is left-handed with +Z forward; OpenAL's is right-handed with -Z forward.
inline void ToAl(Vec3 v, float out[3]) {
    // Negating z alone changes the handedness: (1, 2, 3) becomes (1, 2, -3), and forward (0, 0, 1)
    // becomes (0, 0, -1).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
#if defined(__linux__)
void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// While OpenAL looks for a device, it and the system's sound libraries write their own errors
// to the terminal (ten lines where there is no sound card); the engine says once, in its log,
// that it plays in silence. Done before OpenAL reads its settings, at its first call. Someone
// who sets ALSOFT_LOGLEVEL wants to see them, and does.
void QuietSoundLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
#if defined(_WIN32)
    _putenv_s("ALSOFT_LOGLEVEL", "0");
#else
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
#if defined(__linux__)
    // ALSA's messages go through a process-wide handler in its library; the library stays
    // loaded, so that the handler holds when OpenAL opens it.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&SilentAlsa);
    }
#endif
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const char* name, std::string& error) {
    QuietSoundLibraries();
    ALCdevice* device = alcOpenDevice(name);
    if (!device) return error = "no sound device could be opened", nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return error = "the sound device refused a context", nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice);
    d->device_ = device;
    d->context_ = context;
    return d;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int rate, std::string& error) {
    QuietSoundLibraries();
    // A null device asks about the library itself, which has to be settled before the extension's
    // functions are called.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return error = "OpenAL has no loopback device", nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return error = "the loopback device could not be opened", nullptr;
    // Pairs of attribute and value, ended by the 0. Format and rate must be the ones checked
    // below, since Render's caller sizes its memory for two floats a frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            rate,
                            0};
    if (!alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return error = "the loopback device cannot render stereo float", nullptr;
    }
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        return error = "the loopback device refused a context", nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice);
    d->device_ = device;
    d->context_ = context;
    d->loopback_ = true;
    return d;
}

AudioDevice::~AudioDevice() {
    // Buffers belong to this context's device, so it has to be current before they are deleted.
    // OpenAL refuses to delete a buffer still attached to a source, hence voices should be
    // destroyed before the device.
    MakeCurrent();
    for (auto& [id, buffer] : buffers_) {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }
    // The context is released before it is destroyed. Clearing gCurrent also keeps a later context
    // at the same address from passing for one that is already current.
    if (gCurrent == context_) {
        alcMakeContextCurrent(nullptr);
        gCurrent = nullptr;
    }
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AudioDevice::MakeCurrent() const {
    if (gCurrent != context_) {
        alcMakeContextCurrent(context_);
        gCurrent = context_;
    }
}

uint32_t AudioDevice::CreateVoice() {
    MakeCurrent();
    // OpenAL keeps the first error until it is read. Reading it here drops one left by an earlier
    // call, which would otherwise count as a failure of alGenSources.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    return s;
}

void AudioDevice::DestroyVoice(uint32_t voice) {
    if (!voice) return;
    MakeCurrent();
    ALuint s = voice;
    alSourceStop(s);
    alDeleteSources(1, &s);
}

// Expects the context to be current already, as Play ensures. A buffer stays in buffers_ until the
// device is destroyed, so memory grows with the number of different clips played; a failed upload
// is not stored and is tried again at the next Play.
uint32_t AudioDevice::BufferOf(const SoundClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL by default spatializes mono buffers only, so a stereo clip sounds the same wherever
    // its voice is placed.
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, clip.samples().data(),
                 static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_[clip.id()] = b;
    return b;
}

void AudioDevice::Play(uint32_t voice, const SoundClip& clip, bool loop) {
    if (!voice || clip.samples().empty()) return;
    MakeCurrent();
    // OpenAL rejects a new AL_BUFFER on a source that is playing or paused, so the stop comes
    // first. It also means that a clip whose buffer cannot be made leaves the voice silent.
    alSourceStop(voice);
    const ALuint buffer = BufferOf(clip);
    if (!buffer) return;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice);
}

void AudioDevice::Stop(uint32_t voice) {
    if (!voice) return;
    MakeCurrent();
    alSourceStop(voice);
}

bool AudioDevice::Playing(uint32_t voice) const {
    if (!voice) return false;
    MakeCurrent();
    // Holds the answer if the query fails, so an invalid voice counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioDevice::SetGain(uint32_t voice, float gain) {
    if (!voice) return;
    MakeCurrent();
    alSourcef(voice, AL_GAIN, std::clamp(gain, 0.f, 1.f));
}

void AudioDevice::SetLoop(uint32_t voice, bool loop) {
    if (!voice) return;
    MakeCurrent();
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Place(uint32_t voice, bool spatial, Vec3 position, float minDistance,
                        float maxDistance) {
    if (!voice) return;
    MakeCurrent();
    // Relative to the listener at offset zero, the voice moves along with it and position and
    // distances have no say.
    if (!spatial) {
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.f, 0.f, 0.f);
        return;
    }
    float p[3];
    ToAl(position, p);
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(voice, AL_POSITION, p);
    // Keeps 0 <= reference <= maximum whatever the caller passes: a minDistance of 5 with a
    // maxDistance of 2 gives 5 and 5.
    const float ref = std::max(minDistance, 0.f);
    alSourcef(voice, AL_REFERENCE_DISTANCE, ref);
    alSourcef(voice, AL_MAX_DISTANCE, std::max(maxDistance, ref));
}

void AudioDevice::SetListener(Vec3 position, Vec3 forward, Vec3 up, float gain) {
    MakeCurrent();
    // OpenAL takes the orientation as six floats, forward in o[0..2] and up in o[3..5].
    float p[3], o[6];
    ToAl(position, p);
    ToAl(forward, o);
    ToAl(up, o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
    // No upper limit here, unlike a voice's gain: a master volume above 0 dB arrives as a gain
    // above 1.
    alListenerf(AL_GAIN, std::max(gain, 0.f));
}

void AudioDevice::Render(float* out, int frames) {
    if (!loopback_ || frames <= 0) return;
    MakeCurrent();
    alcRenderSamplesSOFT(device_, out, frames);
}

}  // namespace waymark
