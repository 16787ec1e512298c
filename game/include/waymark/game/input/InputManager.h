#pragma once
// The level's input manager: owns one PlayerInput, registers itself as the manager every player
// component polls, and offers one query per action. Place one per level (it may sit on the
// player); a second one destroys its own scene object.

#include <memory>

#include "waymark/core/Assert.h"
#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/input/PlayerInput.h"

namespace waymark::game {

class InputManager : public Component {
public:
    /// The registered manager, or nullptr (none yet, or its object is destroyed).
    static InputManager* instance() { return registered_.Get(); }

    Vec2 GetPlayerMovement() const { return Actions().Movement().ReadVector2(); }
    Vec2 GetMouseDelta() const { return Actions().Looking().ReadVector2(); }
    Vec2 GetTouchDelta0() const { return Actions().Touch0().ReadVector2(); }
    Vec2 GetTouchDelta1() const { return Actions().Touch1().ReadVector2(); }
    bool GetJumpButton() const { return Actions().Jump().WasPressedThisFrame(); }
    bool GetCrouchButton() const { return Actions().Crouch().WasPressedThisFrame(); }
    bool GetRunButtonHold() const { return Actions().ShiftRun().pressLevel() > 0.5f; }
    bool GetRunButtonTrigger() const { return Actions().ShiftRun().WasPressedThisFrame(); }
    bool GetLMBIntractButton() const { return Actions().LMBIntract().WasPressedThisFrame(); }
    bool GetRMBIntractButton() const { return Actions().RMBIntract().WasPressedThisFrame(); }
    bool GetMMBIntractButton() const { return Actions().MMBIntract().WasPressedThisFrame(); }
    bool Get_F_IntractButton() const { return Actions().F_Intract().WasPressedThisFrame(); }
    bool Get_E_IntractButton() const { return Actions().E_Intract().WasPressedThisFrame(); }
    bool Get_Esc_IntractButton() const { return Actions().Pause().WasPressedThisFrame(); }
    bool Get_Any_IntractButton() const { return Actions().AnyKey().WasPressedThisFrame(); }

    /// This manager's own action set (built when the component awakes).
    PlayerInput* inputActions() const { return inputActions_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    PlayerActions Actions() const {
        WAYMARK_ASSERT(inputActions_ != nullptr, "InputManager queried before it awoke");
        return inputActions_->Player();
    }

    static FirstRegistered<InputManager> registered_;
    std::unique_ptr<PlayerInput> inputActions_;
};

}  // namespace waymark::game
