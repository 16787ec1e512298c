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

/// The live objects of one world. A handle's index names the table (its top bits) and the slot
/// in it, so that a reference resolves in O(1) whichever world runs, and one world's objects
/// never take or observe another's slots. A world opens a table for its run and closes it at its
/// end; objects made while no world runs take theirs from the table of no world. Tables are
/// kept for reuse and never shrink, so a stale handle always reads a slot whose generation has
/// moved on. Main thread only, like the rest of the engine.
class HandleTable {
public:
    static constexpr uint32_t kSlotBits = 24;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr uint32_t kMaxTables = 1u << (32 - kSlotBits);

    static Object* Get(Handle h) {
        // Handles only ever come from Acquire and tables never shrink, so the index is in
        // range; slot 0 of each table (the empty handle in table 0) never matches a live object.
        const Slot& slot = slotsOf_[h.index >> kSlotBits][h.index & kSlotMask];
        return slot.generation == h.generation ? slot.object : nullptr;
    }
    /// The table new objects take their handles from: the running world's.
    static HandleTable& Current() { return *current_; }
    static void SetCurrent(HandleTable& table) { current_ = &table; }
    /// The table of objects made while no world runs.
    static HandleTable& Unowned();
    /// A table for a new world, handing out slots from the first as a fresh table does. When
    /// every table is in use the world shares the table of no world.
    static HandleTable& Open();
    /// Gives a world's table back once its objects are gone.
    static void Close(HandleTable& table);

    Handle Acquire(Object* object);
    /// Frees the slot of `handle` in whichever table holds it; a stale handle does nothing.
    static void Release(Handle handle);
    /// Number of live objects in this table, for leak checks in tests.
    size_t LiveCount() const { return live_; }

    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

private:
    using Slot = detail::HandleSlot;
    explicit HandleTable(uint32_t id) : id_(id), slots_(1) { slotsOf_[id] = slots_.data(); }
    uint32_t id_;
    bool open_ = false;
    std::vector<Slot> slots_;
    uint32_t freeHead_ = 0;
    size_t live_ = 0;

    static HandleTable* tables_[kMaxTables];
    // Each table's slots, beside the tables so that resolving a handle costs no more loads
    // than a single table would.
    static Slot* slotsOf_[kMaxTables];
    static HandleTable* current_;
    static HandleTable unowned_;
};

// Defined here rather than in a source file so that objects made by static initialisers find
// the table of no world ready.
inline detail::HandleSlot* HandleTable::slotsOf_[kMaxTables] = {};
inline HandleTable HandleTable::unowned_{0};
inline HandleTable* HandleTable::tables_[kMaxTables] = {&unowned_};
inline HandleTable* HandleTable::current_ = &unowned_;
inline HandleTable& HandleTable::Unowned() {
    return unowned_;
}

/// Something a `Ref` can point at. Takes a handle when constructed and gives it back when
/// destroyed, so references to it read as empty from then on.
class Object {
public:
    Object() : handle_(HandleTable::Current().Acquire(this)) {}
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
