#pragma once
// The type registry: every component class registers, once, its designer name, its fields and
// its event-list operations. The level loader, event lists, copying of objects, the linter and
// the schema export read it; nothing else repeats the names.
//
//     WAYMARK_COMPONENT(FlipFlop, "FlipFlop") {
//         type.Summary("A two-way switch between two event lists.");
//         type.Field<&FlipFlop::Flip>("Flip").Doc("Raised when the state turns on.");
//         type.Field<&FlipFlop::state>("state").Hidden().Doc("The current side.");
//         type.Operation<&FlipFlop::_Toggle>("_Toggle").Doc("Raises the list of the current side
//         and flips.");
//     }
//
// Struct values inside fields (a list of case/event pairs, say) register their own fields with
// WAYMARK_STRUCT; enumerations name their values with WAYMARK_ENUM_NAMES next to the enum.

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "waymark/core/Assert.h"
#include "waymark/core/BatchList.h"
#include "waymark/core/LayerMask.h"
#include "waymark/core/LazyList.h"
#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"
#include "waymark/reflect/Arg.h"
#include "waymark/reflect/ValueCheck.h"
#include "waymark/reflect/ValueKinds.h"

namespace waymark {

class Asset;
class Component;
class EventList;
class LintView;
class SceneObject;
struct StructInfo;
struct TypeInfo;

/// What a field holds.
enum class ValueKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Rotation,  // a Quat, written as Euler angles in degrees
    Color,
    Enum,
    LayerMask,
    List,
    Struct,
    ObjectRef,
    ComponentRef,
    AssetRef,
    EventList,
};
static_assert(static_cast<size_t>(ValueKind::EventList) + 1 == kBuiltinValueKinds,
              "each built-in kind has its entry in ValueKinds.cpp and LevelKinds.cpp");

/// Designer-facing name of a value kind ("bool", "vector3", "event list", ...).
const char* ValueKindName(ValueKind kind);

struct TypeDesc;
/// A value as level data would write it (`0.5`, `[0, 1, 0]`, `"Mobile"`, `none`), for the
/// registry list and the component reference; "" for kinds with no short form (event lists).
std::string ValueText(const TypeDesc& type, const void* value);
/// The type of a field in words ("list of CaseEventPair", "component Collider", "enum Auto=0 ...").
std::string DescribeType(const TypeDesc& type);

/// One named value of an enumeration.
struct EnumEntry {
    const char* name;
    int64_t value;
};

/// The type of a field value, with the type-erased operations that generic code (loading,
/// copying, re-pointing references) needs.
struct TypeDesc {
    ValueKind kind = ValueKind::Bool;
    /// The C++ spelling of the type, for messages.
    const char* cppName = "";
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum
    std::span<const EnumEntry> enumEntries;
    int64_t (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int64_t) = nullptr;

    // List
    const TypeDesc* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;

    // Struct
    const std::type_info* structType = nullptr;
    const StructInfo* (*structInfo)() = nullptr;

    // ComponentRef: the component type referred to.
    const std::type_info* componentType = nullptr;
    bool (*acceptsComponent)(Component*) = nullptr;
    Component* (*getComponent)(const void*) = nullptr;
    void (*setComponent)(void*, Component*) = nullptr;

    // AssetRef
    const char* assetKind = "";
    bool (*acceptsAsset)(Asset*) = nullptr;
    Asset* (*getAsset)(const void*) = nullptr;
    void (*setAsset)(void*, Asset*) = nullptr;
};

/// The values level data may give a field, beyond what its kind holds: bounds for a number (and
/// for each number of a vector or of a list of numbers), and whether a string or a list may be
/// empty. The loader (so lint too) reports a value outside them at its place; the schema and
/// docs/components.md show them. Numbers are always finite: the kind refuses the rest.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;
    bool nonEmpty = false;
    /// True when the range limits anything.
    bool Limits() const {
        return nonEmpty || min != -std::numeric_limits<double>::infinity() ||
               max != std::numeric_limits<double>::infinity();
    }
    bool HasBounds() const {
        return min != -std::numeric_limits<double>::infinity() ||
               max != std::numeric_limits<double>::infinity();
    }
    /// True when the number `v` lies within the bounds.
    bool Holds(double v) const {
        return (minExclusive ? v > min : v >= min) && (maxExclusive ? v < max : v <= max);
    }
    /// The bounds in words, to follow "a number" ("from 0 to 1", "of at least 0", "above 0",
    /// "from 0 to below 1").
    std::string Text() const;
};

