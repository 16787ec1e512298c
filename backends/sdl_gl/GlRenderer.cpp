/*
 * Draws a world through one camera into whichever framebuffer the caller has bound. Draw builds
 * the render queue, fills the shadow maps from it, paints sky, opaque, translucent, debug and
 * first-person items into an sRGB target of its own, then copies the picture to the caller's
 * framebuffer and lays the interface over it. Meshes and textures are uploaded on first use,
 * cached by id and version, stamped with the frame number and evicted when idle. The passes share
 * OpenGL state, so their order matters, and creation, drawing and destruction all need the context
 * current.
 */
#include "sdl_gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

#include "sdl_gl/GlInterfacePainter.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark {

namespace {

// Shared by the lit and the shadow programs, so that whatever moves vertices (skinning) moves
// them alike in both: a skinning block replaces ObjectPosition and ObjectNormal.
const char* kVertexCommon = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
// Skinning: joint matrices in the renderer object's space (Renderer::jointMatrices).
uniform bool uSkinned;
uniform mat4 uJoints[64];
mat4 Skin() {
    return aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
           aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
}
vec4 ObjectPosition() {
    return uSkinned ? Skin() * vec4(aPosition, 1.0) : vec4(aPosition, 1.0);
}
vec3 ObjectNormal() { return uSkinned ? mat3(Skin()) * aNormal : aNormal; }
)";

// Joined after kVertexCommon, which brings the version line, the attributes and the skinning. The
// normal leaves here at whatever length the matrices give it; the fragment shader normalizes it
// after interpolation.
const char* kLitVertex = R"(
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * ObjectPosition();
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * ObjectNormal();
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// uViewProj is the light's matrix here, not the camera's. Position goes through the same
// ObjectPosition as in the lit program, so a skinned mesh and its shadow take the same pose.
const char* kShadowVertex = R"(
void main() {
    gl_Position = uViewProj * (uModel * ObjectPosition());
}
)";

// Writes no colour: the shadow framebuffer has only a depth attachment, and depth is written
// without any help from the shader.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Light kind 0 is directional and has no falloff; kind 2 is a spot, with a cone and perhaps a
// shadow slot, where a negative slot means none. Falloff is (1 - (d/range)²)², so at half the
// range 0.5625 of the light is left, and at the full range none. The lightmap scales all the light
// gathered, ambient included, but not emission. Tone mapping follows exposure: 0.8 stays 0.8 and
// 1.0 becomes about 0.93. Fog is mixed in last, so its colour is not tone mapped.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform bool uHasNormalMap;
uniform sampler2D uNormalMap;
uniform bool uHasLightmap;
uniform sampler2D uLightmap;
uniform vec3 uAmbient;
uniform float uAlphaCutoff;
uniform bool uHasSun;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uCascadeCount;
uniform mat4 uCascadeMatrix[4];
uniform vec4 uCascadeSplit;
uniform vec4 uCascadeTexel;
uniform sampler2DArrayShadow uSunShadow;
uniform bool uReceiveShadows;
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec4 uLightColorType[8];
uniform vec4 uLightDirCos[8];
uniform vec4 uLightInnerShadow[8];
uniform mat4 uSpotMatrix[4];
uniform vec4 uSpotTexel;
uniform sampler2DArrayShadow uSpotShadow;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform float uExposure;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec2 uTiling;
uniform float uWorldTiling;
out vec4 fragColor;

// Where the textures are read: the mesh's coordinates repeated, or the world position seen
// along the axis the surface faces most (so that boxes of any size show the texture at one size).
vec2 TextureUv() {
    if (uWorldTiling <= 0.0) return vUv * uTiling;
    vec3 a = abs(vNormal);
    vec3 p = vWorldPos / uWorldTiling;
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return vec2(vNormal.x > 0.0 ? -p.z : p.z, p.y);
    return vec2(vNormal.z > 0.0 ? p.x : -p.x, p.y);
}

vec3 SurfaceNormal(vec2 uv) {
    vec3 n = normalize(vNormal);
    if (!uHasNormalMap) return n;
    // Tangent frame from screen-space derivatives, so meshes need no tangents. The cross
    // products run the other way round than in right-handed engines: the world is left-handed.
    vec3 dp1 = dFdx(vWorldPos), dp2 = dFdy(vWorldPos);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 dp2perp = cross(n, dp2), dp1perp = cross(dp1, n);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float len2 = max(dot(t, t), dot(b, b));
    if (len2 < 1e-20) return n;
    float s = inversesqrt(len2);
    vec3 m = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
    return normalize(mat3(t * s, b * s, n) * m);
}

// 3 x 3 taps, each a filtered 2 x 2 comparison: soft edges a few texels wide.
float Filtered(sampler2DArrayShadow map, float layer, vec3 uvz) {
    if (any(lessThan(uvz, vec3(0.0))) || any(greaterThan(uvz, vec3(1.0)))) return 1.0;
    vec2 step = 1.0 / vec2(textureSize(map, 0).xy);
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(map, vec4(uvz.xy + vec2(x, y) * step, layer, uvz.z));
    return sum / 9.0;
}

float SunShadow(vec3 n) {
    if (!uReceiveShadows || uCascadeCount == 0) return 1.0;
    float depth = dot(vWorldPos - uEye, uForward);
    int c = 0;
    while (c < uCascadeCount && depth > uCascadeSplit[c]) ++c;
    if (c >= uCascadeCount) return 1.0;
    // Pushing the point out along its normal by a texel or two keeps surfaces from shadowing
    // themselves (acne) without detaching shadows from their casters.
    vec4 s = uCascadeMatrix[c] * vec4(vWorldPos + n * uCascadeTexel[c] * 1.5, 1.0);
    // Fade out over the last tenth of the shadow distance rather than stop at a line.
    float last = uCascadeSplit[uCascadeCount - 1];
    float fade = smoothstep(last * 0.9, last, depth);
    return mix(Filtered(uSunShadow, float(c), s.xyz * 0.5 + 0.5), 1.0, fade);
}

float SpotShadow(int slot, vec3 n, float distance) {
    vec4 s = uSpotMatrix[slot] * vec4(vWorldPos + n * uSpotTexel[slot] * distance * 1.5, 1.0);
    if (s.w <= 0.0) return 1.0;
    return Filtered(uSpotShadow, float(slot), s.xyz / s.w * 0.5 + 0.5);
}

