// Builds every model of the game from code as glTF 2.0 binaries, the same bytes on every run:
// the enemy figures and the simulator's target (clips "Idle", "Aim", "Shoot", "Fire", "Hit" and
// "Death"), four guns, props, buildings, vehicles and the level dressing (carriage, crane,
// aeroplane, water mill, farm house and barn, fences, rooftop and skyline, roof plant, snowy
// pines and rocks, hangar, range tower and targets, sandbags, plywood town, road checkpoint,
// telegraph poles, dam sluices, quarry face, pallet racking). Models stand on y = 0 and face +z;
// the gun hand is the figure's right. Props made of many parts merge the parts of one colour
// into one mesh (`Batch`), so each draws in a call per colour.
// Every figure and every gun has a node "Muzzle" at the barrel's end, where shots start.
//   make_models [OUTPUT_DIR]   (default: content/models)
// Index: the palette (Rgb); mesh nodes (Builder); animation keys; the figures and their clips
// (Look, Figure, Enemy, Target); the guns (Pistol, Rifle, Shotgun, Blaster); props and vehicles
// (Crate, Barrel, Car, Jeep, StreetLamp, CoverWall, Tree); buildings and the first dressing
// (Building, Carriage, Crane, Plane, Mill); parts merged by colour (Batch); the later dressing
// (Farmhouse to QuarryFace, in the order above); writing every model (main).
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
// slow breath and sway with the gun held low, to loop), "Aim" (the gun arm comes up from the
// side onto the target and stays there), "Shoot" (taking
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
                    RotationKeys(armR, 1, 0, 0, {{0, -22}, {1.2f, -27}, {2.4f, -22}}),
                    RotationKeys(armL, 1, 0, 0, {{0, -15}, {1.2f, -18}, {2.4f, -15}}),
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
    // Idle with the painted gun arm hanging; "Aim" swings it up.
    glb::Clip idle{"Idle",
                   {RotationKeys(spine, 0, 1, 0, {{0, 0}, {1.2f, 4}, {2.4f, 0}}),
                    RotationKeys(armR, 1, 0, 0, {{0, 0}, {2.4f, 0}})}};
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
    // Each slab's outer edge down at the eaves, the two meeting at the ridge.
    int roof = b.Box("RoofLeft", g, 4.3f, 0.3f, 6.6f, kBarrelRed, -1.8f, 6.6f, 0);
    b.Rotate(roof, 0, 0, 1, 32);
    roof = b.Box("RoofRight", g, 4.3f, 0.3f, 6.6f, kBarrelRed, 1.8f, 6.6f, 0);
    b.Rotate(roof, 0, 0, 1, -32);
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

// Parts of one colour merged into one mesh, so a model of many pieces draws in a call per
// colour. Parts keep the order in which their colour first came.
struct Batch {
    std::vector<std::pair<std::string, Rgb>> names;
    std::vector<glb::Mesh> meshes;
    glb::Mesh& Of(const std::string& name, Rgb c) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].first == name) return meshes[i];
        names.emplace_back(name, c);
        meshes.emplace_back();
        return meshes.back();
    }
    void Add(const std::string& name, Rgb c, const glb::Mesh& m, float x, float y, float z) {
        Of(name, c).Append(m, x, y, z);
    }
    void Box(const std::string& name, Rgb c, float sx, float sy, float sz, float x, float y, float z) {
        Add(name, c, glb::Box(sx, sy, sz), x, y, z);
    }
    // A box turned about a unit axis through its centre.
    void Turned(const std::string& name, Rgb c, float sx, float sy, float sz, float ax, float ay, float az,
                float degrees, float x, float y, float z) {
        Add(name, c, glb::Rotated(glb::Box(sx, sy, sz), ax, ay, az, degrees), x, y, z);
    }
    void Emit(Builder& b, int parent) {
        for (size_t i = 0; i < names.size(); ++i)
            b.Part(names[i].first, parent, std::move(meshes[i]), names[i].second, 0, 0, 0);
    }
};

constexpr float kDegrees = 57.29578f;

// A pitched roof over a block `width` (x) by `depth` (z) whose walls end at `eaves`, the ridge
// along x `rise` higher: the gable in the wall's colour and two slabs that overhang by `over`.
void PitchedRoof(Batch& p, Rgb wall, Rgb roof, float width, float depth, float eaves, float rise, float over,
                 float cx = 0, float cz = 0) {
    p.Add("Walls", wall, glb::Gable(width, depth, rise), cx, eaves, cz);
    float half = depth / 2;
    float slope = std::atan2(rise, half);
    float length = std::sqrt(half * half + rise * rise) + over;
    for (float side : {1.0f, -1.0f}) {
        // Centred on the slope, lifted by half the slab's thickness, moved out by half the overhang.
        float z = side * (half / 2 + over / 2 * std::cos(slope)) + side * 0.1f * std::sin(slope);
        float y = eaves + rise / 2 - over / 2 * std::sin(slope) + 0.1f * std::cos(slope);
        p.Turned("Roof", roof, width + 2 * over, 0.2f, length, 1, 0, 0, side * slope * kDegrees, cx, y,
                 cz + z);
    }
}

