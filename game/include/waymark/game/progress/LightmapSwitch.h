#pragma once
// Swaps the scene's baked lighting between a dark and a bright set of lightmap records, built
// once before the first frame from the designer's texture arrays.

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Texture.h"

namespace waymark::game {

class LightmapSwitch : public Component {
public:
    /// Uses the bright set.
    void _TurnOn();
    /// Uses the dark set.
    void _TurnOff();

    void Start() override;

    std::vector<Texture*> darkLightMapDir;
    std::vector<Texture*> darklightmapColor;
    std::vector<Texture*> brightLightmapDir;
    std::vector<Texture*> brightLightmapColor;
    std::vector<LightmapData> darkLightmaps;
    std::vector<LightmapData> brightLightmaps;

private:
    // Builds the sets once: at the start, or at the first _TurnOn or _TurnOff when another
    // component's start calls it before this one's.
    void BuildSets();
    bool built_ = false;
    bool BuildSet(const char* colorField, const std::vector<Texture*>& dir,
                  const std::vector<Texture*>& color, std::vector<LightmapData>& out);
};

}  // namespace waymark::game
