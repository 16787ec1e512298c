/*
 * Drives the opacity of one image from a pair of direction flags. The two operations set the flags
 * and activate the image; Update then moves alpha a little each frame and writes it to the image.
 * The flags stay set when a fade has run its course, so the last operation called decides the
 * direction until the next one.
 */
#include "waymark/game/ui/FadeOutIn.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/SceneObject.h"

namespace waymark::game {

void FadeOutIn::_FadeOut() {
    fadingOut = true;
    fadingIn = false;
    if (ScreenImage* image = FadeImage.Get()) image->object().SetActive(true);
}

void FadeOutIn::_FadeIn() {
    fadingOut = false;
    fadingIn = true;
    if (ScreenImage* image = FadeImage.Get()) image->object().SetActive(true);
    // A fade-in has a fixed starting point: called at alpha 0.4, it jumps to 1 and falls from
    // there, while _FadeOut would go on from 0.4.
    alpha = 1.f;
}

void FadeOutIn::Update() {
    const float dt = time().deltaTime;
    if (fadingOut) {
        // With fadeSpeed 2 and frames of 0.1 s each step adds 0.2, so a fade from 0 takes about
        // half a second.
        if (alpha < 1.f) alpha += dt * fadeSpeed;
    } else if (fadingIn) {
        if (alpha > 0.f) alpha -= dt * fadeSpeed;
    }
    // Written unclamped: the last step may pass 1 or 0, which shows as opaque or transparent.
    ScreenImage* image = FadeImage.Get();
    // Alpha has already moved by this point, so the fade keeps its timing even while no image is
    // set.
    if (!image) return errorOnce_.Report(*this, "FadeImage", "is not set");
    image->color.a = alpha;
}

WAYMARK_COMPONENT(FadeOutIn, "FadeOutIn") {
    type.Summary("Fades the screen out and in by the opacity of one screen-covering image.");
    type.Field<&FadeOutIn::fadingOut>("fadingOut").Hidden().Doc("The image is becoming opaque.");
    type.Field<&FadeOutIn::fadingIn>("fadingIn").Hidden().Doc("The image is becoming transparent.");
    type.Field<&FadeOutIn::alpha>("alpha").Hidden().Doc(
        "The opacity written to the image every frame.");
    type.Field<&FadeOutIn::FadeImage>("FadeImage")
        .Doc("The screen-covering image whose opacity is driven.");
    type.Field<&FadeOutIn::fadeSpeed>("fadeSpeed").Doc("Opacity change per second of game time.");
    type.Operation<&FadeOutIn::_FadeOut>("_FadeOut")
        .Doc("Fades the screen out: the image becomes opaque from its current opacity.");
    type.Operation<&FadeOutIn::_FadeIn>("_FadeIn").Doc(
        "Fades the screen in: the image starts opaque and becomes transparent.");
}

}  // namespace waymark::game
