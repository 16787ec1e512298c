#pragma once
// The interface layer of a world: the graphics to draw, the controls a player operates, and the
// keyboard and gamepad focus of menus. After the devices are sampled it moves the focus (arrow
// keys, Tab, d-pad) and presses the focused control (Enter, gamepad south); Paint builds the
// frame's picture for the renderer (or a benchmark), bottom-most element first.

#include <unordered_set>
#include <vector>

#include "waymark/core/Ref.h"
#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/InterfacePainter.h"
#include "waymark/ui/Selectable.h"

struct ImDrawData;

namespace waymark {

class Component;
class InterfaceGraphic;
class ScreenRect;
class Selectable;

class InterfaceSystem final : public WorldSystem, public InputFrameHook {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Input, 30};
    // Registration, by the graphics and controls as they are enabled and disabled.
    void AddGraphic(Component& component, InterfaceGraphic& graphic);
    void RemoveGraphic(Component& component);
    void AddSelectable(Selectable& control);
    void RemoveSelectable(Selectable& control);

    /// The control with the keyboard and gamepad focus, or nullptr.
    Selectable* focused() const { return focused_.Get(); }
    /// Gives the focus to `control` (nullptr clears it); `visible` draws the focus frame.
    void SetFocus(Selectable* control, bool visible);
    bool focusVisible() const { return focusVisible_; }
    /// Moves the focus one step (dx, dy of -1, 0 or 1), as an arrow key does.
    void MoveFocus(int dx, int dy);
    /// Number of enabled graphics.
    size_t graphicCount() const { return graphics_.size(); }

    /// Builds the picture of the interface for a target of `width` x `height` pixels.
    ImDrawData& Paint(int width, int height);

    void OnInputSampled(InputSystem& input) override;

private:
    void PaintFocusFrame(const ScreenRect& rect);
    struct Graphic {
        Component* component;
        InterfaceGraphic* graphic;
        ScreenRect* rect;
        size_t index;  // registration order, the tie-break of drawing order
    };
    bool Usable(const Selectable& s) const;
    Selectable* FirstUsable() const;
    int32_t TopLayer() const;
    bool InLayer(const Selectable& s, int32_t layer) const;

    std::vector<Graphic> graphics_;
    std::vector<Graphic> order_;  // reused by Paint
    std::vector<Selectable*> selectables_;
    std::unordered_set<const Selectable*> selectableSet_;  // its members: a load adds thousands
    Ref<Selectable> focused_;
    bool focusVisible_ = false;
    bool hooked_ = false;
    InterfacePainter painter_;
};

}  // namespace waymark
