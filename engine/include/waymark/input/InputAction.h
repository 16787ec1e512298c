#pragma once
// Input actions: named player controls bound to device controls. An action set
// (InputActionAsset) holds maps, a map holds actions, an action holds bindings. Value actions
// report a 2D vector; button actions report a press level, a pressed-this-frame flag and a
// released-this-frame flag. Enabled actions are updated by their world's InputSystem at the
// start of each frame, which then delivers their notifications (started, performed, canceled).
//
// Action sets are described in a text format of our own (docs/input-actions.md):
//
//     set PlayerInput
//     map Player
//         action Movement value
//             composite up=<Keyboard>/w down=<Keyboard>/s left=<Keyboard>/a right=<Keyboard>/d
//             binding <Gamepad>/leftStick
//         action Jump button
//             binding <Keyboard>/space

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/input/InputControls.h"

namespace waymark {

class InputAction;
class InputActionAsset;
class InputActionMap;
class InputSystem;
struct InputFrame;

/// One entry of an action's binding list. A composite is one entry followed by its parts.
struct InputBinding {
    /// The control path, or "2DVector" for a composite.
    std::string path;
    /// The part name ("up", "down", "left", "right") of a composite part; empty otherwise.
    std::string name;
    bool isComposite = false;
    bool isPartOfComposite = false;
    /// The action the binding belongs to ("Player/Jump").
    std::string action;
    /// Resolved control (not meaningful for a composite entry).
    ControlId control;

    /// True when every non-empty property of `mask` (path, name, action) equals this binding's.
    bool Matches(const InputBinding& mask) const;
};

class InputAction {
public:
    enum class Type : uint8_t { Value, Button };
    enum class Phase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

    /// What a notification carries.
    struct CallbackContext {
        InputAction* action = nullptr;
        Phase phase = Phase::Waiting;
        Vec2 value{0.f};
        float level = 0.f;
        /// Unscaled seconds since the world started.
        double time = 0.0;
        Vec2 ReadVector2() const { return value; }
        bool started() const { return phase == Phase::Started; }
        bool performed() const { return phase == Phase::Performed; }
        bool canceled() const { return phase == Phase::Canceled; }
    };
    using Callback = void (*)(void* self, const CallbackContext& context);

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;
    ~InputAction();

    const std::string& name() const { return name_; }
    Type type() const { return type_; }
    InputActionMap& actionMap() const { return *map_; }
    /// "Map/Action".
    std::string fullName() const;
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    /// Starts updating. A value action reads the current state of its controls at once; a
    /// button held down at this moment does not count as a press.
    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    Phase phase() const { return enabled_ ? phase_ : Phase::Disabled; }

    /// The current 2D value (a button action gives (level, 0)); zero while disabled.
    Vec2 ReadVector2() const { return enabled_ ? value_ : Vec2(0.f); }
    /// The press level in [0, 1] (a value action gives its magnitude); 0 while disabled.
    float pressLevel() const { return enabled_ ? level_ : 0.f; }
    /// Level at or above the press point.
    bool IsPressed() const { return enabled_ && held_; }
    /// True only in the frame in which the press was recognised.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;

    /// Adds a notification handler for one phase (Started, Performed or Canceled). Handlers may
    /// be added and removed while notifications are delivered.
    void AddListener(Phase phase, void* self, Callback callback);
    /// Removes one handler added with the same arguments; false when there was none.
    bool RemoveListener(Phase phase, void* self, Callback callback);
    size_t listenerCount() const;

    /// Press level at which a button counts as pressed.
    static constexpr float kPressPoint = 0.5f;

private:
    friend class InputActionAsset;
    friend class InputActionMap;
    friend class InputSystem;
    InputAction(InputActionMap& map, std::string name, Type type);

    struct Source {
        bool composite = false;
        ControlId control;
        ControlId parts[4];  // up, down, left, right
    };
    struct Listener {
        Phase phase;
        void* self;
        Callback callback;  // nullptr once removed during delivery
    };
    void Evaluate(const InputFrame& frame, Vec2& value, float& level, bool& edge) const;
    /// Reads the frame; returns true when a notification is due.
    bool Update(const InputFrame& frame, uint64_t sample);
    void Notify(double time);
    void Notify(Phase phase, double time);
    InputSystem* system() const;

    InputActionMap* map_;
    std::string name_;
    Type type_;
    std::vector<InputBinding> bindings_;
    std::vector<Source> sources_;
    std::vector<Listener> listeners_;
    bool enabled_ = false;
    bool held_ = false;
    Phase phase_ = Phase::Disabled;
    Vec2 value_{0.f};
    float level_ = 0.f;
    uint64_t pressedSample_ = 0;  // sample number of the last press
    uint64_t releasedSample_ = 0;
    uint8_t pending_ = 0;  // notifications due, by phase bit
    int delivering_ = 0;
    bool queued_ = false;  // in the system's list of notifications due this frame
    bool listenersDirty_ = false;
};

class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputActionAsset& asset() const { return *asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    InputAction* FindAction(std::string_view name) const;
    void Enable();
    void Disable();
    /// True while any of its actions is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;
    InputActionMap(InputActionAsset& asset, std::string name)
        : asset_(&asset), name_(std::move(name)) {}
    InputActionAsset* asset_;
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::unordered_map<std::string_view, InputAction*> byName_;  // views the actions' names
};

class InputActionAsset {
public:
    /// Builds an action set from its text. On errors (each "source:line: message") returns
    /// nullptr. `system` is the world's input the actions read; it may be nullptr for a set that
    /// is only checked.
    static std::unique_ptr<InputActionAsset> Parse(InputSystem* system, std::string_view text,
                                                   std::string_view source,
                                                   std::vector<std::string>& errors);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    InputActionMap* FindActionMap(std::string_view name) const;
    /// An action by "Map/Action", or by "Action" alone (the first map that has it).
    InputAction* FindAction(std::string_view name) const;
    /// Every action of every map, in order.
    const std::vector<InputAction*>& actions() const { return allActions_; }
    /// Every binding of every action, in order.
    std::vector<InputBinding> bindings() const;
    /// Index (in bindings()) of the first binding matching `mask`, with its action; -1 if none.
    int FindBinding(const InputBinding& mask, InputAction** action) const;
    bool Contains(const InputAction* action) const;
    void Enable();
    void Disable();
    InputSystem* system() const { return system_; }

private:
    explicit InputActionAsset(InputSystem* system) : system_(system) {}
    InputSystem* system_;
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::unordered_map<std::string_view, InputActionMap*> mapsByName_;  // views the maps' names
    std::vector<InputAction*> allActions_;
};

/// Reads and parses an action-set file; nullptr (with "file:line: message" errors) when it cannot
/// be read or does not parse. `system` may be nullptr to only check the file.
std::unique_ptr<InputActionAsset> LoadActionSetFile(InputSystem* system, const std::string& path,
                                                    std::vector<std::string>& errors);

/// Action-set texts compiled into the program, by set name. The first one registered is the
/// default project set. Registration happens in static initialisers.
bool RegisterEmbeddedActionSet(const char* name, const char* text);
/// The text of an embedded set, or nullptr.
const char* EmbeddedActionSet(std::string_view name);
/// Name of the first embedded set, or "" when there is none.
const char* DefaultEmbeddedActionSetName();

}  // namespace waymark
