/*
 * Draws a world through one camera with OpenGL 3.3. Create builds the single shader program and
 * the interface painter; Draw then sets the frame's state and uniforms, sorts the renderers into
 * opaque and translucent items, draws both groups through DrawItem and finishes with the
 * interface. Meshes and textures are uploaded when first drawn, cached by id, refreshed when their
 * version changes and freed by Evict after long disuse. The GL context must be current for every
 * call, destruction included.
 */
#include "waymark/render/gl/GlRenderer.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"
#include "waymark/render/gl/GlInterfacePainter.h"

namespace waymark {

namespace {

// The attribute locations must match those Upload sets. Joint slots arrive as floats and are cast
// back to int, and the 64 matrices match the limit in DrawItem. Skinning comes before uModel, so
// joint matrices stay in object space.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
// Skinning: joint matrices in the renderer object's space (Renderer::jointMatrices).
uniform bool uSkinned;
uniform mat4 uJoints[64];
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uSkinned) {
        mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                    aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
        position = skin * position;
        normal = mat3(skin) * normal;
    }
    vNormal = uNormalMatrix * normal;
    vUv = aUv;
    gl_Position = uViewProj * (uModel * position);
}
)";

// Light is ambient plus diffuse, and the lightmap multiplies the result, sampled with the same
// coordinates as the texture. With base 0.5, ambient 0.2, light 1 and a diffuse term of 0.5, the
// result is 0.5 * 0.7 = 0.35; a lightmap value of 0.5 halves it to 0.175.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform bool uHasLightmap;
uniform sampler2D uLightmap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uHasTexture) base *= texture(uTexture, vUv);
    if (base.a < uAlphaCutoff) discard;
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    if (uHasLightmap) lit *= texture(uLightmap, vUv).rgb;
    fragColor = vec4(lit, base.a);
}
)";

// Drawn for a renderer without a material, so that the mistake shows.
constexpr Color kMissingMaterial{1.f, 0.f, 1.f, 1.f};
// Uploads not drawn for this many frames are freed.
constexpr uint64_t kEvictAfterFrames = 300;

// Returns 0 on failure, with the shader already deleted, so callers clean up only what they made
// before.
GLuint Compile(GLenum stage, const char* source, std::string* error) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = Concat("shader does not compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    r->program_ = glCreateProgram();
    glAttachShader(r->program_, vs);
    glAttachShader(r->program_, fs);
    glLinkProgram(r->program_);
    // Attached shaders are only marked for deletion here; GL keeps them until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(r->program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(r->program_, sizeof log, nullptr, log);
        if (error) *error = Concat("shaders do not link: ", log);
        // The destructor of r deletes the program, here and when the painter fails below.
        return nullptr;
    }
    const GLuint p = r->program_;
    // A uniform the linker dropped gives -1, and GL ignores values set at -1.
    r->uModel_ = glGetUniformLocation(p, "uModel");
    r->uViewProj_ = glGetUniformLocation(p, "uViewProj");
    r->uNormalMatrix_ = glGetUniformLocation(p, "uNormalMatrix");
    r->uColor_ = glGetUniformLocation(p, "uColor");
    r->uHasTexture_ = glGetUniformLocation(p, "uHasTexture");
    r->uTexture_ = glGetUniformLocation(p, "uTexture");
    r->uHasLightmap_ = glGetUniformLocation(p, "uHasLightmap");
    r->uLightmap_ = glGetUniformLocation(p, "uLightmap");
    r->uToLight_ = glGetUniformLocation(p, "uToLight");
    r->uLightColor_ = glGetUniformLocation(p, "uLightColor");
    r->uAmbient_ = glGetUniformLocation(p, "uAmbient");
    r->uSkinned_ = glGetUniformLocation(p, "uSkinned");
    r->uJoints_ = glGetUniformLocation(p, "uJoints");
    r->uAlphaCutoff_ = glGetUniformLocation(p, "uAlphaCutoff");
    r->interface_ = GlInterfacePainter::Create(error);
    if (!r->interface_) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (program_) glDeleteProgram(program_);
}

