#pragma once
// Builds the interface's picture as a Dear ImGui draw list, on the CPU and without a window:
// rectangles, images and text in the DejaVu font. The OpenGL backend renders the list; headless
// runs and benchmarks can build it alone. Coordinates given to it are interface pixels (origin
// bottom-left, y up, the input system's screen size); it maps them to the target's pixels.

#include <cstdint>
#include <string_view>

#include "waymark/core/Math.h"
#include "waymark/reflect/TypeRegistry.h"

struct ImDrawList;
struct ImDrawData;
struct ImDrawListSharedData;

namespace waymark {

class ScreenRect;
class Texture;

/// How a text label places its lines in its rectangle.
enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
WAYMARK_ENUM_NAMES(TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                   {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                   {"LowerCenter", 7}, {"LowerRight", 8})

class InterfacePainter {
public:
    InterfacePainter();
    ~InterfacePainter();
    InterfacePainter(const InterfacePainter&) = delete;
    InterfacePainter& operator=(const InterfacePainter&) = delete;

    /// Starts a picture of `targetWidth` x `targetHeight` pixels of an interface laid out on a
    /// screen of `screen` pixels.
    void Begin(int targetWidth, int targetHeight, Vec2 screen);
    /// The finished picture, valid until the next Begin.
    ImDrawData& End();

    /// A filled rectangle; `rounding` (interface pixels) rounds its corners, half its shorter
    /// side makes a disc or a pill.
    void FillRect(Vec2 min, Vec2 max, Color color, float rounding = 0.f);
    void Frame(Vec2 min, Vec2 max, Color color, float thickness);
    void Image(const Texture& texture, Vec2 min, Vec2 max, Color color);
    /// UTF-8 text in the rectangle, wrapped at its width when `wrap` is set, in lines of `size`
    /// pixels.
    void Text(std::string_view text, Vec2 min, Vec2 max, Color color, float size,
              TextAlignment alignment, bool wrap);

    /// Marks where a graphic begins; EndGraphic applies the inline rotation and scale of `rect`
    /// and of its ancestors to everything painted since.
    void BeginGraphic();
    void EndGraphic(const ScreenRect& rect);
    /// Multiplies the alpha of everything painted until changed (the element's opacity).
    void SetOpacity(float opacity) { opacity_ = opacity; }

    int vertexCount() const;

private:
    Vec2 ToTarget(Vec2 p) const;
    uint32_t Pack(Color c) const;

    ImDrawListSharedData* shared_ = nullptr;
    ImDrawList* list_ = nullptr;
    ImDrawData* data_ = nullptr;
    ImDrawList* lists_[1] = {nullptr};
    Vec2 scale_{1.f};
    float targetHeight_ = 0.f;
    float opacity_ = 1.f;
    int graphicStart_ = 0;
};

}  // namespace waymark
