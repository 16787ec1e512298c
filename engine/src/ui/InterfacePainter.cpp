/*
 * Turns interface shapes, images and text into one ImGui draw list, without ImGui's windows. Begin
 * resets the list and sets the scale from interface units to target pixels, drawing calls append
 * vertices, and End returns the draw data. Callers bracket an element's drawing with BeginGraphic
 * and EndGraphic, which then rotates and scales the vertices added in between. Interface
 * coordinates have y up and target pixels y down, so positions pass through ToTarget.
 */
#include "waymark/ui/InterfacePainter.h"

#include "waymark/ui/InterfaceFont.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "waymark/render/Texture.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

InterfacePainter::InterfacePainter() {
    shared_ = new ImDrawListSharedData();
    ImFontAtlas& atlas = InterfaceFont::Atlas();
    // These shared values are normally filled by ImGui's own frame setup; here the painter
    // supplies them from the atlas.
    shared_->Font = &InterfaceFont::Font();
    shared_->FontSize = InterfaceFont::kBaseSize;
    shared_->TexUvWhitePixel = atlas.TexUvWhitePixel;
    shared_->TexUvLines = atlas.TexUvLines;
    shared_->InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                            ImDrawListFlags_AntiAliasedLinesUseTex;
    shared_->SetCircleTessellationMaxError(0.3f);
    list_ = new ImDrawList(shared_);
    data_ = new ImDrawData();
    lists_[0] = list_;
}

InterfacePainter::~InterfacePainter() {
    delete data_;
    // The list keeps a pointer to the shared data, so it goes first.
    delete list_;
    delete shared_;
}

void InterfacePainter::Begin(int targetWidth, int targetHeight, Vec2 screen) {
    scale_ = Vec2(screen.x > 0.f ? targetWidth / screen.x : 1.f,
                  screen.y > 0.f ? targetHeight / screen.y : 1.f);
    targetHeight_ = static_cast<float>(targetHeight);
    opacity_ = 1.f;
    // Must be set before PushClipRectFullScreen, which reads it.
    shared_->ClipRectFullscreen = ImVec4(0.f, 0.f, float(targetWidth), float(targetHeight));
    list_->_ResetForNewFrame();
    list_->PushClipRectFullScreen();
    list_->PushTextureID(InterfaceFont::kAtlasTexture);
    data_->Clear();
    data_->DisplayPos = ImVec2(0.f, 0.f);
    data_->DisplaySize = ImVec2(float(targetWidth), float(targetHeight));
    data_->FramebufferScale = ImVec2(1.f, 1.f);
}

ImDrawData& InterfacePainter::End() {
    data_->Valid = true;
    data_->CmdLists = lists_;
    // An empty frame submits no list at all. The returned data belongs to the painter and holds
    // until the next Begin.
    data_->CmdListsCount = list_->VtxBuffer.Size > 0 ? 1 : 0;
    data_->TotalVtxCount = list_->VtxBuffer.Size;
    data_->TotalIdxCount = list_->IdxBuffer.Size;
    return *data_;
}

int InterfacePainter::vertexCount() const {
    return list_->VtxBuffer.Size;
}

Vec2 InterfacePainter::ToTarget(Vec2 p) const {
    // On a 1920 x 1080 target with a 960 x 540 screen the scale is 2, so (100, 40) becomes (200,
    // 1080 - 80) = (200, 1000).
    return Vec2(p.x * scale_.x, targetHeight_ - p.y * scale_.y);
}

uint32_t InterfacePainter::Pack(Color c) const {
    // Opacities above 1 show as opaque and below 0 as transparent (fades may overshoot).
    const float a = std::clamp(c.a * opacity_, 0.f, 1.f);
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), a));
}

void InterfacePainter::FillRect(Vec2 min, Vec2 max, Color color, float rounding) {
    // Flipping y swaps top and bottom, so the target's upper-left corner comes from min.x and
    // max.y.
    const Vec2 a = ToTarget(Vec2(min.x, max.y)), b = ToTarget(Vec2(max.x, min.y));
    const float r = std::max(rounding, 0.f) * std::min(scale_.x, scale_.y);
    list_->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Pack(color), r);
}

void InterfacePainter::Frame(Vec2 min, Vec2 max, Color color, float thickness) {
    const Vec2 a = ToTarget(Vec2(min.x, max.y)), b = ToTarget(Vec2(max.x, min.y));
    // The thickness is in target pixels and is not scaled, unlike the rounding in FillRect.
    list_->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Pack(color), 0.f, 0, thickness);
}

void InterfacePainter::Image(const Texture& texture, Vec2 min, Vec2 max, Color color) {
    const Vec2 a = ToTarget(Vec2(min.x, max.y)), b = ToTarget(Vec2(max.x, min.y));
    // The texture's address serves as the texture ID, so the texture must outlive the drawing of
    // this frame's data.
    list_->AddImage(const_cast<Texture*>(&texture), ImVec2(a.x, a.y), ImVec2(b.x, b.y),
                    ImVec2(0, 0), ImVec2(1, 1), Pack(color));
}

