// Builds every model of the game from code as glTF 2.0 binaries, the same bytes on every run:
// the enemy figures and the simulator's target (clips "Idle", "Aim", "Shoot", "Fire", "Hit" and
// "Death"), four guns, props, buildings, vehicles and the level dressing (carriage, crane,
// aeroplane, water mill). Models stand on y = 0 and face +z; the gun hand is the figure's right.
// Every figure and every gun has a node "Muzzle" at the barrel's end, where shots start.
//   make_models [OUTPUT_DIR]   (default: content/models)
// Index: the palette (Rgb); mesh nodes (Builder); animation keys; the figures and their clips
// (Look, Figure, Enemy, Target); the guns (Pistol, Rifle, Shotgun, Blaster); props and vehicles
// (Crate, Barrel, Car, Jeep, StreetLamp, CoverWall, Tree); buildings and the level dressing
// (Building, Carriage, Crane, Plane, Mill); writing every model (main).
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/glb/GlbWriter.h"

namespace {

using glb::Node;
using glb::Scene;

// The palette every model draws from.
struct Rgb {
    float r, g, b;
};
constexpr Rgb kSkin{0.91f, 0.72f, 0.56f};
constexpr Rgb kJacket{0.72f, 0.20f, 0.18f};
constexpr Rgb kTrousers{0.20f, 0.22f, 0.28f};
constexpr Rgb kBoots{0.13f, 0.11f, 0.10f};
constexpr Rgb kBelt{0.30f, 0.22f, 0.14f};
constexpr Rgb kHelmet{0.30f, 0.36f, 0.22f};
constexpr Rgb kGunMetal{0.17f, 0.18f, 0.20f};
constexpr Rgb kSteel{0.55f, 0.57f, 0.60f};
constexpr Rgb kWood{0.55f, 0.34f, 0.18f};
constexpr Rgb kWoodDark{0.38f, 0.22f, 0.11f};
constexpr Rgb kOrange{0.95f, 0.55f, 0.12f};
constexpr Rgb kBlasterWhite{0.88f, 0.90f, 0.93f};
constexpr Rgb kGlow{0.25f, 0.85f, 1.0f};
constexpr Rgb kBarrelRed{0.75f, 0.16f, 0.12f};
constexpr Rgb kConcrete{0.66f, 0.65f, 0.62f};
constexpr Rgb kSand{0.76f, 0.68f, 0.48f};
constexpr Rgb kLeaf{0.26f, 0.55f, 0.24f};
constexpr Rgb kLeafDark{0.18f, 0.42f, 0.20f};
constexpr Rgb kBark{0.42f, 0.29f, 0.18f};
constexpr Rgb kCarBlue{0.20f, 0.42f, 0.72f};
constexpr Rgb kGlass{0.35f, 0.48f, 0.58f};
constexpr Rgb kTyre{0.10f, 0.10f, 0.11f};
constexpr Rgb kLampLight{1.0f, 0.92f, 0.55f};
constexpr Rgb kJeep{0.44f, 0.50f, 0.30f};
constexpr Rgb kWall{0.93f, 0.92f, 0.90f};  // buildings are tinted per level
constexpr Rgb kWindow{0.24f, 0.30f, 0.38f};
constexpr Rgb kRoof{0.45f, 0.45f, 0.47f};

// A helper that adds mesh nodes to a scene.
struct Builder {
    Scene s;
    int Group(const std::string& name, int parent, float x, float y, float z) {
        Node n;
        n.name = name;
        n.parent = parent;
        n.translation[0] = x;
        n.translation[1] = y;
        n.translation[2] = z;
        return s.AddNode(n);
    }
    int Part(const std::string& name, int parent, glb::Mesh mesh, Rgb c, float x, float y, float z) {
        Node n;
        n.name = name;
        n.parent = parent;
        n.translation[0] = x;
        n.translation[1] = y;
        n.translation[2] = z;
        n.mesh = s.AddMesh(std::move(mesh));
        n.color[0] = c.r;
        n.color[1] = c.g;
        n.color[2] = c.b;
        return s.AddNode(n);
    }
    // A box part; a cylinder turned to lie along z or x.
    int Box(const std::string& name, int parent, float sx, float sy, float sz, Rgb c, float x, float y,
            float z) {
        return Part(name, parent, glb::Box(sx, sy, sz), c, x, y, z);
    }
    int TubeZ(const std::string& name, int parent, float r, float len, Rgb c, float x, float y, float z,
              int segments = 8) {
        int i = Part(name, parent, glb::Cylinder(r, len, segments), c, x, y, z);
        glb::AxisAngle(1, 0, 0, 90, s.nodes[static_cast<size_t>(i)].rotation);
        return i;
    }
    int TubeX(const std::string& name, int parent, float r, float len, Rgb c, float x, float y, float z,
              int segments = 10) {
        int i = Part(name, parent, glb::Cylinder(r, len, segments), c, x, y, z);
        glb::AxisAngle(0, 0, 1, 90, s.nodes[static_cast<size_t>(i)].rotation);
        return i;
    }
    void Rotate(int node, float ax, float ay, float az, float degrees) {
        glb::AxisAngle(ax, ay, az, degrees, s.nodes[static_cast<size_t>(node)].rotation);
    }
};

glb::Channel RotationKeys(int node, float ax, float ay, float az,
                          const std::vector<std::pair<float, float>>& keys) {
    glb::Channel c;
    c.node = node;
    c.path = "rotation";
    for (auto [t, deg] : keys) {
        float q[4];
        glb::AxisAngle(ax, ay, az, deg, q);
        c.times.push_back(t);
        c.values.insert(c.values.end(), q, q + 4);
    }
    return c;
}

glb::Channel TranslationKeys(int node, const std::vector<std::array<float, 4>>& keys) {
    glb::Channel c;
    c.node = node;
    c.path = "translation";
    for (const auto& k : keys) {
        c.times.push_back(k[0]);
        c.values.insert(c.values.end(), k.begin() + 1, k.end());
    }
    return c;
}

// The gun hand is the figure's right, which is glTF's -x for a model facing +z.
constexpr float kRight = -1;

// What tells one figure from another: its clothes, what it wears on its head and how it is
// built. Every figure has the same nodes, clips and size, so the shots and the colliders that
// rely on the first one serve them all.
enum class Headgear { Helmet, Cap, Bandana, Hood, Visor, None };
struct Look {
    const char* name;
    Rgb jacket, trousers, vest, headgear;
    Headgear head;
    float build;  // width of the torso and arms, 1 for the first figure
};

// The figure: hips at 0.9 m, gun arm raised forward in the rest pose (aiming). Clips: "Idle" (a
// slow breath and sway, to loop), "Aim" (the gun arm comes up from the side), "Shoot" (taking
// aim at the player), "Fire" (the arm kicks up and back), "Hit" (a jolt backwards) and "Death"
// (a fall backwards about the heels, arms thrown up, settling flat).
Scene Figure(const Look& look) {
    Builder b;
    int root = b.Group(look.name, -1, 0, 0, 0);
    int hips = b.Group("Hips", root, 0, 0.9f, 0);
    for (float side : {1.0f, -1.0f}) {
        std::string n = side * kRight > 0 ? "Right" : "Left";
        int leg = b.Group("Leg" + n, hips, 0.13f * side, 0, 0);
        b.Box("Thigh" + n, leg, 0.2f, 0.82f, 0.24f, look.trousers, 0, -0.41f, 0);
        b.Box("Boot" + n, leg, 0.22f, 0.12f, 0.32f, kBoots, 0, -0.84f, 0.04f);
    }
    const float w = look.build;
    int spine = b.Group("Spine", hips, 0, 0, 0);
    int torso = b.Box("Torso", spine, 0.54f * w, 0.62f, 0.3f * w, look.jacket, 0, 0.36f, 0);
    b.Box("Belt", hips, 0.56f * w, 0.08f, 0.32f * w, kBelt, 0, 0.06f, 0);
    b.Box("Vest", torso, 0.44f * w, 0.36f, 0.06f, look.vest, 0, 0.06f, 0.15f * w + 0.02f);
    int head = b.Box("Head", spine, 0.28f, 0.3f, 0.28f, kSkin, 0, 0.86f, 0);
    switch (look.head) {
        case Headgear::Helmet:
            b.Box("Helmet", head, 0.34f, 0.14f, 0.34f, look.headgear, 0, 0.16f, -0.01f);
            b.Box("Visor", head, 0.24f, 0.06f, 0.04f, kBoots, 0, 0.03f, 0.15f);
            break;
        case Headgear::Cap:
            b.Box("Cap", head, 0.3f, 0.1f, 0.3f, look.headgear, 0, 0.18f, 0);
            b.Box("Peak", head, 0.26f, 0.03f, 0.14f, look.headgear, 0, 0.14f, 0.2f);
            break;
        case Headgear::Bandana:
            b.Box("Bandana", head, 0.3f, 0.12f, 0.3f, look.headgear, 0, -0.06f, 0.01f);
            b.Box("Hair", head, 0.3f, 0.08f, 0.3f, kBoots, 0, 0.16f, 0);
            break;
        case Headgear::Hood:
            b.Box("Hood", head, 0.36f, 0.36f, 0.34f, look.headgear, 0, 0.04f, -0.03f);
            b.Box("Goggles", head, 0.26f, 0.07f, 0.04f, kGlass, 0, 0.05f, 0.15f);
            break;
        case Headgear::Visor:
            b.Box("Dome", head, 0.32f, 0.12f, 0.32f, look.headgear, 0, 0.16f, 0);
            b.Box("Visor", head, 0.27f, 0.09f, 0.04f, kGlow, 0, 0.04f, 0.15f);
            break;
        case Headgear::None:
            break;
    }
    int armL = b.Group("ArmLeft", spine, -0.35f * w * kRight, 0.62f, 0);
    b.Box("SleeveLeft", armL, 0.16f * w, 0.6f, 0.18f * w, look.jacket, 0, -0.28f, 0);
    b.Box("HandLeft", armL, 0.13f, 0.12f, 0.13f, kSkin, 0, -0.62f, 0);
    int armR = b.Group("ArmRight", spine, 0.35f * w * kRight, 0.62f, 0);
    b.Box("SleeveRight", armR, 0.16f * w, 0.6f, 0.18f * w, look.jacket, 0, -0.28f, 0);
    b.Box("HandRight", armR, 0.13f, 0.12f, 0.13f, kSkin, 0, -0.62f, 0);
    // The gun hangs from the hand: with the arm raised it points forward.
    int gun = b.Group("Gun", armR, 0, -0.64f, 0.02f);
    b.Rotate(gun, 1, 0, 0, 90);
    b.Box("GunBody", gun, 0.08f, 0.12f, 0.5f, kGunMetal, 0, 0.02f, 0.12f);
    b.TubeZ("GunBarrel", gun, 0.025f, 0.22f, kGunMetal, 0, 0.04f, 0.46f);
    b.Box("GunGrip", gun, 0.06f, 0.14f, 0.07f, kGunMetal, 0, -0.08f, 0.0f);
    b.Group("Muzzle", gun, 0, 0.04f, 0.58f);
    // Aiming pose: the gun arm raised forward, the other hand resting near it.
    b.Rotate(armR, 1, 0, 0, -85);
    b.Rotate(armL, 1, 0, 0, -60);

    glb::Clip idle{"Idle",
                   {RotationKeys(spine, 1, 0, 0, {{0, 0}, {1.2f, 2.5f}, {2.4f, 0}}),
                    RotationKeys(armR, 1, 0, 0, {{0, -85}, {1.2f, -81}, {2.4f, -85}}),
                    RotationKeys(head, 0, 1, 0, {{0, 0}, {0.8f, 6}, {1.6f, -6}, {2.4f, 0}})}};
    glb::Clip aim{"Aim",
                  {RotationKeys(armR, 1, 0, 0, {{0, -20}, {0.2f, -95}, {0.3f, -85}}),
                   RotationKeys(armL, 1, 0, 0, {{0, -15}, {0.25f, -60}}),
                   RotationKeys(spine, 0, 1, 0, {{0, 12}, {0.3f, 0}})}};
    // "Shoot" is the animator's state from the moment the figure turns to the player: it takes aim
    // (the gun arm comes down and up onto the target, the body squares up). "Fire" is the recoil
    // of the shot itself.
    glb::Clip shoot{"Shoot",
                    {RotationKeys(armR, 1, 0, 0, {{0, -85}, {0.12f, -45}, {0.45f, -92}, {0.6f, -85}}),
                     RotationKeys(armL, 1, 0, 0, {{0, -60}, {0.12f, -30}, {0.5f, -60}}),
                     RotationKeys(spine, 0, 1, 0, {{0, 0}, {0.15f, 10}, {0.6f, 0}})}};
    glb::Clip fire{"Fire",
                   {RotationKeys(armR, 1, 0, 0, {{0, -85}, {0.06f, -100}, {0.25f, -85}}),
                    RotationKeys(spine, 1, 0, 0, {{0, 0}, {0.06f, -4}, {0.25f, 0}})}};
    glb::Clip hit{"Hit",
                  {RotationKeys(spine, 1, 0, 0, {{0, 0}, {0.08f, -14}, {0.3f, 0}}),
                   RotationKeys(head, 1, 0, 0, {{0, 0}, {0.08f, -18}, {0.3f, 0}})}};
    glb::Clip death{
        "Death",
        {RotationKeys(root, 1, 0, 0,
                      {{0, 0}, {0.15f, -8}, {0.55f, -82}, {0.65f, -90}, {0.75f, -86}, {0.85f, -90}}),
         TranslationKeys(root, {{{0, 0, 0, 0}}, {{0.55f, 0, 0, -0.15f}}, {{0.85f, 0, 0.12f, -0.2f}}}),
         RotationKeys(armR, 1, 0, 0, {{0, -85}, {0.4f, -160}, {0.85f, -170}}),
         RotationKeys(armL, 1, 0, 0, {{0, -60}, {0.4f, -150}, {0.85f, -165}}),
         RotationKeys(head, 1, 0, 0, {{0, 0}, {0.6f, 0}, {0.7f, -20}, {0.85f, -12}})}};
    b.s.clips = {idle, aim, shoot, fire, hit, death};
    return b.s;
}

Scene Enemy() {
    return Figure({"Enemy", kJacket, kTrousers, kHelmet, kHelmet, Headgear::Helmet, 1});
}

// A training target for the simulator: a flat plywood figure with painted rings, on a post,
// with the same nodes and clips as the gunmen (the "gun" a painted arm with a muzzle).
Scene Target() {
    constexpr Rgb kPly{0.86f, 0.74f, 0.52f};
    constexpr Rgb kRing{0.85f, 0.18f, 0.14f};
    constexpr Rgb kWhite{0.95f, 0.95f, 0.93f};
    Builder b;
    int root = b.Group("Target", -1, 0, 0, 0);
    int hips = b.Group("Hips", root, 0, 0.9f, 0);
    b.Box("Post", hips, 0.1f, 0.9f, 0.1f, kSteel, 0, -0.45f, -0.06f);
    b.Box("Foot", hips, 0.6f, 0.06f, 0.4f, kSteel, 0, -0.87f, -0.06f);
    int spine = b.Group("Spine", hips, 0, 0, 0);
    int torso = b.Box("Torso", spine, 0.6f, 0.8f, 0.05f, kPly, 0, 0.3f, 0);
    b.Box("RingOuter", torso, 0.42f, 0.42f, 0.02f, kWhite, 0, 0.05f, 0.03f);
    b.Box("RingMiddle", torso, 0.28f, 0.28f, 0.025f, kRing, 0, 0.05f, 0.035f);
    b.Box("Bull", torso, 0.12f, 0.12f, 0.03f, kWhite, 0, 0.05f, 0.04f);
    int head = b.Box("Head", spine, 0.3f, 0.3f, 0.05f, kPly, 0, 0.86f, 0);
    b.Box("HeadRing", head, 0.16f, 0.16f, 0.02f, kRing, 0, 0, 0.03f);
    int armL = b.Group("ArmLeft", spine, -0.36f * kRight, 0.6f, 0);
    b.Box("SleeveLeft", armL, 0.12f, 0.5f, 0.05f, kPly, 0, -0.25f, 0);
    int armR = b.Group("ArmRight", spine, 0.36f * kRight, 0.6f, 0);
    b.Box("SleeveRight", armR, 0.12f, 0.55f, 0.05f, kPly, 0, -0.28f, 0);
    int gun = b.Group("Gun", armR, 0, -0.6f, 0.02f);
    b.Rotate(gun, 1, 0, 0, 90);
    b.Box("GunBody", gun, 0.08f, 0.1f, 0.4f, kRing, 0, 0.02f, 0.1f);
    b.Group("Muzzle", gun, 0, 0.04f, 0.32f);
    b.Rotate(armR, 1, 0, 0, -85);
    b.Rotate(armL, 0, 0, 1, 20 * kRight);
    glb::Clip idle{"Idle", {RotationKeys(spine, 0, 1, 0, {{0, 0}, {1.2f, 4}, {2.4f, 0}})}};
    glb::Clip aim{"Aim", {RotationKeys(armR, 1, 0, 0, {{0, 0}, {0.25f, -85}})}};
    glb::Clip shoot{"Shoot", {RotationKeys(armR, 1, 0, 0, {{0, -85}, {0.15f, -40}, {0.5f, -85}})}};
    glb::Clip fire{"Fire", {RotationKeys(armR, 1, 0, 0, {{0, -85}, {0.06f, -100}, {0.25f, -85}})}};
    glb::Clip hit{"Hit", {RotationKeys(spine, 0, 1, 0, {{0, 0}, {0.06f, 25}, {0.2f, -12}, {0.35f, 0}})}};
    // Knocked flat backwards on a hinge at the foot, with a bounce.
    glb::Clip death{
        "Death",
        {RotationKeys(hips, 1, 0, 0, {{0, 0}, {0.35f, -90}, {0.45f, -78}, {0.6f, -90}}),
         RotationKeys(armR, 1, 0, 0, {{0, -85}, {0.3f, 0}}),
         TranslationKeys(hips,
                         {{{0, 0, 0.9f, 0}}, {{0.35f, 0, 0.12f, -0.85f}}, {{0.6f, 0, 0.12f, -0.85f}}})}};
    b.s.clips = {idle, aim, shoot, fire, hit, death};
    return b.s;
}

Scene Pistol() {
    Builder b;
    int g = b.Group("Pistol", -1, 0, 0, 0);
    b.Box("Slide", g, 0.07f, 0.07f, 0.3f, kGunMetal, 0, 0.1f, 0.05f);
    b.Box("Frame", g, 0.065f, 0.04f, 0.26f, kSteel, 0, 0.05f, 0.04f);
    b.Box("Grip", g, 0.06f, 0.16f, 0.08f, kGunMetal, 0, -0.04f, -0.06f);
    b.Box("Guard", g, 0.02f, 0.04f, 0.08f, kGunMetal, 0, 0.0f, 0.02f);
    b.TubeZ("Muzzle", g, 0.018f, 0.04f, kSteel, 0, 0.1f, 0.22f);
    b.Box("Sight", g, 0.02f, 0.02f, 0.02f, kOrange, 0, 0.145f, 0.17f);
    b.Group("Muzzle", g, 0, 0.1f, 0.25f);
    return b.s;
}

Scene Rifle() {
    Builder b;
    int g = b.Group("Rifle", -1, 0, 0, 0);
    b.Box("Receiver", g, 0.08f, 0.12f, 0.42f, kGunMetal, 0, 0.05f, 0.02f);
    b.Box("Stock", g, 0.07f, 0.14f, 0.3f, kWood, 0, 0.02f, -0.34f);
    b.Box("StockButt", g, 0.075f, 0.18f, 0.04f, kWoodDark, 0, 0.0f, -0.5f);
    b.Box("Handguard", g, 0.085f, 0.09f, 0.3f, kWood, 0, 0.04f, 0.36f);
    b.TubeZ("Barrel", g, 0.02f, 0.42f, kGunMetal, 0, 0.06f, 0.66f);
    b.Group("Muzzle", g, 0, 0.06f, 0.88f);
    b.Box("Magazine", g, 0.05f, 0.18f, 0.08f, kGunMetal, 0, -0.1f, 0.08f);
    b.Rotate(b.Box("Grip", g, 0.055f, 0.13f, 0.07f, kGunMetal, 0, -0.07f, -0.12f), 1, 0, 0, -15);
    int scope = b.TubeZ("Scope", g, 0.035f, 0.26f, kGunMetal, 0, 0.16f, 0.04f);
    (void)scope;
    b.TubeZ("ScopeLens", g, 0.03f, 0.01f, kGlass, 0, 0.16f, 0.175f);
    b.Box("ScopeMount", g, 0.03f, 0.05f, 0.08f, kSteel, 0, 0.12f, 0.04f);
    return b.s;
}

Scene Shotgun() {
    Builder b;
    int g = b.Group("Shotgun", -1, 0, 0, 0);
    b.Box("Receiver", g, 0.09f, 0.11f, 0.26f, kSteel, 0, 0.05f, 0.0f);
    b.Box("Stock", g, 0.08f, 0.15f, 0.36f, kWoodDark, 0, 0.0f, -0.3f);
    b.TubeZ("BarrelLeft", g, 0.028f, 0.6f, kGunMetal, 0.03f, 0.08f, 0.42f);
    b.TubeZ("BarrelRight", g, 0.028f, 0.6f, kGunMetal, -0.03f, 0.08f, 0.42f);
    b.Box("Pump", g, 0.1f, 0.07f, 0.2f, kWood, 0, 0.02f, 0.36f);
    b.Box("Grip", g, 0.06f, 0.12f, 0.07f, kWoodDark, 0, -0.07f, -0.08f);
    b.Box("Bead", g, 0.015f, 0.015f, 0.015f, kOrange, 0, 0.12f, 0.7f);
    b.Group("Muzzle", g, 0, 0.08f, 0.73f);
    return b.s;
}

Scene Blaster() {
    Builder b;
    int g = b.Group("Blaster", -1, 0, 0, 0);
    b.Box("Body", g, 0.11f, 0.13f, 0.36f, kBlasterWhite, 0, 0.06f, 0.02f);
    b.Box("Top", g, 0.07f, 0.05f, 0.28f, kOrange, 0, 0.15f, 0.0f);
    b.Rotate(b.Box("Grip", g, 0.07f, 0.16f, 0.08f, kGunMetal, 0, -0.07f, -0.08f), 1, 0, 0, -12);
    for (int i = 0; i < 3; ++i)
        b.TubeZ("Coil" + std::to_string(i), g, 0.05f, 0.03f, kGlow, 0, 0.06f, 0.26f + 0.06f * i, 10);
    b.TubeZ("Emitter", g, 0.03f, 0.2f, kGunMetal, 0, 0.06f, 0.32f, 10);
    b.TubeZ("Tip", g, 0.04f, 0.03f, kGlow, 0, 0.06f, 0.43f, 10);
    b.Group("Muzzle", g, 0, 0.06f, 0.45f);
    b.Box("Fin", g, 0.015f, 0.08f, 0.12f, kGunMetal, 0, 0.14f, -0.16f);
    return b.s;
}

Scene Crate() {
    Builder b;
    int g = b.Box("Crate", -1, 1, 1, 1, kWood, 0, 0.5f, 0);
    // Planks round the edges, proud of every face.
    for (float y : {-0.44f, 0.44f}) {
        b.Box("BandFrontBack", g, 1.02f, 0.1f, 1.02f, kWoodDark, 0, y, 0);
    }
    for (float x : {-0.44f, 0.44f}) b.Box("Post", g, 0.1f, 1.02f, 1.02f, kWoodDark, x, 0, 0);
    b.Rotate(b.Box("Brace", g, 1.02f, 0.09f, 1.03f, kWoodDark, 0, 0, 0), 0, 0, 1, 45);
    return b.s;
}

Scene Barrel() {
    Builder b;
    int g = b.Part("Barrel", -1, glb::Cylinder(0.35f, 1.0f, 12), kBarrelRed, 0, 0.5f, 0);
    for (float y : {-0.3f, 0.3f}) b.Part("Ring", g, glb::Cylinder(0.365f, 0.05f, 12), kGunMetal, 0, y, 0);
    b.Part("Lid", g, glb::Cylinder(0.08f, 0.03f, 8), kGunMetal, 0.18f, 0.5f, 0);
    return b.s;
}

Scene Car() {
    Builder b;
    int g = b.Group("Car", -1, 0, 0, 0);
    b.Box("Body", g, 1.8f, 0.6f, 4.0f, kCarBlue, 0, 0.6f, 0);
    b.Box("Cabin", g, 1.6f, 0.55f, 2.0f, kCarBlue, 0, 1.17f, -0.2f);
    b.Box("Windscreen", g, 1.5f, 0.45f, 2.04f, kGlass, 0, 1.17f, -0.2f);
    b.Box("SideWindows", g, 1.64f, 0.4f, 1.8f, kGlass, 0, 1.17f, -0.2f);
    b.Box("Bumper", g, 1.84f, 0.18f, 4.1f, kGunMetal, 0, 0.38f, 0);
    for (float x : {-0.6f, 0.6f}) {
        b.Box("Headlight", g, 0.3f, 0.12f, 0.04f, kLampLight, x, 0.7f, 2.0f);
        b.Box("Taillight", g, 0.3f, 0.12f, 0.04f, kBarrelRed, x, 0.7f, -2.0f);
    }
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f}) b.TubeX("Wheel", g, 0.36f, 0.26f, kTyre, x, 0.36f, z, 12);
    return b.s;
}

