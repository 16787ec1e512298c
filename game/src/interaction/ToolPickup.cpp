/*
 * Carries a tool as a live physics body rather than parenting it. _Toggle takes the object in the
 * shared RaycastShoot::HitInfo, FixedUpdate then drives its velocity toward PickupPoint, and
 * Update snaps it back if it falls too far behind. heldTool_ names the tool that is steered;
 * hasTool decides whether there is something to drop.
 */
#include "waymark/game/interaction/ToolPickup.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/game/interaction/RaycastShoot.h"
#include "waymark/physics/PhysicsBody.h"

namespace waymark::game {

void ToolPickup::_Toggle() {
    SceneObject* hit = RaycastShoot::HitInfo->object();
    if (!hit || !hit->CompareTag("Tool")) return;
    // Asking again for the tool already held changes nothing; DropItem is the way to let go.
    if (hit == heldTool_.Get()) return;
    if (!hit->GetComponent<PhysicsBody>()) {
        ConfigError(*this, "heldTool", "the tool " + hit->name() + " has no PhysicsBody");
        return;
    }
    if (!PickupPoint) {
        ConfigError(*this, "PickupPoint", "is not set");
        return;
    }
    // Reached only after the checks above, so a refused tool leaves the one in hand untouched.
    // pickTool relies on them too and uses the body and PickupPoint without testing them.
    if (hasTool) DropItem();
    pickTool(*hit);
}

void ToolPickup::pickTool(SceneObject& tool) {
    Log::Info("Pickup");
    heldTool_ = &tool;
    auto* body = tool.GetComponent<PhysicsBody>();
    // Steering by velocity needs a non-kinematic body. Gravity would drag the tool off the point,
    // and collisions would spin it.
    body->SetKinematic(false);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    tool.transform().SetPosition(PickupPoint->transform().position());
    OnPickUp.Raise();
    hasTool = true;
}

void ToolPickup::DropItem() {
    if (!hasTool) return;
    // If the tool was destroyed while carried, its own steps are skipped, but OnDrop is still
    // raised and the state cleared.
    if (SceneObject* tool = heldTool_.Get()) {
        if (auto* body = tool->GetComponent<PhysicsBody>()) {
            body->SetKinematic(false);
            body->SetFreezeRotation(false);
            body->SetUseGravity(true);
        }
        if (SceneObject* point = PickupPoint.Get())
            tool->transform().SetPosition(point->transform().position());
    }
    OnDrop.Raise();
    hasTool = false;
    heldTool_.Reset();
}

void ToolPickup::FixedUpdate() {
    SceneObject* tool = heldTool_.Get();
    SceneObject* point = PickupPoint.Get();
    if (!tool || !point) return;
    auto* body = tool->GetComponent<PhysicsBody>();
    if (!body) return;
    Vec3 d = point->transform().position() - tool->transform().position();
    // The pull grows with the square of the distance: with SpringForce 10, an offset of 0.5 gives
    // a speed of 2.5 and an offset of 1 gives 10.
    body->SetVelocity(d * SpringForce * glm::length(d));
    tool->transform().SetRotation(point->transform().rotation());
}

void ToolPickup::Update() {
    SceneObject* tool = heldTool_.Get();
    SceneObject* point = PickupPoint.Get();
    if (!tool || !point) return;
    Vec3 target = point->transform().position();
    // A tool more than 1 unit away, for example one stuck behind an obstacle, is put straight on
    // the point.
    if (glm::length(target - tool->transform().position()) > 1.f)
        tool->transform().SetPosition(target);
}

WAYMARK_COMPONENT(ToolPickup, "ToolPickup") {
    using T = ToolPickup;
    type.Summary(
        "Carries one tool (tagged \"Tool\", with a PhysicsBody) taken from the last shot or tap "
        "hit; the tool is pulled toward PickupPoint and keeps colliding.");
    type.Field<&T::PickupPoint>("PickupPoint").Required().Doc("Where the tool is carried.");
    type.Field<&T::SpringForce>("SpringForce")
        .Doc("Gain of the pull: velocity = offset x SpringForce x distance.");
    type.Field<&T::OnPickUp>("OnPickUp").Doc("Raised when a tool is taken.");
    type.Field<&T::OnDrop>("OnDrop").Doc("Raised when the tool is dropped.");
    type.Field<&T::OnUse>("OnUse").Doc("Raised by _UseTool while a tool is carried.");
    type.Field<&T::hasTool>("hasTool").Hidden().Doc("A tool is carried.");
    type.Operation<&T::_Toggle>("_Toggle").Doc("Takes the tool the last shot or tap ray hit.");
    type.Operation<&T::DropItem>("DropItem").Doc("Drops the carried tool at the pickup point.");
    type.Operation<&T::_UseTool>("_UseTool").Doc("Raises OnUse while a tool is carried.");
}

}  // namespace waymark::game
