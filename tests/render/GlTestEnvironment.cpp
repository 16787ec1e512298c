// The OpenGL driver of the test machine (Mesa) keeps some allocations until the process ends.
// Loading it once for the whole program keeps it loaded to the end, so the leak checker can name
// its frames, and the suppressions below then leave the driver's own memory out of the report.

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

class GlDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};

[[maybe_unused]] ::testing::Environment* const gGlDriver =
    ::testing::AddGlobalTestEnvironment(new GlDriverEnvironment);

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n";
}
