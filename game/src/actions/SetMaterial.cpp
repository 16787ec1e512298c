/*
 * Puts one given material on the Renderer of each listed object. Objects without a Renderer are
 * reported when the operation runs, and a lint check registered with the type looks for the same
 * mistake in the level data.
 */
#include "waymark/game/actions/SetMaterial.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/level/LintView.h"
#include "waymark/render/Renderer.h"

namespace waymark::game {

void SetMaterial::_SetMaterial(Material* material) {
    if (!material) return ConfigError(*this, "_SetMaterial", "no material given");
    for (size_t i = 0; i < Objects.size(); ++i) {
        SceneObject* o = Objects[i].Get();
        // Empty entries are skipped without a report, and an object lacking a Renderer does not
        // stop the loop.
        if (!o) continue;
        if (auto* r = o->GetComponent<Renderer>())
            r->SetMaterial(material);
        else
            ConfigError(*this, "Objects", o->name() + " has no Renderer");
    }
}

namespace {

void CheckTargets(LintView& v) {
    const std::vector<int> objects = v.References("Objects");
    // Negative entries reach neither Has nor ObjectName. The index goes into the warning's path,
    // so the third entry shows as Objects/2.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] >= 0 && !v.Has(objects[i], TypeOf<Renderer>()))
            v.Warn(Concat("Objects/", i), Concat(v.ObjectName(objects[i]), " has no Renderer"));
}

}  // namespace

WAYMARK_COMPONENT(SetMaterial, "SetMaterial") {
    type.Summary("Re-skins the Renderer of every listed object.");
    type.Lint(&CheckTargets);
    type.Field<&SetMaterial::Objects>("Objects").Doc("The objects re-skinned.");
    type.Operation<&SetMaterial::_SetMaterial>("_SetMaterial")
        .Doc("Sets the given material on every listed object's Renderer.");
}

}  // namespace waymark::game