/// A registered field of a component or a struct.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    /// Hidden fields are run-time state: copied with the object, not set from level data.
    bool hidden = false;
    /// One line for designers (editors show it on hover; docs/components.md lists it).
    std::string description;
    /// For a string field that names something another component holds (level/NameCheck.h):
    /// the component-reference field leading to that component, and the kind of name.
    std::string namesIn;
    std::string nameKind;
    /// The field inside its owner (a Component* for component fields, the struct for struct
    /// fields), both passed as void*.
    void* (*address)(void* owner) = nullptr;
    /// For a string field holding a name from outside the scene: its check (ValueCheck.h).
    ValueCheck check = nullptr;
    /// Allowed values (none by default).
    FieldRange range;
    /// Writes an event-list entry's value into the field (a component field of a kind that an
    /// entry's value can hold: bool, int, float, string, enumeration, object reference); null
    /// for fields no entry can set. `setArg` is the kind of value it takes.
    void (*set)(Component* target, const Arg& value) = nullptr;
    ArgKind setArg = ArgKind::None;
    /// A reference the component cannot work without: lint and the loader warn when level data
    /// leaves it unset (TypeBuilder::Required).
    bool required = false;
};

/// A registered event-list operation.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*invoke)(Component* target, const Arg& arg) = nullptr;
    const TypeInfo* owner = nullptr;
    /// One line for designers.
    std::string description;
};

/// A registered struct value type.
struct StructInfo {
    std::string name;
    const std::type_info* cppType = nullptr;
    std::vector<FieldInfo> fields;
    /// The field that a bare value stands for ("inputAction": "Jump" meaning
    /// {"action": "Jump"}); empty when the struct must be written as an object.
    std::string shorthand;
    /// For a struct that a whole file holds (the project file, an asset file): that file in
    /// words ("material files, `*.material.json`"); empty for a value held inside fields. The
    /// structs of its parts are named after it ("Project.layer").
    std::string file;
    const FieldInfo* FindField(std::string_view name) const;
};

/// Where a partner a component needs must be (TypeBuilder::Needs).
enum class PartnerPlace : uint8_t {
    OwnObject,  // a component of the same object
    Scene,      // any object of its scene, or one kept across loads
};

/// A partner a component needs: a component of one of `anyOf` at `where`. Lint and the loader
/// warn when level data gives none; the component keeps its own run-time report.
struct PartnerNeed {
    std::vector<const std::type_info*> anyOf;
    PartnerPlace where = PartnerPlace::OwnObject;
    /// The field the component's run-time report names, if any ("agent").
    std::string field;
};

/// A check of one component's level data that no field limit can say (a partner's asset, a
/// value that makes the component do nothing); it warns through the view (level/LintView.h).
using ComponentLint = void (*)(LintView& view);

/// A registered component class.
struct TypeInfo {
    std::string name;
    /// One or two lines for designers on the component's role in a level.
    std::string summary;
    const std::type_info* cppType = nullptr;
    /// Dense index, in order of names; the world keeps per-type state by it.
    size_t index = 0;
    const TypeInfo* base = nullptr;
    /// Abstract types are registered for their fields only and cannot be placed in levels.
    bool abstract = false;
    /// Its components move their object into the persistent area (TypeBuilder::KeptAcrossLoads).
    bool keptAcrossLoads = false;
    /// When its components awake among the others of one load: -1 first, 0 in creation order,
    /// 1 last (TypeBuilder::AwakesFirst, AwakesLast).
    int8_t awakeGroup = 0;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// What lint and the loader check beyond the fields: partners and custom checks.
    std::vector<PartnerNeed> partners;
    std::vector<ComponentLint> lints;

    std::unique_ptr<Component> (*create)() = nullptr;
    // Per-frame steps the class overrides, run over all live instances in one loop; `dt` is the
    // step's scaled time (the fixed step for fixed updates).
    using BatchRunner = void (*)(BatchList& list, size_t count, float dt);
    BatchRunner updateBatch = nullptr;
    BatchRunner fixedUpdateBatch = nullptr;
    BatchRunner lateUpdateBatch = nullptr;
    /// For a class with a packed step (TypeBuilder::PackedTick): the size of its packed state,
    /// and where a component keeps its own copy of it while outside the update batch.
    uint32_t packedSize = 0;
    void* (*packedOwn)(Component*) = nullptr;
    /// The packed step's counting, run for every type before any update (updateBatch then
    /// runs the Ticks it found due).
    BatchRunner packedAdvance = nullptr;

    const FieldInfo* FindField(std::string_view name) const;
    /// The operation with that name taking that kind of argument.
    const OperationInfo* FindOperation(std::string_view name, ArgKind arg) const;
    /// The first operation with that name, whatever its argument.
    const OperationInfo* FindOperation(std::string_view name) const;
    /// True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;
    /// A default-constructed instance, never attached: the source of default field values.
    const Component& prototype() const;

    mutable std::unique_ptr<Component> prototype_;