// A farm house facing +z: one and a half storeys under a pitched roof, a chimney, shuttered
// windows and a porch across the front with its own roof, posts and railing.
Scene Farmhouse() {
    constexpr Rgb kFarmWall{0.91f, 0.86f, 0.74f};
    constexpr Rgb kFarmRoof{0.42f, 0.20f, 0.16f};
    constexpr Rgb kShutter{0.20f, 0.36f, 0.26f};
    constexpr Rgb kTrim{0.96f, 0.95f, 0.92f};
    Builder b;
    int g = b.Group("Farmhouse", -1, 0, 0, 0);
    Batch p;
    p.Box("Walls", kFarmWall, 8, 3.4f, 6, 0, 1.7f, 0);
    PitchedRoof(p, kFarmWall, kFarmRoof, 8, 6, 3.4f, 2.3f, 0.5f);
    p.Box("Roof", kFarmRoof, 0.8f, 2.4f, 0.8f, 2.4f, 5.4f, -1.0f);
    p.Box("Shutters", kShutter, 1.1f, 2.1f, 0.08f, 0, 1.35f, 3.02f);
    for (float x : {-2.6f, 2.6f}) {
        p.Box("Windows", kWindow, 1.1f, 1.2f, 0.08f, x, 1.9f, 3.02f);
        p.Box("Trim", kTrim, 1.3f, 0.12f, 0.1f, x, 1.25f, 3.03f);
        for (float s : {-0.8f, 0.8f}) p.Box("Shutters", kShutter, 0.45f, 1.3f, 0.1f, x + s, 1.9f, 3.03f);
    }
    p.Box("Windows", kWindow, 1.0f, 0.9f, 0.08f, 0, 4.4f, 3.02f);  // the attic, in the gable
    for (float x : {-4.02f, 4.02f})
        for (float z : {-1.5f, 1.5f}) p.Box("Windows", kWindow, 0.08f, 1.2f, 1.1f, x, 1.9f, z);
    for (float x : {-4.0f, 4.0f})
        for (float z : {-3.0f, 3.0f}) p.Box("Trim", kTrim, 0.16f, 3.4f, 0.16f, x, 1.7f, z);
    // The porch: a deck with steps, posts, a railing either side of the steps and a lean-to roof.
    p.Box("Porch", kWood, 8.4f, 0.35f, 2.4f, 0, 0.175f, 4.2f);
    p.Box("Porch", kWood, 1.6f, 0.18f, 0.6f, 0, 0.09f, 5.7f);
    for (float x : {-4.0f, -0.9f, 0.9f, 4.0f}) p.Box("Trim", kTrim, 0.16f, 2.6f, 0.16f, x, 1.65f, 5.25f);
    for (float x : {-2.45f, 2.45f}) {
        p.Box("Trim", kTrim, 3.1f, 0.1f, 0.1f, x, 1.2f, 5.25f);
        for (int i = 0; i < 6; ++i)
            p.Box("Trim", kTrim, 0.06f, 0.8f, 0.06f, x - 1.25f + 0.5f * i, 0.75f, 5.25f);
    }
    p.Turned("Roof", kFarmRoof, 8.8f, 0.16f, 2.8f, 1, 0, 0, 14, 0, 3.2f, 4.3f);
    p.Emit(b, g);
    return b.s;
}

// A red barn facing +z, its ridge along its length: big double doors with white braces on the
// gable end, a hay loft door above them, and hay bales by the wall.
Scene Barn() {
    constexpr Rgb kBarnRed{0.62f, 0.17f, 0.13f};
    constexpr Rgb kBarnRoof{0.30f, 0.31f, 0.33f};
    constexpr Rgb kTrim{0.95f, 0.94f, 0.90f};
    constexpr Rgb kHay{0.86f, 0.74f, 0.40f};
    Builder b;
    int g = b.Group("Barn", -1, 0, 0, 0);
    Batch p;
    const float w = 7, d = 11, eaves = 4.2f, rise = 3.0f, over = 0.4f;
    p.Box("Walls", kBarnRed, w, eaves, d, 0, eaves / 2, 0);
    p.Add("Walls", kBarnRed, glb::Rotated(glb::Gable(d, w, rise), 0, 1, 0, 90), 0, eaves, 0);
    float half = w / 2, slope = std::atan2(rise, half);
    float length = std::sqrt(half * half + rise * rise) + over;
    for (float side : {1.0f, -1.0f}) {
        float x = side * (half / 2 + over / 2 * std::cos(slope)) + side * 0.1f * std::sin(slope);
        float y = eaves + rise / 2 - over / 2 * std::sin(slope) + 0.1f * std::cos(slope);
        p.Turned("Roof", kBarnRoof, length, 0.2f, d + 2 * over, 0, 0, 1, -side * slope * kDegrees, x, y, 0);
    }
    const float front = d / 2 + 0.04f;
    p.Box("Walls", kBarnRed, 3.6f, 3.4f, 0.1f, 0, 1.7f, front);
    for (float x : {-1.8f, 0.0f, 1.8f}) p.Box("Trim", kTrim, 0.2f, 3.5f, 0.14f, x, 1.75f, front + 0.02f);
    for (float y : {0.1f, 3.4f}) p.Box("Trim", kTrim, 3.8f, 0.2f, 0.14f, 0, y, front + 0.02f);
    for (float x : {-0.9f, 0.9f})
        for (float s : {1.0f, -1.0f})
            p.Turned("Trim", kTrim, 0.16f, 3.7f, 0.12f, 0, 0, 1, s * 27, x, 1.75f, front + 0.03f);
    p.Box("Doors", kWoodDark, 1.4f, 1.3f, 0.1f, 0, 5.3f, front);
    p.Box("Trim", kTrim, 1.6f, 0.14f, 0.14f, 0, 6.0f, front + 0.02f);
    p.Box("Trim", kTrim, 1.6f, 0.14f, 0.14f, 0, 4.6f, front + 0.02f);
    for (float x : {-w / 2, w / 2})
        for (float z : {-d / 2, d / 2}) p.Box("Trim", kTrim, 0.2f, eaves, 0.2f, x, eaves / 2, z);
    for (int i = 0; i < 3; ++i) p.Box("Hay", kHay, 1.2f, 0.8f, 0.8f, w / 2 + 1.0f, 0.4f, 2.0f - 1.0f * i);
    p.Box("Hay", kHay, 1.2f, 0.8f, 0.8f, w / 2 + 1.0f, 1.2f, 1.5f);
    p.Emit(b, g);
    return b.s;
}

