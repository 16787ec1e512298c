/*
 * Switches a character's gestures by setting named bool parameters on the AnimParams of its own
 * object. The reference is taken in Awake and again in Start, replacing whatever the level data
 * named. Set is the checked way to a parameter, and Talk adds a timed stop to it. A lint check
 * looks up the gesture names in the state machine, since the names are plain strings that the
 * compiler cannot match against it.
 */
#include "waymark/game/characters/morvekNPC.h"

#include "waymark/anim/AnimParams.h"
#include "waymark/anim/AnimStateMachine.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/LintView.h"

namespace waymark::game {

void morvekNPC::TakeAnimator() {
    animator = GetComponent<AnimParams>();
}

// Taken on creation as well, so that other objects' start-up lists can already gesture.
void morvekNPC::Awake() {
    // The designed reference must be read before TakeAnimator overwrites it; afterwards there
    // would be nothing left to compare with.
    const AnimParams* designed = animator.Get();
    TakeAnimator();
    if (designed && designed != animator.Get())
        Log::Warning(ConfigErrorText(*this, "animator",
                                     "names another object's AnimParams; the one on this object "
                                     "is used"));
}

void morvekNPC::Start() {
    TakeAnimator();
}

// Returns whether an AnimParams was there to receive the value, not whether it has such a
// parameter. Talk relies on this to schedule no stop when nothing was started.
bool morvekNPC::Set(const char* parameter, bool on) {
    AnimParams* params = animator.Get();
    if (!params) {
        ConfigError(*this, "animator", "no AnimParams on this object");
        return false;
    }
    params->SetBool(parameter, on);
    return true;
}

// Example: Talk(2) at 0 seconds and Talk(5) at 1 second schedule stops at 2 and 6 seconds; the
// first one clears the parameter at 2, four seconds before the second talk was due to end.
void morvekNPC::Talk(float duration) {
    if (!Set("Talk", true)) return;
    // Never cancelled: an earlier Talk's stop ends a later, longer talk early.
    Invoke<&morvekNPC::stopTalking>(duration);
}

namespace {

// The gestures set these bool parameters by name; a state machine without one of them leaves
// that gesture doing nothing.
constexpr const char* kGestures[] = {"Smile",       "HoldFrame", "Angry",
                                     "HandsBehind", "Toilet",    "Talk"};

// Collects the unusable names first, so that one warning lists them together instead of one
// warning for each gesture.
void CheckGestures(LintView& v) {
    std::optional<LintView> params = v.Partner(v.object(), TypeOf<AnimParams>());
    if (!params) return;  // the partner itself is warned of
    const auto* sm = dynamic_cast<const AnimStateMachine*>(
        v.assets().Find(AnimStateMachine::kAssetKind, params->AssetPath("controller")));
    // The cast gives null both when no asset is found and when the asset found is not an
    // AnimStateMachine, so both cases end in this warning.
    if (!sm) return params->Warn("controller", "has no state machine, which morvekNPC needs");
    std::string missing;
    for (const char* name : kGestures) {
        const int32_t i = sm->FindParameter(name);
        // A parameter of the right name but another type counts as missing too. Example: with
        // \"Angry\" declared as a non-bool and \"Toilet\" absent, the list reads \"Angry\",
        // \"Toilet\".
        if (i < 0 || sm->parameters()[static_cast<size_t>(i)].type != ParamType::Bool)
            missing += Concat(missing.empty() ? "" : ", ", "\"", name, "\"");
    }
    if (!missing.empty())
        v.Warn("animator",
               Concat("the state machine \"", sm->path(), "\" has no bool parameter ", missing));
}

}  // namespace

WAYMARK_COMPONENT(morvekNPC, "morvekNPC") {
    type.Needs<AnimParams>(PartnerPlace::OwnObject, "animator");
    type.Lint(&CheckGestures);
    type.Summary(
        "Switches the talking character's gestures (smile, hold, anger, hands behind the back, "
        "pointing, talking) through bool parameters of the AnimParams on its own object.");
    type.Field<&morvekNPC::animator>("animator")
        .Doc("The character's AnimParams; replaced by the one on this object when the level starts.");
    type.Operation<&morvekNPC::GetSmile>("GetSmile").Doc("Sets the \"Smile\" parameter.");
    type.Operation<&morvekNPC::_HoldFrame>("_HoldFrame").Doc("Sets the \"HoldFrame\" parameter.");
    type.Operation<&morvekNPC::GetAngry>("GetAngry").Doc("Sets the \"Angry\" parameter.");
    type.Operation<&morvekNPC::HandsBehind>("HandsBehind")
        .Doc("Sets the \"HandsBehind\" parameter.");
    type.Operation<&morvekNPC::PointAtToilet>("PointAtToilet").Doc("Sets the \"Toilet\" parameter.");
    type.Operation<&morvekNPC::Talk>("Talk").Doc(
        "Sets \"Talk\" now and clears it after the given seconds; an earlier talk's clearing is "
        "not cancelled and can end this one early.");
}

}  // namespace waymark::game
