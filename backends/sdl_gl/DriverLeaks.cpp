// Leak-checker suppressions for memory the OpenGL driver (Mesa and its LLVM back end) keeps until
// the process ends. Read only by sanitizer builds; the driver stays loaded to the end (see
// GlContext.cpp) so that its frames have names to match.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n";
}