    // Where each module interface (core/ComponentInterface.h) sits in an instance, found at
    // registration on the prototype: kInterfaceAbsent when the class lacks it; kInterfaceUnknown
    // only for classes without a prototype (abstract), found on first use then.
    static constexpr int32_t kInterfaceUnknown = INT32_MIN;
    static constexpr int32_t kInterfaceAbsent = INT32_MIN + 1;
    mutable std::array<int32_t, 16> interfaceOffsets_ = [] {
        std::array<int32_t, 16> a{};
        a.fill(kInterfaceUnknown);
        return a;
    }();
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    /// Every registered component type, sorted by name.
    const std::vector<const TypeInfo*>& types();
    const std::vector<const StructInfo*>& structs();
    const TypeInfo* Find(std::string_view name);
    const TypeInfo* Find(const std::type_info& type);
    const StructInfo* FindStruct(const std::type_info& type);
    /// Among `candidates`, the one closest to `name` by edit distance, or "" when none is close.
    static std::string Nearest(std::string_view name, const std::vector<std::string>& candidates);
    /// One line for each type, field and operation: the registry's contract with level data.
    std::vector<std::string> DescribeNames();

    // Registration, used by the macros.
    using Describe = std::function<void(TypeInfo&)>;
    using DescribeStruct = std::function<void(StructInfo&)>;
    bool Declare(std::string name, const std::type_info& type, Describe describe);
    bool DeclareStruct(std::string name, const std::type_info& type, DescribeStruct describe);
    /// Builds the registration of `type` now (so that a derived type can copy its base's).
    const TypeInfo& Build(const std::type_info& type);
    /// Records, for every class, where module interface `id` sits (nothing before the registry
    /// is built: Finalize does all interfaces then).
    void DetectInterface(uint32_t id);

private:
    struct Entry {
        std::unique_ptr<TypeInfo> info;
        Describe describe;
        bool building = false;
        bool built = false;
    };
    struct StructEntry {
        std::unique_ptr<StructInfo> info;
        DescribeStruct describe;
        bool built = false;
    };
    void Finalize();
    Entry* EntryOf(const std::type_info& type);

    std::vector<Entry> entries_;
    std::vector<StructEntry> structEntries_;
    std::vector<const TypeInfo*> sorted_;
    std::vector<const StructInfo*> sortedStructs_;
    bool finalized_ = false;
};

