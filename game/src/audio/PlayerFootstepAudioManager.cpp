/*
 * Finds the floor material under the player with a downward ray, picks the surface asset that
 * lists it, and plays that surface's sounds in time with the movement state. Update does the
 * sensing and keeps currentSurface and stepInterval up to date, while the stepLoop routine reads
 * both and plays the regular steps. The routine starts when a surface first matches and a source
 * exists. Landing steps come straight from Update.
 */
#include "waymark/game/audio/PlayerFootstepAudioManager.h"

#include <string_view>

#include "waymark/audio/SoundClip.h"
#include "waymark/audio/SoundSource.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Random.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/physics/RayHit.h"
#include "waymark/render/Material.h"
#include "waymark/render/Renderer.h"

namespace waymark::game {

namespace {
// A renderer reports its own copy of a material under the asset's name with this ending.
constexpr std::string_view kInstanceSuffix = " (Instance)";
}  // namespace

void PlayerFootstepAudioManager::Awake() {
    footstepSource = Ref<SoundSource>(GetComponent<SoundSource>());
    if (!footstepSource.Get())
        ConfigError(*this, "footstepSource", "no SoundSource on this object");
    playerManager =
        Ref<PlayerControlerManager>(FindPartner<PlayerControlerManager>(*this, "playerManager"));
    // Only the player is required here. A missing source leaves Update running, and playFootstep
    // and selectSurface check for it themselves.
    ready_ = playerManager.Get() != nullptr;
}

void PlayerFootstepAudioManager::Update() {
    if (!ready_ || !playerManager.Get()) return;
    // The floor is sensed before the state is handled, so a landing step already uses the sounds
    // of the surface landed on.
    detectGround();
    updateStepInterval();
    // detectGround selects only when the material name changes, so until a first surface is found
    // the selection is tried again here every frame.
    if (!currentSurface) selectSurface();
}

void PlayerFootstepAudioManager::detectGround() {
    RayHit hit;
    const Ray down{object().transform().position(), Vec3(0.f, -1.f, 0.f)};
    // With no hit, as during a jump over a drop longer than groundCheckDistance, the last material
    // and surface stay in force. The same holds for the early returns below.
    if (!PhysicsWorld::Of(world()).Raycast(down, hit, groundCheckDistance, GroundLayer)) return;
    SceneObject* ground = hit.object();
    if (!ground) return;
    Renderer* renderer = ground->GetComponent<Renderer>();
    if (!renderer) return;
    const Material* material = renderer->material();
    if (!material) return;
    // Materials are told apart by name only, so walking between two floors with the same material
    // name does not trigger a new selection.
    if (material->name() == groundMaterialName) return;
    // Stored before the selection because matchesGround compares against this field.
    groundMaterialName = material->name();
    selectSurface();
}

void PlayerFootstepAudioManager::selectSurface() {
    // No early exit: the last asset listing the material wins.
    for (PlayerAudioInfoScriptableObject* asset : playerAudioInfo) {
        // When nothing matches, currentSurface is left untouched, so an unlisted floor keeps the
        // sounds of the previous surface.
        if (!asset || !matchesGround(*asset)) continue;
        currentSurface = asset;
        // One loop for the component's life, whatever clip the source was given in level data.
        if (!looping_ && footstepSource.Get()) {
            // Set before the routine starts, so further matches, even later in this same pass,
            // cannot start a second loop and double the steps.
            looping_ = true;
            StartRoutine(stepLoop());
        }
    }
}

// Accepts only the instance form of a listed name: an asset material "Stone" matches the ground
// name "Stone (Instance)", but a ground name of plain "Stone" matches nothing. Empty entries in
// the list are skipped.
bool PlayerFootstepAudioManager::matchesGround(const PlayerAudioInfoScriptableObject& asset) const {
    const std::string_view ground = groundMaterialName;
    for (const Material* m : asset.targetMaterials) {
        if (!m) continue;
        const std::string& name = m->name();
        // The length test makes the prefix and the suffix cover the whole name without gap or
        // overlap: 5 characters of "Stone" plus 11 of the ending make 16. Without it, "Stone Wet
        // (Instance)" would also match "Stone".
        if (ground.size() == name.size() + kInstanceSuffix.size() && ground.starts_with(name) &&
            ground.ends_with(kInstanceSuffix))
            return true;
    }
    return false;
}

// Maps the player's state text to the wait that stepLoop uses next. The strings must equal those
// in PlayerState exactly, including case; any other state gives 0, which makes the loop check
// again on the following frame.
void PlayerFootstepAudioManager::updateStepInterval() {
    const std::string& state = playerManager.Get()->PlayerState;
    if (state == "Grounded") {
        // The landing step is played directly, since stepLoop may still be in the middle of a wait
        // chosen for an earlier state.
        playFootstep();
        stepInterval = 0.f;
    } else if (state == "isWalking") {
        stepInterval = walkingFrequency;
    } else if (state == "isRunning") {
        stepInterval = RunningFrequency;
    } else if (state == "isCrouching") {
        stepInterval = CrouchingFrequency;
    } else {
        stepInterval = 0.f;
    }
}

void PlayerFootstepAudioManager::playFootstep() {
    SoundSource* source = footstepSource.Get();
    // Before any surface is known, or for a surface without sounds, a step is silent.
    if (!source || !currentSurface || currentSurface->audioClips.empty()) return;
    // The empty check above guarantees a count of at least 1, so there is always an index to draw.
    const auto count = static_cast<int32_t>(currentSurface->audioClips.size());
    source->clip = currentSurface->audioClips[static_cast<size_t>(Random::Global().Below(count))];
    source->Play();
}

// Plays first and waits afterwards, so a step sounds as soon as the loop begins on a moving,
// grounded player. If walkingFrequency is 0.5 and the player starts running just after a step, the
// 0.5 s still runs out before RunningFrequency counts.
Routine PlayerFootstepAudioManager::stepLoop() {
    for (;;) {
        const PlayerControlerManager* pm = playerManager.Get();
        // The player is looked up anew on each pass because it can disappear during a wait. Ending
        // here is final: looping_ stays set, so no new loop is started.
        if (!pm) co_return;
        if (pm->PlayerState != "Idle" && pm->isGrounded) playFootstep();
        // The interval is read now: a change of state takes effect after this wait.
        const float wait = stepInterval;
        // A zero interval still has to suspend until the next frame; looping on without a wait
        // would never hand control back to the game.
        if (wait > 0.f)
            co_await WaitSeconds{wait};
        else
            co_await NextFrame{};
    }
}

WAYMARK_COMPONENT(PlayerFootstepAudioManager, "PlayerFootstepAudioManager") {
    type.Summary(
        "Plays footsteps through its object's SoundSource: sounds by the floor's material, "
        "timing by the player's movement state, and a step on landing.");
    type.Needs<SoundSource>(PartnerPlace::OwnObject, "footstepSource");
    type.Field<&PlayerFootstepAudioManager::footstepSource>("footstepSource")
        .Hidden()
        .Doc("The SoundSource on this object, found before the first frame.");
    type.Field<&PlayerFootstepAudioManager::playerAudioInfo>("playerAudioInfo")
        .Doc(
            "The surfaces (*.footsteps.json), in order; the last one listing the floor's "
            "material is used.");
    type.Field<&PlayerFootstepAudioManager::CrouchingFrequency>("CrouchingFrequency")
        .Doc("Seconds between steps while crouching.");
    type.Field<&PlayerFootstepAudioManager::walkingFrequency>("walkingFrequency")
        .Doc("Seconds between steps while walking.");
    type.Field<&PlayerFootstepAudioManager::RunningFrequency>("RunningFrequency")
        .Doc("Seconds between steps while running.");
    type.Field<&PlayerFootstepAudioManager::stepInterval>("stepInterval")
        .Hidden()
        .Doc("The wait after a step check, chosen every frame from the movement state.");
    type.Field<&PlayerFootstepAudioManager::groundMaterialName>("groundMaterialName")
        .Hidden()
        .Doc("The name of the floor material last seen under the player.");
    type.Field<&PlayerFootstepAudioManager::currentSurface>("currentSurface")
        .Hidden()
        .Doc("The surface whose sounds are played.");
    type.Field<&PlayerFootstepAudioManager::groundCheckDistance>("groundCheckDistance")
        .Doc("Length of the ray cast straight down from this object to find the floor.");
    type.Field<&PlayerFootstepAudioManager::GroundLayer>("GroundLayer")
        .Doc("The physics layers the ground ray can hit.");
    type.Field<&PlayerFootstepAudioManager::playerManager>("playerManager")
        .Hidden()
        .Doc("The scene's PlayerControlerManager, found before the first frame.");
}

}  // namespace waymark::game