Scene Jeep() {
    Builder b;
    int g = b.Group("Jeep", -1, 0, 0, 0);
    b.Box("Body", g, 2.0f, 0.7f, 3.8f, kJeep, 0, 0.85f, 0);
    b.Box("Hood", g, 1.9f, 0.12f, 1.3f, kJeep, 0, 1.25f, 1.2f);
    b.Box("Grille", g, 1.2f, 0.45f, 0.06f, kGunMetal, 0, 0.95f, 1.92f);
    b.Box("Windscreen", g, 1.8f, 0.6f, 0.06f, kGlass, 0, 1.55f, 0.5f);
    b.Box("SeatFront", g, 1.6f, 0.5f, 0.5f, kBoots, 0, 1.3f, -0.1f);
    b.Box("SeatBack", g, 1.6f, 0.5f, 0.5f, kBoots, 0, 1.3f, -1.0f);
    for (float x : {-0.9f, 0.9f}) {
        b.Box("RollBarPost", g, 0.08f, 0.9f, 0.08f, kGunMetal, x, 1.65f, -0.6f);
        b.Box("Headlight", g, 0.22f, 0.22f, 0.05f, kLampLight, x * 0.75f, 1.05f, 1.92f);
    }
    b.Box("RollBar", g, 1.88f, 0.08f, 0.08f, kGunMetal, 0, 2.1f, -0.6f);
    b.TubeX("Spare", g, 0.42f, 0.25f, kTyre, 0, 1.0f, -2.05f, 12);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.25f, 1.25f}) b.TubeX("Wheel", g, 0.45f, 0.35f, kTyre, x, 0.45f, z, 12);
    return b.s;
}

