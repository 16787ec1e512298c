/*
 * Draws a world's main camera through the OpenGL renderer into a framebuffer of its own and reads
 * the pixels back as an image, which can go on to a PNG file. The factory opens the context first
 * and builds the renderer in it, and hands back an object only when both succeed. Each capture
 * makes that context current, fits the target to the render system's screen size, draws, then
 * copies the rows out. The target is kept between captures and rebuilt only when the size changes.
 */
#include "sdl_gl/OffscreenCapture.h"

#include <epoxy/gl.h>

#include "sdl_gl/GlContext.h"
#include "sdl_gl/GlRenderer.h"
#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

OffscreenCapture::OffscreenCapture() = default;

// The framebuffer and renderbuffers are plain GL names, deletable only while their context is
// current, so they and the renderer go before the context does. Without a context there is nothing
// to free, as when Create gave up at its first step.
OffscreenCapture::~OffscreenCapture() {
    if (context_) {
        context_->MakeCurrent();
        renderer_.reset();
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
}

std::unique_ptr<OffscreenCapture> OffscreenCapture::Create(std::string* error) {
    std::unique_ptr<OffscreenCapture> c(new OffscreenCapture());
    GlContext::Options options;
    options.title = "Waymark capture";
    // The size of the hidden window only; pictures take theirs from the framebuffer that
    // EnsureTarget makes.
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.offscreen = true;
    options.vsync = false;
    c->context_ = GlContext::Create(options, error);
    if (!c->context_) return nullptr;
    c->renderer_ = GlRenderer::Create(error);
    if (!c->renderer_) return nullptr;
    return c;
}

bool OffscreenCapture::EnsureTarget(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    // The GL names are made once. A new size only gives the same renderbuffers new storage.
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Remember the size only for a usable target, so that a failed one is tried again rather
    // than drawn into by the next capture.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width_ = complete ? width : 0;
    height_ = complete ? height : 0;
    return complete;
}

bool OffscreenCapture::Capture(World& world, Image& out, std::string* error) {
    Camera* camera = Camera::main(world);
    if (!camera) {
        if (error) *error = "no main camera (an active Camera on an object tagged \"MainCamera\")";
        return false;
    }
    const RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    const int w = rs.screenWidth(), h = rs.screenHeight();
    context_->MakeCurrent();
    if (!EnsureTarget(w, h)) {
        if (error) *error = Concat("cannot make a ", w, "x", h, " offscreen target");
        return false;
    }
    // Draw resolves onto whatever framebuffer is bound when it is called, and EnsureTarget binds
    // this one only when it builds it, not when it reuses it.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderer_->Draw(world, *camera, w, h);
    glFinish();
    out.width = w;
    out.height = h;
    // The cast comes first so that the whole product is computed in size_t rather than int.
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    std::vector<uint8_t> rows(out.rgba.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first; images are kept top row first.
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, output row 0 comes from read row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(&rows[row * (h - 1 - y)], row, &out.rgba[row * y]);
    // The view is opaque whatever the translucent materials left in the alpha channel.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return true;
}

bool OffscreenCapture::CaptureToPng(World& world, const std::filesystem::path& file,
                                    std::string* error) {
    // A failed capture stops here with its own message, before WritePng is reached.
    Image image;
    return Capture(world, image, error) && WritePng(image, file, error);
}

}  // namespace waymark
