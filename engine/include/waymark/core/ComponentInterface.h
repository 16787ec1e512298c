#pragma once
// How an engine module talks to the components that care about its notifications (physics
// callbacks, pointer presses, visibility): the module declares a small interface class, the
// components that want the notifications inherit it, and the module reaches them through
// `As<I>(component)`. Whether a class implements an interface is found at registration, on the
// class's prototype (for interfaces declared with WAYMARK_COMPONENT_INTERFACE, when the registry
// is first used; for any other, when it is first asked for), and kept in its TypeInfo, so
// delivering costs an array read, not a dynamic_cast, and the core `Component` knows nothing of
// any module.
//
//     class PhysicsListener { public: virtual void OnTriggerEnter(Collider&) {} ... };
//     WAYMARK_COMPONENT_INTERFACE(PhysicsListener);   // in the module's .cpp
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
/// The number of registered interfaces, and the cast of slot `id` (for the registry).
uint32_t ComponentInterfaceCount();
void* CastToComponentInterface(Component& component, uint32_t id);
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

/// Declares a module interface at start-up, so that every class is checked for it when the
/// registry is built rather than on first delivery.
#define WAYMARK_COMPONENT_INTERFACE(I)                                                          \
    [[maybe_unused]] static const uint32_t WAYMARK_INTERFACE_CAT_(waymarkInterface_, __LINE__) = \
        ::waymark::ComponentInterfaceId<I>()
#define WAYMARK_INTERFACE_CAT2_(a, b) a##b
#define WAYMARK_INTERFACE_CAT_(a, b) WAYMARK_INTERFACE_CAT2_(a, b)