// A post-and-rail fence 12 m long along x: seven posts and two rails.
Scene Fence() {
    constexpr Rgb kFence{0.66f, 0.56f, 0.42f};
    Builder b;
    int g = b.Group("Fence", -1, 0, 0, 0);
    Batch p;
    for (int i = 0; i < 7; ++i) p.Box("Wood", kFence, 0.14f, 1.2f, 0.14f, -6.0f + 2.0f * i, 0.6f, 0);
    for (float y : {0.55f, 1.0f}) p.Box("Wood", kFence, 12.2f, 0.12f, 0.06f, 0, y, 0.08f);
    p.Emit(b, g);
    return b.s;
}

// What stands on the roof the rooftop ride runs on, 20 m by 100 m: parapets with a stone coping
// round the edge, a stair house with its door, and skylights on low curbs. The roof itself is
// the level's ground; the walls below it are never seen from the roof, so they are not drawn.
Scene Rooftop() {
    constexpr Rgb kBrick{0.56f, 0.36f, 0.28f};
    constexpr Rgb kCoping{0.80f, 0.78f, 0.72f};
    constexpr Rgb kTarred{0.36f, 0.35f, 0.34f};
    Builder b;
    int g = b.Group("Rooftop", -1, 0, 0, 0);
    Batch p;
    const float w = 20, l = 100;
    for (float x : {-w / 2 + 0.2f, w / 2 - 0.2f}) {
        p.Box("Walls", kBrick, 0.4f, 1.1f, l, x, 0.55f, 0);
        p.Box("Coping", kCoping, 0.6f, 0.14f, l + 0.2f, x, 1.17f, 0);
    }
    for (float z : {-l / 2 + 0.2f, l / 2 - 0.2f}) {
        p.Box("Walls", kBrick, w, 1.1f, 0.4f, 0, 0.55f, z);
        p.Box("Coping", kCoping, w + 0.2f, 0.14f, 0.6f, 0, 1.17f, z);
    }
    // The stair house, its door on the side facing the ride.
    p.Box("Walls", kBrick, 3.0f, 2.8f, 3.6f, -5.55f, 1.4f, 0.2f);
    p.Box("Coping", kCoping, 3.3f, 0.16f, 3.9f, -5.55f, 2.88f, 0.2f);
    // Skylights: glazed ridges on low curbs.
    for (float z : {-30.0f, 8.0f, 30.0f}) {
        p.Box("Tar", kTarred, 2.4f, 0.5f, 4.0f, 6.5f, 0.25f, z);
        p.Add("Skylights", kGlass, glb::Gable(2.2f, 3.8f, 0.7f), 6.5f, 0.5f, z);
    }
    p.Emit(b, g);
    return b.s;
}

// The city round the rooftops: the towers that rise above the roof the ride is on, of every
// height, with ribbon windows and flat roofs, round a hole 20 m by 100 m for the rooftop. Only
// what shows over the parapets is built: each tower starts at y = 0, so place the model a
// little below the roof, behind the parapets.
Scene Skyline() {
    constexpr std::array<Rgb, 3> kFacade{
        {{0.78f, 0.72f, 0.62f}, {0.62f, 0.64f, 0.66f}, {0.60f, 0.40f, 0.32f}}};
    Builder b;
    int g = b.Group("Skyline", -1, 0, 0, 0);
    Batch p;
    struct Block {
        float x, z, w, d, h;
    };
    const Block blocks[] = {
        {-44, -20, 14, 14, 18}, {-46, 20, 12, 16, 30}, {-42, 60, 14, 14, 12}, {46, -28, 14, 16, 24},
        {44, 18, 12, 12, 14},   {48, 58, 14, 16, 34},  {-20, 80, 16, 14, 22}, {14, 84, 14, 14, 16},
        {-6, 100, 18, 12, 38},  {30, 96, 14, 12, 26},  {-34, 96, 12, 12, 8},  {-30, -10, 10, 14, 6},
        {28, 30, 12, 12, 8},    {-28, 44, 12, 12, 10},
    };
    int i = 0;
    for (const Block& k : blocks) {
        Rgb c = kFacade[static_cast<size_t>(i % 3)];
        std::string wall = "Facade" + std::to_string(i % 3);
        p.Box(wall, c, k.w, k.h, k.d, k.x, k.h / 2, k.z);
        p.Box("Roofs", kRoof, k.w + 0.4f, 0.4f, k.d + 0.4f, k.x, k.h + 0.2f, k.z);
        for (float y = 1.2f; y + 1.5f < k.h; y += 3.2f)
            p.Box("Windows", kWindow, k.w + 0.08f, 1.3f, k.d + 0.08f, k.x, y, k.z);
        ++i;
    }
    p.Emit(b, g);
    return b.s;
}