// Linear up to a knee, then a soft shoulder toward white: mid-tones stay as lit, highlights
// compress instead of clipping.
vec3 ToneMap(vec3 c) {
    const float knee = 0.8;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

void main() {
    vec4 base = uColor;
    vec2 uv = TextureUv();
    if (uHasTexture) base *= texture(uTexture, uv);
    if (base.a < uAlphaCutoff) discard;
    vec3 n = SurfaceNormal(uv);
    vec3 light = uAmbient;
    if (uHasSun) light += uSunColor * max(dot(n, uToSun), 0.0) * SunShadow(n);
    for (int i = 0; i < uLightCount; ++i) {
        vec4 colorType = uLightColorType[i];
        int type = int(colorType.w + 0.5);
        vec3 toLight;
        float reach = 1.0;
        if (type == 0) {
            toLight = -uLightDirCos[i].xyz;
        } else {
            vec3 d = uLightPosRange[i].xyz - vWorldPos;
            float distance = length(d);
            toLight = d / max(distance, 1e-4);
            float x = distance / uLightPosRange[i].w;
            reach = clamp(1.0 - x * x, 0.0, 1.0);
            reach *= reach;
            if (type == 2) {
                float along = dot(-toLight, uLightDirCos[i].xyz);
                reach *= smoothstep(uLightDirCos[i].w, uLightInnerShadow[i].x, along);
                int slot = int(uLightInnerShadow[i].y);
                if (slot >= 0 && uReceiveShadows && reach > 0.0)
                    reach *= SpotShadow(slot, n, distance);
            }
        }
        light += colorType.rgb * reach * max(dot(n, toLight), 0.0);
    }
    if (uHasLightmap) light *= texture(uLightmap, vUv).rgb;
    vec3 colour = ToneMap((base.rgb * light + uEmission) * uExposure);
    if (uFogMode != 0) {
        float distance = length(vWorldPos - uEye);
        float fog;
        if (uFogMode == 1)
            fog = uFogParams.y > uFogParams.x
                      ? clamp((distance - uFogParams.x) / (uFogParams.y - uFogParams.x), 0.0, 1.0)
                      : step(uFogParams.y, distance);
        else
            fog = 1.0 - exp(-uFogParams.z * distance);
        colour = mix(colour, uFogColor, fog);
    }
    fragColor = vec4(colour, base.a);
}
)";

// Debug shapes: colours arrive as sRGB bytes and are drawn as they are, unlit. A segment is one
// instance of six corners (two triangles) widened on screen, since core profiles promise no line
// wider than a pixel.
const char* kDebugColour = R"(#version 330 core
vec4 LinearColour(vec4 c) {
    vec3 low = c.rgb / 12.92, high = pow((c.rgb + 0.055) / 1.055, vec3(2.4));
    return vec4(mix(low, high, step(vec3(0.04045), c.rgb)), c.a);
}
// Clip z = A * depth + B and clip w = depth (uDepthAB); the world size of a pixel one unit
// ahead (uPixelSize).
uniform vec2 uDepthAB;
uniform float uPixelSize;
// Pulls a point's depth toward the eye by `pixels` of its own screen size, four times over: a
// shape lying on a surface seen at a slant (down to about 14 degrees) is then not cut by the
// nearer parts of the surface round it. Screen position and w stay as they are.
vec4 Nudge(vec4 p, float pixels) {
    float depth = p.w;
    float nearDepth = -uDepthAB.y / (uDepthAB.x + 1.0);
    float pull = min(pixels * 4.0 * uPixelSize * depth, max(depth - nearDepth, 0.0));
    p.z = (uDepthAB.x + uDepthAB.y / (depth - pull)) * depth;
    return p;
}
)";

// Corners 0, 1, 2 and 3, 4, 5 form the two triangles; `end` picks the from or to point and `side`
// the edge. Clipping example: with da = -1 and db = 3 the start moves a quarter of the way to the
// end, where z + w is 0. A segment wholly behind the near plane gets z = -2 with w = 1, outside
// the clip volume, so nothing is drawn. Offsets are in pixels: 2 pixels on an 800 pixel wide view
// are 2 / 400 = 0.005, times w to survive the perspective divide.
const char* kDebugLineVertex = R"(
layout(location = 0) in vec3 aFrom;
layout(location = 1) in vec3 aTo;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aWidth;
uniform mat4 uViewProj;
uniform vec2 uViewport;
out vec4 vColor;
void main() {
    int v = gl_VertexID % 6;
    float end = (v == 1 || v == 2 || v == 4) ? 1.0 : 0.0;
    float side = (v == 2 || v == 4 || v == 5) ? 1.0 : -1.0;
    vColor = LinearColour(aColor);
    vec4 a = uViewProj * vec4(aFrom, 1.0);
    vec4 b = uViewProj * vec4(aTo, 1.0);
    // Clipped at the near plane before widening: an end behind the eye has no place on screen.
    float da = a.z + a.w, db = b.z + b.w;
    if (da < 0.0 && db < 0.0) {
        gl_Position = vec4(0.0, 0.0, -2.0, 1.0);
        return;
    }
    if (da < 0.0) a = mix(a, b, da / (da - db));
    if (db < 0.0) b = mix(b, a, db / (db - da));
    vec2 halfScreen = uViewport * 0.5;
    vec2 along = b.xy / b.w * halfScreen - a.xy / a.w * halfScreen;
    float len = length(along);
    along = len > 1e-4 ? along / len : vec2(1.0, 0.0);
    vec2 across = vec2(-along.y, along.x);
    vec4 p = end > 0.5 ? b : a;
    // Square caps half a width long, so that the segments of a polyline meet at its corners.
    vec2 offset = (across * side + along * (end * 2.0 - 1.0)) * (aWidth * 0.5);
    p.xy += offset / halfScreen * p.w;
    gl_Position = Nudge(p, aWidth * 0.5 + 1.0);
}
)";

