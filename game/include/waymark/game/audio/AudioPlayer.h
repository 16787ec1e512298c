#pragma once
// An action component for event lists: plays a clip (or the clip it has) on the SoundSource of
// its own object, and fades that source out and back in at one volume unit per second.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"

namespace waymark {
class SoundClip;
class SoundSource;
}  // namespace waymark
namespace waymark::game {

class AudioPlayer : public Component {
public:
    /// Makes `clip` the source's clip and plays it from the start.
    void _PlayAudioClip(SoundClip* clip);
    /// Plays the source from the start with the clip it has.
    void _PlayAudioSource();
    /// Fades the source to silence.
    void FadeOut();
    /// Fades the source back to the volume it had before the first frame.
    void FadeIn();

    void Awake() override;
    void Update() override;

    /// The SoundSource on this object, found before the first frame.
    Ref<SoundSource> source;
    /// The volume the per-frame step moves towards.
    float targetVolume = 0.f;
    /// The source's volume before the first frame, restored by FadeIn.
    float startVolume = 0.f;

private:
    // Operations called before this component's own first frame (by another component's start)
    // find the source then.
    SoundSource* Source();
    bool setUp_ = false;
};

}  // namespace waymark::game
