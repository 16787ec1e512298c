#pragma once
// Fades the screen to a colour and back by driving the opacity of one screen-covering image:
// _FadeOut makes it opaque, _FadeIn starts it opaque and makes it transparent, at fadeSpeed
// opacity per second of game time.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"
#include "waymark/ui/ScreenImage.h"

namespace waymark::game {

class FadeOutIn : public Component {
public:
    void _FadeOut();
    void _FadeIn();

    void Update() override;

    bool fadingOut = false;
    bool fadingIn = false;
    float alpha = 0.f;
    Ref<ScreenImage> FadeImage;
    float fadeSpeed = 0.f;

private:
    ConfigErrorOnce errorOnce_;
};

}  // namespace waymark::game
