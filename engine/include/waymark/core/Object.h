#pragma once
// Base of everything a reference can point at (scene objects and components), and the handle
// table that makes those references safe: a handle is a slot index plus the generation the slot
// had when the target took it, so a stale handle reads as empty in O(1) without owning anything.

#include <cstdint>
#include <vector>

namespace waymark {

class Object;

/// Slot index and generation of a live engine object; index 0 is never handed out.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
};

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
    uint32_t nextFree = 0;
};
}  // namespace detail

/// Process-wide table of live objects. Main thread only, like the rest of the engine.
class HandleTable {
public:
    static Handle Acquire(Object* object);
    static void Release(Handle handle);
    static Object* Get(Handle h) {
        // Handles only ever come from Acquire and the table never shrinks, so the index is in
        // range; slot 0 (the empty handle) never matches a live object.
        const Slot& slot = slots_.data()[h.index];
        return slot.generation == h.generation ? slot.object : nullptr;
    }
    /// Number of live objects, for leak checks in tests.
    static size_t LiveCount() { return live_; }

private:
    using Slot = detail::HandleSlot;
    static inline std::vector<Slot> slots_{Slot{}};
    static inline uint32_t freeHead_ = 0;
    static inline size_t live_ = 0;
};

/// Something a `Ref` can point at. Takes a handle when constructed and gives it back when
/// destroyed, so references to it read as empty from then on.
class Object {
public:
    Object() : handle_(HandleTable::Acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::Release(handle_); }

    Handle handle() const { return handle_; }

protected:
    /// Makes every reference to this object read as empty ahead of its deletion.
    void Invalidate() {
        HandleTable::Release(handle_);
        handle_ = Handle{};
    }

private:
    Handle handle_;
};

}  // namespace waymark