// A wooden water tank on a steel stand, with a conical roof, hoops and a ladder.
Scene WaterTank() {
    constexpr Rgb kTankWood{0.52f, 0.38f, 0.24f};
    Builder b;
    int g = b.Group("WaterTank", -1, 0, 0, 0);
    Batch p;
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) p.Box("Steel", kGunMetal, 0.16f, 3.0f, 0.16f, x, 1.5f, z);
    for (float y : {1.0f, 2.2f}) {
        p.Box("Steel", kGunMetal, 2.1f, 0.1f, 0.1f, 0, y, 1.0f);
        p.Box("Steel", kGunMetal, 2.1f, 0.1f, 0.1f, 0, y, -1.0f);
        p.Box("Steel", kGunMetal, 0.1f, 0.1f, 2.1f, 1.0f, y, 0);
        p.Box("Steel", kGunMetal, 0.1f, 0.1f, 2.1f, -1.0f, y, 0);
    }
    p.Box("Steel", kGunMetal, 3.0f, 0.2f, 3.0f, 0, 3.1f, 0);
    p.Add("Wood", kTankWood, glb::Cylinder(1.3f, 3.0f, 12), 0, 4.7f, 0);
    for (float y : {3.7f, 4.7f, 5.7f}) p.Add("Steel", kGunMetal, glb::Cylinder(1.34f, 0.1f, 12), 0, y, 0);
    p.Add("Roof", kWoodDark, glb::Cylinder(1.45f, 1.1f, 12, 0.0f), 0, 6.75f, 0);
    for (float x : {-0.25f, 0.25f}) p.Box("Steel", kGunMetal, 0.06f, 6.0f, 0.06f, x, 3.0f, 1.55f);
    for (int r = 0; r < 12; ++r) p.Box("Steel", kGunMetal, 0.5f, 0.05f, 0.05f, 0, 0.4f + 0.5f * r, 1.55f);
    p.Emit(b, g);
    return b.s;
}

// A brick chimney stack with a stone cap and two pots.
Scene Chimney() {
    constexpr Rgb kBrick{0.58f, 0.30f, 0.22f};
    constexpr Rgb kPot{0.72f, 0.42f, 0.28f};
    Builder b;
    int g = b.Group("Chimney", -1, 0, 0, 0);
    Batch p;
    p.Box("Brick", kBrick, 1.4f, 2.2f, 0.9f, 0, 1.1f, 0);
    p.Box("Cap", kConcrete, 1.6f, 0.16f, 1.1f, 0, 2.28f, 0);
    for (float x : {-0.35f, 0.35f}) p.Add("Pots", kPot, glb::Cylinder(0.17f, 0.55f, 8, 0.13f), x, 2.63f, 0);
    p.Emit(b, g);
    return b.s;
}

// Roof plant: an air conditioning unit with its fan grille, a duct to a mushroom vent, two
// smaller vents and a satellite dish on a stand.
Scene RoofUnits() {
    constexpr Rgb kUnit{0.78f, 0.80f, 0.80f};
    Builder b;
    int g = b.Group("RoofUnits", -1, 0, 0, 0);
    Batch p;
    p.Box("Unit", kUnit, 2.2f, 1.2f, 1.5f, 0, 0.6f, 0);
    p.Box("Unit", kUnit, 2.2f, 0.12f, 1.5f, 2.8f, 0.06f, 0);
    p.Add("Dark", kGunMetal, glb::Cylinder(0.5f, 0.06f, 12), -0.45f, 1.22f, 0);
    p.Add("Dark", kGunMetal, glb::Cylinder(0.5f, 0.06f, 12), 0.55f, 1.22f, 0);
    p.Add("Unit", kUnit, glb::Rotated(glb::Cylinder(0.25f, 2.0f, 8), 0, 0, 1, 90), 2.1f, 0.5f, 0);
    p.Add("Unit", kUnit, glb::Cylinder(0.25f, 1.2f, 8), 3.1f, 0.6f, 0);
    p.Add("Dark", kGunMetal, glb::Cylinder(0.55f, 0.3f, 8, 0.1f), 3.1f, 1.35f, 0);
    for (float z : {-1.6f, 1.7f}) {
        p.Add("Unit", kUnit, glb::Cylinder(0.12f, 0.8f, 6), 1.0f, 0.4f, z);
        p.Add("Dark", kGunMetal, glb::Cylinder(0.28f, 0.18f, 6, 0.05f), 1.0f, 0.88f, z);
    }
    p.Box("Dark", kGunMetal, 0.08f, 1.4f, 0.08f, -1.8f, 0.7f, 1.4f);
    p.Add("Unit", kBlasterWhite, glb::Rotated(glb::Cylinder(0.55f, 0.08f, 12, 0.45f), 1, 0, 0, 60), -1.8f,
          1.5f, 1.5f);
    p.Emit(b, g);
    return b.s;
}

// A pine in deep snow: dark tiers each capped with snow, a white drift round the trunk.
Scene SnowPine() {
    constexpr Rgb kPine{0.13f, 0.30f, 0.22f};
    constexpr Rgb kSnow{0.96f, 0.97f, 1.0f};
    Builder b;
    int g = b.Group("SnowPine", -1, 0, 0, 0);
    Batch p;
    p.Add("Trunk", kBark, glb::Cylinder(0.2f, 1.4f, 7, 0.14f), 0, 0.7f, 0);
    struct Tier {
        float r, h, y;
    };
    for (Tier t : {Tier{1.5f, 2.0f, 2.0f}, Tier{1.15f, 1.7f, 3.1f}, Tier{0.8f, 1.4f, 4.1f}}) {
        p.Add("Needles", kPine, glb::Cylinder(t.r, t.h, 8, 0.0f), 0, t.y, 0);
        // The cap shares the tier's apex and a slightly wider slope, so it covers the top.
        float k = 0.62f;
        p.Add("Snow", kSnow, glb::Rotated(glb::Cylinder(t.r * k * 1.06f, t.h * k, 8, 0.0f), 0, 1, 0, 22.5f),
              0, t.y + t.h / 2 - t.h * k / 2 + 0.04f, 0);
    }
    p.Add("Snow", kSnow, glb::Cylinder(1.2f, 0.2f, 10, 0.7f), 0, 0.1f, 0);
    p.Emit(b, g);
    return b.s;
}