Scene StreetLamp() {
    Builder b;
    int g = b.Group("StreetLamp", -1, 0, 0, 0);
    b.Part("Foot", g, glb::Cylinder(0.2f, 0.3f, 8), kGunMetal, 0, 0.15f, 0);
    b.Part("Pole", g, glb::Cylinder(0.08f, 4.2f, 8, 0.06f), kGunMetal, 0, 2.3f, 0);
    b.Box("Arm", g, 0.08f, 0.08f, 1.0f, kGunMetal, 0, 4.35f, 0.45f);
    b.Box("Head", g, 0.35f, 0.14f, 0.5f, kGunMetal, 0, 4.3f, 0.95f);
    b.Box("Light", g, 0.28f, 0.04f, 0.4f, kLampLight, 0, 4.22f, 0.95f);
    return b.s;
}

Scene CoverWall() {
    Builder b;
    int g = b.Box("CoverWall", -1, 2.4f, 1.0f, 0.45f, kConcrete, 0, 0.5f, 0);
    // A row of sandbags on top.
    for (int i = 0; i < 4; ++i) {
        int bag = b.Box("Sandbag", g, 0.58f, 0.2f, 0.5f, kSand, -0.9f + 0.6f * i, 0.6f, 0);
        b.Rotate(bag, 0, 1, 0, (i % 2 ? 4.0f : -4.0f));
    }
    b.Box("Stripe", g, 2.42f, 0.12f, 0.47f, kOrange, 0, -0.3f, 0);
    return b.s;
}