void InterfacePainter::Text(std::string_view text, Vec2 min, Vec2 max, Color color, float size,
                            TextAlignment alignment, bool wrap) {
    if (text.empty() || size <= 0.f) return;
    const ImFont& font = InterfaceFont::Font();
    const float glyphScale = size / font.FontSize;
    const float width = max.x - min.x;
    // Lines are found first (so that the block can be aligned), kept in a fixed table.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    constexpr int kMaxLines = 64;
    Line lines[kMaxLines];
    int count = 0;
    const char* s = text.data();
    const char* const end = s + text.size();
    // Lines beyond the table's 64 are dropped.
    while (s < end && count < kMaxLines) {
        const char* nl = static_cast<const char*>(std::memchr(s, '\n', size_t(end - s)));
        const char* segEnd = nl ? nl : end;
        const char* lineEnd = segEnd;
        if (wrap && width > 0.f) {
            lineEnd = font.CalcWordWrapPositionA(glyphScale, s, segEnd, width);
            // Stepping one byte may land inside a UTF-8 character, so the loop below moves past
            // its continuation bytes, those of the form 10xxxxxx, to avoid splitting it.
            if (lineEnd <= s) lineEnd = s + 1;  // a word wider than the box still advances
            while (lineEnd < segEnd && (lineEnd[0] & 0xC0) == 0x80)
                ++lineEnd;
        }
        const char* visibleEnd = lineEnd;
        // Trailing blanks are left out of the measured width, or centred and right-aligned lines
        // would sit too far left.
        while (visibleEnd > s && (visibleEnd[-1] == ' ' || visibleEnd[-1] == '\r'))
            --visibleEnd;
        const float w = font.CalcTextSizeA(size, FLT_MAX, 0.f, s, visibleEnd).x;
        lines[count++] = {s, visibleEnd, w};
        s = lineEnd;
        if (s < segEnd) {
            while (s < segEnd && *s == ' ')
                ++s;
        }
        // Consumes the newline once its segment is used up. Two newlines in a row therefore give
        // an empty line, while one at the very end adds none.
        if (s == nl) ++s;
    }
    const int a = static_cast<int>(alignment);
    // Relies on the enum running row by row, left to right from the top: value 5 gives column 2
    // and row 1, right-aligned in the middle.
    const int column = a % 3, row = a / 3;
    const float blockHeight = size * count;
    float top = max.y;  // interface y of the first line's top
    // For a box from 0 to 100 and two lines of size 20, the top is (0 + 100 + 40) / 2 = 70, and
    // the block spans 70 to 30.
    if (row == 1) top = (min.y + max.y + blockHeight) * 0.5f;
    if (row == 2) top = min.y + blockHeight;
    const uint32_t col = Pack(color);
    for (int i = 0; i < count; ++i) {
        float x = min.x;
        if (column == 1) x = (min.x + max.x - lines[i].width) * 0.5f;
        if (column == 2) x = max.x - lines[i].width;
        const Vec2 p = ToTarget(Vec2(x, top - size * i));
        // Whole-pixel positions keep glyphs sharp. The glyph size follows the vertical scale
        // alone.
        list_->AddText(&font, size * scale_.y, ImVec2(std::floor(p.x), std::floor(p.y)), col,
                       lines[i].begin, lines[i].end);
    }
}

void InterfacePainter::BeginGraphic() {
    graphicStart_ = list_->VtxBuffer.Size;
}

void InterfacePainter::EndGraphic(const ScreenRect& rect) {
    const int end = list_->VtxBuffer.Size;
    // Applies the element's own transform first and then each ancestor's about that ancestor's
    // centre, so a turned parent carries its children round with it.
    for (const ScreenRect* r = &rect; r; r = r->parentRect()) {
        if (r->rotation == 0.f && r->scale == Vec2(1.f)) continue;
        const Vec2 c = ToTarget((r->min() + r->max()) * 0.5f);
        // Counter-clockwise on screen is clockwise in the target's y-down pixels.
        const float rad = glm::radians(-r->rotation);
        // For a rotation of 90, cs is 0 and sn is -1, so a vertex 10 pixels right of the centre
        // ends 10 pixels above it.
        const float cs = std::cos(rad), sn = std::sin(rad);
        for (int i = graphicStart_; i < end; ++i) {
            ImVec2& p = list_->VtxBuffer[i].pos;
            const float x = (p.x - c.x) * r->scale.x, y = (p.y - c.y) * r->scale.y;
            p.x = c.x + x * cs - y * sn;
            p.y = c.y + x * sn + y * cs;
        }
    }
}

}  // namespace waymark
