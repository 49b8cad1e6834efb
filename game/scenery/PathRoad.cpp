#include "game/scenery/PathRoad.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "kit/session/EngineSingleton.h"
#include "platform/core/Log.h"
#include "platform/motion/PathSpline.h"
#include "platform/render/ModelRenderer.h"

namespace kestra {

namespace {

// A strip between two edges given per cross-section, facing up (or sideways for a kerb's face).
void Strip(MeshData& m, const std::vector<Vec3>& left, const std::vector<Vec3>& right, Vec3 normal) {
    if (left.size() < 2) return;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (size_t i = 0; i < left.size(); ++i) {
        m.positions.push_back(left[i]);
        m.positions.push_back(right[i]);
        m.normals.push_back(normal);
        m.normals.push_back(normal);
    }
    // Clockwise as seen from the side the normal faces.
    for (uint32_t i = 0; i + 1 < left.size(); ++i) {
        uint32_t l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        for (uint32_t v : {l0, l1, r0, r0, l1, r1}) m.indices.push_back(v);
    }
}

// A quad from four corners, clockwise as seen from its normal's side.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    for (uint32_t v : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + v);
}

// Roads already built, by the points they follow, kept as long as the engine: a level set up
// again (a retry) draws the same asset, and the renderer's uploads stay tied to meshes that live
// as long as it does.
struct BuiltRoads {
    std::map<std::vector<float>, std::shared_ptr<const ModelAsset>> byPoints;
};

std::map<std::vector<float>, std::shared_ptr<const ModelAsset>>& Built() {
    return EngineSingletonOf<BuiltRoads>().byPoints;
}

}  // namespace

// The nearest object named "Ride" beside this object or beside one of its ancestors.
GameObject* PathRoad::FindRide() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Transform* c : t->children())
            if (c->gameObject()->name == "Ride") return c->gameObject();
    return nullptr;
}

void PathRoad::Awake() {
    GameObject* p = path.Get();
    if (!p) p = FindRide();
    std::vector<Vec3> points;
    if (p)
        for (Transform* w : p->transform().children())
            points.push_back(transform()->InverseTransformPoint(w->position()));
    if (points.size() < 2) {
        Log::Warning("PathRoad '" + name() + "': the path has fewer than two waypoints; no road is laid");
        return;
    }
    auto* renderer = gameObject()->GetComponent<ModelRenderer>();
    if (!renderer) {
        Log::Warning("PathRoad '" + name() + "' has no ModelRenderer to draw the road");
        return;
    }
    std::vector<float> key;
    for (Vec3 v : points) key.insert(key.end(), {v.x, v.y, v.z});
    key.insert(key.end(),
               {width, extend, step, color.r, color.g, color.b, kerbColor.r, kerbColor.g, kerbColor.b,
                lineColor.r, lineColor.g, lineColor.b, kerbs ? 1.0f : 0.0f, centreLine ? 1.0f : 0.0f});
    auto& built = Built();
    auto it = built.find(key);
    if (it == built.end()) {
        PathSpline spline;
        spline.Build(points, false);
        const float length = spline.Length();
        const float ds = std::max(step, 0.1f);
        // Cross-sections: centre and right-hand direction, from `extend` before the start to
        // `extend` past the end (straight on along the end tangents there).
        std::vector<Vec3> centre, right;
        for (float d = -extend; d <= length + extend + 1e-3f; d += ds) {
            float on = std::clamp(d, 0.0f, length);
            Vec3 t = spline.TangentAt(on);
            t.y = 0;
            t = t.SqrLength() > 1e-8f ? t.Normalized() : Vec3::Forward();
            Vec3 c = spline.PositionAt(on) + t * (d - on);
            centre.push_back(c);
            right.push_back({t.z, 0, -t.x});
        }
        auto edge = [&](float offset, float y) {
            std::vector<Vec3> e;
            for (size_t i = 0; i < centre.size(); ++i)
                e.push_back(centre[i] + right[i] * offset + Vec3{0, y, 0});
            return e;
        };
        const float half = width * 0.5f, kerb = 0.35f, kerbHeight = 0.14f, surface = 0.02f;
        auto asset = std::make_shared<ModelAsset>();
        asset->file = "road along " + (p ? p->name : std::string());
        asset->meshes.resize(1);
        ModelPrimitive road;
        road.color = color;
        Strip(road.mesh, edge(-half, surface), edge(half, surface), Vec3::Up());
        asset->meshes[0].push_back(std::move(road));
        if (kerbs) {
            ModelPrimitive k;
            k.color = kerbColor;
            Strip(k.mesh, edge(-half - kerb, kerbHeight), edge(-half, kerbHeight), Vec3::Up());
            Strip(k.mesh, edge(half, kerbHeight), edge(half + kerb, kerbHeight), Vec3::Up());
            // The kerbs' inner faces, towards the road.
            std::vector<Vec3> lTop = edge(-half, kerbHeight), lFoot = edge(-half, 0),
                              rTop = edge(half, kerbHeight), rFoot = edge(half, 0);
            for (size_t i = 0; i + 1 < centre.size(); ++i) {
                Quad(k.mesh, lFoot[i], lTop[i], lTop[i + 1], lFoot[i + 1], right[i]);
                Quad(k.mesh, rFoot[i + 1], rTop[i + 1], rTop[i], rFoot[i], right[i] * -1.0f);
            }
            asset->meshes[0].push_back(std::move(k));
        }
        if (centreLine) {
            // Dashes 2 m long with 2 m gaps, bent with the road.
            ModelPrimitive line;
            line.color = lineColor;
            std::vector<Vec3> l = edge(-0.07f, surface + 0.01f), r = edge(0.07f, surface + 0.01f);
            const int dash = std::max(1, static_cast<int>(std::lround(2 / ds)));
            for (size_t i = 0; i + 1 < centre.size(); i += static_cast<size_t>(2 * dash)) {
                size_t end = std::min(centre.size(), i + static_cast<size_t>(dash) + 1);
                Strip(line.mesh, {l.begin() + static_cast<long>(i), l.begin() + static_cast<long>(end)},
                      {r.begin() + static_cast<long>(i), r.begin() + static_cast<long>(end)}, Vec3::Up());
            }
            asset->meshes[0].push_back(std::move(line));
        }
        ModelNode node;
        node.name = "Road";
        node.mesh = 0;
        asset->nodes.push_back(node);
        asset->roots.push_back(0);
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const ModelPrimitive& prim : asset->meshes[0]) {
            Vec3 a, b;
            MeshBounds(prim.mesh, a, b);
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
            hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
        }
        asset->boundsMin = lo;
        asset->boundsMax = hi;
        it = built.emplace(key, std::move(asset)).first;
    }
    renderer->model.name = "road";
    renderer->model.asset = it->second;
}

}  // namespace kestra