Scene Tree() {
    Builder b;
    int g = b.Group("Tree", -1, 0, 0, 0);
    b.Part("Trunk", g, glb::Cylinder(0.18f, 1.6f, 7, 0.13f), kBark, 0, 0.8f, 0);
    b.Part("CrownLow", g, glb::Cylinder(1.2f, 1.6f, 7, 0.0f), kLeafDark, 0, 2.2f, 0);
    b.Part("CrownMid", g, glb::Cylinder(0.95f, 1.4f, 7, 0.0f), kLeaf, 0, 3.0f, 0);
    b.Part("CrownTop", g, glb::Cylinder(0.65f, 1.1f, 7, 0.0f), kLeaf, 0, 3.7f, 0);
    return b.s;
}

// A block of flats 6 wide, 6 deep and `floors` x 3 high, with windows on all four sides. The
// windows are one mesh, so a block draws in a handful of calls.
Scene Building(const std::string& name, int floors) {
    Builder b;
    float h = 3.0f * floors;
    int g = b.Box(name, -1, 6, h, 6, kWall, 0, h / 2, 0);
    b.Box("Roof", g, 6.3f, 0.3f, 6.3f, kRoof, 0, h / 2 + 0.15f, 0);
    b.Box("Base", g, 6.1f, 0.6f, 6.1f, kRoof, 0, -h / 2 + 0.3f, 0);
    glb::Mesh windows;
    for (int f = 0; f < floors; ++f) {
        float y = -h / 2 + 1.7f + 3.0f * f;
        for (int i = 0; i < 3; ++i) {
            float o = -2.0f + 2.0f * i;
            // Window bands front/back and left/right, each a thin box through the block.
            windows.Append(glb::Box(1.0f, 1.3f, 6.06f), o, y, 0);
            windows.Append(glb::Box(6.06f, 1.3f, 1.0f), 0, y, o);
        }
    }
    b.Part("Windows", g, std::move(windows), kWindow, 0, 0, 0);
    return b.s;
}

