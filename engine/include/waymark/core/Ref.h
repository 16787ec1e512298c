#pragma once
// Liveness-checked, non-owning reference to a scene object or a component.

#include <cstddef>
#include <type_traits>

#include "waymark/core/Assert.h"
#include "waymark/core/Object.h"

namespace waymark {

/// A reference that reads as empty once its target is destroyed; checking it is O(1).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : handle_(other.handle()) {}

    /// The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return static_cast<T*>(HandleTable::Get(handle_)); }
    T* operator->() const {
        T* p = Get();
        WAYMARK_ASSERT(p != nullptr, "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when the reference was never set, as opposed to set and since destroyed.
    bool IsUnset() const { return handle_.index == 0; }
    void Reset() { handle_ = Handle{}; }

    Handle handle() const { return handle_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    Handle handle_;
};

}  // namespace waymark