// A cluster of grey rocks with snow lying on their tops.
Scene SnowRocks() {
    constexpr Rgb kRock{0.46f, 0.47f, 0.50f};
    constexpr Rgb kSnow{0.96f, 0.97f, 1.0f};
    Builder b;
    int g = b.Group("SnowRocks", -1, 0, 0, 0);
    Batch p;
    struct Rock {
        float x, z, w, h, d, turn;
    };
    for (Rock r : {Rock{0, 0, 2.4f, 1.6f, 2.0f, 20}, Rock{1.9f, 0.8f, 1.4f, 1.0f, 1.3f, -35},
                   Rock{-1.7f, 0.6f, 1.6f, 1.2f, 1.4f, 50}, Rock{0.6f, -1.5f, 1.2f, 0.7f, 1.1f, 10}}) {
        p.Add("Rock", kRock, glb::Rotated(glb::Box(r.w, r.h, r.d), 0, 1, 0, r.turn), r.x, r.h / 2, r.z);
        p.Add("Snow", kSnow, glb::Rotated(glb::Box(r.w * 1.04f, 0.22f, r.d * 1.04f), 0, 1, 0, r.turn), r.x,
              r.h + 0.06f, r.z);
    }
    p.Add("Snow", kSnow, glb::Cylinder(3.2f, 0.25f, 10, 2.6f), 0, 0.12f, 0);
    p.Emit(b, g);
    return b.s;
}

// An aircraft hangar facing +z, 22 m wide and 26 m deep: walls, an arched roof of panels, and
// the wide door open onto the dark inside, a yellow band round it. The walls are thin and do
// not overlap, so the big building costs little to fill.
Scene Hangar() {
    constexpr Rgb kHangarRoof{0.40f, 0.46f, 0.42f};
    constexpr Rgb kHangarWall{0.66f, 0.68f, 0.66f};
    constexpr Rgb kInside{0.09f, 0.10f, 0.11f};
    constexpr Rgb kBand{0.95f, 0.76f, 0.12f};
    Builder b;
    int g = b.Group("Hangar", -1, 0, 0, 0);
    Batch p;
    const float w = 22, d = 26, wall = 5, arch = 5, door = 14, doorHeight = 7.5f, t = 0.4f;
    const float front = d / 2 - t / 2, back = -d / 2 + t / 2;
    for (float s : {-1.0f, 1.0f}) {
        p.Box("Walls", kHangarWall, t, wall, d, s * (w / 2 - t / 2), wall / 2, 0);
        const float jamb = w / 2 - door / 2;
        p.Box("Walls", kHangarWall, jamb, wall, t, s * (door / 2 + jamb / 2), wall / 2, front);
    }
    p.Box("Walls", kHangarWall, w, wall, t, 0, wall / 2, back);
    // The ends under the arch, in steps under the roof's curve; over the door the front starts
    // at the door's top.
    for (int i = 0; i < 11; ++i) {
        float x = -w / 2 + 1 + 2.0f * i;
        float top = wall + arch * std::sqrt(std::max(0.0f, 1 - (x / (w / 2)) * (x / (w / 2))));
        p.Box("Walls", kHangarWall, 2.0f, top - wall, t, x, (top + wall) / 2, back);
        float bottom = std::fabs(x) < door / 2 ? doorHeight : wall;
        if (top > bottom) p.Box("Walls", kHangarWall, 2.0f, top - bottom, t, x, (top + bottom) / 2, front);
    }
    const int panels = 10;
    for (int i = 0; i < panels; ++i) {
        float a0 = 3.14159265f * i / panels, a1 = 3.14159265f * (i + 1) / panels;
        float x0 = w / 2 * std::cos(a0), y0 = arch * std::sin(a0);
        float x1 = w / 2 * std::cos(a1), y1 = arch * std::sin(a1);
        float len = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) + 0.1f;
        float ang = std::atan2(y1 - y0, x1 - x0) * kDegrees;
        p.Turned("Roof", kHangarRoof, len, 0.3f, d + 1.0f, 0, 0, 1, ang, (x0 + x1) / 2,
                 wall + (y0 + y1) / 2 + 0.1f, 0);
    }
    // The dark inside, a little way in from the door.
    p.Box("Inside", kInside, door, doorHeight, 0.1f, 0, doorHeight / 2, d / 2 - 2.0f);
    p.Box("Band", kBand, door + 0.6f, 0.35f, 0.12f, 0, doorHeight + 0.2f, d / 2 + 0.06f);
    for (float x : {-door / 2 - 0.15f, door / 2 + 0.15f})
        p.Box("Band", kBand, 0.3f, doorHeight + 0.1f, 0.12f, x, (doorHeight + 0.1f) / 2, d / 2 + 0.06f);
    p.Emit(b, g);
    return b.s;
}

// A firing range's target line: three stands of two legs and a crossbar, each with a white card
// and its red rings, 2.5 m apart along x.
Scene RangeTargets() {
    constexpr Rgb kCard{0.95f, 0.94f, 0.90f};
    constexpr Rgb kRing{0.85f, 0.18f, 0.14f};
    Builder b;
    int g = b.Group("RangeTargets", -1, 0, 0, 0);
    Batch p;
    for (float x : {-2.5f, 0.0f, 2.5f}) {
        for (float s : {-0.55f, 0.55f}) p.Box("Wood", kWood, 0.1f, 2.2f, 0.1f, x + s, 1.1f, 0);
        p.Box("Wood", kWood, 1.3f, 0.1f, 0.1f, x, 0.7f, 0);
        p.Box("Card", kCard, 1.0f, 1.3f, 0.04f, x, 1.55f, 0.07f);
        p.Box("Rings", kRing, 0.7f, 0.7f, 0.02f, x, 1.55f, 0.1f);
        p.Box("Card", kCard, 0.5f, 0.5f, 0.02f, x, 1.55f, 0.11f);
        p.Box("Rings", kRing, 0.22f, 0.22f, 0.02f, x, 1.55f, 0.12f);
    }
    p.Emit(b, g);
    return b.s;
}