// Nudged by one pixel, while a line is nudged by half its width plus one, so an outline lying in
// the plane of its fill ends up in front of it.
const char* kDebugFillVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = LinearColour(aColor);
    gl_Position = Nudge(uViewProj * vec4(aPosition, 1.0), 1.0);
}
)";

// The colour was already turned into linear light per vertex, so the sRGB target encodes it back
// to the bytes that were given.
const char* kDebugFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The sky: one triangle over the whole screen, at the far plane; each pixel looks up its view
// direction in the gradient or the panorama. Colours arrive linear.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 w = uInvViewProj * vec4(p, 0.5, 1.0);
    vDirection = w.xyz / w.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Mode 2 reads the panorama; other modes draw the gradient, and only the gradient gets the sun's
// disc and glow. In the panorama straight ahead (+z) falls at u = 0.5 and +x at u = 0.75, with the
// horizon at v = 0.5. In the gradient the exponents below 1 gather the change near the horizon: at
// d.y = 0.5 the colour is already about two thirds of the way to the top colour.
const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform int uMode;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform sampler2D uPanorama;
uniform bool uHasSun;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c;
    if (uMode == 2) {
        // Lod 0: the seam where the angle wraps would otherwise pick the smallest mip.
        // The rows stop at the top and bottom texel centres: straight up is the top row, not
        // a blend with the bottom one that the wrap would bring.
        float rim = 0.5 / float(textureSize(uPanorama, 0).y);
        float v = clamp(asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5, rim, 1.0 - rim);
        c = textureLod(uPanorama, vec2(atan(d.x, d.z) / 6.2831853 + 0.5, v), 0.0).rgb;
    } else {
        c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uBottom, pow(-d.y, 0.4));
        if (uHasSun) {
            float s = max(dot(d, uToSun), 0.0);
            c += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 16.0) * 0.15);
        }
    }
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Drawn for a renderer without a material, so that the mistake shows.
constexpr Color kMissingMaterial{1.f, 0.f, 1.f, 1.f};
// Uploads not drawn for this many frames are freed.
constexpr uint64_t kEvictAfterFrames = 300;

