// Draws the frame with OpenGL in the render step: every enabled mesh renderer the main camera
// sees, lit by the first enabled light (with a shadow map, when the light casts shadows) and the
// camera's ambient light as a sky-and-ground hemisphere, in distance fog (instanced, one draw
// per mesh kind), and every model renderer it sees (one draw per model primitive), then the
// camera's sky behind them with the sun in it (or its clear colour), then every canvas on top. Needs a
// current GL context (the window's); headless runs have no renderer.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace kestra {

class Camera;
class FontAtlas;
class MeshRenderer;
struct MeshData;
class GameWindow;

class GlRenderer : public Renderer {
  public:
    explicit GlRenderer(GameWindow& window);
    ~GlRenderer() override;

    void RenderFrame() override;
    bool SaveScreenshot(const std::string& file, std::string* error) override;
    Color ReadPixel(int x, int y) override;
    void Finish() override;
    int framesRendered() const override { return frames_; }
    int drawCalls() const override { return drawCalls_; }

  private:
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    void AddSky();
    void DrawMeshes();
    Mat4 LightViewProj(const Camera& cam, Vec3 lightDir) const;
    void MakeShadowMap();
    unsigned NoShadowMap();
    void AddUi();
    void EndBatch();
    void DrawQuads();
    void PushQuad(const Vec3 c[4], const float uv[4], Color color, unsigned texture);
    unsigned SpriteTexture(const std::string& file, int* w, int* h);
    unsigned Upload(const unsigned char* rgba, int w, int h, bool smooth);
    unsigned UploadCoverage(const unsigned char* alpha, int w, int h);
    void Upload(size_t& capacity, const void* data, size_t bytes);

    GameWindow& window_;
    int hook_ = 0;
    int frames_ = 0;
    int drawCalls_ = 0;
    unsigned meshProgram_ = 0, uiProgram_ = 0, skyProgram_ = 0, sunProgram_ = 0, depthProgram_ = 0;
    unsigned shadowTexture_ = 0, shadowFbo_ = 0, noShadowTexture_ = 0;
    bool sunVisible_ = false;
    Vec2 sunScreen_{};
    Color sunColor_{};
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0, instances = 0;
        int indexCount = 0;
        size_t capacity = 0;            // bytes of the instance buffer
        Vec3 boundsMin{}, boundsMax{};  // of the mesh, in its own space
    };
    MeshBuffers meshes_[6];
    void MakeMeshBuffers(const MeshData& d, MeshBuffers& b);
    void UploadInstances(MeshBuffers& b, const std::vector<float>& instances);
    void DrawInstances(MeshBuffers& b, const std::vector<float>& instances);
    void DrawInstances(MeshBuffers& b, size_t count);  // the first count instances
    // Model meshes, uploaded when first seen (model assets are kept for the whole run).
    MeshBuffers& ModelMeshBuffers(const MeshData& mesh);
    std::map<const MeshData*, MeshBuffers> modelMeshes_;
    std::map<const MeshData*, std::vector<float>> perModelMesh_;
    // The instances of each model mesh that cast no shadow into the light's box (moved to the
    // end of its list), and how many at the list's start do.
    std::map<const MeshData*, std::vector<float>> modelRest_;
    std::map<const MeshData*, size_t> modelCasters_;
    std::vector<Mat4> nodeWorld_;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned white_ = 0;
    std::vector<float> perKind_[6];
    struct Visible {
        float distance;  // squared, from the camera
        MeshRenderer* renderer;
        Mat4 model;
    };
    std::vector<Visible> order_;
    size_t uiCapacity_ = 0;
    // The frame's quads: the sky's first, then the interface's in batches of one texture and clip.
    std::vector<UiVertex> uiVerts_;
    size_t skyVertices_ = 0;
    size_t sunVertices_ = 0;  // the sun's quad, after the sky's
    struct UiBatch {
        unsigned texture;
        bool scissor;
        int rect[4];
        size_t first, count;
    };
    std::vector<UiBatch> batches_;
    size_t batchStart_ = 0;
    unsigned uiTexture_ = 0;
    bool scissor_ = false;
    int scissorRect_[4] = {0, 0, 0, 0};
    struct SpriteTex {
        unsigned id = 0;
        int w = 0, h = 0;
    };
    std::map<std::string, SpriteTex> sprites_;
    // Glyph atlases are shared by every renderer of the run; their textures belong to this one.
    std::map<const FontAtlas*, unsigned> atlasTextures_;
};

}  // namespace kestra