// Refills the same GL objects when the version differs, so a changed mesh must get a new version
// or the old shape stays on screen. Also stamps the entry as used, which keeps Evict away from it.
const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id];
    if (!g.vao || g.version != mesh.version) {
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        // Interleaved position, normal, texture coordinate, and for skinned meshes the joint
        // slots (as floats, exact far beyond 64) and their weights.
        const bool skinned = mesh.skinned() && mesh.joints.size() == mesh.positions.size();
        // Cleared but not freed, so later uploads reuse the room.
        scratch_.clear();
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3 p = mesh.positions[i];
            // The buffer needs all three attributes for each vertex, so a missing normal becomes
            // up and a missing texture coordinate becomes zero.
            const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : math::kUp;
            const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.f);
            scratch_.insert(scratch_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
            if (skinned) {
                const glm::u16vec4 j = mesh.joints[i];
                const Vec4 w = mesh.weights[i];
                scratch_.insert(scratch_.end(), {float(j.x), float(j.y), float(j.z), float(j.w),
                                                 w.x, w.y, w.z, w.w});
            }
        }
        // The vertex array records the element buffer and attribute pointers bound while it is
        // current, so it has to be bound before them.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                     scratch_.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        // 8 floats make 32 bytes per vertex, 16 make 64. Within a vertex the normal starts at byte
        // 12, the texture coordinate at 24, the joints at 32 and the weights at 48; the order in
        // scratch_ and these offsets must change together.
        const GLsizei stride = (skinned ? 16 : 8) * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        if (skinned) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(8 * sizeof(float)));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(12 * sizeof(float)));
        } else {
            // The same vertex array may have held a skinned version of this mesh; its old pointers
            // must not be read against the shorter buffer.
            glDisableVertexAttribArray(3);
            glDisableVertexAttribArray(4);
        }
        glBindVertexArray(0);
        g.count = static_cast<int32_t>(mesh.indices.size());
        g.version = mesh.version;
    }
    g.lastUsed = frame_;
    return &g;
}

// Returns 0 for an empty image, which DrawItem treats as having no texture. Otherwise works like
// the mesh upload, and leaves the texture bound on the active unit if it had to upload.
GLuint GlRenderer::Upload(const Texture& texture) {
    if (texture.image().empty()) return 0;
    GpuTexture& g = textures_[texture.id()];
    if (!g.id || g.version != texture.version()) {
        if (!g.id) glGenTextures(1, &g.id);
        const Image& img = texture.image();
        // Images are kept top row first; texture coordinate v = 0 is the bottom row.
        const size_t row = static_cast<size_t>(img.width) * 4;
        flipped_.resize(row * img.height);
        // In an image 4 rows high, y = 0 takes row 3 and y = 3 takes row 0.
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.rgba[row * (img.height - 1 - y)], row, &flipped_[row * y]);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Rows are packed without padding. A leftover alignment of 8 would expect 16 bytes for a
        // row of 3 pixels, which has 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, flipped_.data());
        // The mipmapped minifying filter needs the full chain, so it is rebuilt after each upload
        // of the base level.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        g.version = texture.version();
    }
    g.lastUsed = frame_;
    return g.id;
}

