#pragma once
// Delivers pointer presses to interface elements. Runs right after the input devices are
// sampled, before actions update, so that on-screen controls pressed in a frame feed their
// controls in that same frame. Pointers are the mouse buttons and the fingers on the
// touchscreen.

#include <array>
#include <unordered_set>
#include <vector>

#include "waymark/core/Ref.h"
#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/PointerEvent.h"

namespace waymark {

class ScreenRect;

class PointerSystem final : public WorldSystem, public InputFrameHook {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Input, 20};
    /// The top-most element that takes presses at a screen point, or nullptr.
    ScreenRect* Raycast(Vec2 screenPoint) const;
    /// Every element that takes presses at the point, top-most first.
    void RaycastAll(Vec2 screenPoint, std::vector<ScreenRect*>& out) const;
    /// The element that the pointer went down on and that is still held, or nullptr.
    ScreenRect* PressedElement(int pointerId) const;

    void OnInputSampled(InputSystem& input) override;

    // Element registration, by ScreenRect.
    void Add(ScreenRect& rect);
    void Remove(ScreenRect& rect);

private:
    static constexpr int kPointers = 3 + kMaxTouches;
    static int Slot(int pointerId) { return pointerId >= 0 ? 3 + pointerId : -pointerId - 1; }
    void Down(int pointerId, Vec2 position);
    void Up(int pointerId, Vec2 position);
    void Drag(int pointerId, Vec2 position);

    struct Capture {
        Ref<ScreenRect> element;
        bool down = false;
        Vec2 pressPosition{0.f};
        Vec2 lastPosition{0.f};
    };
    std::vector<ScreenRect*> rects_;
    std::unordered_set<const ScreenRect*> rectSet_;  // its members: a load adds thousands
    std::array<Capture, kPointers> captures_{};
    std::array<bool, kMouseButtonCount> mouseHeld_{};
    bool hooked_ = false;
};

}  // namespace waymark
