#include "waymark/events/EventList.h"

#include <algorithm>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

void EventList::Raise() {
    if (depth_ >= kMaxDepth) {
        Log::Error(Concat("Event list ", name_.empty() ? "(unnamed)" : name_,
                          ": raised more than ", kMaxDepth, " times within itself; stopped"));
        return;
    }
    const bool trace = Log::TraceEnabled();
    if (trace) Log::Trace(Concat("raise ", name_.empty() ? "(unnamed)" : name_));
    ++depth_;
    ++raising_;
    const size_t listenerCount = listeners_.size();  // listeners added now wait for the next raise
    // Entries are visited by index: an operation may raise this list again, or add to it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const EventEntry& e = entries_[i];
        Component* target = e.target.Get();
        if (!target) [[unlikely]] {
            Log::Error(Concat("Event list ", name_, ": target of entry ", i, " (", e.label,
                              ") is destroyed; skipped"));
            continue;
        }
        if (!e.invoke) [[unlikely]]
            continue;
        if (trace) [[unlikely]] {
            if (e.arg.kind == ArgKind::None)
                Log::Trace(Concat("call ", e.label));
            else
                Log::Trace(Concat("call ", e.label, " ", e.arg.ToString()));
        }
        e.invoke(target, e.arg);
    }
    for (size_t i = 0; i < listenerCount; ++i) {
        if (!listeners_[i].fn) continue;
        // Copy: the listener may remove itself (or all listeners) while it runs.
        auto fn = listeners_[i].fn;
        fn();
    }
    --raising_;
    --depth_;
    if (raising_ == 0 && listenersDirty_) CompactListeners();
}

void EventList::AddEntry(Component& target, const OperationInfo& operation, Arg arg) {
    WAYMARK_ASSERT(arg.kind == operation.arg, "argument kind does not fit the operation");
    EventEntry e;
    e.target = Ref<Component>(&target);
    e.operation = &operation;
    e.invoke = operation.invoke;
    e.arg = std::move(arg);
    e.label = Concat(target.object().name(), ".", target.type().name, ".", operation.name);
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
    for (auto& l : listeners_) l.fn = nullptr;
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
