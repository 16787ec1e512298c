#pragma once
// Event lists: the designer's wiring between components. An ordered list of entries, each bound
// at load time to a registered operation of a target component, with at most one fixed argument,
// plus listeners added from code. Raising calls each in order.
//
// Raising is safe when an operation raises lists (this one included, up to a depth limit), adds
// or removes listeners, or destroys objects: entries and listeners added during a raise wait for
// the next one (they join the list when the outermost raise of it ends, so the entry or listener
// being called and its argument stay where they are), a listener removed during a raise is only
// marked and goes when that raise ends (so none is copied to be called), and a target destroyed
// before its turn is reported on the error log and skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "waymark/core/CompactVector.h"
#include "waymark/core/CopiedPtr.h"
#include "waymark/core/Ref.h"
#include "waymark/core/SharedText.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

class Component;
class World;
struct FieldInfo;
struct OperationInfo;
struct TypeDesc;
struct TypeInfo;

/// One designer entry of an event list: a call of an operation, or the setting of a field.
struct EventEntry {
    Ref<Component> target;
    /// What `target` read as when it was last set: a raise calls it while the reference still
    /// reads as it (which it checks first), so the call need not wait on the check.
    Component* seen = nullptr;
    /// The operation's call (or the field's setter), copied from its registration so that
    /// raising skips a lookup.
    void (*invoke)(Component*, const Arg&) = nullptr;
    Arg arg;
    /// "Object.Component.operation" (or ".field"), for messages and traces; kept once for all
    /// entries alike.
    SharedText label;
    /// Where ".Component.operation" starts in the label: a trace puts the target's path there.
    uint16_t objectEnd = 0;
    /// The entry sets a field to `arg` rather than calling an operation (traced as "set").
    bool setsField = false;
    /// For an entry that sets a field: the field's type, whose kind prints the value.
    const TypeDesc* setType = nullptr;
    /// For an entry that calls an object kept across scene loads ({"persistent": path} in level
    /// data): the target is found in `world`'s persistent area by this path and component type
    /// when the list is raised, and again whenever it has gone. Few entries have one, so it
    /// lives out of line.
    struct Kept {
        World* world = nullptr;
        std::string path;
        const TypeInfo* type = nullptr;
    };
    CopiedPtr<const Kept> kept;
};

/// Identifies a listener added from code.
struct ListenerId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class EventList {
public:
    EventList() = default;
    ~EventList();
    /// Copies the designer entries; code listeners belong to the original only.
    EventList(const EventList& other);
    EventList& operator=(const EventList& other);

    /// Calls every entry, then every listener, in order.
    void Raise();

    /// Adds an entry calling `operation` of `target` with `arg` (whose kind must match). During
    /// a raise of this list it joins when that raise ends.
    void AddEntry(Component& target, const OperationInfo& operation, Arg arg = {});
    /// Adds an entry setting `field` of `target` to `value` (whose kind must be the field's
    /// setArg). During a raise of this list it joins when that raise ends.
    void AddSetEntry(Component& target, const FieldInfo& field, Arg value);
    /// Same for the `type` component of the object at `path` in the persistent area of `world`.
    void AddKeptSetEntry(World& world, std::string path, const TypeInfo& type,
                         const FieldInfo& field, Arg value);
    /// Adds an entry calling `operation` of the `type` component of the object at `path` in the
    /// persistent area of `world`, looked up when the list is raised. During a raise of this list
    /// it joins when that raise ends.
    void AddKeptEntry(World& world, std::string path, const TypeInfo& type,
                      const OperationInfo& operation, Arg arg = {});
    /// The designer entries (those added during a raise not yet among them).
    CompactVector<EventEntry>& entries() { return entries_; }
    const CompactVector<EventEntry>& entries() const { return entries_; }

    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t listenerCount() const;

    bool empty() const { return entries_.empty() && listenerCount() == 0; }
    /// "Object.Component.Field", shown in traces and errors; the object is named by its path as
    /// it stands now (so a spawned copy's list names the copy).
    std::string name() const;
    /// Names a list that belongs to no component.
    void SetName(std::string_view name);
    /// Names a list held by `owner`: `name` is the part after the object ("Component.Field").
    void SetOwner(const Component* owner, std::string_view name);
    /// The holder, or nullptr (none, or destroyed).
    const Component* owner() const;
    /// Hands the list to another holder, its name kept (the copy of a component).
    void Reown(const Component* owner);
    bool named() const { return !name_.empty(); }

    /// Deepest nesting of raises before a raise is refused as runaway recursion (which ends
    /// every raise under way).
    static constexpr int kMaxDepth = 64;

private:
    struct Listener {
        uint64_t id;  // 0 once removed
        std::function<void()> fn;
    };
    // What few lists have (code listeners, additions waiting for a raise to end), kept out of
    // line so that a list in a component costs little more than its entries and name.
    struct Extra {
        std::vector<Listener> listeners;
        std::vector<Listener> addedListeners;  // added during a raise
        std::vector<EventEntry> addedEntries;  // added during a raise
        bool deferred = false;  // additions or removals wait for the outermost raise to end
    };
    struct RaiseStack;
    template <bool kTrace>
    void CallEntries(const RaiseStack& st);
    /// The target of entry `e` when its reference reads as empty or it has nothing to call:
    /// the kept object found again, or nullptr (reported) when the entry is skipped.
    Component* TargetAside(EventEntry& e, size_t index);
    void CallListeners(const RaiseStack& st);
    void EndOutermostRaise();
    void Append(EventEntry e);
    Extra& extra();
    /// True while some raise of this list has not ended.
    bool Raising() const;

    CompactVector<EventEntry> entries_;
    SharedText name_;
    // The component that holds the list (copied with it: a copy of a component remaps it). A
    // reference, so that a list copied away from its holder never names a destroyed one.
    Ref<Component> owner_;
    std::unique_ptr<Extra> extra_;
    // The raise stack of the running world (core/ClassWide.h): the lists being raised,
    // outermost first, so that a list knows it is being raised by finding itself there, which
    // keeps a count out of every list; and whether a raise went past kMaxDepth, after which
    // every raise under way stops calling until the outermost one has ended.
    struct RaiseStack {
        const EventList* raising[kMaxDepth] = {};
        int depth = 0;
        bool runaway = false;
        uint64_t nextListenerId = 1;
        RaiseStack() = default;
        RaiseStack(const RaiseStack&) = default;
        RaiseStack& operator=(const RaiseStack&) = default;
        ~RaiseStack();  // forgets the stack if it is the one found last
    };
    static RaiseStack& Stack();
    static RaiseStack& FindStack();
};

}  // namespace waymark
