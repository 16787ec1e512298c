/*
 * Stores descriptions of component classes and structs for lookup by name or C++ type. Declare and
 * DeclareStruct only keep a callback; the first call to types, structs or Find runs Finalize,
 * which builds the descriptions, sorts them by name and records where interfaces lie inside each
 * concrete type. After that, declaring asserts. FindStruct alone builds on demand without
 * finalizing. Prototypes serve both interface detection and the defaults printed by DescribeNames.
 */
#include "waymark/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "waymark/core/Component.h"
#include "waymark/core/ComponentInterface.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark {

// An infinite limit leaves that side open; with both open the text is empty. Limits 0 and 1 with
// maxExclusive set read "from 0 to below 1".
std::string FieldRange::Text() const {
    const bool low = min != -std::numeric_limits<double>::infinity();
    const bool high = max != std::numeric_limits<double>::infinity();
    if (low && high)
        return Concat(minExclusive ? "above " : "from ", min, maxExclusive ? " to below " : " to ",
                      max);
    if (low) return Concat(minExclusive ? "above " : "of at least ", min);
    if (high) return Concat(maxExclusive ? "below " : "of at most ", max);
    return "";
}

const FieldInfo* StructInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Later entries win, so that a derived class can re-register a base field.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n, ArgKind arg) const {
    for (auto it = operations.rbegin(); it != operations.rend(); ++it)
        if (it->name == n && it->arg == arg) return &*it;
    return nullptr;
}

// Returns the first overload registered under the name, whereas the form above takes the last
// match.
const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const auto& op : operations)
        if (op.name == n) return &op;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Created on the first call and then shared, so callers must not change it: defaults are read from
// it. Check create before calling.
const Component& TypeInfo::prototype() const {
    WAYMARK_ASSERT(create != nullptr, "abstract types have no prototype");
    if (!prototype_) {
        // The prototype belongs to no world: it outlives them all.
        HandleTable& running = HandleTable::Current();
        // The table must be put back right after create(), or handles the running world makes
        // later would go to the unowned table.
        HandleTable::SetCurrent(HandleTable::Unowned());
        prototype_ = create();
        HandleTable::SetCurrent(running);
    }
    return *prototype_;
}

TypeRegistry& TypeRegistry::Get() {
    // Never destroyed: the prototypes are components, whose destructors must not run during
    // static destruction, after statics they reach (the pools, the handle table) may be gone.
    static TypeRegistry* registry = new TypeRegistry;
    return *registry;
}

bool TypeRegistry::Declare(std::string name, const std::type_info& type, Describe describe) {
    WAYMARK_ASSERT(!finalized_, "component registered after the registry was first used");
    Entry e;
    // Held by pointer so that its address survives the growth of entries_; sorted_ keeps such
    // addresses.
    e.info = std::make_unique<TypeInfo>();
    e.info->name = std::move(name);
    e.info->cppType = &type;
    e.describe = std::move(describe);
    entries_.push_back(std::move(e));
    return true;
}

bool TypeRegistry::DeclareStruct(std::string name, const std::type_info& type,
                                 DescribeStruct describe) {
    WAYMARK_ASSERT(!finalized_, "struct registered after the registry was first used");
    StructEntry e;
    e.info = std::make_unique<StructInfo>();
    e.info->name = std::move(name);
    e.info->cppType = &type;
    e.describe = std::move(describe);
    structEntries_.push_back(std::move(e));
    return true;
}

TypeRegistry::Entry* TypeRegistry::EntryOf(const std::type_info& type) {
    for (auto& e : entries_)
        if (*e.info->cppType == type) return &e;
    return nullptr;
}

// Describes a type once, on whichever request comes first. A callback may come back here for its
// base, which is then complete before the derived class goes on; the building flag turns a cycle
// into an assertion instead of endless recursion.
const TypeInfo& TypeRegistry::Build(const std::type_info& type) {
    Entry* e = EntryOf(type);
    WAYMARK_ASSERT(e != nullptr, "base component type is not registered");
    if (!e->built) {
        WAYMARK_ASSERT(!e->building, "component registration refers to itself");
        e->building = true;
        e->describe(*e->info);
        e->building = false;
        e->built = true;
    }
    return *e->info;
}