// A railway carriage, 3 m wide, 12 m long and 3.2 m high on its bogies; its white body takes
// the tint of the level's livery.
Scene Carriage() {
    Builder b;
    int g = b.Group("Carriage", -1, 0, 0, 0);
    b.Box("Body", g, 2.9f, 2.3f, 11.6f, kWall, 0, 1.95f, 0);
    b.Box("Roof", g, 2.7f, 0.3f, 11.4f, kRoof, 0, 3.2f, 0);
    b.Box("Skirt", g, 2.94f, 0.35f, 11.64f, kGunMetal, 0, 0.95f, 0);
    b.Box("Windows", g, 2.96f, 0.7f, 9.2f, kWindow, 0, 2.35f, 0);
    for (float z : {-5.2f, 5.2f}) b.Box("Door", g, 2.98f, 1.9f, 0.9f, kRoof, 0, 1.85f, z);
    for (float z : {-4.0f, 4.0f}) {
        b.Box("Bogie", g, 2.2f, 0.35f, 2.6f, kGunMetal, 0, 0.55f, z);
        for (float x : {-0.9f, 0.9f})
            for (float dz : {-0.8f, 0.8f}) b.TubeX("Wheel", g, 0.42f, 0.16f, kTyre, x, 0.42f, z + dz, 12);
    }
    for (float z : {-5.95f, 5.95f}) b.Box("Buffer", g, 1.6f, 0.25f, 0.3f, kSteel, 0, 1.1f, z);
    return b.s;
}

