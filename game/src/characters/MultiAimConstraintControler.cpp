/*
 * Moves the weight of the object's AimConstraint towards a requested value in small steps, so
 * aiming blends in and out instead of jumping. Awake finds the constraint and adopts its weight as
 * the first target; after that, SetWeight changes only the target and Update does the moving.
 */
#include "waymark/game/characters/MultiAimConstraintControler.h"

#include "waymark/anim/AimConstraint.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Time.h"

namespace waymark::game {

void MultiAimConstraintControler::Awake() {
    // Kept as a reference that is resolved on each use, so Update notices when the constraint is
    // no longer there.
    constraint = GetComponent<AimConstraint>();
    // Starting with the target equal to the current weight keeps the constraint still until a
    // different weight is asked for.
    if (AimConstraint* c = constraint.Get())
        targetWeight = c->weight();
    else
        ConfigError(*this, "constraint", "no AimConstraint on this object");
}

void MultiAimConstraintControler::Update() {
    AimConstraint* c = constraint.Get();
    if (!c) {
        ConfigError(*this, "constraint", "no AimConstraint on this object");
        return;
    }
    // Reading the weight back from the constraint, rather than keeping a copy, lets a change made
    // elsewhere become the new starting point of the fade.
    const float w = c->weight();
    // With weightSpeed 2 and a frame of 0.02 s the step is 0.04, so going from 0 to 1 takes 25
    // frames, or half a second.
    const float step = time().deltaTime * weightSpeed;
    // The constraint clamps to [0, 1], which is what makes targets of 0 and 1 exact and stable.
    if (targetWeight > w)
        c->SetWeight(w + step);
    else if (targetWeight < w)
        c->SetWeight(w - step);
}

WAYMARK_COMPONENT(MultiAimConstraintControler, "MultiAimConstraintControler") {
    type.Summary(
        "Fades the AimConstraint on its object toward the weight SetWeight asks for, at "
        "weightSpeed per second.");
    type.Needs<AimConstraint>(PartnerPlace::OwnObject, "constraint");
    type.Field<&MultiAimConstraintControler::weightSpeed>("weightSpeed")
        .Doc("Weight change per second of game time.");
    type.Field<&MultiAimConstraintControler::constraint>("constraint")
        .Hidden()
        .Doc("The AimConstraint on this object, found when the level starts.");
    type.Field<&MultiAimConstraintControler::targetWeight>("targetWeight")
        .Hidden()
        .Doc("The weight the constraint moves toward; at first the constraint's own.");
    type.Operation<&MultiAimConstraintControler::SetWeight>("SetWeight")
        .Doc("Sets the weight the constraint moves toward (0 leaves the pose alone, 1 aims fully).");
}

}  // namespace waymark::game