// Returns 0 on failure, which is not a valid shader name, after deleting the shader and putting
// the compiler's log in `error`. The sources are joined in order into one text.
GLuint Compile(GLenum stage, const char* const* sources, int count, std::string* error) {
    GLuint s = glCreateShader(stage);
    // A null length array means each source ends at its own terminating zero.
    glShaderSource(s, count, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit, still zero-terminated.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = Concat("shader does not compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// `common` is the source the vertex part builds on: the mesh attributes, or the debug colours.
GLuint Link(const char* common, const char* vertexPart, const char* fragment, std::string* error) {
    // `common` must come first: it holds the #version line, which GLSL allows only at the start of
    // the text.
    const char* vs[] = {common, vertexPart};
    GLuint v = Compile(GL_VERTEX_SHADER, vs, 2, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, &fragment, 1, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached to the program, the shaders are only marked for deletion here and go when the
    // program does, so there is nothing to keep track of afterwards.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = Concat("shaders do not link: ", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Makes one depth texture array, a layer per cascade or per spot light, so the lit shader reaches
// all of them through a single sampler. Storage is allocated without contents; DrawShadowView
// clears a layer before it draws into it.
GLuint MakeShadowMaps(int size, int layers) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D_ARRAY, t);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, size, size, layers, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Linear filtering of a comparison texture blends four depth tests: the cheap half of PCF.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling through sampler2DArrayShadow needs the comparison mode. With LEQUAL a lookup gives
    // 1 where the tested depth is no farther than the stored one, which means lit.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return t;
}

}  // namespace

// Any step that fails returns nullptr, and the half-built renderer is destroyed on the way out.
// That works because names not yet made are 0, which the GL delete calls ignore.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->litProgram_ = Link(kVertexCommon, kLitVertex, kLitFragment, error);
    if (!r->litProgram_) return nullptr;
    r->shadowProgram_ = Link(kVertexCommon, kShadowVertex, kShadowFragment, error);
    if (!r->shadowProgram_) return nullptr;
    if (!r->CreateDebugPrograms(error)) return nullptr;
    if (!r->CreateSkyProgram(error)) return nullptr;

    const GLuint p = r->litProgram_;
    // A uniform that the linker dropped as unused gets location -1, and glUniform calls silently
    // ignore that, so no lookup is checked.
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    Lit& u = r->lit_;
    u.model = at("uModel");
    u.viewProj = at("uViewProj");
    u.normalMatrix = at("uNormalMatrix");
    u.color = at("uColor");
    u.emission = at("uEmission");
    u.hasTexture = at("uHasTexture");
    u.texture = at("uTexture");
    u.hasNormalMap = at("uHasNormalMap");
    u.normalMap = at("uNormalMap");
    u.hasLightmap = at("uHasLightmap");
    u.lightmap = at("uLightmap");
    u.ambient = at("uAmbient");
    u.hasSun = at("uHasSun");
    u.toSun = at("uToSun");
    u.sunColor = at("uSunColor");
    u.cascadeCount = at("uCascadeCount");
    u.cascadeMatrix = at("uCascadeMatrix");
    u.cascadeSplit = at("uCascadeSplit");
    u.cascadeTexel = at("uCascadeTexel");
    u.sunShadow = at("uSunShadow");
    u.receiveShadows = at("uReceiveShadows");
    u.lightCount = at("uLightCount");
    u.lightPosRange = at("uLightPosRange");
    u.lightColorType = at("uLightColorType");
    u.lightDirCos = at("uLightDirCos");
    u.lightInnerShadow = at("uLightInnerShadow");
    u.spotMatrix = at("uSpotMatrix");
    u.spotTexel = at("uSpotTexel");
    u.spotShadow = at("uSpotShadow");
    u.fogMode = at("uFogMode");
    u.fogColor = at("uFogColor");
    u.fogParams = at("uFogParams");
    u.exposure = at("uExposure");
    u.eye = at("uEye");
    u.forward = at("uForward");
    u.skinned = at("uSkinned");
    u.joints = at("uJoints");
    u.alphaCutoff = at("uAlphaCutoff");
    u.tiling = at("uTiling");
    u.worldTiling = at("uWorldTiling");
    // The shadow program has its own locations: those of the lit program mean nothing in it, even
    // for uniforms of the same name.
    r->shadowModel_ = glGetUniformLocation(r->shadowProgram_, "uModel");
    r->shadowViewProj_ = glGetUniformLocation(r->shadowProgram_, "uViewProj");
    r->shadowSkinned_ = glGetUniformLocation(r->shadowProgram_, "uSkinned");
    r->shadowJoints_ = glGetUniformLocation(r->shadowProgram_, "uJoints");

    // The number of layers comes from the queue's limits, so every cascade and spot shadow the
    // queue may hold has a layer. The sizes here must match those passed to queue_.Build and
    // DrawShadowView.
    r->sunShadowMaps_ = MakeShadowMaps(kCascadeMapSize, RenderQueue::kMaxCascades);
    r->spotShadowMaps_ = MakeShadowMaps(kSpotMapSize, RenderQueue::kMaxSpotShadows);
    // One framebuffer serves all shadow views; DrawShadowView attaches a different layer to it
    // each time.
    glGenFramebuffers(1, &r->shadowFbo_);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // At least 1, because EnsureSceneTarget clamps to the range from 1 to this value, and
    // std::clamp needs the upper bound not to be below the lower.
    r->maxSamples_ = std::max(maxSamples, 1);
    r->interface_ = GlInterfacePainter::Create(error);
    if (!r->interface_) return nullptr;
    return r;
}

// The context that made these objects must be current. Targets and buffers that were never created
// are 0 and are skipped by GL.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    const GLuint framebuffers[] = {shadowFbo_, sceneFbo_, resolveFbo_};
    glDeleteFramebuffers(3, framebuffers);
    const GLuint renderbuffers[] = {sceneColour_, sceneDepth_, resolveColour_};
    glDeleteRenderbuffers(3, renderbuffers);
    const GLuint maps[] = {sunShadowMaps_, spotShadowMaps_};
    glDeleteTextures(2, maps);
    const GLuint debugArrays[] = {debugLineVao_, debugFillVao_};
    glDeleteVertexArrays(2, debugArrays);
    const GLuint debugBuffers[] = {debugLineVbo_, debugFillVbo_};
    glDeleteBuffers(2, debugBuffers);
    if (debugLineProgram_) glDeleteProgram(debugLineProgram_);
    if (debugFillProgram_) glDeleteProgram(debugFillProgram_);
    if (litProgram_) glDeleteProgram(litProgram_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (shadowProgram_) glDeleteProgram(shadowProgram_);
}

// The vertex shader needs nothing from the shared mesh source, so only a version line goes in
// front of it.
bool GlRenderer::CreateSkyProgram(std::string* error) {
    skyProgram_ = Link("#version 330 core\n", kSkyVertex, kSkyFragment, error);
    if (!skyProgram_) return false;
    auto at = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    skyInvViewProj_ = at("uInvViewProj");
    skyEye_ = at("uEye");
    skyMode_ = at("uMode");
    skyTop_ = at("uTop");
    skyHorizon_ = at("uHorizon");
    skyBottom_ = at("uBottom");
    skyTexture_ = at("uPanorama");
    skyHasSun_ = at("uHasSun");
    skyToSun_ = at("uToSun");
    skySunColor_ = at("uSunColor");
    // An empty vertex array: the shader builds its triangle from gl_VertexID, but a core profile
    // refuses to draw with no vertex array bound.
    glGenVertexArrays(1, &skyVao_);
    return true;
}

// Runs after the clear and before any geometry. It leaves depth testing and face culling off, and
// Draw switches both on again before the lit pass.
void GlRenderer::DrawSky(const Camera& camera) {
    GLuint panorama = 0;
    // Done before the texture unit is chosen, since a fresh upload changes the binding of
    // whichever unit is active. An empty image gives 0, the same as no panorama.
    if (camera.sky == CameraSky::Texture && camera.skyTexture)
        panorama = Upload(*camera.skyTexture, true);
    glUseProgram(skyProgram_);
    // The shader takes screen corners back into the world with this and subtracts the eye, which
    // yields the view direction for each pixel.
    const Mat4 inverse = glm::inverse(camera.viewProjectionMatrix());
    glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, &inverse[0][0]);
    const Vec3 eye = camera.transform().position();
    glUniform3f(skyEye_, eye.x, eye.y, eye.z);
    // A texture sky without its image falls back to the gradient, so the mistake still shows a sky.
    glUniform1i(skyMode_, panorama ? 2 : 1);
    // The camera's colours are sRGB. They are converted before the shader blends them, so the
    // gradient is mixed in linear light.
    const Vec3 top = SrgbToLinear(camera.skyTopColor),
               horizon = SrgbToLinear(camera.skyHorizonColor),
               bottom = SrgbToLinear(camera.skyBottomColor);
    glUniform3f(skyTop_, top.x, top.y, top.z);
    glUniform3f(skyHorizon_, horizon.x, horizon.y, horizon.z);
    glUniform3f(skyBottom_, bottom.x, bottom.y, bottom.z);
    glUniform1i(skyHasSun_, queue_.hasSun);
    // sunDirection is the way the light travels; the shader wants the way toward the sun, hence
    // the minus signs.
    glUniform3f(skyToSun_, -queue_.sunDirection.x, -queue_.sunDirection.y, -queue_.sunDirection.z);
    glUniform3f(skySunColor_, queue_.sunColor.x, queue_.sunColor.y, queue_.sunColor.z);
    glUniform1i(skyTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, panorama);
    // Neither tested nor written, the sky leaves the cleared depth of 1.0 in place and geometry at
    // any distance in view covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    // Depth writes must be back on for the opaque items that follow; glClear obeys this mask as
    // well.
    glDepthMask(GL_TRUE);
}

