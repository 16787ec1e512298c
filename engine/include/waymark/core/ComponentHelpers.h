#pragma once
// What components of every subsystem share: the one format of a configuration error line, the
// class-wide "first one registered wins" manager reference, and finding a scene-wide partner.
//
//     ConfigError(*this, "_IntCases", "is not set");
//         // "scenes/Hall.scene.json (Gate) [intCaseSaveProgress._IntCases]: is not set"
//     if (!registered.Register(*this)) world().Destroy(object());  // a second manager goes
//     manager_ = FindPartner<IntractManager>(*this, "manager");  // error line when there is none
//     SetParentOrReport(*this, "parentObj", child, parent);  // error line for a cycle

#include <string>
#include <string_view>

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/core/Ref.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

/// The text of a configuration error in the one shape of level problems (core/ProblemLine.h):
/// `scene file (Object) [Component.field]: message`, the scene's file left out for objects
/// made in code or kept across loads.
std::string ConfigErrorText(const Component& component, std::string_view field,
                            std::string_view message);

/// Writes a configuration error line naming the component's object, its type and the field.
void ConfigError(const Component& component, std::string_view field, std::string_view message);

/// True when `child` may be put under `parent` (nullptr: the top level). When `parent` is `child`
/// or one of its descendants, writes a configuration error of `field` and returns false.
bool CheckParent(const Component& component, std::string_view field, const Transform& child,
                 const Transform* parent);

/// Re-parents `child` under `parent`, keeping its world placement, after CheckParent; the way
/// every operation that level data can reach changes a parent. True when it was re-parented.
bool SetParentOrReport(const Component& component, std::string_view field, Transform& child,
                       Transform* parent);

/// For checks made every frame: reports once, until Reset() (the condition went away).
class ConfigErrorOnce {
public:
    /// Writes the error line the first time; later calls until Reset() write nothing.
    void Report(const Component& component, std::string_view field, std::string_view message);
    void Reset() { reported_ = false; }
    bool reported() const { return reported_; }

private:
    bool reported_ = false;
};

/// A class-wide reference to the one registered instance of a manager class. The first live
/// instance to register wins; it stays until it is destroyed, when the next to register wins.
template <class T>
class FirstRegistered {
public:
    /// Registers `self` when no live instance is registered. True when `self` is (now) the
    /// registered one; false when another instance already holds the place.
    bool Register(T& self) {
        T* current = ref_->Get();
        if (current && current != &self) return false;
        *ref_ = Ref<T>(&self);
        return true;
    }
    /// Replaces the registration (for the classes whose Part says the last one wins).
    void Replace(T& self) { *ref_ = Ref<T>(&self); }
    /// Gives the place up when `self` holds it.
    void Unregister(T& self) {
        if (ref_->Get() == &self) ref_->Reset();
    }
    /// The registered instance, or nullptr (never set, or destroyed since).
    T* Get() const { return ref_->Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// The reference itself, for level data and tests that read it.
    const Ref<T>& ref() const { return *ref_; }

private:
    ClassWide<Ref<T>> ref_;
};

/// Any one active component of type T (a registered component class) in the loaded scenes or
/// the persistent area. When there is none, writes `Object.Component.field: no active T in the
/// scene` and returns nullptr.
template <class T>
T* FindPartner(const Component& self, std::string_view field) {
    T* found = self.world().FindAny<T>();
    if (!found) ConfigError(self, field, "no active " + TypeOf<T>().name + " in the scene");
    return found;
}

}  // namespace waymark
