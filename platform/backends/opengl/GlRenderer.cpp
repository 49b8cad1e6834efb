// Index: shaders and set-up; the frame; sky (with the sun); meshes (instanced by kind and by
// model file, left out when out of view and out of the shadow map, drawn into the shadow map
// every other frame then lit); merged and posed models;
// user interface (the frame's quads uploaded at once, one draw per texture and clip run);
// screenshots.
#include "platform/backends/opengl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backends/opengl/GlApi.h"
#include "platform/core/Log.h"
#include "platform/core/ReadLimits.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GameWindow.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace kestra {

namespace {

// Shader sources carry no version line: Compile puts the desktop's (GLSL 3.30) or the
// browser's (GLSL ES 3.00, with its precision lines) in front, so that one source serves both.
//
// Colours are lit in linear space: instance colours arrive converted from the authored
// (gamma-encoded) values, and every shaded pixel is encoded back at the end, with a gamma of 2
// (a square root: close to sRGB, and a software renderer's pow per pixel would cost more than
// the rest of the shading). Light comes from the sun and from a hemisphere term that blends the
// camera's ambient light (from above) with a darker bounce off its ground colour (from below);
// both are worked out per vertex (the shapes are flat-faced, so that is exact for them), and
// so is the fog: only the shadow map's test is left per pixel.
// A posed model: its parts in one mesh, each vertex with its node (aNode); the node matrices
// of instance i are the row uPoseRow + i of uPose, four texels a node. uPoseRow < 0: none.
const char* kPoseGlsl = R"(
uniform highp sampler2D uPose;
uniform int uPoseRow;
mat4 PoseOf(int node) {
    ivec2 at = ivec2(node * 4, uPoseRow + gl_InstanceID);
    return mat4(texelFetch(uPose, at, 0), texelFetch(uPose, at + ivec2(1, 0), 0),
                texelFetch(uPose, at + ivec2(2, 0), 0), texelFetch(uPose, at + ivec2(3, 0), 0));
}
// The inverse transpose up to its scale (normals are normalized after it).
mat3 NormalsOf(mat3 m) {
    mat3 c = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return dot(m[0], c[0]) < 0.0 ? -c : c;
}
)";

const char* kMeshVsHead = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iLit;
layout(location = 11) in vec3 aColor;
layout(location = 12) in float aNode;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vBase;    // ambient-lit colour (the whole colour when unlit), fogged
out vec3 vDirect;  // the sun's share, before the shadow, fogged
out vec3 vShadow;  // place in the shadow map
uniform vec2 uFog; // fog end, 1 / (end - start); fog off: a far end
uniform vec3 uFogColor;
uniform float uVariation;  // the ground's patches: how far a vertex's tint strays (0: none)
)";
const char* kMeshVsBody = R"(
// A value in [-1, 1] from a point of the ground, the same wherever it is drawn from.
float Patch(vec2 p) {
    vec2 q = floor(p * 0.5 + 0.5);
    return fract(sin(dot(q, vec2(12.9898, 78.233))) * 43758.5453) * 2.0 - 1.0;
}
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 normals = mat3(iNormal0, iNormal1, iNormal2);
    if (uPoseRow >= 0) {
        model = model * PoseOf(int(aNode));
        normals = NormalsOf(mat3(model));
    }
    vec4 w = model * vec4(aPos, 1.0);
    vec3 n = normalize(normals * aNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float lit = step(0.5, iLit);
    vec3 colour = iColor.rgb * aColor;
    // Lit ground takes a tint from where each vertex lies: lighter and darker patches, some
    // yellower and some greener, that average to the authored colour.
    if (uVariation > 0.0 && lit > 0.0) {
        float a = Patch(w.xz), b = Patch(w.zx * 1.7 + 31.0);
        colour *= vec3(1.0 + uVariation * (a + 0.4 * b), 1.0 + uVariation * a, 1.0 + uVariation * (a - 0.8 * b));
    }
    vShadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * w;
    // The fog's share is linear in the distance along the view (the clip position's w), and so
    // along a face: worked out here, it is exact over a face wholly inside its ramp or outside it.
    // A face that straddles the ramp's start or end is fogged a little off between its corners
    // (more the longer it is beside the ramp): the ground's cells are a tenth of a level's ramp,
    // and the saving is a tenth of a level frame on a software renderer. Folded into both terms,
    // it leaves the pixel nothing to do but the shadow:
    // mix(fog, base + direct * light, f) = mix(fog, base, f) + (direct * f) * light.
    float fogged = clamp((uFog.x - gl_Position.w) * uFog.y, 0.0, 1.0);
    vBase = mix(uFogColor, colour * mix(vec3(1.0), ambient, lit), fogged);
    vDirect = colour * uLightColor * (max(dot(n, -uLightDir), 0.0) * lit * fogged);
})";

const char* kMeshFs = R"(
in vec3 vBase;
in vec3 vDirect;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    // Outside the shadow map nothing is shadowed.
    vec2 edge = abs(vShadow.xy - 0.5);
    float inside = step(max(edge.x, edge.y), 0.499) * step(vShadow.z, 1.0);
    float light = 1.0 - inside * (1.0 - texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0015)));
    vec3 c = vBase + vDirect * light;
    fragColor = vec4(sqrt(clamp(c, 0.0, 1.0)), 1.0);
})";

// The shadow map holds depth alone: the light's view of every caster.
const char* kDepthVsHead = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 10) in float iLit;
layout(location = 12) in float aNode;
uniform mat4 uViewProj;
)";
const char* kDepthVsBody = R"(
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    if (uPoseRow >= 0) model = model * PoseOf(int(aNode));
    // Unlit shapes (flashes, glows, painted lines) and those that only take shadows (ground,
    // roads: iLit 0.75) cast none: they are put outside the view.
    if (iLit < 0.9)
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    else
        gl_Position = uViewProj * (model * vec4(aPos, 1.0));
})";

const char* kDepthFs = R"(
void main() {})";

const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// The sky lies on the far plane, so that it only shades the pixels no mesh covers: bands of
// vertex colours, next to no work a pixel. The sun is a disc with a glow around it, worked out
// per pixel on a square around it alone (the glow's reach) and blended over the bands: the whole
// sky shaded with the sun's sums would cost a software renderer as much as all the meshes.
const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 1.0, 1.0);
})";

const char* kSkyFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); })";

