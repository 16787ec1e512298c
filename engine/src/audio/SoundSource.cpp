/*
 * Ties a component's life in the scene to the world's AudioSystem: enabling hands the source over,
 * disabling takes it out, and Play, Stop and isPlaying pass the source itself along. The shared
 * state is slot_, where UINT32_MAX means no slot is held, and then Play and Stop return at once.
 * SetVolume and Awake both bring the volume into 0 to 1 before it is used.
 */
#include "waymark/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "waymark/audio/AudioSystem.h"
#include "waymark/audio/SoundClip.h"

namespace waymark {

namespace {
float HeldVolume(float v) {
    // NaN is tested first, because clamp compares and would hand it back unchanged. So 1.7 gives
    // 1, -0.2 gives 0 and NaN gives 0.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
}  // namespace

void SoundSource::SetVolume(float volume) {
    volume_ = HeldVolume(volume);
    // Without a slot the new volume is only stored.
    if (slot_ != UINT32_MAX)
        if (AudioSystem* audio = world().GetSystem<AudioSystem>()) audio->ApplyVolume(*this);
}

void SoundSource::Play() {
    // A source on an inactive object or a disabled one plays nothing, as it is not heard.
    if (slot_ == UINT32_MAX) return;
    AudioSystem::Of(world()).Play(*this);
}

void SoundSource::Stop() {
    if (slot_ == UINT32_MAX) return;
    AudioSystem::Of(world()).Stop(*this);
}

bool SoundSource::isPlaying() const {
    if (slot_ == UINT32_MAX) return false;
    const AudioSystem* audio = world().GetSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

void SoundSource::Awake() {
    // Level data may set any number; the source holds its volume in range from the start.
    volume_ = HeldVolume(volume_);
}

void SoundSource::OnEnable() {
    // Add comes first, since Play returns at once for a source that holds no slot.
    AudioSystem::Of(world()).Add(*this);
    if (playOnAwake) Play();
}

void SoundSource::OnDisable() {
    // The system is looked up with a null test, so disabling does nothing in a world that has
    // none.
    if (AudioSystem* audio = world().GetSystem<AudioSystem>()) audio->Remove(*this);
}

void SoundSource::Describe(TypeBuilder<SoundSource>& type) {
    type.Summary("Plays one sound clip from its object's position, heard from the main camera.");
    type.Field<&SoundSource::clip>("clip").Doc("The sound clip Play starts (a .wav or .ogg file).");
    type.Field<&SoundSource::volume_>("volume").Range(0, 1).Doc(
        "Loudness from 0 to 1; values set from code outside it are held at the nearest end.");
    type.Field<&SoundSource::playOnAwake>("playOnAwake")
        .Doc("Plays the clip whenever the component is enabled, first when the level loads.");
    type.Field<&SoundSource::loop>("loop").Doc("Starts the clip again each time it ends.");
    type.Field<&SoundSource::spatial>("spatial").Doc(
        "Heard from the object's position (true) or the same everywhere (false).");
    type.Field<&SoundSource::minDistance>("minDistance").Min(0)
        .Doc("Within this distance the sound is at full volume.");
    type.Field<&SoundSource::maxDistance>("maxDistance").Min(0)
        .Doc("Beyond this distance the sound gets no quieter.");
    type.Operation<&SoundSource::Play>("Play").Doc("Plays the clip from its start.");
    type.Operation<&SoundSource::Stop>("Stop").Doc("Stops the clip.");
}

WAYMARK_COMPONENT(SoundSource, "SoundSource") {
    SoundSource::Describe(type);
}

}  // namespace waymark