void GlRenderer::DrawEmpty(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Expects Draw to have made the program current and set the uniforms shared by the frame. Sets
// each per-object uniform every time, since values left by the previous item would otherwise carry
// over.
void GlRenderer::DrawItem(const Item& item, const RenderSystem& rs) {
    Renderer& r = *item.renderer;
    const GpuMesh* g = Upload(*item.mesh);
    const Mat4& model = r.transform().localToWorld();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
    // scale of (2, 1, 1) gives (0.5, 1, 1) for normals. The shader restores unit length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, &normalMatrix[0][0]);

    const Material* m = r.material();
    const Color c = m ? m->color : kMissingMaterial;
    glUniform4f(uColor_, c.r, c.g, c.b, c.a);
    // The shader discards alpha below the cutoff, so -1 turns the test off for every alpha of 0 or
    // more.
    glUniform1f(uAlphaCutoff_, m && m->alphaMode == AlphaMode::Mask ? m->alphaCutoff : -1.f);
    const bool skinned = item.mesh->skinned() && !r.jointMatrices.empty();
    glUniform1i(uSkinned_, skinned);
    if (skinned)
        glUniformMatrix4fv(uJoints_,
                           static_cast<GLsizei>(std::min<size_t>(r.jointMatrices.size(), 64)),
                           GL_FALSE, &r.jointMatrices[0][0][0]);
    // With no usable texture the material's plain color is drawn.
    GLuint tex = m && m->texture ? Upload(*m->texture) : 0;
    glUniform1i(uHasTexture_, tex != 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);

    // Null when the index is negative or past the current lightmaps, and the object is then lit
    // without one.
    const LightmapData* lm = rs.Lightmap(r.lightmapIndex);
    GLuint lmTex = lm && lm->lightmapColor ? Upload(*lm->lightmapColor) : 0;
    glUniform1i(uHasLightmap_, lmTex != 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lmTex);

    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
}

// Sets the GL state it depends on anew each frame instead of trusting what earlier drawing left.
// Goes through the whole renderer list, filtered by layer but not by the visibility RenderSystem
// works out.
void GlRenderer::Draw(World& world, const Camera& camera, int width, int height) {
    ++frame_;
    RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    glViewport(0, 0, width, height);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so depth writing must be on before the clear below.
    glDepthMask(GL_TRUE);
    // Front faces wind clockwise on screen (see Mesh.h).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // glUniform calls act on the current program, so this comes before all of them.
    glUseProgram(program_);
    const Mat4 viewProj = camera.viewProjectionMatrix();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    const SceneLighting light = rs.lighting();
    // The shader wants the direction towards the light and doesn't normalize it, so its length
    // would scale the diffuse term.
    const Vec3 toLight = -light.direction;
    glUniform3f(uToLight_, toLight.x, toLight.y, toLight.z);
    glUniform3f(uLightColor_, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(uAmbient_, light.ambient.r, light.ambient.g, light.ambient.b);
    // Texture units 0 and 1, the ones DrawItem binds the texture and the lightmap to.
    glUniform1i(uTexture_, 0);
    glUniform1i(uLightmap_, 1);

    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    // The lists keep their room between frames, but the pointers in them are meant for this call
    // only.
    opaque_.clear();
    translucent_.clear();
    for (Renderer* r : rs.renderers()) {
        if (!camera.cullingMask.Contains(r->object().layer()) || r->object().destroyPending())
            continue;
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Material* m = r->material();
        // Distance along the view direction to the middle of the box, not straight-line distance;
        // negative behind the camera.
        const float depth = glm::dot(r->bounds().center() - eye, forward);
        // Either a color alpha below 1 or Blend mode makes an item translucent. Transparency in
        // the texture alone does not: a Mask material with full color alpha stays opaque and
        // relies on the cutoff.
        const bool blend = m && (m->color.a < 1.f || m->alphaMode == AlphaMode::Blend);
        (blend ? translucent_ : opaque_).push_back({r, mesh, depth});
    }
    for (const Item& item : opaque_)
        DrawItem(item, rs);
    if (!translucent_.empty()) {
        // Farthest first, since blending mixes with what is already drawn: an item at depth 12
        // goes before one at depth 5.
        std::sort(translucent_.begin(), translucent_.end(),
                  [](const Item& a, const Item& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent items are still hidden by opaque ones in front, but don't write depth, so
        // they can't cut each other out.
        glDepthMask(GL_FALSE);
        for (const Item& item : translucent_)
            DrawItem(item, rs);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Unbound so that element buffer bindings made later can't alter the last mesh's vertex array.
    glBindVertexArray(0);
    if (interface_) interface_->Draw(world, width, height);
    // Runs after drawing, when everything used this frame already carries the current frame
    // number.
    if (frame_ % 60 == 0) Evict();
}

// Age counts frames passed to Draw; DrawEmpty doesn't advance it. As this runs every 60th frame,
// something last used in frame 100 survives the check at 360, where its age is 260, and is freed
// at 420, where it is 320. If drawn again later, it is simply uploaded again.
void GlRenderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            // erase returns the next entry, so the loop advances itself only when nothing was
            // removed.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace waymark
