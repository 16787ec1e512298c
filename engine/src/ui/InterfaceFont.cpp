/*
 * Supplies the one font and glyph atlas that the interface is drawn with. Both live in a holder
 * built on the first call to Atlas or Font and kept until the program exits, so the references
 * stay valid meanwhile.
 */
#include "waymark/ui/InterfaceFont.h"

#include <imgui.h>

#include <cstdint>
#include <filesystem>

#include "waymark/core/Log.h"

namespace waymark {

// Only a tag that marks draw commands using the atlas; it points at nothing and must not be
// dereferenced. Images carry a Texture pointer in the same place.
void* const InterfaceFont::kAtlasTexture = reinterpret_cast<void*>(static_cast<intptr_t>(1));

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Latin with its extensions, Greek, Cyrillic, general punctuation, currency signs, arrows,
// geometric shapes and the replacement character.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF,
                                    0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF,
                                    0x25A0, 0x25FF, 0xFFFD, 0xFFFD, 0};

struct FontHolder {
    ImFontAtlas atlas;
    ImFont* font = nullptr;
    FontHolder() {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        std::error_code ec;
        // With the error code, a path that cannot be checked counts as absent instead of throwing,
        // and the built-in font takes over.
        if (std::filesystem::exists(kFontFile, ec))
            font = atlas.AddFontFromFileTTF(kFontFile, InterfaceFont::kBaseSize, &config,
                                            kGlyphRanges);
        if (!font) {
            Log::Warning(Concat("interface font ", kFontFile,
                                " not found (install fonts-dejavu-core); using the built-in one"));
            config.SizePixels = InterfaceFont::kBaseSize;
            font = atlas.AddFontDefault(&config);
        }
        // Building packs the glyphs and sets the white-pixel and line coordinates that
        // InterfacePainter copies, so it must come after the font is added.
        atlas.Build();
        atlas.SetTexID(InterfaceFont::kAtlasTexture);
    }
};

FontHolder& Holder() {
    static FontHolder holder;
    return holder;
}

}  // namespace

ImFontAtlas& InterfaceFont::Atlas() {
    return Holder().atlas;
}

ImFont& InterfaceFont::Font() {
    return *Holder().font;
}

}  // namespace waymark
