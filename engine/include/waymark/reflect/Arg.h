#pragma once
// The one fixed argument an event-list entry may carry, and the kinds of argument operations take.

#include <cstdint>
#include <string>

#include "waymark/core/Ref.h"
#include "waymark/core/SharedText.h"

namespace waymark {

class Asset;
class SceneObject;

enum class ArgKind : uint8_t {
    None,
    Bool,
    Int,
    Float,
    String,
    Object,
    Material,
    SoundClip,
    AnimationClip,
};

/// Designer-facing name of an argument kind ("none", "bool", "int", ...).
const char* ArgKindName(ArgKind kind);

/// Only the member that `kind` names holds a value (b, i, f, s, object, or asset for the asset
/// kinds); read no other.
struct Arg {
    ArgKind kind = ArgKind::None;
    union {
        bool b;
        int32_t i = 0;
        float f;
    };
    SharedText s;  // many entries pass the same text
    union {
        Ref<SceneObject> object;
        Asset* asset = nullptr;
    };

    Arg() {}  // spelt out: a union holding a Ref has no implicit default constructor

    static Arg None() { return {}; }
    static Arg Bool(bool v) {
        Arg a;
        a.kind = ArgKind::Bool;
        a.b = v;
        return a;
    }
    static Arg Int(int32_t v) {
        Arg a;
        a.kind = ArgKind::Int;
        a.i = v;
        return a;
    }
    static Arg Float(float v) {
        Arg a;
        a.kind = ArgKind::Float;
        a.f = v;
        return a;
    }
    static Arg String(std::string_view v) {
        Arg a;
        a.kind = ArgKind::String;
        a.s = SharedText(v);
        return a;
    }
    static Arg ObjectRef(SceneObject* o);
    static Arg AssetRef(ArgKind kind, Asset* asset) {
        Arg a;
        a.kind = kind;
        a.asset = asset;
        return a;
    }
    /// A short text of the value, for traces and messages.
    std::string ToString() const;
};

}  // namespace waymark
