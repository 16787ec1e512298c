/*
 * Builds an Arg of object kind that holds the scene object through a Ref.
 */
#include "waymark/reflect/Arg.h"

#include "waymark/core/Asset.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark {

Arg Arg::ObjectRef(SceneObject* o) {
    Arg a;
    a.kind = ArgKind::Object;
    a.object = Ref<SceneObject>(o);
    return a;
}

}  // namespace waymark