// A tower crane 26 m high: a braced mast, the cab, a long jib over the site, the counter-jib
// with its weights, and a hook hanging from the trolley.
Scene Crane() {
    constexpr Rgb kCraneYellow{0.95f, 0.76f, 0.12f};
    Builder b;
    int g = b.Group("Crane", -1, 0, 0, 0);
    b.Box("Footing", g, 3.0f, 0.6f, 3.0f, kConcrete, 0, 0.3f, 0);
    const float mast = 24;
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.7f, 0.7f})
            b.Box("Leg", g, 0.18f, mast, 0.18f, kCraneYellow, x, 0.6f + mast / 2, z);
    for (int i = 0; i < 12; ++i) {
        float y = 0.6f + 1.0f + 2.0f * i;
        b.Box("Brace", g, 1.5f, 0.12f, 0.12f, kCraneYellow, 0, y, 0.7f);
        b.Box("Brace", g, 1.5f, 0.12f, 0.12f, kCraneYellow, 0, y, -0.7f);
        b.Box("Brace", g, 0.12f, 0.12f, 1.5f, kCraneYellow, 0.7f, y, 0);
        b.Box("Brace", g, 0.12f, 0.12f, 1.5f, kCraneYellow, -0.7f, y, 0);
    }
    const float top = 0.6f + mast;
    b.Box("Cab", g, 1.6f, 1.4f, 1.8f, kCraneYellow, 0, top + 0.7f, 0.6f);
    b.Box("CabWindow", g, 1.64f, 0.7f, 1.0f, kGlass, 0, top + 0.9f, 1.1f);
    b.Box("Jib", g, 1.0f, 1.0f, 22.0f, kCraneYellow, 0, top + 1.9f, 11.5f);
    b.Box("CounterJib", g, 1.0f, 0.6f, 7.0f, kCraneYellow, 0, top + 1.7f, -4.0f);
    b.Box("Weights", g, 1.6f, 1.6f, 2.0f, kConcrete, 0, top + 1.0f, -6.5f);
    b.Box("Peak", g, 0.5f, 3.0f, 0.5f, kCraneYellow, 0, top + 3.9f, 0);
    b.Box("Trolley", g, 1.1f, 0.4f, 1.0f, kGunMetal, 0, top + 1.2f, 16.0f);
    b.Box("Cable", g, 0.05f, 9.0f, 0.05f, kGunMetal, 0, top + 1.0f - 4.5f, 16.0f);
    b.Box("Hook", g, 0.5f, 0.6f, 0.5f, kBarrelRed, 0, top + 1.0f - 9.3f, 16.0f);
    return b.s;
}

