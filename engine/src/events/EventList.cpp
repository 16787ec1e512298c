#include "waymark/events/EventList.h"

#include <algorithm>

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/ProblemLine.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

// A list is named "Object.Component.field" (its label); its problems take the one shape of level
// problems, "(Object) [Component.field]: message".
static std::string ListProblem(const std::string& name, const std::string& message) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return ProblemLine("", "", name, message);
    return ProblemLine("", std::string_view(name).substr(0, dot),
                       std::string_view(name).substr(dot + 1), message);
}

// The messages live out of line, so that the loop that calls entries stays small.
[[gnu::cold, gnu::noinline]] static void ReportDepth(const std::string& name) {
    Log::Error(ListProblem(name, Concat("the event list was raised more than ",
                                        EventList::kMaxDepth, " times within itself; stopped")));
}

[[gnu::cold, gnu::noinline]] static void ReportDestroyed(const std::string& name, size_t i,
                                                         const EventEntry& e) {
    Log::Error(ListProblem(
        name, Concat("target of entry ", i, " (", e.label.str(), ") is destroyed; skipped")));
}

// The target of an entry that calls an object kept across loads; nullptr (reported) when the
// persistent area has no such object or component now.
[[gnu::cold, gnu::noinline]] static Component* FindKept(const std::string& name, size_t i,
                                                        EventEntry& e) {
    const EventEntry::Kept& k = *e.kept;
    SceneObject* o = k.world->FindPersistentObject(k.path);
    if (!o) {
        Log::Error(
            ListProblem(name, Concat("entry ", i, " (", e.label.str(), ") calls \"", k.path,
                                     "\", which is not kept across scene loads now; skipped")));
        return nullptr;
    }
    for (const auto& c : o->components())
        if (!c->destroyPending() && c->type().IsA(*k.type)) {
            e.target = Ref<Component>(c.get());
            e.seen = c.get();
            return c.get();
        }
    Log::Error(ListProblem(name, Concat("entry ", i, " (", e.label.str(), "): object \"", k.path,
                                        "\" has no component ", k.type->name, "; skipped")));
    return nullptr;
}

[[gnu::cold, gnu::noinline]] static void TraceRaise(const std::string& name) {
    Log::Trace(Concat("raise ", name.empty() ? "(unnamed)" : name));
}

// The target is named by its path as it stands (two objects of one name differ, a spawned copy
// is the copy); an entry kept across loads already names its path.
[[gnu::cold, gnu::noinline]] static void TraceCall(const EventEntry& e, const Component& target) {
    const char* verb = e.setsField ? "set " : "call ";
    const std::string& label = e.label.str();
    std::string name = e.kept || e.objectEnd > label.size()
                           ? label
                           : Concat(target.object().path(), label.substr(e.objectEnd));
    if (e.arg.kind == ArgKind::None)
        Log::Trace(Concat(verb, name));
    else
        Log::Trace(Concat(verb, name, " ",
                          e.setType ? KindInfo(e.setType->kind).argText(e.arg) : e.arg.ToString()));
}

// "<prefix><object>.<component>.<operation>", built in a buffer kept for the next entry.
static SharedText Label(std::string_view prefix, std::string_view object,
                        std::string_view component, std::string_view operation,
                        uint16_t& objectEnd) {
    static std::string text;
    text.assign(prefix).append(object);
    objectEnd = static_cast<uint16_t>(std::min<size_t>(text.size(), UINT16_MAX));
    text.append(".").append(component).append(".").append(operation);
    return SharedText(text);
}

void EventList::SetName(std::string_view name) {
    owner_ = Ref<Component>();
    name_ = SharedText(name);
}

void EventList::SetOwner(const Component* owner, std::string_view name) {
    owner_ = Ref<Component>(const_cast<Component*>(owner));
    name_ = SharedText(name);
}

void EventList::Reown(const Component* owner) {
    owner_ = Ref<Component>(const_cast<Component*>(owner));
}

const Component* EventList::owner() const {
    return owner_.Get();
}

std::string EventList::name() const {
    const Component* owner = owner_.Get();
    if (!owner) return name_.str();
    return Concat(owner->object().path(), ".", name_.str());
}

EventList::~EventList() = default;

EventList::EventList(const EventList& other)
    : entries_(other.entries_), name_(other.name_), owner_(other.owner_) {
    if (other.extra_)
        entries_.insert(entries_.end(), other.extra_->addedEntries.begin(),
                        other.extra_->addedEntries.end());
}

