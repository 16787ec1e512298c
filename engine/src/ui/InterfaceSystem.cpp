/*
 * Keeps the registered graphics and controls of the interface, moves keyboard and gamepad focus,
 * and paints. Sampled input reaches OnInputSampled, which moves the focus among the usable
 * controls of the highest sort order or submits the focused one. Paint sorts the visible graphics
 * bottom to top, draws them through the painter and slips the focus frame in at the right depth.
 * The lists hold plain pointers, so components must be removed before they are destroyed.
 */
#include "waymark/ui/InterfaceSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "waymark/core/SceneObject.h"
#include "waymark/ui/InterfaceGraphic.h"
#include "waymark/ui/ScreenRect.h"
#include "waymark/ui/Selectable.h"

namespace waymark {

void InterfaceSystem::AddGraphic(Component& component, InterfaceGraphic& graphic) {
    for (const Graphic& g : graphics_)
        if (g.component == &component) return;
    // The rect and index stay blank here; Paint fills them in its own copies in order_.
    graphics_.push_back({&component, &graphic, nullptr, 0});
}

void InterfaceSystem::RemoveGraphic(Component& component) {
    std::erase_if(graphics_, [&](const Graphic& g) { return g.component == &component; });
}

void InterfaceSystem::AddSelectable(Selectable& control) {
    // The input hook is added once, with the first control, so an interface without controls never
    // asks for input.
    if (!hooked_) {
        control.world().EnsureSystem<InputSystem>().AddFrameHook(this);
        hooked_ = true;
    }
    if (std::find(selectables_.begin(), selectables_.end(), &control) == selectables_.end())
        selectables_.push_back(&control);
}

void InterfaceSystem::RemoveSelectable(Selectable& control) {
    std::erase(selectables_, &control);
    if (focused_.Get() == &control) focused_.Reset();
}

void InterfaceSystem::SetFocus(Selectable* control, bool visible) {
    focused_ = Ref<Selectable>(control);
    // Clearing the focus also hides the frame, whatever the caller passed.
    focusVisible_ = control && visible;
}

bool InterfaceSystem::Usable(const Selectable& s) const {
    if (!s.interactable || !s.isActiveAndEnabled()) return false;
    const ScreenRect* r = s.rect();
    // A control faded out completely cannot take the focus or be submitted.
    return r && r->isActiveAndEnabled() && r->effectiveOpacity() > 0.f;
}

namespace {

// The control must have a rect, which Usable has to confirm first.
Vec2 Centre(const Selectable& s) {
    const ScreenRect* r = s.rect();
    return (r->min() + r->max()) * 0.5f;
}

}  // namespace

int32_t InterfaceSystem::TopLayer() const {
    // Stays at this value when no control is usable; InLayer then rejects them all and FirstUsable
    // returns null.
    int32_t top = INT32_MIN;
    for (const Selectable* s : selectables_)
        if (Usable(*s)) top = std::max(top, s->rect()->effectiveSortOrder());
    return top;
}

bool InterfaceSystem::InLayer(const Selectable& s, int32_t layer) const {
    return Usable(s) && s.rect()->effectiveSortOrder() == layer;
}

Selectable* InterfaceSystem::FirstUsable() const {
    // The one a reader meets first: top-most on the screen, then left-most.
    const int32_t layer = TopLayer();
    Selectable* best = nullptr;
    Vec2 bestAt{0.f};
    for (Selectable* s : selectables_) {
        if (!InLayer(*s, layer)) continue;
        const Vec2 c = Centre(*s);
        // Centres within half a unit in height count as one row: at y 300.0 and 300.3, the smaller
        // x wins. Otherwise the larger y is higher on the screen.
        if (!best || c.y > bestAt.y + 0.5f ||
            (std::abs(c.y - bestAt.y) <= 0.5f && c.x < bestAt.x)) {
            best = s;
            bestAt = c;
        }
    }
    return best;
}

void InterfaceSystem::MoveFocus(int dx, int dy) {
    Selectable* current = focused_.Get();
    const int32_t layer = TopLayer();
    // Only the top-most layer of controls takes the focus: a pause screen over a dialog keeps
    // the keys to itself.
    if (!current || !InLayer(*current, layer)) {
        SetFocus(FirstUsable(), true);
        return;
    }
    focusVisible_ = true;
    // The control gets the first say; when it returns true it has used the key itself and the
    // focus stays.
    if (current->Navigate(dx, dy)) return;
    const Vec2 from = Centre(*current);
    const Vec2 dir(static_cast<float>(dx), static_cast<float>(dy));
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* s : selectables_) {
        if (s == current || !InLayer(*s, layer)) continue;
        const Vec2 d = Centre(*s) - from;
        const float along = glm::dot(d, dir);
        // Skips controls behind or level with the current one in the direction of travel.
        if (along <= 0.5f) continue;
        // Straight ahead beats off to the side.
        const float across = std::abs(dir.x != 0.f ? d.y : d.x);
        // The lowest score wins: a control 100 ahead scores 100, while one 60 ahead and 30 to the
        // side scores 60 + 60 = 120 and loses.
        const float score = along + 2.f * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    // With nothing further that way the focus stays put; it does not wrap round, even for Tab.
    if (best) SetFocus(best, true);
}

void InterfaceSystem::OnInputSampled(InputSystem& input) {
    const InputFrame& f = input.frame();
    auto pressed = [&](Key k) { return f.Pressed(KeyControl(k)); };
    auto pad = [&](GamepadButton b) { return f.Pressed(GamepadButtonControl(b)); };
    if (pressed(Key::UpArrow) || pad(GamepadButton::DpadUp)) MoveFocus(0, 1);
    if (pressed(Key::DownArrow) || pad(GamepadButton::DpadDown) || pressed(Key::Tab))
        MoveFocus(0, -1);
    if (pressed(Key::LeftArrow) || pad(GamepadButton::DpadLeft)) MoveFocus(-1, 0);
    if (pressed(Key::RightArrow) || pad(GamepadButton::DpadRight)) MoveFocus(1, 0);
    // Handled after the moves, so an arrow and Enter in the same frame submit the newly focused
    // control.
    if (pressed(Key::Enter) || pad(GamepadButton::South)) {
        Selectable* s = focused_.Get();
        // Checked again because the control may have been disabled or hidden since it took the
        // focus.
        if (s && Usable(*s)) s->Submit();
    }
}

ImDrawData& InterfaceSystem::Paint(int width, int height) {
    const InputSystem* input =
        graphics_.empty() ? nullptr : graphics_[0].component->world().GetSystem<InputSystem>();
    // Without an input system the screen is taken to be the target's size, which makes the
    // painter's scale 1.
    painter_.Begin(width, height, input ? input->screenSize() : Vec2(float(width), float(height)));
    order_.clear();
    for (size_t i = 0; i < graphics_.size(); ++i) {
        const Graphic& g = graphics_[i];
        if (g.component->destroyPending()) continue;
        ScreenRect* r = g.component->GetComponent<ScreenRect>();
        if (r && r->isActiveAndEnabled()) order_.push_back({g.component, g.graphic, r, i});
    }
    // Bottom-most first; graphics of one element keep the order their components were enabled.
    // std::sort with that tie-break rather than stable_sort, whose buffer is allocated per call.
    std::sort(order_.begin(), order_.end(), [](const Graphic& a, const Graphic& b) {
        if (a.rect != b.rect) {
            if (b.rect->IsAbove(*a.rect)) return true;
            if (a.rect->IsAbove(*b.rect)) return false;
        }
        return a.index < b.index;
    });
    // The focus frame is drawn with its control, under whatever lies above it (a fade, a menu
    // opened over it), but over the control's own children.
    Selectable* f = focused_.Get();
    // Set to null once the frame is drawn, so it is painted at most once per call.
    const ScreenRect* focus = focusVisible_ && f && Usable(*f) ? f->rect() : nullptr;
    for (const Graphic& g : order_) {
        // The first graphic above the control that is not one of its descendants triggers the
        // frame, which thus lands over the children but under that graphic.
        if (focus && g.rect != focus && g.rect->IsAbove(*focus) &&
            !g.rect->transform().IsChildOf(focus->transform())) {
            PaintFocusFrame(*focus);
            focus = nullptr;
        }
        const float opacity = g.rect->effectiveOpacity();
        // This comes after the focus check, so an invisible graphic can still mark the place for
        // the frame.
        if (opacity <= 0.f) continue;
        painter_.SetOpacity(opacity);
        painter_.BeginGraphic();
        g.graphic->PaintInterface(painter_, *g.rect);
        painter_.EndGraphic(*g.rect);
    }
    if (focus) PaintFocusFrame(*focus);
    return painter_.End();
}

void InterfaceSystem::PaintFocusFrame(const ScreenRect& r) {
    painter_.SetOpacity(r.effectiveOpacity());
    // Bracketed like any graphic, so the frame turns and scales with its control.
    painter_.BeginGraphic();
    painter_.Frame(r.min() - Vec2(3.f), r.max() + Vec2(3.f), Color{1.f, 0.85f, 0.2f, 1.f}, 3.f);
    painter_.EndGraphic(r);
}

}  // namespace waymark
