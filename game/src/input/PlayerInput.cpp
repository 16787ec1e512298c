/*
 * Wraps the embedded PlayerInput action set and gives typed access to the actions of its Player
 * map. The constructor parses the text and looks up each action once; accessors and Dispatch then
 * work on those cached pointers. SetCallbacks routes the actions' phases through Dispatch to one
 * IPlayerActions receiver. The pointers belong to asset_, so they are valid only until Dispose.
 */
#include "waymark/game/input/PlayerInput.h"

#include "waymark/core/Assert.h"
#include "waymark/core/Log.h"
#include "waymark/core/ProblemLine.h"
#include "waymark/input/InputSystem.h"

namespace waymark::game {
namespace {

// The included file stands where the initializer belongs, so its contents must form a C++ string
// literal.
const char kPlayerInputText[] =
#include "PlayerInput.inputactions"
    ;

// Wanted for its side effect: initializing this constant registers the text under the name
// PlayerInput during static initialization.
[[maybe_unused]] const bool kEmbedded = RegisterEmbeddedActionSet("PlayerInput", kPlayerInputText);

// Indexes kNames, kCallers and actions_ alike, so the three must keep one order. Example: kJump is
// 2, kNames[2] is \"Jump\" and kCallers[2] calls OnJump. A new action goes before kCount, which is
// thereby the number of actions, now 14.
enum Index {
    kMovement,
    kLooking,
    kJump,
    kCrouch,
    kShiftRun,
    kLMBIntract,
    kRMBIntract,
    kMMBIntract,
    kF_Intract,
    kE_Intract,
    kTouch0,
    kTouch1,
    kPause,
    kAnyKey,
    kCount
};
constexpr const char* kNames[kCount] = {
    "Movement",   "Looking",   "Jump",      "Crouch", "ShiftRun", "LMBIntract", "RMBIntract",
    "MMBIntract", "F_Intract", "E_Intract", "Touch0", "Touch1",   "Pause",      "AnyKey"};

using Handler = void (IPlayerActions::*)(const InputCallbackContext&);
// Makes a plain function out of each handler method, so the handlers fit in one constant table
// that Dispatch indexes.
template <Handler H>
void Call(IPlayerActions* target, const InputCallbackContext& context) {
    (target->*H)(context);
}
using Caller = void (*)(IPlayerActions*, const InputCallbackContext&);
constexpr Caller kCallers[kCount] = {
    &Call<&IPlayerActions::OnMovement>,   &Call<&IPlayerActions::OnLooking>,
    &Call<&IPlayerActions::OnJump>,       &Call<&IPlayerActions::OnCrouch>,
    &Call<&IPlayerActions::OnShiftRun>,   &Call<&IPlayerActions::OnLMBIntract>,
    &Call<&IPlayerActions::OnRMBIntract>, &Call<&IPlayerActions::OnMMBIntract>,
    &Call<&IPlayerActions::OnF_Intract>,  &Call<&IPlayerActions::OnE_Intract>,
    &Call<&IPlayerActions::OnTouch0>,     &Call<&IPlayerActions::OnTouch1>,
    &Call<&IPlayerActions::OnPause>,      &Call<&IPlayerActions::OnAnyKey>};

constexpr InputAction::Phase kPhases[] = {
    InputAction::Phase::Started, InputAction::Phase::Performed, InputAction::Phase::Canceled};

}  // namespace

const char* PlayerInput::EmbeddedText() {
    return kPlayerInputText;
}

PlayerInput::PlayerInput(InputSystem& system) {
    std::vector<std::string> errors;
    asset_ = InputActionAsset::Parse(&system, kPlayerInputText, "PlayerInput.inputactions", errors);
    // Logged before the assertion below, so the reasons for a failed parse are already in the log
    // when it fires.
    for (const std::string& e : errors)
        Log::Error(e);
    WAYMARK_ASSERT(asset_ != nullptr, "the embedded PlayerInput description does not parse");
    player_ = asset_->FindActionMap("Player");
    WAYMARK_ASSERT(player_ != nullptr, "the PlayerInput set has no map Player");
    // Finding all actions here is what lets the accessors dereference their pointers without a
    // check.
    for (int i = 0; i < kCount; ++i) {
        actions_[i] = player_->FindAction(kNames[i]);
        WAYMARK_ASSERT(actions_[i] != nullptr, "the Player map lacks one of its 14 actions");
    }
}

PlayerInput::~PlayerInput() {
    Dispose();
}

void PlayerInput::Enable() {
    if (asset_) asset_->Enable();
}

void PlayerInput::Disable() {
    if (asset_) asset_->Disable();
}

// Clears the pointers along with the set that owns their targets. The lookup methods then answer
// with null, -1, false or an empty list, but the PlayerActions accessors must no longer be used.
// The destructor may repeat the call without effect.
void PlayerInput::Dispose() {
    asset_.reset();
    player_ = nullptr;
    for (InputAction*& a : actions_)
        a = nullptr;
}

// Despite the flag's name nothing is thrown: a missing action is logged as an error and null is
// returned.
InputAction* PlayerInput::FindAction(std::string_view name, bool throwIfNotFound) const {
    InputAction* a = asset_ ? asset_->FindAction(name) : nullptr;
    if (!a && throwIfNotFound)
        Log::Error(
            ProblemLine("", "", "PlayerInput", Concat("no action \"", name, "\" in the set")));
    return a;
}

int PlayerInput::FindBinding(const InputBinding& mask, InputAction** action) const {
    return asset_ ? asset_->FindBinding(mask, action) : -1;
}

bool PlayerInput::Contains(const InputAction* action) const {
    return asset_ && asset_->Contains(action);
}

const std::vector<InputAction*>& PlayerInput::actions() const {
    // The method returns a reference, so the disposed case needs an empty list that outlives the
    // call.
    static const std::vector<InputAction*> none;
    return asset_ ? asset_->actions() : none;
}

std::vector<InputBinding> PlayerInput::bindings() const {
    return asset_ ? asset_->bindings() : std::vector<InputBinding>{};
}

// Finds the action by pointer and calls the handler at the same index. Started, performed and
// canceled all arrive at that one handler, which has to tell them apart from the context.
void PlayerInput::Dispatch(void* self, const InputCallbackContext& context) {
    auto* wrapper = static_cast<PlayerInput*>(self);
    if (!wrapper->callbacks_) return;
    for (int i = 0; i < kCount; ++i)
        if (wrapper->actions_[i] == context.action) kCallers[i](wrapper->callbacks_, context);
}

// --- PlayerActions ---------------------------------------------------------------------------

InputAction& PlayerActions::Movement() const {
    // Like the accessors below, this needs a wrapper that has not been disposed; the pointer is
    // not checked.
    return *wrapper_->actions_[kMovement];
}
InputAction& PlayerActions::Looking() const {
    return *wrapper_->actions_[kLooking];
}
InputAction& PlayerActions::Jump() const {
    return *wrapper_->actions_[kJump];
}
InputAction& PlayerActions::Crouch() const {
    return *wrapper_->actions_[kCrouch];
}
InputAction& PlayerActions::ShiftRun() const {
    return *wrapper_->actions_[kShiftRun];
}
InputAction& PlayerActions::LMBIntract() const {
    return *wrapper_->actions_[kLMBIntract];
}
InputAction& PlayerActions::RMBIntract() const {
    return *wrapper_->actions_[kRMBIntract];
}
InputAction& PlayerActions::MMBIntract() const {
    return *wrapper_->actions_[kMMBIntract];
}
InputAction& PlayerActions::F_Intract() const {
    return *wrapper_->actions_[kF_Intract];
}
InputAction& PlayerActions::E_Intract() const {
    return *wrapper_->actions_[kE_Intract];
}
InputAction& PlayerActions::Touch0() const {
    return *wrapper_->actions_[kTouch0];
}
InputAction& PlayerActions::Touch1() const {
    return *wrapper_->actions_[kTouch1];
}
InputAction& PlayerActions::Pause() const {
    return *wrapper_->actions_[kPause];
}
InputAction& PlayerActions::AnyKey() const {
    return *wrapper_->actions_[kAnyKey];
}

InputActionMap& PlayerActions::Get() const {
    return *wrapper_->player_;
}
void PlayerActions::Enable() const {
    // Switches the Player map alone, whereas PlayerInput::Enable switches the whole set.
    wrapper_->player_->Enable();
}
void PlayerActions::Disable() const {
    wrapper_->player_->Disable();
}
bool PlayerActions::enabled() const {
    return wrapper_->player_->enabled();
}

// Allows one receiver at a time; null detaches it. The old listeners go first, or replacing a
// receiver would register Dispatch twice and double each call. With 14 actions and 3 phases, 42
// listeners are added or removed. The receiver is not owned and must live until it is replaced or
// detached.
void PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    PlayerInput& w = *wrapper_;
    if (w.callbacks_)
        for (InputAction* a : w.actions_)
            for (auto p : kPhases)
                a->RemoveListener(p, &w, &PlayerInput::Dispatch);
    w.callbacks_ = instance;
    if (instance)
        for (InputAction* a : w.actions_)
            for (auto p : kPhases)
                a->AddListener(p, &w, &PlayerInput::Dispatch);
}

}  // namespace waymark::game
