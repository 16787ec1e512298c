#pragma once
// Values that belong to the application or to one world rather than to the process.
//
// A `ClassWide<T>` is held once per component class for the run of the application (registered
// managers, progress numbers, settings, the published control scheme): it lives in the
// application context (AppContext.h) that the running world was given, so that it survives
// scene loads, and two worlds with their own contexts never see each other's value. A
// `WorldLocal<T>` is engine bookkeeping of one world (the event lists' raise stack). Both are
// declared as statics, which only name the value: each resolves in the world that runs now
// (World::Current: the last one created or stepped), or in a context of its own when no world
// exists. A new world starts from every initial value, so tests need no reset.

#include <cstddef>
#include <utility>
#include <vector>

namespace waymark {

class AppContext;
class World;

namespace detail {
/// How a value of one kind is made from its initial value and destroyed.
struct ContextValueKind {
    void* (*make)(const void* initial);
    void (*destroy)(void*);
    const void* initial;
};

/// Numbers the class-wide (or world-local) values declared anywhere, in one list per scope.
size_t RegisterContextValue(bool worldLocal, ContextValueKind kind);

/// The storage of a set of such values: made on first use, destroyed with the set.
class ContextValues {
public:
    ContextValues() = default;
    ContextValues(const ContextValues&) = delete;
    ContextValues& operator=(const ContextValues&) = delete;
    ~ContextValues();
    /// Value `id` of scope `worldLocal`, made from its initial value on first use.
    void* Get(bool worldLocal, size_t id);

private:
    std::vector<void*> values_;
    std::vector<void (*)(void*)> destroys_;
};

/// The application context of the running world (or the process's own when none runs).
ContextValues& CurrentAppValues();
/// The values of the running world (or the process's own when none runs).
ContextValues& CurrentWorldValues();
/// The values of a given world.
ContextValues& WorldValues(World& world);
/// The class-wide values of a given application context.
ContextValues& AppValues(AppContext& app);

template <class T>
void* MakeValue(const void* initial) {
    return new T(*static_cast<const T*>(initial));
}
template <class T>
void DestroyValue(void* value) {
    delete static_cast<T*>(value);
}

/// The shared access of ClassWide and WorldLocal: resolves in the running world's context.
template <class T, bool WorldLocal>
class ContextValue {
public:
    explicit ContextValue(T initial = T{})
        : initial_(std::move(initial)),
          id_(RegisterContextValue(WorldLocal, {&MakeValue<T>, &DestroyValue<T>, &initial_})) {}
    ContextValue(const ContextValue&) = delete;
    ContextValue& operator=(const ContextValue&) = delete;

    T& get() const {
        return *static_cast<T*>(
            (WorldLocal ? CurrentWorldValues() : CurrentAppValues()).Get(WorldLocal, id_));
    }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    ContextValue& operator=(T v) {
        get() = std::move(v);
        return *this;
    }

protected:
    T initial_;
    size_t id_;
};
}  // namespace detail

/// A value of the application (see the top of this file).
template <class T>
class ClassWide : public detail::ContextValue<T, false> {
public:
    using detail::ContextValue<T, false>::ContextValue;
    using detail::ContextValue<T, false>::operator=;
    /// The value in `app`, whichever world runs now.
    T& In(AppContext& app) const {
        return *static_cast<T*>(detail::AppValues(app).Get(false, this->id_));
    }
};

/// A value of each world (see the top of this file).
template <class T>
class WorldLocal : public detail::ContextValue<T, true> {
public:
    using detail::ContextValue<T, true>::ContextValue;
    using detail::ContextValue<T, true>::operator=;
    /// The value in `world`, whichever world runs now.
    T& In(World& world) const {
        return *static_cast<T*>(detail::WorldValues(world).Get(true, this->id_));
    }
};

}  // namespace waymark
