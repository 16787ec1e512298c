/*
 * Answers questions about one scene by scanning the objects of its world, since objects point at
 * their scene and no list is kept here.
 */
#include "waymark/core/Scene.h"

#include <algorithm>

#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"

namespace waymark {

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : world_->objects())
        if (&o->scene() == this && !o->transform().parent()) out.push_back(o.get());
    // Removing an object reorders the world's list, so creation order has to be restored here.
    std::sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (const auto& o : world_->objects())
        if (&o->scene() == this) ++n;
    return n;
}

}  // namespace waymark