namespace detail {

template <class F>
struct MemberFnTraits;
template <class R, class C, class... A>
struct MemberFnTraits<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct MemberFnTraits<R (C::*)(A...) noexcept> : MemberFnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberFnTraits<R (C::*)(A...) const> : MemberFnTraits<R (C::*)(A...)> {};

template <class M>
struct MemberTraits;
template <class U, class C>
struct MemberTraits<U C::*> {
    using Value = U;
    using Class = C;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsVector<LazyList<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { WaymarkEnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

/// A value type of a kind registered from outside (ValueKinds.h), which it names through
/// `ValueKind WaymarkValueKind(const U*)`, found by argument lookup.
template <class U>
concept RegisteredKind = requires(const U* u) {
    { WaymarkValueKind(u) } -> std::same_as<ValueKind>;
};

template <class A>
concept AssetArgPointer = std::is_pointer_v<A> && requires {
    std::remove_pointer_t<A>::kArgKind;
};

/// The argument kind of an operation parameter of type P.
template <class P>
constexpr ArgKind ArgKindOf() {
    using A = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<A, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<A, int32_t>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<A, SceneObject*> || std::is_same_v<A, Ref<SceneObject>>)
        return ArgKind::Object;
    else if constexpr (AssetArgPointer<A>)
        return std::remove_pointer_t<A>::kArgKind;
    else
        static_assert(sizeof(A) == 0, "unsupported operation argument type");
}

template <class P>
decltype(auto) ArgCast(const Arg& a) {
    using A = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<A, bool>)
        return a.b;
    else if constexpr (std::is_same_v<A, int32_t>)
        return a.i;
    else if constexpr (std::is_same_v<A, float>)
        return a.f;
    else if constexpr (std::is_same_v<A, std::string>)
        return a.s.str();
    else if constexpr (std::is_same_v<A, std::string_view>)
        return std::string_view(a.s.str());
    else if constexpr (std::is_same_v<A, SceneObject*>)
        return a.object.Get();
    else if constexpr (std::is_same_v<A, Ref<SceneObject>>)
        return a.object;
    else
        return static_cast<A>(a.asset);
}

template <class U>
void CopyValue(void* d, const void* s) {
    *static_cast<U*>(d) = *static_cast<const U*>(s);
}

template <class U>
const TypeDesc& DescOf();

template <class U>
TypeDesc MakeDesc() {
    TypeDesc d;
    d.cppName = typeid(U).name();
    d.copy = &CopyValue<U>;
    if constexpr (RegisteredKind<U>)
        d.kind = WaymarkValueKind(static_cast<const U*>(nullptr));
    else if constexpr (std::is_same_v<U, bool>)
        d.kind = ValueKind::Bool;
    else if constexpr (std::is_same_v<U, int32_t>)
        d.kind = ValueKind::Int;
    else if constexpr (std::is_same_v<U, float>)
        d.kind = ValueKind::Float;
    else if constexpr (std::is_same_v<U, std::string>)
        d.kind = ValueKind::String;
    else if constexpr (std::is_same_v<U, Vec2>)
        d.kind = ValueKind::Vec2;
    else if constexpr (std::is_same_v<U, Vec3>)
        d.kind = ValueKind::Vec3;
    else if constexpr (std::is_same_v<U, Quat>)
        d.kind = ValueKind::Rotation;
    else if constexpr (std::is_same_v<U, Color>)
        d.kind = ValueKind::Color;
    else if constexpr (std::is_same_v<U, LayerMask>)
        d.kind = ValueKind::LayerMask;
    else if constexpr (std::is_same_v<U, EventList>)
        d.kind = ValueKind::EventList;
    else if constexpr (NamedEnum<U>) {
        d.kind = ValueKind::Enum;
        d.enumEntries = WaymarkEnumEntries(U{});
        d.enumGet = +[](const void* p) { return static_cast<int64_t>(*static_cast<const U*>(p)); };
        d.enumSet = +[](void* p, int64_t v) { *static_cast<U*>(p) = static_cast<U>(v); };
    } else if constexpr (IsVector<U>::value) {
        using E = typename IsVector<U>::Element;
        d.kind = ValueKind::List;
        d.element = &DescOf<E>();
        d.listSize = +[](const void* p) { return static_cast<const U*>(p)->size(); };
        d.listResize = +[](void* p, size_t n) { static_cast<U*>(p)->resize(n); };
        d.listAt = +[](void* p, size_t i) -> void* { return &(*static_cast<U*>(p))[i]; };
    } else if constexpr (IsRef<U>::value) {
        using T = typename IsRef<U>::Target;
        if constexpr (std::is_same_v<T, SceneObject>) {
            d.kind = ValueKind::ObjectRef;
        } else {
            d.kind = ValueKind::ComponentRef;
            d.componentType = &typeid(T);
            d.acceptsComponent = +[](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
            d.getComponent =
                +[](const void* p) -> Component* { return static_cast<const U*>(p)->Get(); };
            d.setComponent =
                +[](void* p, Component* c) { *static_cast<U*>(p) = U(dynamic_cast<T*>(c)); };
        }
    } else if constexpr (std::is_pointer_v<U> &&
                         requires { std::remove_pointer_t<U>::kAssetKind; }) {
        using A = std::remove_pointer_t<U>;
        d.kind = ValueKind::AssetRef;
        d.assetKind = A::kAssetKind;
        d.acceptsAsset = +[](Asset* a) { return dynamic_cast<A*>(a) != nullptr; };
        d.getAsset = +[](const void* p) -> Asset* { return *static_cast<A* const*>(p); };
        d.setAsset = +[](void* p, Asset* a) { *static_cast<A**>(p) = dynamic_cast<A*>(a); };
    } else if constexpr (std::is_class_v<U>) {
        d.kind = ValueKind::Struct;
        d.structType = &typeid(U);
        d.structInfo = +[]() { return TypeRegistry::Get().FindStruct(typeid(U)); };
    } else {
        static_assert(sizeof(U) == 0, "unsupported field type");
    }
    return d;
}

template <class U>
const TypeDesc& DescOf() {
    static const TypeDesc desc = MakeDesc<U>();
    return desc;
}

template <class T, auto Method>
void InvokeOperation(Component* c, const Arg& a) {
    using Traits = MemberFnTraits<decltype(Method)>;
    T* self = static_cast<T*>(c);
    if constexpr (Traits::kArity == 0) {
        (void)a;
        (self->*Method)();
    } else {
        using P = std::tuple_element_t<0, typename Traits::Args>;
        (self->*Method)(ArgCast<P>(a));
    }
}

// Qualified calls, so that each instance costs a direct call rather than a virtual one. The
// list may change while it runs (an update can disable or destroy any component, or enable one,
// which may grow the list), so it is indexed afresh for each instance.
template <class T>
void RunUpdates(BatchList& list, size_t count, float) {
    for (size_t i = 0; i < count; ++i)
        if (Component* c = list.items[i]) static_cast<T*>(c)->T::Update();
}
template <class T>
void RunTicks(BatchList& list, size_t count, float dt) {
    for (size_t i = 0; i < count; ++i)
        if (Component* c = list.items[i]) static_cast<T*>(c)->T::Tick(dt);
}
// The packed step reads the dense table alone; only an instance whose state says so is touched.
// The world advances every packed instance of every type before any Tick or Update runs: what
// a step starts (or starts again) in another instance counts from the next frame, whichever
// slot or type the two have, so that neither the order of objects in a level file nor the
// names of types change anything. A Tick may remove instances, so slots are read afresh, and
// the Tick checks its own state again.
template <class S, bool (*Advance)(S&, float)>
void AdvancePacked(BatchList& list, size_t count, float dt) {
    list.due.clear();
    for (size_t i = 0; i < count; ++i)
        if (list.items[i] && Advance(reinterpret_cast<S*>(list.packed.data())[i], dt))
            list.due.push_back(static_cast<uint32_t>(i));
}
template <class T>
void RunDueTicks(BatchList& list, size_t, float dt) {
    for (size_t k = 0; k < list.due.size(); ++k)
        if (Component* c = list.items[list.due[k]]) static_cast<T*>(c)->T::Tick(dt);
}
template <class T>
void RunFixedUpdates(BatchList& list, size_t count, float) {
    for (size_t i = 0; i < count; ++i)
        if (Component* c = list.items[i]) static_cast<T*>(c)->T::FixedUpdate();
}
template <class T>
void RunLateUpdates(BatchList& list, size_t count, float) {
    for (size_t i = 0; i < count; ++i)
        if (Component* c = list.items[i]) static_cast<T*>(c)->T::LateUpdate();
}

/// A class whose per-frame step takes the frame time (see core/Component.h): a member exactly
/// `void Tick(float)`, so that an operation of another shape named Tick is not taken for one.
template <class T>
concept HasTick = requires {
    static_cast<void (T::*)(float)>(&T::Tick);
};

/// A class that must act on a field an event list has set (a value it passes on to a system, say)
/// has `void OnFieldSet()`, called after each such write.
template <class T>
concept NotifiedOfSets = requires(T& t) {
    t.OnFieldSet();
};

template <class T>
void NotifySet(T& self) {
    if constexpr (NotifiedOfSets<T>) self.OnFieldSet();
}

/// The kind of entry value that sets a field of type U (None: no entry can set it).
template <class U>
constexpr ArgKind SetArgKindOf() {
    if constexpr (std::is_same_v<U, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<U, int32_t> || NamedEnum<U>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<U, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<U, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<U, Ref<SceneObject>>)
        return ArgKind::Object;
    else
        return ArgKind::None;
}

template <class U>
void AssignArg(U& field, const Arg& a) {
    if constexpr (std::is_same_v<U, bool>)
        field = a.b;
    else if constexpr (std::is_same_v<U, int32_t>)
        field = a.i;
    else if constexpr (NamedEnum<U>)
        field = static_cast<U>(a.i);
    else if constexpr (std::is_same_v<U, float>)
        field = a.f;
    else if constexpr (std::is_same_v<U, std::string>)
        field = a.s.str();
    else if constexpr (std::is_same_v<U, Ref<SceneObject>>)
        field = a.object;
}

}  // namespace detail

/// The limits a component's or a struct's registration puts on the field it added last; the
/// builder applies them through its own Limit(f), which calls f on that field's FieldRange.
template <class Builder>
struct FieldLimits {
    /// Limits the number field just added (or each number of a vector or list) to [lo, hi].
    Builder& Range(double lo, double hi) {
        return self().Limit([&](FieldRange& r) {
            r.min = lo;
            r.max = hi;
        });
    }
    /// Limits it to lo and above.
    Builder& Min(double lo) {
        return self().Limit([&](FieldRange& r) { r.min = lo; });
    }
    /// Limits it to numbers greater than lo (a size or a duration that must not be 0).
    Builder& Above(double lo) {
        return self().Limit([&](FieldRange& r) {
            r.min = lo;
            r.minExclusive = true;
        });
    }
    /// Refuses an empty string or list.
    Builder& NonEmpty() {
        return self().Limit([](FieldRange& r) { r.nonEmpty = true; });
    }

private:
    Builder& self() { return static_cast<Builder&>(*this); }
};

/// Describes a component class T inside WAYMARK_COMPONENT.
template <class T>
struct TypeBuilder : FieldLimits<TypeBuilder<T>> {
    TypeInfo& info;
    bool lastWasOperation = false;