// A twin-engined aeroplane parked on the apron, nose along +z: 14 m long, 16 m of wing.
Scene Plane() {
    constexpr Rgb kLivery{0.85f, 0.88f, 0.9f};
    constexpr Rgb kStripe{0.16f, 0.32f, 0.62f};
    Builder b;
    int g = b.Group("Plane", -1, 0, 0, 0);
    b.TubeZ("Fuselage", g, 1.1f, 12.0f, kLivery, 0, 2.2f, 0, 12);
    b.Part("Nose", g, glb::Cylinder(1.1f, 2.0f, 12, 0.2f), kLivery, 0, 2.2f, 7.0f);
    b.Rotate(static_cast<int>(b.s.nodes.size()) - 1, 1, 0, 0, 90);
    b.Part("Tail", g, glb::Cylinder(1.1f, 2.5f, 12, 0.3f), kLivery, 0, 2.4f, -7.2f);
    b.Rotate(static_cast<int>(b.s.nodes.size()) - 1, 1, 0, 0, -90);
    b.Box("Stripe", g, 2.26f, 0.3f, 11.0f, kStripe, 0, 2.4f, 0);
    b.Box("Cockpit", g, 1.2f, 0.5f, 1.0f, kGlass, 0, 2.95f, 6.6f);
    b.Box("Wing", g, 16.0f, 0.25f, 2.6f, kLivery, 0, 1.7f, 1.0f);
    b.Box("Stabiliser", g, 5.5f, 0.2f, 1.4f, kLivery, 0, 2.6f, -8.0f);
    b.Box("Fin", g, 0.2f, 2.6f, 1.8f, kStripe, 0, 3.9f, -8.0f);
    for (float x : {-3.6f, 3.6f}) {
        b.TubeZ("Engine", g, 0.55f, 2.4f, kSteel, x, 1.45f, 1.6f, 10);
        b.Box("Propeller", g, 2.6f, 0.25f, 0.08f, kGunMetal, x, 1.45f, 2.85f);
        b.Box("Strut", g, 0.12f, 0.9f, 0.12f, kGunMetal, x, 0.75f, 1.2f);
        b.TubeX("Wheel", g, 0.35f, 0.3f, kTyre, x, 0.35f, 1.2f, 10);
    }
    b.Box("NoseStrut", g, 0.1f, 1.0f, 0.1f, kGunMetal, 0, 0.7f, 5.6f);
    b.TubeX("NoseWheel", g, 0.3f, 0.25f, kTyre, 0, 0.3f, 5.6f, 10);
    return b.s;
}