// Builds the line and the fill program together with a vertex array and a streaming buffer for
// each. Slot 0 of the paired location arrays belongs to lines and slot 1 to fills, the order
// DrawDebug relies on.
bool GlRenderer::CreateDebugPrograms(std::string* error) {
    debugLineProgram_ = Link(kDebugColour, kDebugLineVertex, kDebugFragment, error);
    if (!debugLineProgram_) return false;
    debugFillProgram_ = Link(kDebugColour, kDebugFillVertex, kDebugFragment, error);
    if (!debugFillProgram_) return false;
    debugLineViewProj_ = glGetUniformLocation(debugLineProgram_, "uViewProj");
    debugLineViewport_ = glGetUniformLocation(debugLineProgram_, "uViewport");
    debugFillViewProj_ = glGetUniformLocation(debugFillProgram_, "uViewProj");
    for (int i = 0; i < 2; ++i) {
        const GLuint program = i == 0 ? debugLineProgram_ : debugFillProgram_;
        debugDepthAB_[i] = glGetUniformLocation(program, "uDepthAB");
        debugPixelSize_[i] = glGetUniformLocation(program, "uPixelSize");
    }

    // One instance per segment: its fields are the attributes of all six corners.
    glGenVertexArrays(1, &debugLineVao_);
    glGenBuffers(1, &debugLineVbo_);
    glBindVertexArray(debugLineVao_);
    // glVertexAttribPointer records the buffer bound at the time of the call. The vertex array
    // therefore keeps pointing at this buffer when Stream later gives it a new store under the
    // same name.
    glBindBuffer(GL_ARRAY_BUFFER, debugLineVbo_);
    constexpr GLsizei kSegment = sizeof(DebugSegment);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kSegment,
                          reinterpret_cast<void*>(offsetof(DebugSegment, from)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kSegment,
                          reinterpret_cast<void*>(offsetof(DebugSegment, to)));
    // Four bytes read as normalized values, so 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kSegment,
                          reinterpret_cast<void*>(offsetof(DebugSegment, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kSegment,
                          reinterpret_cast<void*>(offsetof(DebugSegment, width)));
    // A divisor of 1 moves on one segment per instance; without it the six corners would each read
    // a different segment.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribDivisor(i, 1);

    // Fills are plain triangle lists, so their attributes advance per vertex and need no divisor.
    glGenVertexArrays(1, &debugFillVao_);
    glGenBuffers(1, &debugFillVbo_);
    glBindVertexArray(debugFillVao_);
    glBindBuffer(GL_ARRAY_BUFFER, debugFillVbo_);
    constexpr GLsizei kCorner = sizeof(DebugFillVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kCorner,
                          reinterpret_cast<void*>(offsetof(DebugFillVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kCorner,
                          reinterpret_cast<void*>(offsetof(DebugFillVertex, rgba)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Leaves `buffer` bound and its first `bytes` filled. `capacity` belongs to the caller, one per
// buffer, and must start at 0 or at the buffer's real size.
void GlRenderer::Stream(uint32_t buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Grows at least twofold and never shrinks: from 1000 bytes, a need of 1200 gives 2000 and a
    // need of 5000 gives 5000. Slowly growing debug output thus changes the size only now and
    // then.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // A fresh store each time (orphaning) so that the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Draws two passes, first the shapes the scene can hide, then those shown on top of it, and in
// each the fills before the lines so that outlines stay visible. With nothing to draw it returns
// before touching any state.
void GlRenderer::DrawDebug(const DebugLines& lines, const Camera& camera, int width, int height) {
    if (lines.empty()) return;
    const Mat4 viewProj = camera.viewProjectionMatrix();
    const Mat4 projection = camera.projectionMatrix();
    // The height in world units of one pixel at distance 1. With a 90 degree vertical field of
    // view projection[1][1] is 1, so at 720 pixels it is 2 / 720, about 0.0028. The max avoids a
    // division by zero.
    const float pixelSize = 2.f / (projection[1][1] * static_cast<float>(std::max(height, 1)));
    for (int i = 0; i < 2; ++i) {
        glUseProgram(i == 0 ? debugLineProgram_ : debugFillProgram_);
        // The matrix is indexed column first, so these are the two terms that turn view depth into
        // clip z; Nudge works back from them to the near plane.
        glUniform2f(debugDepthAB_[i], projection[2][2], projection[3][2]);
        glUniform1f(debugPixelSize_[i], pixelSize);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Debug shapes do not write depth, so they do not hide one another; within a pass, later ones
    // simply blend over earlier ones.
    glDepthMask(GL_FALSE);
    for (bool onTop : {false, true}) {
        if (onTop) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            // LEQUAL also accepts a shape at exactly the depth of the surface it lies on.
            glDepthFunc(GL_LEQUAL);
        }
        const auto& fills = lines.fills(onTop);
        if (!fills.empty()) {
            glUseProgram(debugFillProgram_);
            glUniformMatrix4fv(debugFillViewProj_, 1, GL_FALSE, &viewProj[0][0]);
            Stream(debugFillVbo_, debugFillBytes_, fills.data(),
                   fills.size() * sizeof(DebugFillVertex));
            glBindVertexArray(debugFillVao_);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fills.size()));
            ++drawCalls_;
        }
        const auto& segments = lines.segments(onTop);
        if (!segments.empty()) {
            glUseProgram(debugLineProgram_);
            glUniformMatrix4fv(debugLineViewProj_, 1, GL_FALSE, &viewProj[0][0]);
            glUniform2f(debugLineViewport_, static_cast<float>(width), static_cast<float>(height));
            Stream(debugLineVbo_, debugLineBytes_, segments.data(),
                   segments.size() * sizeof(DebugSegment));
            glBindVertexArray(debugLineVao_);
            // Six corners per instance, one instance per segment; the corners have no data of
            // their own and are told apart by gl_VertexID.
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(segments.size()));
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Puts back what Draw set up for lit items: LESS testing, depth writes, no blending and
    // culling on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Returns the cached GPU copy and rebuilds it when the mesh's version has moved on. The pointer is
// into the cache, from which Evict erases entries, so it is for use within the current frame only.
const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id];
    if (!g.vao || g.version != mesh.version) {
        // Names are created once per entry and reused for later versions; only the contents are
        // replaced.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        // Interleaved position, normal, texture coordinate, and for skinned meshes the joint
        // slots (as floats, exact far beyond 64) and their weights.
        const bool skinned = mesh.skinned() && mesh.joints.size() == mesh.positions.size();
        // scratch_ is a member so that its memory is reused from one upload to the next.
        scratch_.clear();
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3 p = mesh.positions[i];
            // Missing data does not stop the upload: a vertex without a normal gets straight up,
            // one without texture coordinates gets 0, 0. The shorter arrays are never read past
            // their end.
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
        // The vertex array has to be bound before the index buffer, because the index buffer
        // binding is stored in it; drawing later binds only the vertex array.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                     scratch_.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        // 16 floats (64 bytes) per vertex when skinned, 8 (32 bytes) otherwise. The attribute
        // offsets below must follow the order in which scratch_ was filled.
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
            // The same vertex array may have held a skinned version of this mesh, whose joint and
            // weight attributes would otherwise stay enabled with offsets that no longer fit the
            // data.
            glDisableVertexAttribArray(3);
            glDisableVertexAttribArray(4);
        }
        glBindVertexArray(0);
        g.count = static_cast<int32_t>(mesh.indices.size());
        g.version = mesh.version;
    }
    // Stamped on cached calls too, and shadow passes count as use, so a mesh that only casts a
    // shadow stays uploaded.
    g.lastUsed = frame_;
    return &g;
}

// Returns 0 for an empty image, which callers take to mean no texture. Both ids of the cache are
// derived from one: texture 5 is stored under 10 as plain data and under 11 as colour.
GLuint GlRenderer::Upload(const Texture& texture, bool srgb) {
    if (texture.image().empty()) return 0;
    // Colour images are sRGB (the GPU turns them into linear light as it samples them); normal
    // maps hold directions and are read as they are. One texture may be uploaded both ways.
    GpuTexture& g = textures_[texture.id() * 2 + (srgb ? 1 : 0)];
    if (!g.id || g.version != texture.version()) {
        if (!g.id) glGenTextures(1, &g.id);
        const Image& img = texture.image();
        // Images are kept top row first; texture coordinate v = 0 is the bottom row.
        const size_t row = static_cast<size_t>(img.width) * 4;
        // With 3 rows, row 2 of the image is copied to row 0, row 1 stays in the middle and row 0
        // goes last. The buffer is a member and is reused between uploads.
        flipped_.resize(row * img.height);
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.rgba[row * (img.height - 1 - y)], row, &flipped_[row * y]);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, img.width, img.height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, flipped_.data());
        // Has to follow glTexImage2D, since the smaller levels are computed from level 0, and the
        // minifying filter set next reads them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Repeats in both directions because material tiling and world tiling give coordinates
        // well outside 0 to 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        g.version = texture.version();
    }
    g.lastUsed = frame_;
    return g.id;
}

// Makes or resizes the offscreen target and returns false if the driver cannot provide it. It
// changes the framebuffer binding when it rebuilds, so Draw reads the caller's binding before
// calling it.
bool GlRenderer::EnsureSceneTarget(int width, int height, int samples) {
    // A request above the driver's limit is lowered to it, and 0 or less becomes 1. The comparison
    // below uses the clamped number, so an excessive setting does not rebuild the target every
    // frame.
    samples = std::clamp(samples, 1, maxSamples_);
    if (sceneFbo_ && width == targetWidth_ && height == targetHeight_ && samples == samples_)
        return true;
    // Only the names are made once. The storage calls below replace the old contents under the
    // same names on every change of size or sample count.
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColour_);
        glGenRenderbuffers(1, &sceneDepth_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveColour_);
    }
    // sRGB storage: shaders write linear light, blending happens in linear light, and the
    // stored values are what a display expects.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
    // GL takes 0 here as ordinary single-sample storage. Colour and depth must have the same
    // sample count for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_SRGB8_ALPHA8,
                                     width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The resolve copy is sized only when multisampling is on. After a change to 1 sample the old
    // one stays allocated, and Draw then reads sceneFbo_ directly.
    if (samples > 1) {
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_SRGB8_ALPHA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColour_);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Remember the size only for a usable target, so that a failed one is made again next frame.
    targetWidth_ = complete ? width : 0;
    targetHeight_ = complete ? height : 0;
    // 0 after a failure, which a clamped request can never equal, so the early return above cannot
    // accept a broken target.
    samples_ = complete ? samples : 0;
    return complete;
}

