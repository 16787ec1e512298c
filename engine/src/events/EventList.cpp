#include "waymark/events/EventList.h"

#include <algorithm>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

// The messages live out of line, so that the loop that calls entries stays small.
[[gnu::cold, gnu::noinline]] static void ReportDepth(const std::string& name) {
    Log::Error(Concat("Event list ", name.empty() ? "(unnamed)" : name, ": raised more than ",
                      EventList::kMaxDepth, " times within itself; stopped"));
}

[[gnu::cold, gnu::noinline]] static void ReportDestroyed(const std::string& name, size_t i,
                                                         const EventEntry& e) {
    Log::Error(Concat("Event list ", name, ": target of entry ", i, " (", e.label,
                      ") is destroyed; skipped"));
}

// The target of an entry that calls an object kept across loads; nullptr (reported) when the
// persistent area has no such object or component now.
[[gnu::cold, gnu::noinline]] static Component* FindKept(const std::string& name, size_t i,
                                                        EventEntry& e) {
    SceneObject* o = e.keptWorld->FindPersistentObject(e.keptPath);
    if (!o) {
        Log::Error(Concat("Event list ", name, ": entry ", i, " (", e.label, ") calls \"",
                          e.keptPath, "\", which is not kept across scene loads now; skipped"));
        return nullptr;
    }
    for (const auto& c : o->components())
        if (!c->destroyPending() && c->type().IsA(*e.keptType)) {
            e.target = Ref<Component>(c.get());
            return c.get();
        }
    Log::Error(Concat("Event list ", name, ": entry ", i, " (", e.label, "): object \"", e.keptPath,
                      "\" has no component ", e.keptType->name, "; skipped"));
    return nullptr;
}

[[gnu::cold, gnu::noinline]] static void TraceRaise(const std::string& name) {
    Log::Trace(Concat("raise ", name.empty() ? "(unnamed)" : name));
}

[[gnu::cold, gnu::noinline]] static void TraceCall(const EventEntry& e) {
    if (e.arg.kind == ArgKind::None)
        Log::Trace(Concat("call ", e.label));
    else
        Log::Trace(Concat("call ", e.label, " ", e.arg.ToString()));
}

void EventList::Raise() {
    if (depth_ >= kMaxDepth) [[unlikely]] {
        ReportDepth(name_);
        return;
    }
    const bool trace = Log::TraceEnabled();
    if (trace) [[unlikely]]
        TraceRaise(name_);
    ++depth_;
    ++raising_;
    if (listeners_.empty()) {
        // The common case: designer entries only. A listener added meanwhile waits.
        CallEntries(trace);
    } else {
        const size_t listenerCount = listeners_.size();  // listeners added now wait
        CallEntries(trace);
        for (size_t i = 0; i < listenerCount; ++i) {
            if (!listeners_[i].fn) continue;
            // Copy: the listener may remove itself (or all listeners) while it runs.
            auto fn = listeners_[i].fn;
            fn();
        }
    }
    if (--raising_ == 0) [[likely]] {
        if (listenersDirty_) CompactListeners();
        if (!added_.empty()) [[unlikely]]
            JoinAddedEntries();
    }
    --depth_;
}

void EventList::JoinAddedEntries() {
    for (EventEntry& e : added_)
        entries_.push_back(std::move(e));
    added_.clear();
}

void EventList::CallEntries(bool trace) {
    // The entries stay put while the list is raised (additions wait in added_), so the entry and
    // the argument an operation was handed outlive the call, even if it adds to this list.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        EventEntry& e = entries_[i];
        Component* target = e.target.Get();
        if (!target) [[unlikely]] {
            if (e.keptWorld) {
                target = FindKept(name_, i, e);
                if (!target) continue;
            } else {
                ReportDestroyed(name_, i, e);
                continue;
            }
        }
        if (!e.invoke) [[unlikely]]
            continue;
        if (trace) [[unlikely]]
            TraceCall(e);
        e.invoke(target, e.arg);
    }
}

void EventList::AddEntry(Component& target, const OperationInfo& operation, Arg arg) {
    WAYMARK_ASSERT(arg.kind == operation.arg, "argument kind does not fit the operation");
    EventEntry e;
    e.target = Ref<Component>(&target);
    e.operation = &operation;
    e.invoke = operation.invoke;
    e.arg = std::move(arg);
    e.label = Concat(target.object().name(), ".", target.type().name, ".", operation.name);
    (raising_ > 0 ? added_ : entries_).push_back(std::move(e));
}

void EventList::AddKeptEntry(World& world, std::string path, const TypeInfo& type,
                             const OperationInfo& operation, Arg arg) {
    WAYMARK_ASSERT(arg.kind == operation.arg, "argument kind does not fit the operation");
    EventEntry e;
    e.operation = &operation;
    e.invoke = operation.invoke;
    e.arg = std::move(arg);
    e.label = Concat("(persistent) ", path, ".", type.name, ".", operation.name);
    e.keptWorld = &world;
    e.keptPath = std::move(path);
    e.keptType = &type;
    entries_.push_back(std::move(e));
}

ListenerId EventList::AddListener(std::function<void()> listener) {
    ListenerId id{nextListenerId_++};
    listeners_.push_back(Listener{id.id, std::move(listener)});
    return id;
}

void EventList::RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
        if (l.id == id.id) {
            l.fn = nullptr;
            listenersDirty_ = true;
        }
    if (raising_ == 0) CompactListeners();
}

void EventList::RemoveAllListeners() {
    for (auto& l : listeners_)
        l.fn = nullptr;
    listenersDirty_ = !listeners_.empty();
    if (raising_ == 0) CompactListeners();
}

size_t EventList::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const Listener& l) { return bool(l.fn); }));
}

void EventList::CompactListeners() {
    listenersDirty_ = false;
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

}  // namespace waymark
