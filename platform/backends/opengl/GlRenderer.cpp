// Index: shaders and set-up; the frame; sky (with the sun); meshes (instanced by kind, left out
// when out of view and out of the shadow map, drawn into the shadow map then lit);
// user interface (the frame's quads uploaded at once, one draw per texture and clip run);
// screenshots.
#include "platform/backends/opengl/GlRenderer.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/opengl/GlApi.h"
#include "platform/core/Log.h"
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
// only the shadow map's test and the fog's clamp are left per pixel.
const char* kMeshVs = R"(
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
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vBase;    // ambient-lit colour (the whole colour when unlit)
out vec3 vDirect;  // the sun's share, before the shadow
out vec3 vShadow;  // place in the shadow map
out float vFog;    // unclamped share of the shaded colour left by the fog
uniform vec2 uFog; // fog end, 1 / (end - start); fog off: a far end
void main() {
    vec4 w = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float lit = step(0.5, iLit);
    vBase = iColor.rgb * mix(vec3(1.0), ambient, lit);
    vDirect = iColor.rgb * uLightColor * (max(dot(n, -uLightDir), 0.0) * lit);
    vShadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * w;
    // The clip position's w is the distance along the view, which varies linearly over a face,
    // so the fog's linear ramp is exact interpolated per pixel; only its clamp is left there.
    vFog = (uFog.x - gl_Position.w) * uFog.y;
})";

const char* kMeshFs = R"(
in vec3 vBase;
in vec3 vDirect;
in vec3 vShadow;
in float vFog;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    // Outside the shadow map nothing is shadowed.
    vec2 edge = abs(vShadow.xy - 0.5);
    float inside = step(max(edge.x, edge.y), 0.499) * step(vShadow.z, 1.0);
    float light = 1.0 - inside * (1.0 - texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0015)));
    vec3 c = vBase + vDirect * light;
    c = mix(uFogColor, c, clamp(vFog, 0.0, 1.0));
    fragColor = vec4(sqrt(clamp(c, 0.0, 1.0)), 1.0);
})";

// The shadow map holds depth alone: the light's view of every caster.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 10) in float iLit;
uniform mat4 uViewProj;
void main() {
    // Unlit shapes (flashes, glows, painted lines) and those that only take shadows (ground,
    // roads: iLit 0.75) cast none: they are put outside the view.
    if (iLit < 0.9)
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    else
        gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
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

// How far the sun's glow reaches, in sun radii: beyond it the glow would add under 1 %.
constexpr float kSunReach = 14;
constexpr float kSunRadius = 0.03f;  // of the view's height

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

unsigned Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint a = Compile(GL_VERTEX_SHADER, vs), b = Compile(GL_FRAGMENT_SHADER, fs);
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
    meshProgram_ = Program(kMeshVs, kMeshFs);
    uiProgram_ = Program(kUiVs, kUiFs);
    skyProgram_ = Program(kSkyVs, kSkyFs);
    sunProgram_ = Program(kSkyVs, kSunFs);
    depthProgram_ = Program(kDepthVs, kDepthFs);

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
    glBindVertexArray(0);
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    white_ = Upload(whitePixel, 1, 1, false);

    if (Engine* e = Engine::Current()) hook_ = e->AddHook(FrameStep::RenderFrame, [this] { RenderFrame(); });
}

