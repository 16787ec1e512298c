#pragma once
// The interface font: DejaVu Sans (Debian's fonts-dejavu-core), rasterised once per process into
// a Dear ImGui font atlas shared by every painter. Without the font file the built-in one is used
// and a warning says so.

struct ImFont;
struct ImFontAtlas;

namespace waymark {

class InterfaceFont {
public:
    /// The texture id the atlas's glyphs are drawn with in draw lists; the renderer maps it to
    /// its own upload of the atlas.
    static void* const kAtlasTexture;
    /// Size in pixels the glyphs are rasterised at; other sizes scale it.
    static constexpr float kBaseSize = 32.f;
    /// The shared atlas, built on first use.
    static ImFontAtlas& Atlas();
    /// The font in it.
    static ImFont& Font();
};

}  // namespace waymark