// Blended with (one, one minus source alpha) over the sky: the sky's colour plus the glow,
// towards white over the disc. The glow is lowered by its value at the square's edge, so that
// it ends there without a step.
const char* kSunFs = R"(
uniform vec3 uSun;  // x, y in pixels, radius in pixels
uniform vec3 uSunColor;
uniform float uGlowEdge;
out vec4 fragColor;
void main() {
    float d = length(gl_FragCoord.xy - uSun.xy) / uSun.z;
    float disc = 1.0 - smoothstep(0.85, 1.0, d);
    float glow = max(0.45 / (1.0 + d * d * 0.35) - uGlowEdge, 0.0);
    fragColor = vec4(vec3(1.0, 0.99, 0.95) * disc + uSunColor * (glow * (1.0 - disc)), disc);
})";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; })";

// Outlined text, each pixel blended once: the atlas holds the glyphs' coverage (red) and the
// outline channel (green, a distance to the glyphs); aRamp turns the latter into the outline's
// coverage for its width. The fill goes over the outline, premultiplied.
const char* kTextVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aRamp;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vRamp;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vRamp = aRamp;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kTextFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vRamp;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec2 t = texture(uTex, vUv).rg;
    float fill = t.r * vColor.a;
    float ring = max(clamp(t.g * vRamp.x + vRamp.y, 0.0, 1.0), t.r) * vOutline.a * (1.0 - fill);
    fragColor = vec4(vColor.rgb * fill + vOutline.rgb * ring, fill + ring);
})";

#ifdef __EMSCRIPTEN__
const char* kShaderPrefix = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
const char* kShaderPrefix = "#version 330 core\n";
#endif

// The shadow map's size in texels and the half width of the square of ground it covers.
// 512 texels over 64 m (12.5 cm a texel), read one texel a pixel (a filtered read costs a
// software renderer a millisecond a frame at 1280x720): enough for the figures and props near
// the ride, at a quarter of the cost of a 1024 map.
constexpr int kShadowSize = 512;
constexpr float kShadowHalf = 32;
// The light's box moves in steps of this many texels (2 m): a quarter of its distance ahead of
// the camera, so the ground in view stays inside it.
constexpr int kShadowStep = 16;

// Posed models of more nodes than this are drawn a part at a time.
constexpr size_t kMaxPosedNodes = 256;

// How far the ground's tint strays from its colour, either way (see the mesh shader).
constexpr float kGroundVariation = 0.09f;

// How far the sun's glow reaches, in sun radii: beyond it the glow would add under 1 %.
constexpr float kSunReach = 14;
constexpr float kSunRadius = 0.03f;  // of the view's height
// The sky is drawn down to where the view looks this far below the horizon (the sine of about a
// degree): the ground covers the view under that, and the clear colour (the gradient's colour at
// the cut, all but the horizon's) fills what it leaves between its far edge and the cut, where
// the fog takes the far ground towards the same colour. Every row of sky drawn under the ground
// costs a software renderer its depth test for nothing.
constexpr float kSkyCut = 0.02f;

// The inverse of the shaders' output encoding, so that a colour seen unlit and unfogged shows
// as authored.
float ToLinear(float c) {
    return c * c;
}
Color Linear(Color c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

unsigned Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {kShaderPrefix, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("render: shader does not compile: ") + log);
    }
    return s;
}

unsigned Program(const std::string& vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint a = Compile(GL_VERTEX_SHADER, vs.c_str()), b = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, a);
    glAttachShader(p, b);
    glLinkProgram(p);
    glDeleteShader(a);
    glDeleteShader(b);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("render: shaders do not link: ") + log);
    }
    return p;
}

GLint U(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Inverse transpose of the upper 3x3, for normals under non-uniform scale: its columns are
// the cross products of the matrix's columns over the determinant.
void Mat3Of(const Mat4& m, float out[9]) {
    Vec3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    Vec3 n0 = c1.Cross(c2), n1 = c2.Cross(c0), n2 = c0.Cross(c1);
    float det = c0.Dot(n0);
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    Vec3 cols[3] = {n0 * inv, n1 * inv, n2 * inv};
    for (int i = 0; i < 3; ++i) {
        out[3 * i] = cols[i].x;
        out[3 * i + 1] = cols[i].y;
        out[3 * i + 2] = cols[i].z;
    }
}

// A new texture, bound, with its filter and edge set; its pixels come next.
unsigned NewTexture(bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

GlRenderer::GlRenderer(GameWindow& window) : window_(window) {
    meshProgram_ = Program(std::string(kMeshVsHead) + kPoseGlsl + kMeshVsBody, kMeshFs);
    uiProgram_ = Program(kUiVs, kUiFs);
    textProgram_ = Program(kTextVs, kTextFs);
    skyProgram_ = Program(kSkyVs, kSkyFs);
    sunProgram_ = Program(kSkyVs, kSunFs);
    depthProgram_ = Program(std::string(kDepthVsHead) + kPoseGlsl + kDepthVsBody, kDepthFs);

    for (int k = 0; k < 6; ++k) MakeMeshBuffers(BuiltinMesh(static_cast<PrimitiveMesh>(k)), meshes_[k]);

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    for (GLuint loc = 0, offset = 0; loc < 5; ++loc) {
        const GLint n = loc < 2 ? 2 : loc < 4 ? 4 : 2;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                              reinterpret_cast<void*>(static_cast<intptr_t>(offset)));
        offset += static_cast<GLuint>(n * sizeof(float));
    }
    glBindVertexArray(0);
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    white_ = Upload(whitePixel, 1, 1, false);

    if (Engine* e = Engine::Current()) hook_ = e->AddHook(FrameStep::RenderFrame, [this] { RenderFrame(); });
}

void GlRenderer::MakeMeshBuffers(const MeshData& d, MeshBuffers& b, const std::vector<float>* nodes) {
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    // Position, normal, colour and node (of a posed model's mesh) a vertex.
    std::vector<float> verts;
    const bool coloured = d.colors.size() == d.positions.size();
    const bool noded = nodes && nodes->size() == d.positions.size();
    for (size_t i = 0; i < d.positions.size(); ++i) {
        Color c = coloured ? d.colors[i] : Color::White();
        for (float f : {d.positions[i].x, d.positions[i].y, d.positions[i].z, d.normals[i].x, d.normals[i].y,
                        d.normals[i].z, c.r, c.g, c.b, noded ? (*nodes)[i] : 0.0f})
            verts.push_back(f);
    }
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                 GL_STATIC_DRAW);
    const GLsizei vertexStride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, vertexStride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(12);
    glVertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, vertexStride, reinterpret_cast<void*>(36));
    glGenBuffers(1, &b.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4), d.indices.data(),
                 GL_STATIC_DRAW);
    b.indexCount = static_cast<int>(d.indices.size());
    MeshBounds(d, b.boundsMin, b.boundsMax);
    // Per instance: model (16), normal matrix (9), colour (4), lit (1).
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    const GLsizei stride = 30 * sizeof(float);
    int offset = 0;
    auto attr = [&](GLuint loc, int n) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<intptr_t>(offset)));
        glVertexAttribDivisor(loc, 1);
        offset += n * static_cast<int>(sizeof(float));
    };
    for (GLuint loc = 2; loc <= 5; ++loc) attr(loc, 4);
    for (GLuint loc = 6; loc <= 8; ++loc) attr(loc, 3);
    attr(9, 4);
    attr(10, 1);
}