// Stands in for a whole frame when the scene target is unusable: the caller's framebuffer turns
// black and the call count is 0, with no interface drawn.
void GlRenderer::DrawEmpty(int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Expects DrawShadows to have bound the shadow framebuffer and program and set the depth state.
// `size` must be the size of the given texture array, as it becomes the viewport.
void GlRenderer::DrawShadowView(const ShadowView& view, GLuint texture, int layer, int size) {
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture, 0, layer);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &view.viewProj[0][0]);
    for (uint32_t i = 0; i < view.casterCount; ++i) {
        // Two steps: the view owns a run of casterIndices, and each entry there picks a caster.
        // With firstCaster 10 and casterCount 3, entries 10 to 12 are drawn, and the same caster
        // can appear in the runs of several views.
        const ShadowCaster& c = queue_.casters[queue_.casterIndices[view.firstCaster + i]];
        const GpuMesh* g = Upload(*c.mesh);
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE,
                           &c.renderer->transform().localToWorld()[0][0]);
        SetSkinning(*c.renderer, *c.mesh, shadowSkinned_, shadowJoints_);
        // Bound after Upload, which leaves no vertex array bound when it has had to send the mesh.
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
}

// Fills one layer per cascade and per spot shadow, in queue order, so the index in the queue is
// also the layer the lit shader samples. It leaves its own framebuffer bound and culling off; Draw
// sets both again.
void GlRenderer::DrawShadows() {
    // Old map contents may remain: with a cascade count of 0 the lit shader does not look at the
    // sun's maps.
    if (queue_.cascades.empty() && queue_.spotShadows.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    // With no colour attachment, drawing and reading colour are turned off; desktop OpenGL 3.3 may
    // otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glUseProgram(shadowProgram_);
    glEnable(GL_DEPTH_TEST);
    // glClear skips the depth buffer while depth writes are off, so this has to come before the
    // views are cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces: open meshes (planes, level triangles) cast too. The slope-scaled offset keeps
    // lit surfaces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    for (size_t i = 0; i < queue_.cascades.size(); ++i)
        DrawShadowView(queue_.cascades[i], sunShadowMaps_, static_cast<int>(i), kCascadeMapSize);
    for (size_t i = 0; i < queue_.spotShadows.size(); ++i)
        DrawShadowView(queue_.spotShadows[i], spotShadowMaps_, static_cast<int>(i), kSpotMapSize);
    // Left on, the offset would also push back the surfaces of the lit pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets what stays the same for all items of a frame. Uniforms go to the current program, so
// litProgram_ must be in use; they stay with that program, which is why the first-person pass can
// return to it without calling this again.
void GlRenderer::SetFrameUniforms(const Camera& camera) {
    const Lit& u = lit_;
    const Mat4 viewProj = camera.viewProjectionMatrix();
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    const RenderQueue& q = queue_;
    glUniform3f(u.ambient, q.ambient.x, q.ambient.y, q.ambient.z);
    glUniform1i(u.hasSun, q.hasSun);
    glUniform3f(u.toSun, -q.sunDirection.x, -q.sunDirection.y, -q.sunDirection.z);
    glUniform3f(u.sunColor, q.sunColor.x, q.sunColor.y, q.sunColor.z);

    const int cascades = static_cast<int>(q.cascades.size());
    glUniform1i(u.cascadeCount, cascades);
    // One array serves both kinds of matrix in turn, hence the larger limit. The vec4 uniforms and
    // the four-element arrays here and in the shader allow at most four cascades and four spot
    // shadows, so neither limit can be raised alone.
    Mat4 matrices[std::max(RenderQueue::kMaxSpotShadows, RenderQueue::kMaxCascades)];
    float splits[4] = {}, texels[4] = {};
    for (int i = 0; i < cascades; ++i) {
        matrices[i] = q.cascades[i].viewProj;
        splits[i] = q.cascades[i].splitFar;
        texels[i] = q.cascades[i].texelSize;
    }
    // With no cascades the matrices hold nothing yet, so they are not sent.
    if (cascades) glUniformMatrix4fv(u.cascadeMatrix, cascades, GL_FALSE, &matrices[0][0][0]);
    glUniform4fv(u.cascadeSplit, 1, splits);
    glUniform4fv(u.cascadeTexel, 1, texels);
    const int spots = static_cast<int>(q.spotShadows.size());
    // Overwrites the cascade values, which have been sent by now; entries past the last spot keep
    // what was there.
    for (int i = 0; i < spots; ++i) {
        matrices[i] = q.spotShadows[i].viewProj;
        texels[i] = q.spotShadows[i].texelSize;
    }
    if (spots) glUniformMatrix4fv(u.spotMatrix, spots, GL_FALSE, &matrices[0][0][0]);
    glUniform4fv(u.spotTexel, 1, texels);

    // Sent as a number: the shader takes 0 as no fog, 1 as linear between start and end, and
    // anything else as exponential by density.
    glUniform1i(u.fogMode, static_cast<int>(q.fogMode));
    glUniform3f(u.fogColor, q.fogColor.x, q.fogColor.y, q.fogColor.z);
    glUniform3f(u.fogParams, q.fogStart, q.fogEnd, q.fogDensity);
    glUniform1f(u.exposure, q.exposure);
    glUniform3f(u.eye, q.eye.x, q.eye.y, q.eye.z);
    glUniform3f(u.forward, q.forward.x, q.forward.y, q.forward.z);

    // Each sampler gets a unit of its own. Samplers of different types, such as a plain and a
    // shadow array sampler, may not share a unit in one draw.
    glUniform1i(u.texture, 0);
    glUniform1i(u.lightmap, 1);
    glUniform1i(u.normalMap, 2);
    glUniform1i(u.sunShadow, 3);
    glUniform1i(u.spotShadow, 4);
    // Bound once for the frame. Items bind only plain 2D textures, a separate binding point from
    // arrays, so these two stay in place.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D_ARRAY, sunShadowMaps_);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D_ARRAY, spotShadowMaps_);
}

// Draws one item with one call. Uniforms keep their values from item to item, so each of them is
// set every time, also for an item that has no material, texture, lightmap or lights.
void GlRenderer::DrawItem(const waymark::DrawItem& item, const RenderSystem& rs) {
    const Lit& u = lit_;
    Renderer& r = *item.renderer;
    const GpuMesh* g = Upload(*item.mesh);
    const Mat4& model = r.transform().localToWorld();
    // The inverse transpose keeps normals at right angles to stretched surfaces. Scaled by 2 along
    // x, a slope with normal (1, 1, 0) gets (0.5, 1, 0), where the plain matrix would give (2, 1,
    // 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);

    const Material* m = item.material;
    const Color c = m ? m->color : kMissingMaterial;
    // Alpha is coverage rather than light, so it is passed on without conversion.
    glUniform4f(u.color, SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a);
    const Vec3 e = m ? SrgbToLinear(m->emission) : Vec3(0.f);
    glUniform3f(u.emission, e.x, e.y, e.z);
    const GLuint tex = m && m->texture ? Upload(*m->texture, true) : 0;
    glUniform1i(u.hasTexture, tex != 0);
    // Outside Mask mode the cutoff is -1. An alpha of 0 or more is never below that, so no pixel
    // is discarded.
    glUniform1f(u.alphaCutoff, m && m->alphaMode == AlphaMode::Mask ? m->alphaCutoff : -1.f);
    glUniform2f(u.tiling, m ? m->tiling.x : 1.f, m ? m->tiling.y : 1.f);
    // 0 makes the shader use the mesh's own texture coordinates times the tiling.
    glUniform1f(u.worldTiling, m ? m->worldTiling : 0.f);
    SetSkinning(r, *item.mesh, u.skinned, u.joints);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    const GLuint normals = m && m->normalMap ? Upload(*m->normalMap, false) : 0;
    glUniform1i(u.hasNormalMap, normals != 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, normals);

    // There may be no lightmap for this index, or one without a colour image; both end as 0 and
    // switch the lightmap off in the shader.
    const LightmapData* lm = rs.Lightmap(r.lightmapIndex);
    const GLuint lmTex = lm && lm->lightmapColor ? Upload(*lm->lightmapColor, true) : 0;
    glUniform1i(u.hasLightmap, lmTex != 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lmTex);

    glUniform1i(u.receiveShadows, item.receiveShadows);
    // Packed four floats to a light to match the vec4 arrays of the shader, which have room for
    // eight lights; kMaxLights must not go above that.
    float posRange[DrawItem::kMaxLights * 4], colorType[DrawItem::kMaxLights * 4],
        dirCos[DrawItem::kMaxLights * 4], innerShadow[DrawItem::kMaxLights * 4];
    for (int i = 0; i < item.lightCount; ++i) {
        // The item holds indices into the frame's light list, chosen when the queue was built, so
        // each item can have its own lights.
        const FrameLight& l = queue_.lights[item.lights[i]];
        const float pr[4] = {l.position.x, l.position.y, l.position.z, l.range};
        // The kind travels as a float in the fourth component; the shader adds 0.5 before cutting
        // it to an integer, so a small error cannot turn 2 into 1.
        const float ct[4] = {l.color.x, l.color.y, l.color.z, static_cast<float>(l.kind)};
        const float dc[4] = {l.direction.x, l.direction.y, l.direction.z, l.cosOuter};
        // The shadow slot shares a vector with the inner cone; the last two components are unused.
        const float is[4] = {l.cosInner, static_cast<float>(l.shadow), 0.f, 0.f};
        std::copy_n(pr, 4, &posRange[i * 4]);
        std::copy_n(ct, 4, &colorType[i * 4]);
        std::copy_n(dc, 4, &dirCos[i * 4]);
        std::copy_n(is, 4, &innerShadow[i * 4]);
    }
    glUniform1i(u.lightCount, item.lightCount);
    // Without lights the arrays above were never filled, and the count of 0 keeps the shader from
    // reading old values.
    if (item.lightCount) {
        glUniform4fv(u.lightPosRange, item.lightCount, posRange);
        glUniform4fv(u.lightColorType, item.lightCount, colorType);
        glUniform4fv(u.lightDirCos, item.lightCount, dirCos);
        glUniform4fv(u.lightInnerShadow, item.lightCount, innerShadow);
    }

    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Runs one frame and returns with the caller's framebuffer bound. The frame number goes up first
// because uploads made during the frame are stamped with it.
void GlRenderer::Draw(World& world, const Camera& camera, int width, int height) {
    ++frame_;
    drawCalls_ = 0;
    RenderSystem& rs = world.EnsureSystem<RenderSystem>();
    // The caller chooses the destination by binding it: the window or an offscreen framebuffer. It
    // is remembered here because the passes below bind others.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!EnsureSceneTarget(width, height, world.settings().msaaSamples)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        DrawEmpty(width, height);
        return;
    }
    queue_.Build(rs, camera, kCascadeMapSize, kSpotMapSize);
    // Before the scene, since the lit shader samples these maps.
    DrawShadows();

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width, height);
    // The background is the designer's colour as given, not light to be encoded.
    glDisable(GL_FRAMEBUFFER_SRGB);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClearDepth(1.0);
    // Some earlier pass may have left depth writes off, and the clear would then leave the old
    // depth in place.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (camera.sky != CameraSky::Off) DrawSky(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Front faces wind clockwise on screen (see Mesh.h).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    glUseProgram(litProgram_);
    // Must follow glUseProgram, as glUniform writes to the program in use.
    SetFrameUniforms(camera);
    for (const waymark::DrawItem& item : queue_.opaque)
        DrawItem(item, rs);
    if (!queue_.translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent items are still hidden by nearer opaque ones but write no depth, so they do
        // not cut holes in each other. How they blend depends on their order in the queue.
        glDepthMask(GL_FALSE);
        for (const waymark::DrawItem& item : queue_.translucent)
            DrawItem(item, rs);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // After the translucent items, so shapes drawn on top cover those too, and before the
    // first-person items, which therefore cover even such shapes.
    DrawDebug(rs.debugLines(), camera, width, height);
    if (!queue_.firstPerson.empty()) {
        // What the player holds is drawn over the world: nothing of the world can hide it, and
        // it still hides its own back faces.
        glUseProgram(litProgram_);
        // Needed for the depth clear on the next line to take effect.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        for (const waymark::DrawItem& item : queue_.firstPerson) {
            if (item.seeThrough) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            DrawItem(item, rs);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);

    // Resolve: samples are averaged in linear light into the single-sample copy, which is then
    // copied as it is onto the target.
    GLuint picture = sceneFbo_;
    // With a single sample there is nothing to average, and the scene framebuffer is copied
    // straight to the target.
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        picture = resolveFbo_;
    }
    // Off so that the values, encoded already, are not converted again by the copy. It stays off
    // for the interface, whose colours are written as they come.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds it for reading as well as drawing, after the copy had split the two.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));

    DrawInterface(world, width, height);
    // Looking through the caches once every 60 frames is enough, as entries live for hundreds of
    // frames anyway.
    if (frame_ % 60 == 0) Evict();
}

void GlRenderer::DrawInterface(World& world, int width, int height) {
    // The interface pass (screen images, text, the touch controls) draws here: over the finished
    // picture, with the target framebuffer bound, in the window and in screenshots alike.
    glViewport(0, 0, width, height);
    // Its calls are added to the frame's total, so drawCalls_ covers shadows, scene and interface.
    if (interface_) drawCalls_ += interface_->Draw(world, width, height);
}

// Shared by the lit and the shadow pass. The two locations must belong to the program in use.
void GlRenderer::SetSkinning(const Renderer& r, const Mesh& mesh, int32_t skinnedAt,
                             int32_t jointsAt) {
    const bool skinned = mesh.skinned() && !r.jointMatrices.empty();
    // Sent for unskinned meshes too, or they would be bent by the joints of whatever was drawn
    // before them.
    glUniform1i(skinnedAt, skinned);
    if (skinned)
        glUniformMatrix4fv(jointsAt,
                           static_cast<GLsizei>(std::min<size_t>(r.jointMatrices.size(), 64)),
                           GL_FALSE, &r.jointMatrices[0][0][0]);
}

void GlRenderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Used last in frame 10, an entry is 290 frames old at the check in frame 300 and stays;
        // at 360 it is 350 old and goes. Should it be drawn again, Upload makes a new one.
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            // erase returns the following entry, so the loop goes on without touching the removed
            // one.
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