    template <auto Member>
    TypeBuilder& Field(std::string name) {
        using Traits = detail::MemberTraits<decltype(Member)>;
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "field of another class");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &detail::DescOf<typename Traits::Value>();
        f.address = +[](void* owner) -> void* {
            return &(static_cast<T*>(static_cast<Component*>(owner))->*Member);
        };
        using U = typename Traits::Value;
        if constexpr (detail::RegisteredKind<U>) {
            // A registered kind's entry says which argument sets it, and how.
            if (const ValueKindInfo& k = KindInfo(f.type->kind);
                k.arg != ArgKind::None && k.fromArg) {
                f.setArg = k.arg;
                f.set = +[](Component* c, const Arg& a) {
                    KindInfo(detail::DescOf<U>().kind).fromArg(a, &(static_cast<T*>(c)->*Member));
                    detail::NotifySet(*static_cast<T*>(c));
                };
            }
        } else if constexpr (detail::SetArgKindOf<U>() != ArgKind::None) {
            f.setArg = detail::SetArgKindOf<U>();
            f.set = +[](Component* c, const Arg& a) {
                detail::AssignArg(static_cast<T*>(c)->*Member, a);
                detail::NotifySet(*static_cast<T*>(c));
            };
        }
        info.fields.push_back(std::move(f));
        lastWasOperation = false;
        return *this;
    }
    /// A field of the class's packed state (`Packed`, the state member, and `Member`, the field
    /// inside it): read and written wherever the state is at the time (see PackedTick).
    template <auto Packed, auto Member>
    TypeBuilder& PackedField(std::string name) {
        using Traits = detail::MemberTraits<decltype(Member)>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &detail::DescOf<typename Traits::Value>();
        f.address = +[](void* owner) -> void* {
            T* self = static_cast<T*>(static_cast<Component*>(owner));
            return &(self->PackedState(self->*Packed).*Member);
        };
        using U = typename Traits::Value;
        if constexpr (detail::SetArgKindOf<U>() != ArgKind::None) {
            f.setArg = detail::SetArgKindOf<U>();
            f.set = +[](Component* c, const Arg& a) {
                T* self = static_cast<T*>(c);
                detail::AssignArg(self->PackedState(self->*Packed).*Member, a);
                detail::NotifySet(*self);
            };
        }
        info.fields.push_back(std::move(f));
        lastWasOperation = false;
        return *this;
    }
    /// Gives the class a packed per-frame step: `Packed` is a small, trivially copyable state
    /// member (a struct) and `Advance` a static function stepping it by the frame time. While a
    /// component is in the update batch, its state lives in the world's table beside its kind's,
    /// and a frame runs `Advance` over the table alone, calling the component's `Tick(dt)` only
    /// where `Advance` returns true. The class reaches its state through
    /// `PackedState(member)` (core/Component.h), never through the member itself.
    template <auto Packed, auto Advance>
    TypeBuilder& PackedTick() {
        using S = typename detail::MemberTraits<decltype(Packed)>::Value;
        static_assert(std::is_trivially_copyable_v<S>, "packed state is copied as bytes");
        static_assert(alignof(S) <= 16, "packed state sits in a table aligned to 16 bytes");
        static_assert(detail::HasTick<T>, "a packed step calls Tick(float) when Advance asks");
        constexpr bool (*advance)(S&, float) = Advance;
        info.packedSize = static_cast<uint32_t>(sizeof(S));
        info.packedOwn = +[](Component* c) -> void* { return &(static_cast<T*>(c)->*Packed); };
        info.packedAdvance = &detail::AdvancePacked<S, advance>;
        info.updateBatch = &detail::RunDueTicks<T>;
        return *this;
    }
    template <class F>
    TypeBuilder& Limit(F f) {
        WAYMARK_ASSERT(!info.fields.empty() && !lastWasOperation,
                       "a range needs a field before it");
        f(info.fields.back().range);
        return *this;
    }
    /// Marks the field just added as run-time state rather than a designer field.
    TypeBuilder& Hidden() {
        WAYMARK_ASSERT(!info.fields.empty(), "Hidden() needs a field before it");
        info.fields.back().hidden = true;
        return *this;
    }
    template <auto Method>
    TypeBuilder& Operation(std::string name) {
        using Traits = detail::MemberFnTraits<decltype(Method)>;
        static_assert(Traits::kArity <= 1, "operations take at most one argument");
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (Traits::kArity == 1)
            op.arg = detail::ArgKindOf<std::tuple_element_t<0, typename Traits::Args>>();
        op.invoke = &detail::InvokeOperation<T, Method>;
        info.operations.push_back(std::move(op));
        lastWasOperation = true;
        return *this;
    }
    /// Describes the field or operation just added, in one line for designers.
    TypeBuilder& Doc(std::string text) {
        if (lastWasOperation) {
            WAYMARK_ASSERT(!info.operations.empty(), "Doc() needs an operation before it");
            info.operations.back().description = std::move(text);
        } else {
            WAYMARK_ASSERT(!info.fields.empty(), "Doc() needs a field before it");
            info.fields.back().description = std::move(text);
        }
        return *this;
    }
    /// Marks the string field just added as naming a `kind` of thing ("bool" parameter, say)
    /// held by the component that the reference field `holderField` refers to; the level loader
    /// checks the name against it.
    TypeBuilder& NamesParameterOf(std::string holderField, std::string kind) {
        WAYMARK_ASSERT(!info.fields.empty() && !lastWasOperation,
                       "NamesParameterOf() needs a field before it");
        info.fields.back().namesIn = std::move(holderField);
        info.fields.back().nameKind = std::move(kind);
        return *this;
    }
    /// Checks the string field just added against names outside the scene (ValueCheck.h).
    TypeBuilder& Check(ValueCheck check) {
        WAYMARK_ASSERT(!info.fields.empty() && !lastWasOperation,
                       "Check() needs a field before it");
        WAYMARK_ASSERT(info.fields.back().type->kind == ValueKind::String,
                       "Check() applies to string fields");
        info.fields.back().check = check;
        return *this;
    }
    /// Declares a partner the component needs: a component of one of the types `P...` on its own
    /// object or in its scene (or kept across loads). `field` is the one its run-time report
    /// names, if any.
    template <class... P>
    TypeBuilder& Needs(PartnerPlace where, std::string field = "") {
        static_assert(sizeof...(P) > 0, "name the partner types");
        info.partners.push_back({{&typeid(P)...}, where, std::move(field)});
        return *this;
    }
    /// Adds a check of the component's level data (level/LintView.h), run by lint and the loader.
    TypeBuilder& Lint(ComponentLint check) {
        info.lints.push_back(check);
        return *this;
    }
    /// Marks the reference field just added as one the component cannot work without.
    TypeBuilder& Required() {
        WAYMARK_ASSERT(!info.fields.empty() && !lastWasOperation,
                       "Required() needs a field before it");
        info.fields.back().required = true;
        return *this;
    }
    /// Marks components of this type as keeping their object across scene loads (they move it
    /// into the persistent area when they awake), so that lint knows which objects event lists
    /// may reach with {"persistent": "Path"}.
    TypeBuilder& KeptAcrossLoads() {
        info.keptAcrossLoads = true;
        return *this;
    }
    /// Its components publish a class-wide value in Awake (a registered manager, the control
    /// scheme) that other components read in theirs: they awake before the rest of their load,
    /// so that nothing depends on where they stand in the file.
    TypeBuilder& AwakesFirst() {
        info.awakeGroup = -1;
        return *this;
    }
    /// Its components raise designer lists in Awake: they awake after the rest of their load,
    /// so that the lists reach components that have settled their own state.
    TypeBuilder& AwakesLast() {
        info.awakeGroup = 1;
        return *this;
    }
    /// Describes the component's role in a level.
    TypeBuilder& Summary(std::string text) {
        info.summary = std::move(text);
        return *this;
    }
    /// Takes over the fields and operations of a registered base class.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& b = TypeRegistry::Get().Build(typeid(B));
        info.base = &b;
        info.keptAcrossLoads = info.keptAcrossLoads || b.keptAcrossLoads;
        if (info.awakeGroup == 0) info.awakeGroup = b.awakeGroup;
        info.fields.insert(info.fields.end(), b.fields.begin(), b.fields.end());
        info.operations.insert(info.operations.end(), b.operations.begin(), b.operations.end());
        info.partners.insert(info.partners.end(), b.partners.begin(), b.partners.end());
        info.lints.insert(info.lints.end(), b.lints.begin(), b.lints.end());
        if (b.packedSize) {
            // The base's packed step (and its Tick) serves the derived class too.
            if constexpr (detail::HasTick<T>)
                WAYMARK_ASSERT((std::is_same_v<decltype(&T::Tick), decltype(&B::Tick)>),
                               "a class deriving from a packed step keeps its base's Tick");
            info.packedSize = b.packedSize;
            info.packedOwn = b.packedOwn;
            info.packedAdvance = b.packedAdvance;
            info.updateBatch = b.updateBatch;
        }
        return *this;
    }
};