// A low wall of sandbags in three rows along a gentle curve, 6 m long, open towards +z.
Scene Sandbags() {
    constexpr Rgb kBag{0.70f, 0.62f, 0.44f};
    Builder b;
    int g = b.Group("Sandbags", -1, 0, 0, 0);
    Batch p;
    for (int row = 0; row < 3; ++row) {
        int bags = 9 - row;
        for (int i = 0; i < bags; ++i) {
            float t = (static_cast<float>(i) - static_cast<float>(bags - 1) / 2) / 4;  // -1 .. 1
            float turn = std::atan2(2.4f * t, 3.0f) * kDegrees;                        // along the curve
            p.Add("Bags", kBag, glb::Rotated(glb::Box(0.7f, 0.26f, 0.42f), 0, 1, 0, turn), 3.0f * t,
                  0.13f + 0.26f * row, -1.2f * t * t);
        }
    }
    p.Emit(b, g);
    return b.s;
}

// A range flag: a tall white pole with a red flag flying.
Scene RangeFlag() {
    Builder b;
    int g = b.Group("RangeFlag", -1, 0, 0, 0);
    Batch p;
    p.Add("Pole", kBlasterWhite, glb::Cylinder(0.06f, 6.0f, 6), 0, 3.0f, 0);
    p.Add("Pole", kBlasterWhite, glb::Cylinder(0.3f, 0.2f, 8), 0, 0.1f, 0);
    p.Turned("Flag", kBarrelRed, 1.6f, 1.0f, 0.04f, 0, 1, 0, 12, 0.8f, 5.4f, -0.16f);
    p.Emit(b, g);
    return b.s;
}

// The range's control tower: four legs 5 m high, a deck with a railing, a cabin with windows
// all round under a flat roof, and a ladder.
Scene RangeTower() {
    constexpr Rgb kCabin{0.82f, 0.80f, 0.74f};
    Builder b;
    int g = b.Group("RangeTower", -1, 0, 0, 0);
    Batch p;
    const float deck = 5;
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.6f, 1.6f}) p.Box("Frame", kWoodDark, 0.25f, deck, 0.25f, x, deck / 2, z);
    for (float s : {1.0f, -1.0f}) {
        p.Turned("Frame", kWoodDark, 0.12f, 4.6f, 0.12f, 0, 0, 1, s * 34, 0, deck / 2, 1.6f);
        p.Turned("Frame", kWoodDark, 0.12f, 4.6f, 0.12f, 1, 0, 0, s * 34, 1.6f, deck / 2, 0);
    }
    p.Box("Frame", kWood, 4.4f, 0.25f, 4.4f, 0, deck + 0.12f, 0);
    for (float x : {-2.1f, 2.1f}) p.Box("Frame", kWood, 0.1f, 1.0f, 4.4f, x, deck + 0.75f, 0);
    p.Box("Frame", kWood, 4.4f, 1.0f, 0.1f, 0, deck + 0.75f, -2.1f);
    p.Box("Cabin", kCabin, 3.0f, 2.4f, 3.0f, 0, deck + 1.45f, -0.3f);
    p.Box("Windows", kWindow, 3.06f, 0.9f, 2.6f, 0, deck + 1.9f, -0.3f);
    p.Box("Windows", kWindow, 2.6f, 0.9f, 3.06f, 0, deck + 1.9f, -0.3f);
    p.Box("Roof", kRoof, 3.8f, 0.2f, 3.8f, 0, deck + 2.75f, -0.3f);
    for (float x : {-0.3f, 0.3f}) p.Box("Frame", kGunMetal, 0.06f, deck + 1, 0.06f, x, (deck + 1) / 2, 2.3f);
    for (int r = 0; r < 10; ++r) p.Box("Frame", kGunMetal, 0.6f, 0.05f, 0.05f, 0, 0.4f + 0.55f * r, 2.3f);
    p.Emit(b, g);
    return b.s;
}

