// Draws the frame with OpenGL in the render step: every enabled mesh renderer the main camera
// sees, lit by the first enabled light (with a shadow map, when the light casts shadows) and the
// camera's ambient light as a sky-and-ground hemisphere, in distance fog (instanced, one draw
// per mesh kind), and every model renderer it sees (one draw per model file: its parts merged into
// one mesh, posed by a texture of node matrices when not at rest), then the camera's sky behind
// them with the sun in it (or its clear colour), then every canvas on top; lit planes (the ground)
// take a tint that varies from place to place. Needs a current GL context (the window's); headless
// runs have no renderer.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace kestra {

class Camera;
class FontAtlas;
class Text;
struct TextLayoutResult;
class MeshRenderer;
struct MeshData;
struct ModelAsset;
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
    // An outlined text's vertex: the fill's colour, the outline's, and the ramp that turns the
    // atlas's outline channel into the outline's coverage (scale, offset).
    struct TextVertex {
        float x, y, u, v, r, g, b, a, outlineR, outlineG, outlineB, outlineA, rampScale, rampOffset;
    };
    void AddSky();
    Color SkyColour(float screenY) const;
    float SkyCut() const;
    void DrawMeshes();
    Mat4 LightViewProj(const Camera& cam, Vec3 lightDir) const;
    void MakeShadowMap();
    unsigned NoShadowMap();
    void AddUi();
    void EndBatch();
    void DrawQuads();
    void PushQuad(const Vec3 c[4], const float uv[4], Color color, unsigned texture);
    void PushTextQuad(const Vec3 c[4], const float uv[4], Color fill, Color outline, const float ramp[2],
                      unsigned texture);
    void AddOutlinedText(const Text& text, const TextLayoutResult& lay, const Mat4& m, Color color,
                         unsigned texture);
    unsigned UploadOutlined(FontAtlas& atlas);
    unsigned SpriteTexture(const std::string& file, int* w, int* h);
    unsigned Upload(const unsigned char* rgba, int w, int h, bool smooth);
    unsigned UploadCoverage(const unsigned char* alpha, int w, int h);
    void Upload(size_t& capacity, const void* data, size_t bytes);

    GameWindow& window_;
    int hook_ = 0;
    int frames_ = 0;
    int drawCalls_ = 0;
    unsigned textProgram_ = 0;
    unsigned meshProgram_ = 0, uiProgram_ = 0, skyProgram_ = 0, sunProgram_ = 0, depthProgram_ = 0;
    unsigned shadowTexture_ = 0, shadowFbo_ = 0, noShadowTexture_ = 0;
    // The light's view the shadow map was last drawn with, that frame, and the last frame that
    // used the map.
    Mat4 shadowViewProj_{};
    int shadowDrawnFrame_ = -10, lastShadowFrame_ = -10;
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
    // nodes: each vertex's node, for a posed model's mesh.
    void MakeMeshBuffers(const MeshData& d, MeshBuffers& b, const std::vector<float>* nodes = nullptr);
    void UploadInstances(MeshBuffers& b, const std::vector<float>& instances);
    void DrawInstances(MeshBuffers& b, const std::vector<float>& instances);
    void DrawInstances(MeshBuffers& b, size_t count);  // the first count instances
    // Model meshes, uploaded when first seen (model assets are kept for the whole run): each
    // primitive on its own, for posed models, and each model's parts merged, for models in their
    // rest pose (`rest`: its nodes' matrices in that pose).
    MeshBuffers& ModelMeshBuffers(const MeshData& mesh);
    std::map<const MeshData*, MeshBuffers> modelMeshes_;
    struct MergedModel {
        MeshBuffers buffers;  // no indices: a model without meshes
        std::vector<Mat4> rest;
        // The same parts in their nodes' own space, each vertex with its node, drawn with the
        // frame's node matrices (the pose texture); the bounds of each node's parts, and the
        // nodes that have any.
        MeshBuffers posed;
        std::vector<Vec3> nodeMin, nodeMax;
        std::vector<int> nodeMeshed;
    };
    MergedModel& MergedModelFor(const ModelAsset& asset);
    std::map<const ModelAsset*, MergedModel> mergedModels_;
    // The frame's instances of one model mesh: those that cast a shadow into the light's box,
    // then the rest (appended to `casters` when they go up).
    struct InstanceList {
        MeshBuffers* buffers = nullptr;
        std::vector<float> casters, rest;
        void Clear() {
            casters.clear();
            rest.clear();
        }
    };
    std::map<const void*, InstanceList> modelLists_;
    // The frame's posed models of one file: their instances (casters first) and node matrices
    // (16 floats a node, a row an instance, in the same order), from row `row` of the texture.
    struct PosedList {
        InstanceList instances;
        std::vector<float> casterRows, restRows;
        int row = 0;
    };
    std::map<MergedModel*, PosedList> posedLists_;
    unsigned poseTexture_ = 0;
    int poseWidth_ = 0, poseHeight_ = 0;  // texels of its storage
    std::vector<float> poseTexels_;
    void UploadPoses();
    void DrawPosed(unsigned program, bool castersOnly);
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
        bool outlined = false;  // outlined text: `first` and `count` are of textVerts_
    };
    std::vector<UiBatch> batches_;
    size_t batchStart_ = 0;
    // The frame's outlined text, drawn by its own program in the batches that say so.
    std::vector<TextVertex> textVerts_;
    size_t textStart_ = 0;
    bool textBatch_ = false;  // the open batch is of outlined text
    unsigned textVao_ = 0, textVbo_ = 0;
    size_t textCapacity_ = 0;
    // The texts (their words and outline width) told once that their outline is too wide: by
    // value, as labels come and go with their scenes.
    std::set<std::pair<std::string, float>> outlineClamped_;
    unsigned uiTexture_ = 0;
    bool scissor_ = false;
    int scissorRect_[4] = {0, 0, 0, 0};
    struct SpriteTex {
        unsigned id = 0;
        int w = 0, h = 0;
    };
    std::map<std::string, SpriteTex> sprites_;
    // Glyph atlases are shared by every renderer of the run; their textures belong to this one.
    std::map<const FontAtlas*, unsigned> atlasTextures_, outlinedTextures_;
};

}  // namespace kestra
