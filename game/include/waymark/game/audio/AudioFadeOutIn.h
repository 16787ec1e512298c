#pragma once
// An action component for event lists: fades a set of SoundSources out, or silences them and
// fades them in, at a designer-set speed. A fade keeps pressing every frame until the other
// one is called; it changes volumes only, never starting or stopping playback.

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"

namespace waymark {
class SoundSource;
}
namespace waymark::game {

class AudioFadeOutIn : public Component {
public:
    /// Starts fading every source out.
    void _FadeOut();
    /// Silences every source at once and starts fading them in.
    void _FadeIn();

    void Update() override;

    bool fadingOut = false;
    bool fadingIn = false;
    /// Volume change per second.
    float fadeSpeed = 0.f;
    /// The sources faded together.
    std::vector<Ref<SoundSource>> Sources;

private:
    ConfigErrorOnce missingSource_;
};

}  // namespace waymark::game