void GlRenderer::MakeMeshBuffers(const MeshData& d, MeshBuffers& b) {
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    std::vector<float> verts;
    for (size_t i = 0; i < d.positions.size(); ++i)
        for (float f : {d.positions[i].x, d.positions[i].y, d.positions[i].z, d.normals[i].x, d.normals[i].y,
                        d.normals[i].z})
            verts.push_back(f);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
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

unsigned GlRenderer::SpriteTexture(const std::string& file, int* w, int* h) {
    auto it = sprites_.find(file);
    if (it == sprites_.end()) {
        SpriteTex t;
        int n = 0;
        // GL's rows go bottom-up.
        stbi_set_flip_vertically_on_load(1);
        unsigned char* px = stbi_load(file.c_str(), &t.w, &t.h, &n, 4);
        if (px) {
            t.id = Upload(px, t.w, t.h, true);
            stbi_image_free(px);
        } else {
            Log::Error("render: cannot read sprite " + file);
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
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    // The sky fills every pixel the meshes leave, so the colour needs no clearing under it.
    bool sky = cam && cam->clearFlags == CameraClearFlags::Skybox;
    glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
// centre column, drawn as bands of vertex colours: next to no work per pixel. It is drawn after
// the meshes on the far plane, so the depth test leaves out every pixel they cover.
void GlRenderer::AddSky() {
    Camera* cam = Camera::main();
    const int bands = 16;
    float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
    auto colourAt = [&](float screenY) {
        Vec3 dir = cam->ScreenPointToRay({w * 0.5f, screenY}).direction;
        float t = std::clamp(dir.y, -1.0f, 1.0f);
        Color from = cam->skyHorizonColor, to = t >= 0 ? cam->skyTopColor : cam->groundColor;
        float k = std::sqrt(std::fabs(t));
        return Color(from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                     1);
    };
    const float uv[4] = {0, 0, 1, 1};
    for (int i = 0; i < bands; ++i) {
        float y0 = h * i / bands, y1 = h * (i + 1) / bands;
        Color c0 = colourAt(y0), c1 = colourAt(y1);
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
// the camera looks at, moved in whole texels so that shadow edges do not crawl as it moves.
Mat4 GlRenderer::LightViewProj(const Camera& cam, Vec3 lightDir) const {
    Vec3 fwd = cam.transform()->forward();
    Vec3 flat{fwd.x, 0, fwd.z};
    flat = flat.SqrLength() > 1e-6f ? flat.Normalized() : Vec3{0, 0, 1};
    Vec3 centre = cam.transform()->position() + flat * (kShadowHalf * 0.75f);
    centre.y = 0;
    Quat rot = Quat::LookRotation(lightDir, std::fabs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::Up());
    Mat4 view = Mat4::TRS({0, 0, 0}, rot, Vec3::One()).Inverse();
    Vec3 c = view.MultiplyPoint(centre);
    const float texel = 2 * kShadowHalf / kShadowSize;
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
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

    // Models: one instance per visible node primitive, grouped by primitive.
    for (auto& [mesh, list] : perModelMesh_) list.clear();
    for (auto& [mesh, list] : modelRest_) list.clear();
    for (auto& [mesh, count] : modelCasters_) count = 0;
    for (ModelRenderer* r : engine.world().FindObjectsOfType<ModelRenderer>()) {
        if (!r->enabled() || !r->model) continue;
        const ModelAsset& asset = *r->model.asset;
        const std::vector<Mat4>& local = r->nodeMatrices();
        if (local.size() != asset.nodes.size()) continue;
        Mat4 object = r->transform()->localToWorldMatrix();
        for (size_t i = 0; i < asset.nodes.size(); ++i) {
            int mi = asset.nodes[i].mesh;
            if (mi < 0 || local[i].m[15] == 0) continue;
            Mat4 m = object * local[i];
            for (const ModelPrimitive& p : asset.meshes[static_cast<size_t>(mi)]) {
                const MeshBuffers& b = ModelMeshBuffers(p.mesh);
                if (outside(m, b.boundsMin, b.boundsMax)) continue;
                const bool caster = casts(r->lit, r->castShadows, m, b);
                push(caster ? perModelMesh_[&p.mesh] : modelRest_[&p.mesh], m, p.color * r->color,
                     litValue(r->lit, r->castShadows));
                if (caster) ++modelCasters_[&p.mesh];
            }
        }
    }
    for (auto& [mesh, rest] : modelRest_) {
        auto& list = perModelMesh_[mesh];
        list.insert(list.end(), rest.begin(), rest.end());
    }
    // Every instance list goes up once; the shadow pass and the frame draw from the same buffers.
    for (int k = 0; k < 6; ++k) UploadInstances(meshes_[k], perKind[k]);
    for (auto& [mesh, list] : perModelMesh_) UploadInstances(modelMeshes_.at(mesh), list);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    if (shadows) {
        // Back faces only, pushed a little further: lit faces do not shadow themselves.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depthProgram_);
        glUniformMatrix4fv(U(depthProgram_, "uViewProj"), 1, GL_FALSE, lvp.m);
        for (int k = 0; k < 6; ++k) DrawInstances(meshes_[k], kindCasters[k]);
        for (auto& [mesh, count] : modelCasters_) DrawInstances(modelMeshes_.at(mesh), count);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window_.width(), window_.height());
    }

    glCullFace(GL_BACK);
    glUseProgram(meshProgram_);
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
    for (auto& [mesh, list] : perModelMesh_) DrawInstances(modelMeshes_.at(mesh), list);
    for (int k : {0, 1, 2, 3, 5, 4}) DrawInstances(meshes_[k], perKind[k]);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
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
    if (texture != uiTexture_) EndBatch();
    uiTexture_ = texture;
    // uv: u0, v0, u1, v1; corners: bottom-left, top-left, top-right, bottom-right.
    UiVertex v[4] = {{c[0].x, c[0].y, uv[0], uv[1], color.r, color.g, color.b, color.a},
                     {c[1].x, c[1].y, uv[0], uv[3], color.r, color.g, color.b, color.a},
                     {c[2].x, c[2].y, uv[2], uv[3], color.r, color.g, color.b, color.a},
                     {c[3].x, c[3].y, uv[2], uv[1], color.r, color.g, color.b, color.a}};
    for (int i : {0, 1, 2, 0, 2, 3}) uiVerts_.push_back(v[i]);
}

void GlRenderer::EndBatch() {
    if (uiVerts_.size() > batchStart_) {
        UiBatch b{uiTexture_, scissor_, {}, batchStart_, uiVerts_.size() - batchStart_};
        std::copy(scissorRect_, scissorRect_ + 4, b.rect);
        batches_.push_back(b);
    }
    batchStart_ = uiVerts_.size();
}

// The sky's and the interface's quads go to the GPU in one upload, then one draw per batch:
// filling the buffer again within the frame would make a software renderer finish every draw
// queued so far first.
void GlRenderer::DrawQuads() {
    if (uiVerts_.empty()) return;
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
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(U(uiProgram_, "uScreen"), w, h);
    glUniform1i(U(uiProgram_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : batches_) {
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
            unsigned& atlasTexture = atlasTextures_[lay.atlas];
            if (!atlasTexture) {
                atlasTexture =
                    UploadCoverage(lay.atlas->coverage().data(), lay.atlas->width(), lay.atlas->height());
                lay.atlas->ReleaseCoverage();
            }
            const Transform& t = *n.rect->transform();
            Mat4 m = t.localToWorldMatrix();
            // The outline: the glyphs in the outline colour, shifted to eight sides, under them.
            if (text->outlineColor.a > 0 && text->outlineWidth > 0) {
                Color oc = text->outlineColor;
                oc.a *= color.a;
                const float d = text->outlineWidth, e = d * 0.7071f;
                const float shifts[8][2] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                            {e, e}, {-e, e}, {e, -e}, {-e, -e}};
                for (const auto& sh : shifts)
                    for (const PlacedGlyph& g : lay.glyphs) {
                        float x0 = g.x0 + sh[0], x1 = g.x1 + sh[0], y0 = g.y0 + sh[1], y1 = g.y1 + sh[1];
                        Vec3 q[4] = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x0, y1, 0}),
                                     m.MultiplyPoint({x1, y1, 0}), m.MultiplyPoint({x1, y0, 0})};
                        float uv[4] = {g.u0, g.v0, g.u1, g.v1};
                        PushQuad(q, uv, oc, atlasTexture);
                    }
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