void TypeRegistry::Finalize() {
    if (finalized_) return;
    // Set before the work starts, so that a lookup from inside a describe callback does not start
    // Finalize again.
    finalized_ = true;
    for (auto& e : entries_)
        Build(*e.info->cppType);
    // Structs that a component's description already fetched through FindStruct are built by now
    // and skipped.
    for (auto& s : structEntries_)
        if (!s.built) {
            s.describe(*s.info);
            s.built = true;
        }
    for (auto& e : entries_) {
        // Names are data: two classes must not claim one.
        for (const auto* t : sorted_)
            WAYMARK_ASSERT(t->name != e.info->name, "two component classes share a designer name");
        sorted_.push_back(e.info.get());
    }
    // Find by name is a binary search and depends on this order.
    std::sort(sorted_.begin(), sorted_.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    for (size_t i = 0; i < sorted_.size(); ++i)
        const_cast<TypeInfo*>(sorted_[i])->index = i;
    for (auto& s : structEntries_)
        sortedStructs_.push_back(s.info.get());
    std::sort(sortedStructs_.begin(), sortedStructs_.end(),
              [](const StructInfo* a, const StructInfo* b) { return a->name < b->name; });
    // An owner that the description has set is kept; the others get the type they are listed
    // under.
    for (auto& e : entries_)
        for (auto& op : e.info->operations)
            if (!op.owner) op.owner = e.info.get();
    for (uint32_t id = 0; id < detail::ComponentInterfaceCount(); ++id)
        DetectInterface(id);
}

// Finalize covers the interfaces known by then; for one that turns up later, this can be called
// with its id. Abstract types are skipped, having no object to measure.
void TypeRegistry::DetectInterface(uint32_t id) {
    if (!finalized_) return;
    for (const TypeInfo* t : sorted_) {
        if (!t->create) continue;
        // The offset of a base class inside an object depends on the class alone.
        auto& proto = const_cast<Component&>(t->prototype());
        void* p = detail::CastToComponentInterface(proto, id);
        // A byte distance from the Component start, so adding it to any object of this type gives
        // the interface without another cast.
        t->interfaceOffsets_[id] =
            p ? static_cast<int32_t>(static_cast<char*>(p) - reinterpret_cast<char*>(&proto))
              : TypeInfo::kInterfaceAbsent;
    }
}

const std::vector<const TypeInfo*>& TypeRegistry::types() {
    Finalize();
    return sorted_;
}

const std::vector<const StructInfo*>& TypeRegistry::structs() {
    Finalize();
    return sortedStructs_;
}

// lower_bound gives the first name not less than the one sought, which may be another name, hence
// the equality test.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Finalize();
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name,
                               [](const TypeInfo* t, std::string_view n) { return t->name < n; });
    return it != sorted_.end() && (*it)->name == name ? *it : nullptr;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    Finalize();
    for (const TypeInfo* t : sorted_)
        if (*t->cppType == type) return t;
    return nullptr;
}

// Works while descriptions are still being built, since it does not go through Finalize or the
// sorted list. An undeclared type gives null.
const StructInfo* TypeRegistry::FindStruct(const std::type_info& type) {
    for (auto& s : structEntries_)
        if (*s.info->cppType == type) {
            if (!s.built) {
                s.describe(*s.info);
                s.built = true;
            }
            return s.info.get();
        }
    return nullptr;
}

namespace {
// Counts the insertions, deletions and replacements that turn a into b, ignoring case and keeping
// two rows of the table. "Sped" and "speed" are 1 apart.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                                  std::tolower(static_cast<unsigned char>(b[j - 1]))
                              ? 0
                              : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
        }
        std::swap(prev, cur);
    }
    // The swap has left the last finished row in prev; for an empty a it is still the first row,
    // which gives b.size().
    return prev[b.size()];
}
}  // namespace

// A name of 5 letters has a limit of 2, one of 12 a limit of 4. Among equally near candidates the
// first wins; with none in reach the result is empty.
std::string TypeRegistry::Nearest(std::string_view name,
                                  const std::vector<std::string>& candidates) {
    // Only a near miss is worth suggesting: about a third of the name may differ.
    const size_t limit = std::max<size_t>(2, name.size() / 3);
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (const auto& c : candidates) {
        // The difference in length is a lower bound of the distance: skip what cannot qualify.
        const size_t gap = c.size() > name.size() ? c.size() - name.size() : name.size() - c.size();
        if (gap > limit) continue;
        size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return bestDistance <= limit ? best : std::string();
}

// Types come first, then structs, both in name order. A default is printed only for a visible
// field of a type that has a prototype, and only if its kind gives a text.
std::vector<std::string> TypeRegistry::DescribeNames() {
    std::vector<std::string> out;
    for (const TypeInfo* t : types()) {
        out.push_back(Concat(t->abstract ? "abstract " : "component ", t->name));
        const Component* proto = t->create ? &t->prototype() : nullptr;
        for (const auto& f : t->fields) {
            // Designer defaults are part of the contract: a level relies on what it leaves out.
            std::string value = proto && !f.hidden
                                    ? ValueText(*f.type, f.address(const_cast<Component*>(proto)))
                                    : std::string();
            out.push_back(Concat("  field ", t->name, ".", f.name, ": ", DescribeType(*f.type),
                                 f.hidden ? " (hidden)" : "", value.empty() ? "" : " = ", value));
        }
        for (const auto& op : t->operations)
            out.push_back(
                Concat("  operation ", t->name, ".", op.name, "(", ArgKindName(op.arg), ")"));
    }
    for (const StructInfo* s : structs()) {
        out.push_back(Concat("struct ", s->name));
        for (const auto& f : s->fields)
            out.push_back(Concat("  field ", s->name, ".", f.name, ": ", DescribeType(*f.type)));
    }
    return out;
}

}  // namespace waymark