/// Describes a struct value type S inside WAYMARK_STRUCT.
template <class S>
struct StructBuilder : FieldLimits<StructBuilder<S>> {
    StructInfo& info;

    template <auto Member>
    StructBuilder& Field(std::string name) {
        using Traits = detail::MemberTraits<decltype(Member)>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &detail::DescOf<typename Traits::Value>();
        f.address = +[](void* owner) -> void* { return &(static_cast<S*>(owner)->*Member); };
        info.fields.push_back(std::move(f));
        return *this;
    }
    /// Describes the field just added, in one line for designers.
    StructBuilder& Doc(std::string text) {
        WAYMARK_ASSERT(!info.fields.empty(), "Doc() needs a field before it");
        info.fields.back().description = std::move(text);
        return *this;
    }
    /// Checks the string field just added against names outside the scene (ValueCheck.h).
    StructBuilder& Check(ValueCheck check) {
        WAYMARK_ASSERT(!info.fields.empty(), "Check() needs a field before it");
        WAYMARK_ASSERT(info.fields.back().type->kind == ValueKind::String,
                       "Check() applies to string fields");
        info.fields.back().check = check;
        return *this;
    }
    template <class F>
    StructBuilder& Limit(F f) {
        WAYMARK_ASSERT(!info.fields.empty(), "a range needs a field before it");
        f(info.fields.back().range);
        return *this;
    }
    /// Lets level data give the value of the field just added in place of the whole struct.
    StructBuilder& Shorthand() {
        WAYMARK_ASSERT(!info.fields.empty(), "Shorthand() needs a field before it");
        info.shorthand = info.fields.back().name;
        return *this;
    }
    /// Says that a whole file holds the struct, and which (StructInfo::file).
    StructBuilder& File(std::string what) {
        info.file = std::move(what);
        return *this;
    }
};