// A water mill: a stone and timber house with a wheel turning in the race on its right side.
Scene Mill() {
    constexpr Rgb kStone{0.62f, 0.58f, 0.52f};
    Builder b;
    int g = b.Group("Mill", -1, 0, 0, 0);
    b.Box("Base", g, 7.0f, 3.0f, 6.0f, kStone, 0, 1.5f, 0);
    b.Box("Upper", g, 7.0f, 2.6f, 6.0f, kWood, 0, 4.3f, 0);
    int roof = b.Box("RoofLeft", g, 4.3f, 0.3f, 6.6f, kBarrelRed, -1.8f, 6.6f, 0);
    b.Rotate(roof, 0, 0, 1, -32);
    roof = b.Box("RoofRight", g, 4.3f, 0.3f, 6.6f, kBarrelRed, 1.8f, 6.6f, 0);
    b.Rotate(roof, 0, 0, 1, 32);
    b.Box("Gable", g, 5.6f, 1.6f, 5.8f, kWood, 0, 6.2f, 0);
    b.Box("Door", g, 1.3f, 2.2f, 0.1f, kWoodDark, -1.5f, 1.1f, 3.02f);
    for (float x : {-2.0f, 1.2f}) b.Box("Window", g, 1.0f, 0.9f, 0.1f, kWindow, x, 4.4f, 3.02f);
    b.Box("Chimney", g, 0.7f, 2.0f, 0.7f, kStone, -2.0f, 7.4f, -1.5f);
    // The wheel: a rim, spokes and paddles, on an axle out of the right wall.
    int wheel = b.Group("Wheel", g, 4.2f, 3.1f, 0);
    b.TubeX("Axle", wheel, 0.2f, 1.4f, kGunMetal, -0.5f, 0, 0, 8);
    b.TubeX("Hub", wheel, 0.5f, 0.9f, kWoodDark, 0, 0, 0, 10);
    for (int i = 0; i < 8; ++i) {
        int spoke = b.Box("Spoke", wheel, 0.7f, 5.0f, 0.25f, kWood, 0, 0, 0);
        b.Rotate(spoke, 1, 0, 0, 22.5f * i);
        int paddle = b.Box("Paddle", wheel, 0.9f, 0.15f, 1.0f, kWoodDark, 0, 0, 0);
        glb::Node& n = b.s.nodes[static_cast<size_t>(paddle)];
        float ang = 0.7854f * static_cast<float>(i);
        n.translation[1] = 2.5f * std::cos(ang);
        n.translation[2] = 2.5f * std::sin(ang);
        b.Rotate(paddle, 1, 0, 0, 45.0f * i + 90);
    }
    b.Box("Race", g, 1.4f, 0.6f, 8.0f, kStone, 4.2f, 0.3f, 0);
    glb::Clip turn{"Turn", {RotationKeys(wheel, 1, 0, 0, {{0, 0}, {2, 120}, {4, 240}, {6, 360}})}};
    b.s.clips = {turn};
    return b.s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "content/models";
    std::filesystem::create_directories(dir);
    const std::vector<std::pair<std::string, std::function<Scene()>>> models = {
        {"Enemy", Enemy},
        {"Enemies/Thug",
         [] {
             return Figure({"Thug", kCarBlue, kTrousers, kBelt, kBoots, Headgear::Cap, 1.1f});
         }},
        {"Enemies/Raider",
         [] {
             return Figure({"Raider",
                            {0.52f, 0.36f, 0.22f},
                            {0.32f, 0.27f, 0.2f},
                            kBelt,
                            kBarrelRed,
                            Headgear::Bandana,
                            1});
         }},
        {"Enemies/Scout",
         [] {
             return Figure({"Scout",
                            {0.30f, 0.34f, 0.26f},
                            {0.22f, 0.24f, 0.2f},
                            kBoots,
                            {0.42f, 0.44f, 0.36f},
                            Headgear::Hood,
                            0.92f});
         }},
        {"Enemies/Drill",
         [] {
             return Figure(
                 {"Drill", {0.36f, 0.40f, 0.46f}, kTrousers, kOrange, kSteel, Headgear::Visor, 1.05f});
         }},
        {"Enemies/Target", Target},
        {"Guns/Pistol", Pistol},
        {"Guns/Rifle", Rifle},
        {"Guns/Shotgun", Shotgun},
        {"Guns/Blaster", Blaster},
        {"Props/Crate", Crate},
        {"Props/Barrel", Barrel},
        {"Props/Car", Car},
        {"Props/StreetLamp", StreetLamp},
        {"Props/CoverWall", CoverWall},
        {"Props/Tree", Tree},
        {"Vehicles/Jeep", Jeep},
        {"Vehicles/Carriage", Carriage},
        {"Vehicles/Plane", Plane},
        {"Props/Crane", Crane},
        {"Buildings/Mill", Mill},
        {"Buildings/House", [] { return Building("House", 2); }},
        {"Buildings/Tower", [] { return Building("Tower", 5); }},
    };
    for (const auto& [name, make] : models) {
        std::string path = dir + "/" + name + ".glb";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        if (!glb::WriteFile(make(), path, &error)) {
            std::fprintf(stderr, "make_models: %s\n", error.c_str());
            return 1;
        }
        std::printf("make_models: wrote %s\n", path.c_str());
    }
    return 0;
}