// A street of a training town: three plywood fronts of two or three floors side by side along
// x, facing +z, with dark openings, timber edges, spray-painted numbers and the raking struts
// that hold them up behind.
Scene MockTown() {
    constexpr Rgb kPly{0.80f, 0.67f, 0.46f};
    constexpr Rgb kTimber{0.50f, 0.38f, 0.24f};
    constexpr Rgb kOpening{0.12f, 0.11f, 0.10f};
    constexpr Rgb kPaint{0.92f, 0.36f, 0.12f};
    Builder b;
    int g = b.Group("MockTown", -1, 0, 0, 0);
    Batch p;
    struct Front {
        float x, w, h;
        int floors;
    };
    for (Front f : {Front{-6.6f, 6.0f, 5.2f, 2}, Front{0, 6.4f, 7.6f, 3}, Front{6.6f, 6.0f, 4.6f, 2}}) {
        p.Box("Plywood", kPly, f.w, f.h, 0.1f, f.x, f.h / 2, 0);
        for (float s : {-1.0f, 1.0f})
            p.Box("Timber", kTimber, 0.15f, f.h, 0.16f, f.x + s * (f.w / 2 - 0.07f), f.h / 2, 0);
        p.Box("Timber", kTimber, f.w, 0.15f, 0.16f, f.x, f.h - 0.07f, 0);
        p.Box("Openings", kOpening, 1.1f, 2.1f, 0.14f, f.x - 1.6f, 1.05f, 0);
        for (int fl = 0; fl < f.floors; ++fl) {
            float y = 1.6f + 2.4f * fl;
            for (float wx : {0.2f, 1.8f})
                if (fl > 0 || wx > 1) p.Box("Openings", kOpening, 1.0f, 1.1f, 0.14f, f.x + wx, y, 0);
        }
        // A painted house number and a slash of paint: the town is a set for the drills.
        p.Box("Paint", kPaint, 0.5f, 0.7f, 0.13f, f.x - 1.6f, 2.6f, 0);
        p.Turned("Paint", kPaint, 1.4f, 0.14f, 0.13f, 0, 0, 1, 20, f.x + 1.0f, 0.7f, 0);
        for (float s : {-1.0f, 1.0f}) {
            float sx = f.x + s * (f.w / 2 - 0.8f);
            float len = std::sqrt(f.h * 0.7f * f.h * 0.7f + 2.4f * 2.4f);
            float ang = std::atan2(2.4f, f.h * 0.7f) * kDegrees;
            p.Turned("Timber", kTimber, 0.12f, len, 0.12f, 1, 0, 0, ang, sx, f.h * 0.35f, -1.2f);
            p.Box("Timber", kTimber, 0.12f, 0.12f, 2.4f, sx, 0.1f, -1.2f);
        }
    }
    p.Emit(b, g);
    return b.s;
}

// A road checkpoint: a guard hut with windows and a flat roof, a boom barrier raised on its
// post, a stop sign, and a ring of sandbags by the hut.
Scene Checkpoint() {
    constexpr Rgb kHut{0.74f, 0.72f, 0.62f};
    constexpr Rgb kStripeRed{0.80f, 0.16f, 0.12f};
    constexpr Rgb kBag{0.62f, 0.55f, 0.40f};
    Builder b;
    int g = b.Group("Checkpoint", -1, 0, 0, 0);
    Batch p;
    p.Box("Hut", kHut, 2.6f, 2.6f, 2.6f, 0, 1.3f, 0);
    p.Box("Roof", kRoof, 3.2f, 0.2f, 3.2f, 0, 2.7f, 0);
    p.Box("Windows", kWindow, 2.66f, 0.8f, 1.6f, 0, 1.7f, 0);
    p.Box("Windows", kWindow, 1.6f, 0.8f, 2.66f, 0, 1.7f, 0);
    p.Box("Windows", kWindow, 0.9f, 2.0f, 0.06f, 0.6f, 1.0f, 1.32f);
    // The barrier's post on the road side (-x) and its arm raised at 70 degrees.
    p.Box("Roof", kRoof, 0.35f, 1.2f, 0.35f, -2.0f, 0.6f, 0);
    for (int i = 0; i < 6; ++i) {
        float t = 0.35f + 0.7f * i;
        float a = 70 / kDegrees;
        p.Turned(i % 2 ? "Hut" : "StripeRed", i % 2 ? kHut : kStripeRed, 0.7f, 0.16f, 0.16f, 0, 0, 1, -70,
                 -2.0f - t * std::cos(a), 1.2f + t * std::sin(a), 0);
    }
    p.Box("Roof", kRoof, 0.08f, 2.2f, 0.08f, 1.9f, 1.1f, 2.0f);
    p.Add("StripeRed", kStripeRed, glb::Rotated(glb::Cylinder(0.4f, 0.05f, 8), 1, 0, 0, 90), 1.9f, 2.2f,
          2.05f);
    // The sandbags: a half ring round a firing point behind the hut.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i) {
            float a = (-75.0f + 30.0f * static_cast<float>(i) + 15.0f * static_cast<float>(row)) / kDegrees;
            p.Add("Bags", kBag, glb::Rotated(glb::Box(0.7f, 0.28f, 0.4f), 0, 1, 0, a * kDegrees),
                  2.6f + 1.8f * std::sin(a), 0.14f + 0.28f * row, -2.2f + 1.8f * std::cos(a));
        }
    p.Emit(b, g);
    return b.s;
}

// Telegraph poles along a country road: three poles 15 m apart along z with cross-arms and
// the wires sagging between them.
Scene Poles() {
    constexpr Rgb kPole{0.40f, 0.30f, 0.20f};
    constexpr Rgb kWire{0.10f, 0.10f, 0.10f};
    Builder b;
    int g = b.Group("Poles", -1, 0, 0, 0);
    Batch p;
    for (int i = 0; i < 3; ++i) {
        float z = -15.0f + 15.0f * i;
        p.Add("Pole", kPole, glb::Cylinder(0.14f, 7.0f, 6, 0.11f), 0, 3.5f, z);
        p.Box("Pole", kPole, 1.8f, 0.12f, 0.12f, 0, 6.5f, z);
    }
    for (float x : {-0.75f, 0.75f})
        for (int i = 0; i < 2; ++i) {
            float z = -7.5f + 15.0f * i;
            // Each span in two pieces dipping to the middle.
            for (float s : {-1.0f, 1.0f})
                p.Turned("Wire", kWire, 0.03f, 0.03f, 7.6f, 1, 0, 0, -s * 3.0f, x, 6.4f, z + s * 3.75f);
        }
    p.Emit(b, g);
    return b.s;
}