namespace detail {

template <class T>
void FillLifecycle(TypeInfo& info, bool abstract) {
    static_assert(alignof(T) <= 16, "components come from pools aligned to 16 bytes");
    info.cppType = &typeid(T);
    info.abstract = abstract;
    if constexpr (!std::is_abstract_v<T>) {
        if (!abstract)
            info.create = +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    // Only steps the class (or a registered ancestor below Component) overrides are batched.
    constexpr bool overridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    static_assert(!(overridesUpdate && HasTick<T>), "define Update() or Tick(float), not both");
    if constexpr (HasTick<T>)
        info.updateBatch = &RunTicks<T>;
    else if constexpr (overridesUpdate)
        info.updateBatch = &RunUpdates<T>;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        info.fixedUpdateBatch = &RunFixedUpdates<T>;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        info.lateUpdateBatch = &RunLateUpdates<T>;
}

template <class T, class D>
bool DeclareComponent(const char* name, D describe, bool abstract) {
    return TypeRegistry::Get().Declare(name, typeid(T), [describe, abstract](TypeInfo& info) {
        FillLifecycle<T>(info, abstract);
        TypeBuilder<T> builder{{}, info};
        describe(builder);
    });
}

template <class S, class D>
bool DeclareStruct(const char* name, D describe) {
    return TypeRegistry::Get().DeclareStruct(name, typeid(S), [describe](StructInfo& info) {
        info.cppType = &typeid(S);
        StructBuilder<S> builder{{}, info};
        describe(builder);
    });
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* info = [] {
        const TypeInfo* t = TypeRegistry::Get().Find(typeid(T));
        WAYMARK_ASSERT(t != nullptr, "component type is not registered (WAYMARK_COMPONENT)");
        return t;
    }();
    return *info;
}

}  // namespace waymark

#define WAYMARK_CAT_(a, b) a##b
#define WAYMARK_CAT(a, b) WAYMARK_CAT_(a, b)

/// Registers component class `Class` under the designer name `Name`; the braces that follow
/// describe it through `type` (a TypeBuilder<Class>&).
#define WAYMARK_COMPONENT(Class, Name) WAYMARK_COMPONENT_IMPL_(Class, Name, false, __LINE__)
/// Registers a base class whose fields and operations derived components take over with Base<>().
#define WAYMARK_ABSTRACT_COMPONENT(Class, Name) WAYMARK_COMPONENT_IMPL_(Class, Name, true, __LINE__)
#define WAYMARK_COMPONENT_IMPL_(Class, Name, Abstract, Line)                                   \
    static void WAYMARK_CAT(waymarkDescribe_, Line)(::waymark::TypeBuilder<Class>&);           \
    [[maybe_unused]] static const bool WAYMARK_CAT(waymarkRegistered_, Line) =                 \
        ::waymark::detail::DeclareComponent<Class>(Name, &WAYMARK_CAT(waymarkDescribe_, Line), \
                                                   Abstract);                                  \
    static void WAYMARK_CAT(waymarkDescribe_,                                                  \
                            Line)([[maybe_unused]] ::waymark::TypeBuilder<Class> & type)

/// Registers struct value type `Struct`; the braces describe it through `type`.
#define WAYMARK_STRUCT(Struct, Name)                                                              \
    static void WAYMARK_CAT(waymarkDescribeStruct_, __LINE__)(::waymark::StructBuilder<Struct>&); \
    [[maybe_unused]] static const bool WAYMARK_CAT(waymarkStructRegistered_, __LINE__) =          \
        ::waymark::detail::DeclareStruct<Struct>(Name,                                            \
                                                 &WAYMARK_CAT(waymarkDescribeStruct_, __LINE__)); \
    static void WAYMARK_CAT(waymarkDescribeStruct_,                                               \
                            __LINE__)(::waymark::StructBuilder<Struct> & type)

/// Names the values of an enumeration for level data; put it next to the enum, in its namespace:
///     WAYMARK_ENUM_NAMES(PlatformKind, {"Auto", 0}, {"PC", 1}, {"Mobile", 2})
#define WAYMARK_ENUM_NAMES(Enum, ...)                                       \
    inline std::span<const ::waymark::EnumEntry> WaymarkEnumEntries(Enum) { \
        static const ::waymark::EnumEntry entries[] = {__VA_ARGS__};        \
        return entries;                                                     \
    }
