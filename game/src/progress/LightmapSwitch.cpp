/*
 * Pairs separate lists of direction and colour textures into two lightmap sets and hands one of
 * them to the RenderSystem on request. The sets are built once, by Start or by the first switch,
 * whichever comes first, and are reused after that.
 */
#include "waymark/game/progress/LightmapSwitch.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"

namespace waymark::game {

// Pairs the lists by index, with the direction list setting the size. Three direction maps and two
// colour maps fill slots 0 and 1, leave slot 2 empty, report index 2 and return false; surplus
// colour maps are ignored.
bool LightmapSwitch::BuildSet(const char* colorField, const std::vector<Texture*>& dir,
                              const std::vector<Texture*>& color, std::vector<LightmapData>& out) {
    out.assign(dir.size(), LightmapData{});
    for (size_t i = 0; i < dir.size(); ++i) {
        if (i >= color.size()) {
            ConfigError(*this, colorField,
                        Concat("index ", i, " is out of range (", color.size(), " colour maps for ",
                               dir.size(), " direction maps)"));
            return false;
        }
        out[i] = LightmapData{dir[i], color[i]};
    }
    return true;
}

void LightmapSwitch::Start() { BuildSets(); }

void LightmapSwitch::BuildSets() {
    if (built_) return;
    // Set before the work, so a faulty setup is reported once and not again at each switch.
    // Texture lists changed after this point have no effect on the sets.
    built_ = true;
    // Both sets get their full size first, because a failure in the dark set returns before the
    // bright one is filled; its slots then exist but are empty.
    darkLightmaps.assign(darkLightMapDir.size(), LightmapData{});
    brightLightmaps.assign(brightLightmapDir.size(), LightmapData{});
    if (!BuildSet("darklightmapColor", darkLightMapDir, darklightmapColor, darkLightmaps)) return;
    BuildSet("brightLightmapColor", brightLightmapDir, brightLightmapColor, brightLightmaps);
}

// Building here as well covers a call that arrives before Start.
void LightmapSwitch::_TurnOn() {
    BuildSets();
    world().EnsureSystem<RenderSystem>().SetLightmaps(brightLightmaps);
}

void LightmapSwitch::_TurnOff() {
    BuildSets();
    world().EnsureSystem<RenderSystem>().SetLightmaps(darkLightmaps);
}

WAYMARK_STRUCT(LightmapData, "LightmapData") {
    type.Field<&LightmapData::lightmapDir>("lightmapDir").Doc("Direction map of the slot.");
    type.Field<&LightmapData::lightmapColor>("lightmapColor")
        .Doc("Colour map of the slot; tints the renderers of that slot.");
}

WAYMARK_COMPONENT(LightmapSwitch, "LightmapSwitch") {
    type.Summary("Swaps the scene's baked lightmaps between a dark and a bright set.");
    type.Field<&LightmapSwitch::darkLightMapDir>("darkLightMapDir")
        .Doc("Direction maps of the dark set; its length is the set's size.");
    type.Field<&LightmapSwitch::darklightmapColor>("darklightmapColor")
        .Doc("Colour maps of the dark set, same order; at least as long.");
    type.Field<&LightmapSwitch::brightLightmapDir>("brightLightmapDir")
        .Doc("Direction maps of the bright set; its length is the set's size.");
    type.Field<&LightmapSwitch::brightLightmapColor>("brightLightmapColor")
        .Doc("Colour maps of the bright set, same order; at least as long.");
    type.Field<&LightmapSwitch::darkLightmaps>("darkLightmaps")
        .Hidden()
        .Doc("The dark set, built before the first frame.");
    type.Field<&LightmapSwitch::brightLightmaps>("brightLightmaps")
        .Hidden()
        .Doc("The bright set, built before the first frame.");
    type.Operation<&LightmapSwitch::_TurnOn>("_TurnOn").Doc("Uses the bright set.");
    type.Operation<&LightmapSwitch::_TurnOff>("_TurnOff").Doc("Uses the dark set.");
}

}  // namespace waymark::game
