#pragma once
// Renders what a world's main camera sees into an offscreen image, at the render system's
// screen size, with no display needed (SDL's offscreen driver): the screenshots of
// `waymark run --screenshot` and of tests.

#include <filesystem>
#include <memory>
#include <string>

#include "waymark/render/Texture.h"

namespace waymark {

class World;
class GlContext;
class GlRenderer;

class OffscreenCapture {
public:
    /// Opens a hidden context; nullptr with a message when the platform cannot.
    static std::unique_ptr<OffscreenCapture> Create(std::string* error);
    ~OffscreenCapture();

    /// The main camera's view of the world as it stands now; false with a message when the
    /// world has no main camera.
    bool Capture(World& world, Image& out, std::string* error);
    /// Capture() written to a PNG file.
    bool CaptureToPng(World& world, const std::filesystem::path& file, std::string* error);

private:
    OffscreenCapture();
    bool EnsureTarget(int width, int height);

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    uint32_t fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace waymark
