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
    CallEntries(trace);
    if (!listeners_.empty()) CallListeners();
    if (--raising_ == 0) [[likely]] {
        if (deferred_) [[unlikely]]
            EndOutermostRaise();
    }
    --depth_;
}

void EventList::CallListeners() {
    // Nothing moves or destroys a listener while the list is raised (additions wait, removals
    // only mark), so each is called where it stands, even one that removes itself.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i)
        if (listeners_[i].id != 0) listeners_[i].fn();
}

void EventList::EndOutermostRaise() {
    deferred_ = false;
    std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    std::erase_if(addedListeners_, [](const Listener& l) { return l.id == 0; });
    for (Listener& l : addedListeners_)
        listeners_.push_back(std::move(l));
    addedListeners_.clear();
    for (EventEntry& e : added_)
        entries_.push_back(std::move(e));
    added_.clear();
}

void EventList::CallEntries(bool trace) {
    // The entries stay put while the list is raised (additions wait in added_), so the entry and
    // the argument an operation was handed outlive the call, even if it adds to this list.
    EventEntry* const first = entries_.data();
    EventEntry* const end = first + entries_.size();
    for (EventEntry* e = first; e != end; ++e) {
        Component* target = e->target.Get();
        if (!target) [[unlikely]] {
            target = e->keptWorld ? FindKept(name_, size_t(e - first), *e) : nullptr;
            if (!target) {
                if (!e->keptWorld) ReportDestroyed(name_, size_t(e - first), *e);
                continue;
            }
        }
        if (!e->invoke) [[unlikely]]
            continue;
        if (trace) [[unlikely]]
            TraceCall(*e);
        e->invoke(target, e->arg);
    }
}

void EventList::Append(EventEntry e) {
    if (raising_ > 0) {
        added_.push_back(std::move(e));
        deferred_ = true;
    } else {
        entries_.push_back(std::move(e));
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
    Append(std::move(e));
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
    Append(std::move(e));
}

ListenerId EventList::AddListener(std::function<void()> listener) {
    ListenerId id{nextListenerId_++};
    if (raising_ > 0) {
        addedListeners_.push_back(Listener{id.id, std::move(listener)});
        deferred_ = true;
    } else {
        listeners_.push_back(Listener{id.id, std::move(listener)});
    }
    return id;
}

void EventList::RemoveListener(ListenerId id) {
    if (!id) return;
    if (raising_ == 0) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.id == id.id; });
        return;
    }
    for (auto* list : {&listeners_, &addedListeners_})
        for (Listener& l : *list)
            if (l.id == id.id) {
                l.id = 0;
                deferred_ = true;
            }
}

void EventList::RemoveAllListeners() {
    if (raising_ == 0) {
        listeners_.clear();
        return;
    }
    for (auto* list : {&listeners_, &addedListeners_})
        for (Listener& l : *list)
            l.id = 0;
    deferred_ = true;
}

size_t EventList::listenerCount() const {
    auto live = [](const Listener& l) { return l.id != 0; };
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), live) +
                               std::count_if(addedListeners_.begin(), addedListeners_.end(), live));
}

}  // namespace waymark