GlRenderer::~GlRenderer() {
    if (Engine* e = Engine::Current(); e && hook_) e->RemoveHook(hook_);
}

// Fills the bound array buffer, growing its storage only when it is too small: a new
// allocation every frame costs a software renderer more than the drawing.
void GlRenderer::Upload(size_t& capacity, const void* data, size_t bytes) {
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

unsigned GlRenderer::Upload(const unsigned char* rgba, int w, int h, bool smooth) {
    unsigned t = NewTexture(smooth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

// One byte a pixel, read by the shaders as white with that alpha: a quarter of the memory of
// the same texture in RGBA, on the GPU and while it is uploaded.
unsigned GlRenderer::UploadCoverage(const unsigned char* alpha, int w, int h) {
    unsigned t = NewTexture(true);
#if KESTRA_GL_ES
    // WebGL has no texture swizzle: white with the coverage as alpha, in RGBA.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) rgba[i * 4 + 3] = alpha[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    return t;
}

// Two bytes a pixel, the coverage and the outline channel, read as they are (red and green)
// by the text shader, here and in WebGL alike.
unsigned GlRenderer::UploadOutlined(FontAtlas& atlas) {
    const std::vector<uint8_t>& ring = atlas.outline();
    const std::vector<uint8_t>& coverage = atlas.coverage();
    std::vector<unsigned char> rg(coverage.size() * 2);
    for (size_t i = 0; i < coverage.size() && i < ring.size(); ++i) {
        rg[2 * i] = coverage[i];
        rg[2 * i + 1] = ring[i];
    }
    unsigned t = NewTexture(true);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, atlas.width(), atlas.height(), 0, GL_RG, GL_UNSIGNED_BYTE,
                 rg.data());
    return t;
}

unsigned GlRenderer::SpriteTexture(const std::string& file, int* w, int* h) {
    auto it = sprites_.find(file);
    if (it == sprites_.end()) {
        SpriteTex t;
        // GL's rows go bottom-up. A picture too large is refused from its header (once: the
        // empty entry stays).
        std::vector<unsigned char> px;
        std::string error;
        if (ReadPng(file, CurrentReadLimits().imagePixels, true, px, t.w, t.h, &error)) {
            t.id = Upload(px.data(), t.w, t.h, true);
        } else {
            t.w = t.h = 0;
            Log::Error("render: cannot draw a sprite: " + error);
        }
        it = sprites_.emplace(file, t).first;
    }
    *w = it->second.w;
    *h = it->second.h;
    return it->second.id;
}

void GlRenderer::RenderFrame() {
    drawCalls_ = 0;
    glViewport(0, 0, window_.width(), window_.height());
    glDisable(GL_SCISSOR_TEST);
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color::Black();
    const bool sky = cam && cam->clearFlags == CameraClearFlags::Skybox;
    // The sky's gradient is drawn down to a little below the horizon; under that the ground
    // covers the view, and what it leaves takes the gradient's last colour from the clear.
    if (sky) bg = SkyColour(SkyCut());
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uiVerts_.clear();
    batches_.clear();
    batchStart_ = 0;
    skyVertices_ = 0;
    uiTexture_ = white_;
    scissor_ = false;
    if (cam) {
        DrawMeshes();
        if (sky) AddSky();
    }
    AddUi();
    DrawQuads();
    ++frames_;
}

// The sky is a vertical gradient by the elevation of the view direction through the screen's
// centre column: its colour at a height of the screen (in pixels from the bottom).
Color GlRenderer::SkyColour(float screenY) const {
    Camera* cam = Camera::main();
    Vec3 dir = cam->ScreenPointToRay({static_cast<float>(window_.width()) * 0.5f, screenY}).direction;
    float t = std::clamp(dir.y, -1.0f, 1.0f);
    Color from = cam->skyHorizonColor, to = t >= 0 ? cam->skyTopColor : cam->groundColor;
    float k = std::sqrt(std::fabs(t));
    return Color(from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k, 1);
}

// The height of the screen where the view looks kSkyCut below the horizon (0 when the whole
// view looks higher, the screen's height when it all looks lower): a sky pixel costs a software
// renderer as much as a lit one, and the ground covers all but the odd pixel under that.
float GlRenderer::SkyCut() const {
    Camera* cam = Camera::main();
    const float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
    auto below = [&](float y) { return cam->ScreenPointToRay({w * 0.5f, y}).direction.y < -kSkyCut; };
    if (!below(0)) return 0;
    if (below(h)) return h;
    float lo = 0, hi = h;  // below at lo, not at hi
    for (int i = 0; i < 12; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (below(mid) ? lo : hi) = mid;
    }
    return std::floor(lo);
}

// Drawn as bands of vertex colours from the cut up (next to no work a pixel), after the meshes
// on the far plane, so the depth test leaves out every pixel they cover.
void GlRenderer::AddSky() {
    const int bands = 16;
    float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
    const float cut = SkyCut();
    const float uv[4] = {0, 0, 1, 1};
    for (int i = 0; i < bands && cut < h; ++i) {
        float y0 = cut + (h - cut) * i / bands, y1 = cut + (h - cut) * (i + 1) / bands;
        Color c0 = SkyColour(y0), c1 = SkyColour(y1);
        UiVertex v[4] = {{0, y0, uv[0], uv[1], c0.r, c0.g, c0.b, 1},
                         {0, y1, uv[0], uv[3], c1.r, c1.g, c1.b, 1},
                         {w, y1, uv[2], uv[3], c1.r, c1.g, c1.b, 1},
                         {w, y0, uv[2], uv[1], c0.r, c0.g, c0.b, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) uiVerts_.push_back(v[k]);
    }
    skyVertices_ = uiVerts_.size();
    sunVertices_ = 0;
    if (sunVisible_) {
        const float r = h * kSunRadius * kSunReach, x = sunScreen_.x, y = sunScreen_.y;
        UiVertex v[4] = {{x - r, y - r, 0, 0, 1, 1, 1, 1},
                         {x - r, y + r, 0, 1, 1, 1, 1, 1},
                         {x + r, y + r, 1, 1, 1, 1, 1, 1},
                         {x + r, y - r, 1, 0, 1, 1, 1, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) uiVerts_.push_back(v[k]);
        sunVertices_ = 6;
    }
    batchStart_ = uiVerts_.size();
}

// The light's view for the shadow map: an orthographic box along the light around the ground
// the camera looks at, moved in steps of whole texels (kShadowStep of them, and as far along the
// light) so that shadow edges do not crawl as it moves and the box stays put over many frames:
// the map is redrawn every other frame while the box stays, at once when it moves.
Mat4 GlRenderer::LightViewProj(const Camera& cam, Vec3 lightDir) const {
    Vec3 fwd = cam.transform()->forward();
    Vec3 flat{fwd.x, 0, fwd.z};
    flat = flat.SqrLength() > 1e-6f ? flat.Normalized() : Vec3{0, 0, 1};
    Vec3 centre = cam.transform()->position() + flat * (kShadowHalf * 0.75f);
    centre.y = 0;
    Quat rot = Quat::LookRotation(lightDir, std::fabs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::Up());
    Mat4 view = Mat4::TRS({0, 0, 0}, rot, Vec3::One()).Inverse();
    Vec3 c = view.MultiplyPoint(centre);
    const float step = 2 * kShadowHalf / kShadowSize * kShadowStep;
    c.x = std::floor(c.x / step) * step;
    c.y = std::floor(c.y / step) * step;
    c.z = std::floor(c.z / step) * step;
    const float depth = 120;  // in front of and behind the centre along the light
    Mat4 ortho;
    for (float& v : ortho.m) v = 0;
    ortho.m[0] = 1 / kShadowHalf;
    ortho.m[5] = 1 / kShadowHalf;
    ortho.m[10] = 1 / depth;
    ortho.m[12] = -c.x / kShadowHalf;
    ortho.m[13] = -c.y / kShadowHalf;
    ortho.m[14] = -c.z / depth;
    ortho.m[15] = 1;
    return ortho * view;
}

void GlRenderer::MakeShadowMap() {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("render: the shadow map cannot be drawn on this GL; shapes cast no shadows");
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A depth texture of one texel at the far plane, for frames without a shadow map: a shadow
// sampler must read a depth texture.
unsigned GlRenderer::NoShadowMap() {
    if (!noShadowTexture_) {
        glGenTextures(1, &noShadowTexture_);
        glBindTexture(GL_TEXTURE_2D, noShadowTexture_);
        const unsigned far = 0xffffffffu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     &far);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return noShadowTexture_;
}

void GlRenderer::DrawMeshes() {
    Camera* cam = Camera::main();
    Engine& engine = Engine::Get();
    Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    Vec3 cp = cam->transform()->position();
    Light* light = engine.world().FindObjectOfType<Light>();
    if (light && !light->enabled()) light = nullptr;
    Vec3 dir = light ? light->transform()->forward() : Vec3(0, -1, 0);
    Color lc = light ? Linear(light->color) : Color::Black();
    float li = light ? light->intensity : 0;
    sunVisible_ = false;
    if (light) {
        Vec3 s = cam->WorldToScreenPoint(cp - dir * 100);
        if (s.z > 0) {
            sunScreen_ = {s.x, s.y};
            sunColor_ = light->color;
            sunVisible_ = true;
        }
    }
    bool shadows = light && light->shadows;
    if (shadows && !shadowTexture_) MakeShadowMap();
    shadows = shadows && shadowFbo_;
    Mat4 lvp = shadows ? LightViewProj(*cam, dir) : Mat4{};

    // Only what the camera sees, and what may cast a shadow into it: a renderer whose mesh
    // bounds lie outside both views is left out. Nearest first, so that hidden pixels fail the
    // depth test before they are shaded.
    auto outside = [&](const Mat4& m, Vec3 min, Vec3 max) {
        return BoxOutsideView(vp * m, min, max) && (!shadows || BoxOutsideView(lvp * m, min, max));
    };
    auto& order = order_;
    order.clear();
    for (MeshRenderer* r : engine.world().FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        Mat4 m = r->transform()->localToWorldMatrix();
        const MeshBuffers& b = meshes_[static_cast<int>(r->mesh)];
        if (outside(m, b.boundsMin, b.boundsMax)) continue;
        order.push_back({(r->transform()->position() - cp).SqrLength(), r, m});
    }
    std::sort(order.begin(), order.end(),
              [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
    auto& perKind = perKind_;
    for (auto& k : perKind) k.clear();
    // Every list starts with the shadow casters inside the light's box, the only instances the
    // shadow pass draws (its instance count stops after them); the rest follow, for the frame.
    auto casts = [&](bool lit, bool castShadows, const Mat4& m, const MeshBuffers& b) {
        return shadows && lit && castShadows && !BoxOutsideView(lvp * m, b.boundsMin, b.boundsMax);
    };
    auto push = [](std::vector<float>& out, const Mat4& m, Color color, float lit) {
        float n[9];
        Mat3Of(m, n);
        out.insert(out.end(), m.m, m.m + 16);
        out.insert(out.end(), n, n + 9);
        Color c = Linear(color);
        for (float f : {c.r, c.g, c.b, c.a, lit}) out.push_back(f);
    };
    auto litValue = [](bool lit, bool castShadows) { return lit ? (castShadows ? 1.0f : 0.75f) : 0.0f; };
    size_t kindCasters[6] = {0, 0, 0, 0, 0, 0};
    for (int pass = 0; pass < 2; ++pass)
        for (auto& [distance, r, m] : order) {
            const int k = static_cast<int>(r->mesh);
            if (casts(r->lit, r->castShadows, m, meshes_[k]) != (pass == 0)) continue;
            push(perKind[k], m, r->color, litValue(r->lit, r->castShadows));
            if (pass == 0) ++kindCasters[k];
        }

    // Models: a model in its rest pose (a tree, a house, a road: most of a level) is one
    // instance of its parts merged into one mesh, all such models of one file in one draw; a
    // posed one (a figure in its clip) is one instance per node primitive, grouped by primitive.
    for (auto& [key, list] : modelLists_) list.Clear();
    for (auto& [key, list] : posedLists_) {
        list.instances.Clear();
        list.casterRows.clear();
        list.restRows.clear();
    }
    for (ModelRenderer* r : engine.world().FindObjectsOfType<ModelRenderer>()) {
        if (!r->enabled() || !r->model) continue;
        const ModelAsset& asset = *r->model.asset;
        const std::vector<Mat4>& local = r->nodeMatrices();
        if (local.size() != asset.nodes.size()) continue;
        // Made when first met, whether in view or not: a model of the scene goes up while it
        // loads, not when the ride first turns to it.
        MergedModel& merged = MergedModelFor(asset);
        Mat4 object = r->transform()->localToWorldMatrix();
        const float lit = litValue(r->lit, r->castShadows);
        if (std::equal(local.begin(), local.end(), merged.rest.begin(),
                       [](const Mat4& a, const Mat4& b) { return std::equal(a.m, a.m + 16, b.m); })) {
            if (merged.buffers.indexCount == 0 ||
                outside(object, merged.buffers.boundsMin, merged.buffers.boundsMax))
                continue;
            InstanceList& list = modelLists_[&merged];
            list.buffers = &merged.buffers;
            push(casts(r->lit, r->castShadows, object, merged.buffers) ? list.casters : list.rest, object,
                 r->color, lit);
            continue;
        }
        // Posed: in view and casting when any of its nodes' parts is.
        if (merged.posed.indexCount > 0 && asset.nodes.size() <= kMaxPosedNodes) {
            bool seen = false, caster = false;
            for (int i : merged.nodeMeshed) {
                const auto n = static_cast<size_t>(i);
                if (local[n].m[15] == 0) continue;
                Mat4 m = object * local[n];
                MeshBuffers box;
                box.boundsMin = merged.nodeMin[n];
                box.boundsMax = merged.nodeMax[n];
                seen = seen || !outside(m, box.boundsMin, box.boundsMax);
                caster = caster || casts(r->lit, r->castShadows, m, box);
                if (seen && (caster || !shadows)) break;
            }
            if (!seen) continue;
            PosedList& list = posedLists_[&merged];
            list.instances.buffers = &merged.posed;
            push(caster ? list.instances.casters : list.instances.rest, object, r->color, lit);
            std::vector<float>& rows = caster ? list.casterRows : list.restRows;
            for (const Mat4& m : local) rows.insert(rows.end(), m.m, m.m + 16);
            continue;
        }
        for (size_t i = 0; i < asset.nodes.size(); ++i) {
            int mi = asset.nodes[i].mesh;
            if (mi < 0 || local[i].m[15] == 0) continue;
            Mat4 m = object * local[i];
            for (const ModelPrimitive& p : asset.meshes[static_cast<size_t>(mi)]) {
                MeshBuffers& b = ModelMeshBuffers(p.mesh);
                if (outside(m, b.boundsMin, b.boundsMax)) continue;
                InstanceList& list = modelLists_[&p.mesh];
                list.buffers = &b;
                push(casts(r->lit, r->castShadows, m, b) ? list.casters : list.rest, m, p.color * r->color,
                     lit);
            }
        }
    }
    // Every instance list goes up once, its casters first; the shadow pass and the frame draw
    // from the same buffers.
    for (int k = 0; k < 6; ++k) UploadInstances(meshes_[k], perKind[k]);
    for (auto& [key, list] : modelLists_) {
        if (list.casters.empty() && list.rest.empty()) continue;
        list.casters.insert(list.casters.end(), list.rest.begin(), list.rest.end());
        UploadInstances(*list.buffers, list.casters);
    }
    UploadPoses();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // The map drawn last frame serves this one when the light's box has not moved: casters that
    // moved since are a frame late in it, one frame in two.
    const bool redraw = shadows && (lastShadowFrame_ != frames_ - 1 || frames_ - shadowDrawnFrame_ >= 2 ||
                                    !std::equal(lvp.m, lvp.m + 16, shadowViewProj_.m));
    if (shadows) lastShadowFrame_ = frames_;
    if (redraw) {
        shadowDrawnFrame_ = frames_;
        shadowViewProj_ = lvp;
        // Back faces only, pushed a little further: lit faces do not shadow themselves.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depthProgram_);
        glUniform1i(U(depthProgram_, "uPoseRow"), -1);
        glUniformMatrix4fv(U(depthProgram_, "uViewProj"), 1, GL_FALSE, lvp.m);
        for (int k = 0; k < 6; ++k) DrawInstances(meshes_[k], kindCasters[k]);
        for (auto& [key, list] : modelLists_)
            DrawInstances(*list.buffers, (list.casters.size() - list.rest.size()) / 30);
        DrawPosed(depthProgram_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_.width(), window_.height());
    }

    glCullFace(GL_BACK);
    glUseProgram(meshProgram_);
    glUniform1i(U(meshProgram_, "uPoseRow"), -1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_ ? shadowTexture_ : NoShadowMap());
    glActiveTexture(GL_TEXTURE0);
    Color amb = Linear(cam->ambientColor), ground = Linear(cam->groundColor), fog = Linear(cam->fogColor);
    // Without shadows the shadow map's place is kept outside it (z beyond 1), so nothing is
    // shadowed; without a map at all the test reads a map of one texel, never drawn.
    if (!shadows) {
        for (float& v : lvp.m) v = 0;
        lvp.m[14] = 4;
        lvp.m[15] = 1;
    }
    glUniformMatrix4fv(U(meshProgram_, "uViewProj"), 1, GL_FALSE, vp.m);
    glUniformMatrix4fv(U(meshProgram_, "uLightViewProj"), 1, GL_FALSE, lvp.m);
    glUniform1i(U(meshProgram_, "uShadowMap"), 1);
    glUniform3f(U(meshProgram_, "uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(U(meshProgram_, "uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(U(meshProgram_, "uSkyAmbient"), amb.r, amb.g, amb.b);
    // Light thrown back from the ground: the ambient light, dimmed and tinted by the ground.
    glUniform3f(U(meshProgram_, "uGroundAmbient"), amb.r * 0.45f + ground.r * 0.2f,
                amb.g * 0.45f + ground.g * 0.2f, amb.b * 0.45f + ground.b * 0.2f);
    glUniform3f(U(meshProgram_, "uFogColor"), fog.r, fog.g, fog.b);
    if (cam->fog)
        glUniform2f(U(meshProgram_, "uFog"), cam->fogEnd, 1 / std::max(cam->fogEnd - cam->fogStart, 0.001f));
    else
        glUniform2f(U(meshProgram_, "uFog"), 1e30f, 1);
    // Models first (figures, props, buildings, the road), the built-in shapes after them and the
    // planes (the ground) last: the ground then fails the depth test wherever something stands
    // on it, so its pixels are shaded once instead of twice.
    glUniform1f(U(meshProgram_, "uVariation"), 0);
    for (auto& [key, list] : modelLists_) DrawInstances(*list.buffers, list.casters);
    DrawPosed(meshProgram_, false);
    // What is drawn so far goes to the rasteriser now: a software renderer then shades the
    // models on its threads while this thread works out the shapes, the ground, the sky and the
    // interface, instead of leaving them idle until the frame ends (on two cores, a frame's p99
    // falls from about 21 ms to about 15 ms).
    glFlush();
    for (int k : {0, 1, 2, 3, 5}) DrawInstances(meshes_[k], perKind[k]);
    glUniform1f(U(meshProgram_, "uVariation"), kGroundVariation);
    DrawInstances(meshes_[static_cast<int>(PrimitiveMesh::Plane)],
                  perKind[static_cast<int>(PrimitiveMesh::Plane)]);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Every posed model's node matrices go up in one texture, a row an instance, four texels a
// node; the instances of each model file go up in its posed mesh's instance buffer.
void GlRenderer::UploadPoses() {
    int rows = 0;
    size_t width = 0;
    for (auto& [merged, list] : posedLists_) {
        InstanceList& in = list.instances;
        if (in.casters.empty() && in.rest.empty()) continue;
        list.row = rows;
        rows += static_cast<int>((in.casters.size() + in.rest.size()) / 30);
        width = std::max(width, merged->rest.size() * 4);
        in.casters.insert(in.casters.end(), in.rest.begin(), in.rest.end());
        UploadInstances(*in.buffers, in.casters);
    }
    if (rows == 0) return;
    poseTexels_.assign(width * 4 * static_cast<size_t>(rows), 0.0f);
    for (auto& [merged, list] : posedLists_) {
        size_t row = static_cast<size_t>(list.row);
        for (const std::vector<float>* part : {&list.casterRows, &list.restRows}) {
            const size_t per = merged->rest.size() * 16;
            for (size_t at = 0; per > 0 && at + per <= part->size(); at += per, ++row)
                std::copy(part->begin() + static_cast<std::ptrdiff_t>(at),
                          part->begin() + static_cast<std::ptrdiff_t>(at + per),
                          poseTexels_.begin() + static_cast<std::ptrdiff_t>(row * width * 4));
        }
    }
    glActiveTexture(GL_TEXTURE2);
    if (!poseTexture_) {
        glGenTextures(1, &poseTexture_);
        glBindTexture(GL_TEXTURE_2D, poseTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, poseTexture_);
    const auto w = static_cast<int>(width);
    if (w > poseWidth_ || rows > poseHeight_) {
        poseWidth_ = std::max(w, poseWidth_);
        poseHeight_ = std::max(rows, poseHeight_ * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, poseWidth_, poseHeight_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, rows, GL_RGBA, GL_FLOAT, poseTexels_.data());
    glActiveTexture(GL_TEXTURE0);
}

// The posed models of each file in one draw (their casters only, for the shadow map); the
// other draws read no pose.
void GlRenderer::DrawPosed(unsigned program, bool castersOnly) {
    glUniform1i(U(program, "uPose"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, poseTexture_);
    glActiveTexture(GL_TEXTURE0);
    for (auto& [merged, list] : posedLists_) {
        const InstanceList& in = list.instances;
        const size_t count = castersOnly ? (in.casters.size() - in.rest.size()) / 30 : in.casters.size() / 30;
        if (count == 0) continue;
        glUniform1i(U(program, "uPoseRow"), list.row);
        DrawInstances(*in.buffers, count);
    }
    glUniform1i(U(program, "uPoseRow"), -1);
}

// A model's parts in its rest pose, merged into one mesh in the model's space, each vertex with
// its part's colour.
GlRenderer::MergedModel& GlRenderer::MergedModelFor(const ModelAsset& asset) {
    auto it = mergedModels_.find(&asset);
    if (it != mergedModels_.end()) return it->second;
    MergedModel& merged = mergedModels_[&asset];
    asset.NodeMatrices(asset.RestPose(), merged.rest);
    MeshData all, posed;
    std::vector<float> nodeOf;
    merged.nodeMin.assign(asset.nodes.size(), Vec3{});
    merged.nodeMax.assign(asset.nodes.size(), Vec3{});
    for (size_t i = 0; i < asset.nodes.size(); ++i) {
        int mi = asset.nodes[i].mesh;
        if (mi < 0 || i >= merged.rest.size()) continue;
        const Mat4& m = merged.rest[i];
        float n[9];
        Mat3Of(m, n);
        bool first = true;
        for (const ModelPrimitive& p : asset.meshes[static_cast<size_t>(mi)]) {
            const auto base = static_cast<uint32_t>(all.positions.size());
            const Color c = Linear(p.color);
            Vec3 lo, hi;
            MeshBounds(p.mesh, lo, hi);
            if (!p.mesh.positions.empty()) {
                merged.nodeMin[i] =
                    first ? lo
                          : Vec3{std::min(lo.x, merged.nodeMin[i].x), std::min(lo.y, merged.nodeMin[i].y),
                                 std::min(lo.z, merged.nodeMin[i].z)};
                merged.nodeMax[i] =
                    first ? hi
                          : Vec3{std::max(hi.x, merged.nodeMax[i].x), std::max(hi.y, merged.nodeMax[i].y),
                                 std::max(hi.z, merged.nodeMax[i].z)};
                if (first) merged.nodeMeshed.push_back(static_cast<int>(i));
                first = false;
            }
            for (size_t v = 0; v < p.mesh.positions.size(); ++v) {
                posed.positions.push_back(p.mesh.positions[v]);
                posed.normals.push_back(v < p.mesh.normals.size() ? p.mesh.normals[v] : Vec3::Up());
                posed.colors.push_back(c);
                nodeOf.push_back(static_cast<float>(i));
                all.positions.push_back(m.MultiplyPoint(p.mesh.positions[v]));
                Vec3 a = v < p.mesh.normals.size() ? p.mesh.normals[v] : Vec3::Up();
                Vec3 normal{n[0] * a.x + n[3] * a.y + n[6] * a.z, n[1] * a.x + n[4] * a.y + n[7] * a.z,
                            n[2] * a.x + n[5] * a.y + n[8] * a.z};
                all.normals.push_back(normal.SqrLength() > 0 ? normal.Normalized() : Vec3::Up());
                all.colors.push_back(c);
            }
            for (uint32_t k : p.mesh.indices) all.indices.push_back(base + k);
        }
    }
    posed.indices = all.indices;
    if (!all.indices.empty()) {
        MakeMeshBuffers(all, merged.buffers);
        MakeMeshBuffers(posed, merged.posed, &nodeOf);
    }
    return merged;
}

GlRenderer::MeshBuffers& GlRenderer::ModelMeshBuffers(const MeshData& mesh) {
    auto it = modelMeshes_.find(&mesh);
    if (it == modelMeshes_.end()) {
        it = modelMeshes_.emplace(&mesh, MeshBuffers{}).first;
        MakeMeshBuffers(mesh, it->second);
    }
    return it->second;
}

void GlRenderer::UploadInstances(MeshBuffers& b, const std::vector<float>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    Upload(b.capacity, instances.data(), instances.size() * sizeof(float));
}

void GlRenderer::DrawInstances(MeshBuffers& b, const std::vector<float>& instances) {
    DrawInstances(b, instances.size() / 30);
}

void GlRenderer::DrawInstances(MeshBuffers& b, size_t count) {
    if (count == 0) return;
    glBindVertexArray(b.vao);
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++drawCalls_;
}

void GlRenderer::PushQuad(const Vec3 c[4], const float uv[4], Color color, unsigned texture) {
    if (texture != uiTexture_ || textBatch_) EndBatch();
    uiTexture_ = texture;
    textBatch_ = false;
    // uv: u0, v0, u1, v1; corners: bottom-left, top-left, top-right, bottom-right.
    UiVertex v[4] = {{c[0].x, c[0].y, uv[0], uv[1], color.r, color.g, color.b, color.a},
                     {c[1].x, c[1].y, uv[0], uv[3], color.r, color.g, color.b, color.a},
                     {c[2].x, c[2].y, uv[2], uv[3], color.r, color.g, color.b, color.a},
                     {c[3].x, c[3].y, uv[2], uv[1], color.r, color.g, color.b, color.a}};
    for (int i : {0, 1, 2, 0, 2, 3}) uiVerts_.push_back(v[i]);
}

void GlRenderer::PushTextQuad(const Vec3 c[4], const float uv[4], Color fill, Color outline,
                              const float ramp[2], unsigned texture) {
    if (texture != uiTexture_ || !textBatch_) EndBatch();
    uiTexture_ = texture;
    textBatch_ = true;
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]}, vs[4] = {uv[1], uv[3], uv[3], uv[1]};
    for (int i : {0, 1, 2, 0, 2, 3})
        textVerts_.push_back({c[i].x, c[i].y, us[i], vs[i], fill.r, fill.g, fill.b, fill.a, outline.r,
                              outline.g, outline.b, outline.a, ramp[0], ramp[1]});
}

void GlRenderer::EndBatch() {
    const size_t start = textBatch_ ? textStart_ : batchStart_;
    const size_t end = textBatch_ ? textVerts_.size() : uiVerts_.size();
    if (end > start) {
        UiBatch b{uiTexture_, scissor_, {}, start, end - start, textBatch_};
        std::copy(scissorRect_, scissorRect_ + 4, b.rect);
        batches_.push_back(b);
    }
    batchStart_ = uiVerts_.size();
    textStart_ = textVerts_.size();
}

// The sky's and the interface's quads go to the GPU in one upload, then one draw per batch:
// filling the buffer again within the frame would make a software renderer finish every draw
// queued so far first.
void GlRenderer::DrawQuads() {
    if (uiVerts_.empty() && textVerts_.empty()) return;
    float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    Upload(uiCapacity_, uiVerts_.data(), uiVerts_.size() * sizeof(UiVertex));
    if (skyVertices_ > 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(skyProgram_);
        glUniform2f(U(skyProgram_, "uScreen"), w, h);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyVertices_));
        ++drawCalls_;
        if (sunVertices_ > 0) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(sunProgram_);
            glUniform2f(U(sunProgram_, "uScreen"), w, h);
            glUniform3f(U(sunProgram_, "uSun"), sunScreen_.x, sunScreen_.y, h * kSunRadius);
            glUniform3f(U(sunProgram_, "uSunColor"), sunColor_.r, sunColor_.g, sunColor_.b);
            glUniform1f(U(sunProgram_, "uGlowEdge"), 0.45f / (1 + kSunReach * kSunReach * 0.35f));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(skyVertices_), static_cast<GLsizei>(sunVertices_));
            ++drawCalls_;
            glDisable(GL_BLEND);
        }
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }
    if (batches_.empty()) return;
    if (!textVerts_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
        Upload(textCapacity_, textVerts_.data(), textVerts_.size() * sizeof(TextVertex));
        glUseProgram(textProgram_);
        glUniform2f(U(textProgram_, "uScreen"), w, h);
        glUniform1i(U(textProgram_, "uTex"), 0);
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    int outlined = -1;  // the kind of quads the program in use draws
    for (const UiBatch& b : batches_) {
        if (outlined != static_cast<int>(b.outlined)) {
            outlined = b.outlined;
            glUseProgram(b.outlined ? textProgram_ : uiProgram_);
            glBindVertexArray(b.outlined ? textVao_ : uiVao_);
            if (b.outlined) {
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform2f(U(uiProgram_, "uScreen"), w, h);
                glUniform1i(U(uiProgram_, "uTex"), 0);
            }
        }
        if (b.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.rect[0], b.rect[1], b.rect[2], b.rect[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void GlRenderer::AddUi() {
    Engine* engine = Engine::Current();
    UiSystem* ui = engine ? engine->FindService<UiSystem>() : nullptr;
    textVerts_.clear();
    textStart_ = 0;
    textBatch_ = false;
    if (!ui) return;
    ui->UpdateLayout();

    for (const UiNode& n : ui->drawOrder()) {
        if (!n.graphic || !n.rect) continue;
        // A change of clip ends the batch.
        int want[4] = {0, 0, 0, 0};
        if (n.clipped) {
            want[0] = static_cast<int>(std::floor(n.clip.x));
            want[1] = static_cast<int>(std::floor(n.clip.y));
            want[2] = static_cast<int>(std::ceil(n.clip.width));
            want[3] = static_cast<int>(std::ceil(n.clip.height));
        }
        if (n.clipped != scissor_ || (n.clipped && !std::equal(want, want + 4, scissorRect_))) {
            EndBatch();
            scissor_ = n.clipped;
            std::copy(want, want + 4, scissorRect_);
        }
        Color color = n.graphic->drawColor();
        if (color.a <= 0) continue;
        Vec3 c[4];
        n.rect->GetWorldCorners(c);
        const UiRect& r = n.rect->rect();
        if (auto* image = dynamic_cast<Image*>(n.graphic)) {
            if (image->backdrop.a > 0) {
                float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
                const Vec3 screen[4] = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
                const float full[4] = {0, 0, 1, 1};
                PushQuad(screen, full, image->backdrop, white_);
            }
            float uv[4] = {0, 0, 1, 1};
            unsigned tex = white_;
            if (image->sprite) {
                int w = 0, h = 0;
                tex = SpriteTexture(image->sprite.file, &w, &h);
                if (!tex) continue;
                if (image->preserveAspect && w > 0 && h > 0 && r.width > 0 && r.height > 0) {
                    float want = static_cast<float>(w) / h, have = r.width / r.height;
                    float sx = want < have ? want / have : 1, sy = want < have ? 1 : have / want;
                    Vec3 mid = (c[0] + c[2]) * 0.5f;
                    for (Vec3& p : c) p = mid + (p - mid).Scale({sx, sy, 1});
                }
            }
            float f = Clamp01(image->fillAmount);
            if (f <= 0) continue;
            if (f < 1) {
                bool fromEnd = image->fillOrigin == 1;
                if (image->fillMethod == FillMethod::Horizontal) {
                    if (!fromEnd) {
                        c[2] = Lerp(c[1], c[2], f);
                        c[3] = Lerp(c[0], c[3], f);
                        uv[2] = f;
                    } else {
                        c[1] = Lerp(c[2], c[1], f);
                        c[0] = Lerp(c[3], c[0], f);
                        uv[0] = 1 - f;
                    }
                } else {
                    if (!fromEnd) {
                        c[1] = Lerp(c[0], c[1], f);
                        c[2] = Lerp(c[3], c[2], f);
                        uv[3] = f;
                    } else {
                        c[0] = Lerp(c[1], c[0], f);
                        c[3] = Lerp(c[2], c[3], f);
                        uv[1] = 1 - f;
                    }
                }
            }
            PushQuad(c, uv, color, tex);
        } else if (auto* text = dynamic_cast<Text*>(n.graphic)) {
            float ppu = r.height > 0 ? (c[1] - c[0]).Length() / r.height : n.canvasScale;
            TextLayoutResult lay = LayoutText(*text, r, ppu);
            if (!lay.atlas || lay.glyphs.empty()) continue;
            const bool outlined = text->outlineColor.a > 0 && text->outlineWidth > 0;
            // Plain text reads the coverage alone, outlined text both channels: a texture each,
            // made when first needed (the atlas rasterises again for the second).
            unsigned& atlasTexture = (outlined ? outlinedTextures_ : atlasTextures_)[lay.atlas];
            if (!atlasTexture) {
                atlasTexture = outlined ? UploadOutlined(*lay.atlas)
                                        : UploadCoverage(lay.atlas->coverage().data(), lay.atlas->width(),
                                                         lay.atlas->height());
                lay.atlas->ReleaseCoverage();
            }
            const Transform& t = *n.rect->transform();
            Mat4 m = t.localToWorldMatrix();
            if (outlined) {
                AddOutlinedText(*text, lay, m, color, atlasTexture);
                continue;
            }
            for (const PlacedGlyph& g : lay.glyphs) {
                Vec3 q[4] = {m.MultiplyPoint({g.x0, g.y0, 0}), m.MultiplyPoint({g.x0, g.y1, 0}),
                             m.MultiplyPoint({g.x1, g.y1, 0}), m.MultiplyPoint({g.x1, g.y0, 0})};
                float uv[4] = {g.u0, g.v0, g.u1, g.v1};
                PushQuad(q, uv, color, atlasTexture);
            }
        }
    }
    EndBatch();
}

// The glyphs' quads grown by the outline and a pixel for its soft edge, in one batch: the
// outline's width in the atlas's pixels sets where its coverage ramps down.
void GlRenderer::AddOutlinedText(const Text& text, const TextLayoutResult& lay, const Mat4& m, Color color,
                                 unsigned texture) {
    FontAtlas& atlas = *lay.atlas;
    const float k = lay.unitsPerPixel;
    float width = text.outlineWidth / k;
    if (width > atlas.maxOutline()) {
        if (outlineClamped_.insert({text.text, text.outlineWidth}).second) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "\" is %g units wide, wider than its font size holds; it is drawn %g wide",
                          text.outlineWidth, atlas.maxOutline() * k);
            Log::Warning("text: the outline of \"" + text.text + line);
        }
        width = atlas.maxOutline();
    }
    Color oc = text.outlineColor;
    oc.a *= color.a;
    const float reach = static_cast<float>(atlas.outlineReach());
    const float ramp[2] = {reach + 1, width - reach + 0.5f};
    const float grow = width + 1, d = grow * k;
    const float du = grow / atlas.width(), dv = grow / atlas.height();
    for (const PlacedGlyph& g : lay.glyphs) {
        const float x0 = g.x0 - d, x1 = g.x1 + d, y0 = g.y0 - d, y1 = g.y1 + d;
        Vec3 q[4] = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x0, y1, 0}), m.MultiplyPoint({x1, y1, 0}),
                     m.MultiplyPoint({x1, y0, 0})};
        // v0 is the glyph's bottom, further down the atlas.
        const float uv[4] = {g.u0 - du, g.v0 + dv, g.u1 + du, g.v1 - dv};
        PushTextQuad(q, uv, color, oc, ramp, texture);
    }
}

void GlRenderer::Finish() {
    glFinish();
}

Color GlRenderer::ReadPixel(int x, int y) {
    unsigned char px[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

bool GlRenderer::SaveScreenshot(const std::string& file, std::string* error) {
    RenderFrame();
    int w = window_.width(), h = window_.height();
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return WritePng(file, px.data(), w, h, true, error);
}

}  // namespace kestra