EventList& EventList::operator=(const EventList& other) {
    if (this != &other) {
        WAYMARK_ASSERT(!Raising(), "an event list cannot be replaced while it is raised");
        entries_ = other.entries_;
        if (other.extra_)
            entries_.insert(entries_.end(), other.extra_->addedEntries.begin(),
                            other.extra_->addedEntries.end());
        name_ = other.name_;
        owner_ = other.owner_;
    }
    return *this;
}

EventList::Extra& EventList::extra() {
    if (!extra_) extra_ = std::make_unique<Extra>();
    return *extra_;
}

namespace {
// The raise stack found last and the world it belongs to (nullptr: the one used with no world),
// so that a raise finds its stack with a comparison. A stack forgets itself here when its world
// ends, so a later world at the same address looks its own up.
struct FoundStack {
    const World* world = nullptr;
    void* stack = nullptr;
};
FoundStack gFound;
}  // namespace

EventList::RaiseStack::~RaiseStack() {
    if (gFound.stack == this) gFound = FoundStack{};
}

EventList::RaiseStack& EventList::FindStack() {
    static const WorldLocal<RaiseStack> stack;
    RaiseStack& st = stack.get();
    gFound = FoundStack{World::Current(), &st};
    return st;
}

EventList::RaiseStack& EventList::Stack() {
    if (gFound.world == World::Current() && gFound.stack) [[likely]]
        return *static_cast<RaiseStack*>(gFound.stack);
    return FindStack();
}

bool EventList::Raising() const {
    const RaiseStack& st = Stack();
    for (int i = 0; i < st.depth; ++i)
        if (st.raising[i] == this) return true;
    return false;
}

[[gnu::cold, gnu::noinline]] Component* EventList::TargetAside(EventEntry& e, size_t index) {
    Component* target = e.target.Get();
    e.seen = target;
    if (!target) {
        target = e.kept ? FindKept(name(), index, e) : nullptr;
        if (!target) {
            if (!e.kept) ReportDestroyed(name(), index, e);
            return nullptr;
        }
    }
    return e.invoke ? target : nullptr;
}

template <bool kTrace>
[[gnu::always_inline]] inline void EventList::CallEntries(const RaiseStack& st) {
    // The entries stay put while the list is raised (additions wait aside), so the entry and
    // the argument an operation was handed outlive the call, even if it adds to this list.
    EventEntry* const first = entries_.data();
    EventEntry* const end = first + entries_.size();
    const bool& runaway = st.runaway;
    for (EventEntry* e = first; e != end && !runaway; ++e) {
        // One branch for the three ways out of the plain call (the reference no longer reads as
        // it did, no target, nothing to call).
        Component* target = e->seen;
        if ((e->target.Get() != target) | (target == nullptr) | (e->invoke == nullptr))
            [[unlikely]] {
            target = TargetAside(*e, size_t(e - first));
            if (!target) continue;
        }
        if constexpr (kTrace) TraceCall(*e, *target);
        e->invoke(target, e->arg);
    }
}

void EventList::Raise() {
    RaiseStack& st = Stack();
    if (st.depth >= kMaxDepth) [[unlikely]] {
        // The whole cascade stops, not just this branch: lists that raise each other more than
        // once per call would otherwise make 2^64 calls within the depth limit.
        if (!st.runaway) ReportDepth(name());
        st.runaway = true;
        return;
    }
    const bool trace = Log::TraceEnabled();
    if (trace) [[unlikely]]
        TraceRaise(name());
    // Unwound however the raise ends: an entry or a listener that throws (a routine swallows
    // it) must not leave the list marked as raising, holding back every later change.
    struct Unwind {
        EventList& list;
        RaiseStack& st;
        ~Unwind() {
            if (--st.depth == 0) st.runaway = false;
            if (list.extra_ && list.extra_->deferred) [[unlikely]] {
                if (!list.Raising()) list.EndOutermostRaise();
            }
        }
    };
    st.raising[st.depth++] = this;
    Unwind unwind{*this, st};
    if (trace) [[unlikely]]
        CallEntries<true>(st);
    else
        CallEntries<false>(st);
    // Read after the entries, which may have given the list its extra part.
    if (extra_ && !extra_->listeners.empty()) CallListeners(st);
}

void EventList::CallListeners(const RaiseStack& st) {
    // Nothing moves or destroys a listener while the list is raised (additions wait, removals
    // only mark), so each is called where it stands, even one that removes itself.
    std::vector<Listener>& listeners = extra_->listeners;
    const size_t count = listeners.size();
    const bool& runaway = st.runaway;
    for (size_t i = 0; i < count && !runaway; ++i)
        if (listeners[i].id != 0) listeners[i].fn();
}