// The sluices of a dam, facing downstream (+z): four concrete piers 24 m high along x with a
// steel gate raised between each two, a walkway with a railing over them, and the water let
// through pouring down the face in white chutes into a foaming pool. Place it 24 m down so the
// gates stand at the crest.
Scene Sluices() {
    constexpr Rgb kDam{0.74f, 0.72f, 0.67f};
    constexpr Rgb kWater{0.80f, 0.90f, 0.96f};
    constexpr Rgb kRail{0.95f, 0.76f, 0.12f};
    Builder b;
    int g = b.Group("Sluices", -1, 0, 0, 0);
    Batch p;
    const float h = 24;
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
        p.Box("Piers", kDam, 1.2f, h + 3, 4.0f, x, (h + 3) / 2, 0);
        p.Box("Steel", kGunMetal, 1.0f, 1.0f, 1.4f, x, h + 3.8f, -0.6f);  // the gate's hoist
    }
    p.Box("Piers", kDam, 13.4f, 0.3f, 2.2f, 0, h + 3.15f, 0.9f);
    for (float z : {0.0f, 1.9f}) p.Box("Rail", kRail, 13.4f, 0.08f, 0.08f, 0, h + 4.2f, z);
    for (int i = 0; i < 8; ++i) p.Box("Rail", kRail, 0.08f, 1.0f, 0.08f, -6.6f + 1.885f * i, h + 3.7f, 1.9f);
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        p.Box("Steel", kGunMetal, 2.8f, 3.2f, 0.3f, x, h + 1.1f, -1.0f);
        // The chute down the face: from under the gate to the foot, 14 m out.
        const float run = 14, drop = h - 0.5f;
        // A little short of both ends, so its corners stay above the foot.
        const float len = std::sqrt(run * run + drop * drop) - 0.8f, slope = std::atan2(drop, run) * kDegrees;
        p.Turned("Water", kWater, 2.8f, 0.4f, len, 1, 0, 0, slope, x, drop / 2 + 0.2f, run / 2);
    }
    p.Box("Water", kWater, 13.0f, 0.3f, 7.0f, 0, 0.15f, 16.5f);
    p.Emit(b, g);
    return b.s;
}

// Two runs of warehouse pallet racking facing each other across an aisle 17 m wide (at x = -8.5
// and 8.5), each 1.5 m deep, 6 m long and 4 m high: orange uprights and beams in three levels,
// boxed goods on every level. One colour for the steel and one for the goods, so a pair draws
// in two calls.
Scene RackPair() {
    constexpr Rgb kRackSteel{0.90f, 0.42f, 0.10f};
    constexpr Rgb kGoods{0.68f, 0.52f, 0.33f};
    Builder b;
    int g = b.Group("RackPair", -1, 0, 0, 0);
    Batch p;
    for (float cx : {-8.5f, 8.5f}) {
        for (float x : {-0.7f, 0.7f}) {
            for (float z : {-3.0f, 0.0f, 3.0f}) p.Box("Steel", kRackSteel, 0.1f, 4.0f, 0.1f, cx + x, 2.0f, z);
            for (float y : {0.15f, 1.45f, 2.75f})
                p.Box("Steel", kRackSteel, 0.08f, 0.14f, 6.0f, cx + x, y, 0);
        }
        int k = 0;
        for (float y : {0.22f, 1.52f, 2.82f})
            for (float z : {-2.25f, -0.75f, 0.75f, 2.25f}) {
                // Goods of a few heights, some bays left empty.
                if ((k++ * 7) % 5 == 3) continue;
                float h = 0.6f + 0.25f * static_cast<float>((k * 3) % 3);
                p.Box("Goods", kGoods, 1.2f, 0.12f, 1.1f, cx, y + 0.06f, z);  // the pallet
                p.Box("Goods", kGoods, 1.1f, h, 1.0f, cx, y + 0.12f + h / 2, z);
            }
    }
    p.Emit(b, g);
    return b.s;
}

// A quarry face cut in benches: 10 m wide (x), 16 m long (z) and 10 m high, three steps of
// rock rising towards +x, with scree at the foot. One mesh, so a quarry's walls draw in a call
// each.
Scene QuarryFace() {
    constexpr Rgb kQuarryRock{0.61f, 0.58f, 0.53f};
    Builder b;
    int g = b.Group("QuarryFace", -1, 0, 0, 0);
    Batch p;
    struct Bench {
        float x0, h;
    };
    for (Bench k : {Bench{-5.0f, 4.5f}, Bench{-1.7f, 7.5f}, Bench{1.6f, 10.0f}})
        p.Box("Rock", kQuarryRock, 5.0f - k.x0, k.h, 16.0f, (k.x0 + 5.0f) / 2, k.h / 2, 0);
    for (float z : {-5.0f, 0.5f, 5.5f})
        p.Add("Rock", kQuarryRock, glb::Rotated(glb::Box(1.6f, 0.9f, 2.6f), 0, 0, 1, 25), -5.3f, 0.75f, z);
    p.Emit(b, g);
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
        {"Buildings/Farmhouse", Farmhouse},
        {"Buildings/Barn", Barn},
        {"Buildings/Rooftop", Rooftop},
        {"Buildings/Skyline", Skyline},
        {"Buildings/Hangar", Hangar},
        {"Buildings/RangeTower", RangeTower},
        {"Buildings/MockTown", MockTown},
        {"Buildings/Checkpoint", Checkpoint},
        {"Buildings/Sluices", Sluices},
        {"Buildings/QuarryFace", QuarryFace},
        {"Props/Fence", Fence},
        {"Props/WaterTank", WaterTank},
        {"Props/Chimney", Chimney},
        {"Props/RoofUnits", RoofUnits},
        {"Props/SnowPine", SnowPine},
        {"Props/SnowRocks", SnowRocks},
        {"Props/RangeTargets", RangeTargets},
        {"Props/Sandbags", Sandbags},
        {"Props/RangeFlag", RangeFlag},
        {"Props/Poles", Poles},
        {"Props/RackPair", RackPair},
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
