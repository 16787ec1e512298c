#include "waymark/core/ComponentInterface.h"

#include <array>

#include "waymark/core/Assert.h"
#include "waymark/core/Component.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::detail {

namespace {
struct Interfaces {
    std::array<void* (*)(Component*), kMaxComponentInterfaces> casts{};
    uint32_t count = 0;
};
Interfaces& All() {
    static Interfaces all;
    return all;
}
}  // namespace

uint32_t RegisterComponentInterface(void* (*cast)(Component*)) {
    Interfaces& all = All();
    WAYMARK_ASSERT(all.count < kMaxComponentInterfaces, "too many component interfaces");
    all.casts[all.count] = cast;
    const uint32_t id = all.count++;
    // Classes registered before this interface are checked now.
    TypeRegistry::Get().DetectInterface(id);
    return id;
}

uint32_t ComponentInterfaceCount() { return All().count; }

void* CastToComponentInterface(Component& component, uint32_t id) {
    return All().casts[id](&component);
}

void* CastToInterface(Component& component, uint32_t id) {
    const TypeInfo& type = component.type();
    int32_t offset = type.interfaceOffsets_[id];
    if (offset == TypeInfo::kInterfaceUnknown) {
        // Only for a class the registry could not make a prototype of. The offset of a base
        // class inside an object depends on the class alone: find it once, on this instance.
        void* p = All().casts[id](&component);
        offset = p ? static_cast<int32_t>(static_cast<char*>(p) -
                                          reinterpret_cast<char*>(&component))
                   : TypeInfo::kInterfaceAbsent;
        type.interfaceOffsets_[id] = offset;
    }
    if (offset == TypeInfo::kInterfaceAbsent) return nullptr;
    return reinterpret_cast<char*>(&component) + offset;
}

}  // namespace waymark::detail
