// The web build's stand-in for libepoxy: WebGL 2 through Emscripten's OpenGL ES 3.0 headers.
// The GL backend is written for desktop OpenGL 3.3 core; the few places where ES 3.0 differs are
// mapped here, so that the renderer's sources serve both builds:
//   - shaders: "#version 330 core" becomes "#version 300 es" with default precisions;
//   - sRGB: ES has no GL_FRAMEBUFFER_SRGB switch and a blit from an sRGB target to the page's
//     linear canvas would decode it again, so the scene target is stored as plain RGBA8 and the
//     renderer's colour shaders encode their output to sRGB themselves (what the desktop's
//     sRGB target does on write);
//   - glDrawBuffer, glClearDepth and the depth texture's type take their ES forms.
#pragma once

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#ifndef GL_FRAMEBUFFER_SRGB
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#endif

namespace waymark_gles {

// WebGL 2 offers what the renderer needs of OpenGL 3.3.
inline int GlVersion() {
    return 33;
}

inline void Enable(GLenum cap) {
    if (cap != GL_FRAMEBUFFER_SRGB) ::glEnable(cap);
}
inline void Disable(GLenum cap) {
    if (cap != GL_FRAMEBUFFER_SRGB) ::glDisable(cap);
}
inline void DrawBuffer(GLenum buffer) {
    ::glDrawBuffers(1, &buffer);
}
inline void ClearDepth(double depth) {
    ::glClearDepthf(static_cast<GLfloat>(depth));
}

inline void RenderbufferStorage(GLenum target, GLenum format, GLsizei w, GLsizei h) {
    ::glRenderbufferStorage(target, format == GL_SRGB8_ALPHA8 ? GL_RGBA8 : format, w, h);
}
inline void RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei w,
                                           GLsizei h) {
    ::glRenderbufferStorageMultisample(target, samples,
                                       format == GL_SRGB8_ALPHA8 ? GL_RGBA8 : format, w, h);
}

// ES 3.0 pairs a 24-bit depth format with unsigned ints only.
inline void TexImage3D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLsizei d,
                       GLint border, GLenum format, GLenum type, const void* pixels) {
    if (internal == GL_DEPTH_COMPONENT24 && type == GL_FLOAT) type = GL_UNSIGNED_INT;
    ::glTexImage3D(target, level, internal, w, h, d, border, format, type, pixels);
}

// Desktop GLSL 3.30 to GLSL ES 3.00. A fragment shader that writes `fragColor` draws into the
// scene target: its main is wrapped so that the colour leaves encoded to sRGB.
inline void ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings,
                         const GLint* lengths) {
    std::string all;
    for (GLsizei i = 0; i < count; ++i)
        all.append(strings[i], lengths && lengths[i] >= 0 ? static_cast<size_t>(lengths[i])
                                                          : std::strlen(strings[i]));
    const std::string desktop = "#version 330 core";
    const size_t at = all.find(desktop);
    GLint type = 0;
    ::glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    if (at != std::string::npos) {
        all.replace(at, desktop.size(),
                    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                    "precision highp sampler2DArrayShadow;\nprecision highp sampler2DArray;");
        const size_t main = all.find("void main()");
        if (type == GL_FRAGMENT_SHADER && main != std::string::npos &&
            all.find("out vec4 fragColor;") != std::string::npos) {
            all.replace(main, 11, "void waymarkMain()");
            all +=
                "\nvoid main() {\n"
                "    waymarkMain();\n"
                "    vec3 c = clamp(fragColor.rgb, 0.0, 1.0);\n"
                "    fragColor.rgb = mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055,\n"
                "                        step(0.0031308, c));\n"
                "}\n";
        }
    }
    const GLchar* text = all.c_str();
    ::glShaderSource(shader, 1, &text, nullptr);
}

}  // namespace waymark_gles

#define epoxy_gl_version waymark_gles::GlVersion
#define glEnable waymark_gles::Enable
#define glDisable waymark_gles::Disable
#define glDrawBuffer waymark_gles::DrawBuffer
#define glClearDepth waymark_gles::ClearDepth
#define glRenderbufferStorage waymark_gles::RenderbufferStorage
#define glRenderbufferStorageMultisample waymark_gles::RenderbufferStorageMultisample
#define glTexImage3D waymark_gles::TexImage3D
#define glShaderSource waymark_gles::ShaderSource
