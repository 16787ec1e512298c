#include "waymark/reflect/Arg.h"

#include "waymark/core/Asset.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
        case ArgKind::Material:
            return "material";
        case ArgKind::SoundClip:
            return "sound clip";
        case ArgKind::AnimationClip:
            return "animation clip";
    }
    return "?";
}

Arg Arg::ObjectRef(SceneObject* o) {
    Arg a;
    a.kind = ArgKind::Object;
    a.object = Ref<SceneObject>(o);
    return a;
}

std::string Arg::ToString() const {
    switch (kind) {
        case ArgKind::None:
            return "";
        case ArgKind::Bool:
            return b ? "true" : "false";
        case ArgKind::Int:
            return std::to_string(i);
        case ArgKind::Float:
            return Concat(f);
        case ArgKind::String:
            return Concat('"', s.str(), '"');
        case ArgKind::Object: {
            SceneObject* o = object.Get();
            return o ? o->name() : "(none)";
        }
        default:
            return asset ? asset->name() : "(none)";
    }
}

}  // namespace waymark
