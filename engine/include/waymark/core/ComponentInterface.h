#pragma once
// How an engine module talks to the components that care about its notifications (physics
// callbacks, pointer presses, visibility): the module declares a small interface class, the
// components that want the notifications inherit it, and the module reaches them through
// `As<I>(component)`. Whether a class implements an interface is found once per class (from
// the first instance asked) and kept in its TypeInfo, so delivering costs an array read, not a
// dynamic_cast, and the core `Component` knows nothing of any module.
//
//     class PhysicsListener { public: virtual void OnTriggerEnter(Collider&) {} ... };
//     class Trigger : public Component, public PhysicsListener { ... };
//     if (auto* l = As<PhysicsListener>(component)) l->OnTriggerEnter(other);

#include <cstdint>

namespace waymark {

class Component;

namespace detail {
/// Registers an interface by its cast; returns its slot (at most kMaxComponentInterfaces).
uint32_t RegisterComponentInterface(void* (*cast)(Component*));
/// The interface in slot `id` of `component`, or nullptr when its class does not implement it.
void* CastToInterface(Component& component, uint32_t id);
}  // namespace detail

inline constexpr uint32_t kMaxComponentInterfaces = 16;

/// The slot of interface I, taken on first use.
template <class I>
uint32_t ComponentInterfaceId() {
    static const uint32_t id = detail::RegisterComponentInterface(
        +[](Component* c) -> void* { return dynamic_cast<I*>(c); });
    return id;
}

/// `component` as interface I, or nullptr when its class does not implement I.
template <class I>
I* As(Component& component) {
    return static_cast<I*>(detail::CastToInterface(component, ComponentInterfaceId<I>()));
}

}  // namespace waymark