void EventList::EndOutermostRaise() {
    Extra& x = *extra_;
    x.deferred = false;
    std::erase_if(x.listeners, [](const Listener& l) { return l.id == 0; });
    for (Listener& l : x.addedListeners)
        if (l.id != 0) x.listeners.push_back(std::move(l));
    x.addedListeners.clear();
    for (EventEntry& e : x.addedEntries)
        entries_.push_back(std::move(e));
    x.addedEntries.clear();
}

void EventList::Append(EventEntry e) {
    if (Raising()) {
        extra().addedEntries.push_back(std::move(e));
        extra_->deferred = true;
    } else {
        entries_.push_back(std::move(e));
    }
}

void EventList::AddEntry(Component& target, const OperationInfo& operation, Arg arg) {
    WAYMARK_ASSERT(arg.kind == operation.arg, "argument kind does not fit the operation");
    EventEntry e;
    e.target = Ref<Component>(&target);
    e.seen = &target;
    e.invoke = operation.invoke;
    e.arg = std::move(arg);
    e.label = Label("", target.object().name(), target.type().name, operation.name, e.objectEnd);
    Append(std::move(e));
}

void EventList::AddKeptEntry(World& world, std::string path, const TypeInfo& type,
                             const OperationInfo& operation, Arg arg) {
    WAYMARK_ASSERT(arg.kind == operation.arg, "argument kind does not fit the operation");
    EventEntry e;
    e.invoke = operation.invoke;
    e.arg = std::move(arg);
    e.label = Label("(persistent) ", path, type.name, operation.name, e.objectEnd);
    e.kept = CopiedPtr<const EventEntry::Kept>(EventEntry::Kept{&world, std::move(path), &type});
    Append(std::move(e));
}

void EventList::AddSetEntry(Component& target, const FieldInfo& field, Arg value) {
    WAYMARK_ASSERT(field.set && value.kind == field.setArg, "value does not fit the field");
    EventEntry e;
    e.target = Ref<Component>(&target);
    e.seen = &target;
    e.invoke = field.set;
    e.arg = std::move(value);
    e.label = Label("", target.object().name(), target.type().name, field.name, e.objectEnd);
    e.setsField = true;
    e.setType = field.type;
    Append(std::move(e));
}

void EventList::AddKeptSetEntry(World& world, std::string path, const TypeInfo& type,
                                const FieldInfo& field, Arg value) {
    WAYMARK_ASSERT(field.set && value.kind == field.setArg, "value does not fit the field");
    EventEntry e;
    e.invoke = field.set;
    e.arg = std::move(value);
    e.label = Label("(persistent) ", path, type.name, field.name, e.objectEnd);
    e.kept = CopiedPtr<const EventEntry::Kept>(EventEntry::Kept{&world, std::move(path), &type});
    e.setsField = true;
    e.setType = field.type;
    Append(std::move(e));
}

ListenerId EventList::AddListener(std::function<void()> listener) {
    ListenerId id{Stack().nextListenerId++};
    Extra& x = extra();
    if (Raising()) {
        x.addedListeners.push_back(Listener{id.id, std::move(listener)});
        x.deferred = true;
    } else {
        x.listeners.push_back(Listener{id.id, std::move(listener)});
    }
    return id;
}

void EventList::RemoveListener(ListenerId id) {
    if (!id || !extra_) return;
    if (!Raising()) {
        std::erase_if(extra_->listeners, [&](const Listener& l) { return l.id == id.id; });
        return;
    }
    for (auto* list : {&extra_->listeners, &extra_->addedListeners})
        for (Listener& l : *list)
            if (l.id == id.id) {
                l.id = 0;
                extra_->deferred = true;
            }
}

void EventList::RemoveAllListeners() {
    if (!extra_) return;
    if (!Raising()) {
        extra_->listeners.clear();
        return;
    }
    for (auto* list : {&extra_->listeners, &extra_->addedListeners})
        for (Listener& l : *list)
            l.id = 0;
    extra_->deferred = true;
}

size_t EventList::listenerCount() const {
    if (!extra_) return 0;
    auto live = [](const Listener& l) { return l.id != 0; };
    const auto& x = *extra_;
    return static_cast<size_t>(
        std::count_if(x.listeners.begin(), x.listeners.end(), live) +
        std::count_if(x.addedListeners.begin(), x.addedListeners.end(), live));
}

}  // namespace waymark
