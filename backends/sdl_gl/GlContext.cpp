#include "sdl_gl/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "waymark/core/Log.h"

namespace waymark {

std::unique_ptr<GlContext> GlContext::Create(const Options& options, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<GlContext> {
        if (error) *error = Concat(what, ": ", SDL_GetError());
        return nullptr;
    };
    // A hint, not an override: SDL_VIDEODRIVER set by the user still wins.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::unique_ptr<GlContext> ctx(new GlContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    ctx->videoInitialised_ = true;
    // The driver stays loaded until the process ends, rather than going with the last context:
    // Mesa keeps a few allocations until exit, which leak checkers can then name and skip (see
    // DriverLeaks.cpp), and a run that takes several screenshots loads it once.
    static const bool driverPinned =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverPinned;

#ifdef __EMSCRIPTEN__
    // A page draws through WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No high-DPI drawable: pointer positions and the drawable then share one pixel size.
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    ctx->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!ctx->window_) return fail("cannot open a window");
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) return fail("cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(ctx->window_, static_cast<SDL_GLContext>(ctx->context_));
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = Concat("OpenGL 3.3 is needed, the driver offers ", epoxy_gl_version() / 10,
                            ".", epoxy_gl_version() % 10);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return ctx;
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlContext::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace waymark
