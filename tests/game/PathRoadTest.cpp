// The road laid along the ride: one mesh through every waypoint on the ride's own curve, running
// on past both ends, with no gap between its cross-sections; a path too short for a road says so.
#include <gmock/gmock.h>

#include <cmath>

#include "ScriptingFixture.h"
#include "game/scenery/PathRoad.h"
#include "platform/core/Log.h"
#include "platform/render/ModelRenderer.h"

namespace kestra::test {
namespace {

class PathRoadTest : public ScriptingFixture {};

// The smallest distance from a point to the road surface's centre line (midpoints of its
// cross-sections, which come in left-right pairs).
float FromCentre(const MeshData& road, Vec3 p) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < road.positions.size(); i += 2) {
        Vec3 mid = (road.positions[i] + road.positions[i + 1]) * 0.5f;
        best = std::min(best, (mid - p).Length());
    }
    return best;
}

TEST_F(PathRoadTest, TheRoadFollowsTheRideThroughEveryWaypointAndRunsOnPastItsEnds) {
    WriteScene("S", R"({ "objects": [ { "name": "Level", "children": [
      { "name": "Ride", "transform": { "position": [5, 0, 0] }, "children": [
          { "name": "W0", "transform": { "position": [0, 0, 0] } },
          { "name": "W1", "transform": { "position": [0, 0, 20] } },
          { "name": "W2", "transform": { "position": [15, 0, 35] } } ] },
      { "name": "Env", "children": [ { "name": "Road", "components": [
          { "type": "PathRoad", "width": 6, "extend": 10, "step": 0.5 },
          { "type": "ModelRenderer", "castShadows": false } ] } ] } ] } ] })");
    StartEngine();
    Load("S");
    auto* r = Find("Road")->GetComponent<ModelRenderer>();
    ASSERT_TRUE(r->model);
    const auto& prims = r->model.asset->meshes.at(0);
    ASSERT_EQ(prims.size(), 3u) << "surface, kerbs, centre line";
    const MeshData& road = prims[0].mesh;
    for (Vec3 w : {Vec3{5, 0, 0}, Vec3{5, 0, 20}, Vec3{20, 0, 35}})
        EXPECT_LT(FromCentre(road, w), 0.3f) << w.z;
    EXPECT_LT(FromCentre(road, {5, 0, -10}), 0.3f) << "runs on before the first waypoint";
    // Neighbouring cross-sections are a step apart and as wide as the road: no gaps, no kinks.
    for (size_t i = 0; i + 3 < road.positions.size(); i += 2) {
        Vec3 a = (road.positions[i] + road.positions[i + 1]) * 0.5f;
        Vec3 b = (road.positions[i + 2] + road.positions[i + 3]) * 0.5f;
        EXPECT_LT((b - a).Length(), 0.55f);
        EXPECT_NEAR((road.positions[i + 1] - road.positions[i]).Length(), 6, 1e-3);
    }
    EXPECT_GT(r->model.asset->boundsMax.x, 19) << "bounds cover the whole road";
}

TEST_F(PathRoadTest, APathWithOneWaypointLaysNoRoadAndSaysSo) {
    WriteScene("S", R"({ "objects": [ { "name": "Level", "children": [
      { "name": "Ride", "children": [ { "name": "W0" } ] },
      { "name": "Road", "components": [ { "type": "PathRoad" }, { "type": "ModelRenderer" } ] } ] } ] })");
    StartEngine();
    LogCapture log;
    Load("S");
    EXPECT_FALSE(Find("Road")->GetComponent<ModelRenderer>()->model);
    EXPECT_TRUE(log.Contains("fewer than two waypoints"));
}

}  // namespace
}  // namespace kestra::test
