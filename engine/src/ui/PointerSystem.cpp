/*
 * Turns sampled input into press, drag and release events for the elements of the screen. Elements
 * register while enabled, and the first one also hooks the system into the input system so that
 * OnInputSampled runs. A press looks for the topmost element under the pointer and captures the
 * one that handles it; drags and the release then go to that element wherever the pointer has
 * moved. Mouse buttons and fingers share one table of captures, indexed through Slot.
 */
#include "waymark/ui/PointerSystem.h"

#include "waymark/core/ComponentInterface.h"

#include <algorithm>

#include "waymark/core/SceneObject.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

void PointerSystem::Add(ScreenRect& rect) {
    if (!hooked_) {
        rect.world().EnsureSystem<InputSystem>().AddFrameHook(this);
        hooked_ = true;
    }
    // The set makes adding an element twice harmless, while the vector gives the scans a fixed
    // order, that of registration.
    if (rectSet_.insert(&rect).second) rects_.push_back(&rect);
}

void PointerSystem::Remove(ScreenRect& rect) {
    if (rectSet_.erase(&rect)) std::erase(rects_, &rect);
}

ScreenRect* PointerSystem::Raycast(Vec2 point) const {
    ScreenRect* best = nullptr;
    for (ScreenRect* r : rects_) {
        // An element waiting to be destroyed may still be registered, so it is passed over here
        // and cannot take a press.
        if (!r->raycastTarget || r->destroyPending() || !r->Contains(point)) continue;
        if (!best || r->IsAbove(*best)) best = r;
    }
    return best;
}

void PointerSystem::RaycastAll(Vec2 point, std::vector<ScreenRect*>& out) const {
    out.clear();
    for (ScreenRect* r : rects_)
        if (r->raycastTarget && !r->destroyPending() && r->Contains(point)) out.push_back(r);
    // Sorts the topmost element to the front, so the first entry agrees with what Raycast returns.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScreenRect* a, const ScreenRect* b) { return a->IsAbove(*b); });
}

ScreenRect* PointerSystem::PressedElement(int pointerId) const {
    const int slot = Slot(pointerId);
    if (slot < 0 || slot >= kPointers || !captures_[slot].down) return nullptr;
    // A pointer pressed over empty space has a capture without an element, so null does not mean
    // that the pointer is up.
    return captures_[slot].element.Get();
}

namespace {

// Every enabled component of the element's object, visited by index so that a handler may add
// components; the count is taken first, so added ones wait for the next event.
template <class F>
void ForEachComponent(ScreenRect& element, F&& f) {
    SceneObject& o = element.object();
    const size_t count = o.components().size();
    for (size_t i = 0; i < count && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->isActiveAndEnabled()) f(*c);
    }
}

// The element that handles a press on `hit`: the first of it and its ancestor elements whose
// object has a pointer listener, so that a press on a button's caption reaches the button.
ScreenRect* Handler(ScreenRect* hit) {
    for (ScreenRect* r = hit; r; r = r->parentRect()) {
        bool listens = false;
        ForEachComponent(*r, [&](Component& c) { listens = listens || As<PointerListener>(c); });
        if (listens) return r;
    }
    // Nothing listens, so the element hit is captured itself: it gets no press event, but
    // PressedElement reports it and its drag handlers still receive drags.
    return hit;
}

}  // namespace

void PointerSystem::Down(int pointerId, Vec2 position) {
    Capture& cap = captures_[Slot(pointerId)];
    ScreenRect* hit = Handler(Raycast(position));
    // The capture is filled in before any handler runs, so a handler that asks for the pressed
    // element already finds it. It is kept for a miss too, so that a pointer pressed over nothing
    // does not start dragging an element it later crosses.
    cap.element = hit;
    cap.down = true;
    cap.pressPosition = cap.lastPosition = position;
    if (!hit) return;
    PointerEvent e{pointerId, position, position, hit};
    ForEachComponent(*hit, [&](Component& c) {
        if (auto* l = As<PointerListener>(c)) l->OnPointerDown(e);
    });
}

void PointerSystem::Up(int pointerId, Vec2 position) {
    Capture& cap = captures_[Slot(pointerId)];
    if (!cap.down) return;
    // The capture is closed before the handlers are called, so they see the pointer as up; the
    // element has to be fetched before the reset for the event to reach it.
    cap.down = false;
    ScreenRect* element = cap.element.Get();
    cap.element.Reset();
    // The element that took the press gets the release, wherever the pointer is now.
    if (!element || element->destroyPending()) return;
    PointerEvent e{pointerId, position, cap.pressPosition, element};
    ForEachComponent(*element, [&](Component& c) {
        if (auto* l = As<PointerListener>(c)) l->OnPointerUp(e);
    });
}

void PointerSystem::Drag(int pointerId, Vec2 position) {
    Capture& cap = captures_[Slot(pointerId)];
    if (!cap.down || position == cap.lastPosition) return;
    cap.lastPosition = position;
    ScreenRect* element = cap.element.Get();
    if (!element || element->destroyPending()) return;
    PointerEvent e{pointerId, position, cap.pressPosition, element};
    ForEachComponent(*element, [&](Component& c) {
        if (auto* h = As<PointerDragHandler>(c)) h->OnPointerDrag(e);
    });
}

void PointerSystem::OnInputSampled(InputSystem& input) {
    const InputFrame& f = input.frame();
    const Vec2 mouse = input.mousePosition();
    for (int b = 0; b < kMouseButtonCount; ++b) {
        // Button 0 has the id kMouseLeft and each further button the next lower number, so each
        // button has a capture of its own.
        const int id = PointerEvent::kMouseLeft - b;
        const ControlId c = MouseButtonControl(MouseButton(b));
        const bool held = f.level[c.index] >= 0.5f;
        // The drag comes first so that an existing press sees the latest position before its
        // release. A click that starts and ends between two frames has pressed set and held false:
        // it runs Down and then Up in this one pass.
        if (mouseHeld_[b]) Drag(id, mouse);
        if (f.pressed[c.index] && !mouseHeld_[b]) Down(id, mouse);
        // Released, or pressed and released again between two frames.
        if (!held && captures_[Slot(id)].down) Up(id, mouse);
        mouseHeld_[b] = held;
    }
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                Down(t.fingerIndex, t.position);
                break;
            case TouchPhase::Moved:
                Drag(t.fingerIndex, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                // The finger may have moved since its last event, so a closing drag brings the
                // element up to date before the release; Drag drops it when the position is
                // unchanged.
                Drag(t.fingerIndex, t.position);
                Up(t.fingerIndex, t.position);
                break;
        }
    }
}

}  // namespace waymark
