#pragma once
// Draws the interface layer over a rendered frame: the InterfaceSystem's draw list, rendered by
// Dear ImGui's OpenGL3 backend, with the interface font and image textures uploaded here. The
// GL renderer calls it at the end of every frame it draws, so windows and screenshots show the
// same picture.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct ImDrawData;
struct ImGuiContext;

namespace waymark {

class Texture;
class World;

class GlInterfacePainter {
public:
    /// Needs a current OpenGL 3.3 context; nullptr with a message when the backend cannot start.
    static std::unique_ptr<GlInterfacePainter> Create(std::string* error);
    ~GlInterfacePainter();
    GlInterfacePainter(const GlInterfacePainter&) = delete;
    GlInterfacePainter& operator=(const GlInterfacePainter&) = delete;

    /// Draws the world's interface over the current target of `width` x `height` pixels;
    /// returns the draw calls made.
    uint32_t Draw(World& world, int width, int height);
    /// Draws a picture an InterfacePainter built (the console, the stats overlay) over the
    /// current target; returns the draw calls made.
    uint32_t Draw(ImDrawData& data);

private:
    GlInterfacePainter() = default;
    uint32_t Upload(const Texture& texture);

    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
    };
    ImGuiContext* context_ = nullptr;
    uint32_t fontTexture_ = 0;
    std::unordered_map<uint64_t, GpuTexture> textures_;
};

}  // namespace waymark
