// The collision world: rays (masks, distance, triggers), swept and discrete contacts, triggers,
// and colliders switched off or destroyed while touching.
#include <gmock/gmock.h>

#include <algorithm>

#include "TestSupport.h"
#include "platform/backends/bullet/BulletCollisionWorld.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace kestra;
using namespace kestra::test;
using ::testing::ElementsAre;

namespace {

// Writes every physics report its object gets: "Hit Wall", "Enter Player", "Exit Player".
class ContactLog : public Component {
  public:
    // Not owned: Log points it at the fixture's list. While it is null, reports are dropped
    // without an error.
    std::vector<std::string>* lines = nullptr;
    std::vector<Vec3> points;
    // Called last, after the line and the point are stored, so a handler that disables or destroys
    // this object does not lose the report that triggered it.
    std::function<void(const Collision&)> onHit;
    void OnCollisionEnter(const Collision& c) override {
        Note("Hit " + c.gameObject->name);
        if (!c.contacts.empty()) points.push_back(c.GetContact(0).point);
        if (onHit) onHit(c);
    }
    void OnTriggerEnter(Collider* other) override {
        Note("Enter " + other->gameObject()->name + " " + other->gameObject()->tag);
    }
    void OnTriggerExit(Collider* other) override {
        Note("Exit " + other->gameObject()->name + " " + other->gameObject()->tag);
    }

  private:
    void Note(const std::string& s) {
        if (lines) lines->push_back(gameObject()->name + ": " + s);
    }
};

// All logged objects write to one shared list, so the tests can check the order of reports between
// objects as well as their number. Tests with several phases clear it in between.
class PhysicsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
    }
    // The object gets its own ContactLog, so a touch between two such objects normally gives two
    // lines, one from each side.
    GameObject* Box(const std::string& name, Vec3 at, Vec3 size, int layer = 0, bool trigger = false) {
        GameObject* o = engine->world().CreateObject(name);
        o->layer = layer;
        o->transform().SetPosition(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        Log(o);
        return o;
    }
    GameObject* Ball(const std::string& name, Vec3 at, float radius) {
        GameObject* o = engine->world().CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = radius;
        Log(o);
        return o;
    }
    ContactLog* Log(GameObject* o) {
        auto* l = o->AddComponent<ContactLog>();
        l->lines = &lines;
        return l;
    }
    std::vector<std::string> lines;
};

// Without collision detection installed (a broken installation) the game does not crash: it says
// so, colliders come and go, and nothing touches.
TEST_F(PhysicsTest, WithoutCollisionDetectionNothingTouchesAndTheLogSaysWhy) {
    // The maker is set for the whole process, not for one engine, so it is put back below before
    // the first check. The engine made here stays without detection, because it was built while no
    // maker was set.
    CollisionWorld::SetMaker(nullptr);
    LogCapture log;
    MakeEngine();
    Ball("A", {0, 0, 0}, 1);
    Ball("B", {0, 0.5f, 0}, 1);
    GameObject* gone = Ball("C", {0, 0, 0}, 1);
    CollisionWorld::SetMaker(&MakeBulletCollisionWorld);
    engine->Step(1.0 / 60);
    EXPECT_TRUE(log.Contains("physics: no collision detection is installed"));
    // Colliders are still counted without a detector: three join, and deactivating one object
    // takes its collider out at once.
    EXPECT_EQ(engine->Service<PhysicsWorld>().ColliderCount(), 3u);
    gone->SetActive(false);
    EXPECT_EQ(engine->Service<PhysicsWorld>().ColliderCount(), 2u);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, ~0));
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsTest, RaycastHonoursLayerMaskDistanceAndTriggers) {
    // Along +z from the origin: a trigger at 3, a box on layer 4 at 5, a box on layer 9 at 10.
    Box("Volume", {0, 0, 3}, {2, 2, 1}, 0, true);
    Box("Near", {0, 0, 5}, {2, 2, 1}, 4);
    Box("Far", {0, 0, 10}, {2, 2, 1}, 9);
    Frames(1);
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The distances run to the near face: a box at 5 that is 1 deep starts at 4.5, the one at 10
    // starts at 9.5. The mask ~(1 << 4) clears layer 4 alone. The last row selects the trigger's
    // own layer and still expects nothing, since rays ignore triggers.
    const Case cases[] = {
        {"all layers", 100, Physics::AllLayers, "Near", 4.5f},
        {"near layer masked out", 100, ~(1 << 4), "Far", 9.5f},
        {"only the far layer", 100, 1 << 9, "Far", 9.5f},
        {"too short for either box", 4.4f, Physics::AllLayers, nullptr, 0},
        {"just reaches the near box", 4.6f, Physics::AllLayers, "Near", 4.5f},
        {"near masked, too short for far", 9, ~(1 << 4), nullptr, 0},
        {"no layers", 100, 0, nullptr, 0},
        {"trigger layer only", 100, 1 << 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose. Distances must still come out in world units, 4.5
        // rather than 2.25, so the ray has to normalise it.
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask);
        if (!c.expected) {
            // The text after the check is evaluated only when the check fails, so the empty result
            // is not dereferenced on a pass.
            EXPECT_FALSE(hit.has_value()) << c.what << ": hit " << hit->gameObject->name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->gameObject->name, c.expected) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(hit->normal.z, -1, 1e-3) << c.what;
        EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<Collider>()) << c.what;
    }
    auto byRay = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, ~(1 << 4));
    ASSERT_TRUE(byRay);
    EXPECT_EQ(byRay->gameObject->name, "Far");
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name, "Near");
    EXPECT_EQ(all[1].gameObject->name, "Far");
}

TEST_F(PhysicsTest, EveryQueryIsAnsweredBeforeAndAfterTheFirstCollider) {
    // The engine's physics world is in the frame from the start; it has no bodies until the
    // first collider joins, and answers the same as an empty world before and after that.
    PhysicsWorld& world = engine->Service<PhysicsWorld>();
    // The first round starts in a world that has had no collider, the second after one has come
    // and gone. Both must give the same answers.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "no collider ever" : "its only collider gone");
        EXPECT_EQ(world.ColliderCount(), 0u);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
        EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100).empty());
        Physics::SyncTransforms();
        Frames(2);
        EXPECT_TRUE(lines.empty());
        if (round == 0) {
            GameObject* box = Box("Box", {0, 0, 5}, {2, 2, 1});
            EXPECT_EQ(world.ColliderCount(), 1u);
            // A new collider can be hit by a ray before any frame has run.
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
            // Removed at once rather than at the end of a frame, because the second round begins
            // by expecting a count of zero.
            engine->world().DestroyImmediate(box);
        }
    }
}

TEST_F(PhysicsTest, RaySkipsColliderItStartsInsideAndDisabledColliders) {
    GameObject* around = Box("Around", {0, 0, 0}, {2, 2, 2});
    GameObject* near = Box("Near", {0, 0, 5}, {2, 2, 1});
    Box("Far", {0, 0, 10}, {2, 2, 1});
    Frames(1);
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, near);
    // Switching a collider off or on takes effect for rays right away, with no frame in between.
    near->GetComponent<Collider>()->SetEnabled(false);
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Far");
    around->SetActive(false);
    near->GetComponent<Collider>()->SetEnabled(true);
    // This ray starts at z = -5, outside the box around the origin, so the rule about starting
    // inside no longer hides that box. Only its being inactive lets the ray through to the next
    // one.
    hit = Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, near) << "an inactive object's collider is not hit";
}

TEST_F(PhysicsTest, RaySeesCollidersWhereTheLastStepPutThem) {
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    Frames(1);
    // Moving the transform alone does not move the collider: the ray still finds the face at 4.5.
    // After the explicit sync it finds it at 20 - 0.5 = 19.5.
    box->transform().SetPosition({0, 0, 20});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3);
    Physics::SyncTransforms();
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 19.5f, 1e-3);
}

TEST_F(PhysicsTest, FastSmallSphereThroughThinBoxInOneFrameReportsTheContact) {
    Box("Wall", {0, 0, 10}, {4, 4, 0.05f});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.05f);
    // The first frame records where the ball starts. Without it the later jump would count as
    // placement and not as a movement to sweep.
    Frames(1);
    EXPECT_TRUE(lines.empty());
    // The ball overlaps the wall neither at 0 nor at 20, so testing the end positions would miss
    // it and only the sweep between them can find it.
    ball->transform().SetPosition({0, 0, 20});
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("Ball: Hit Wall", "Wall: Hit Ball"));
    ContactLog* log = ball->GetComponent<ContactLog>();
    ASSERT_EQ(log->points.size(), 1u);
    // The wall is 0.05 thick and centred at 10, so its near face lies at 10 - 0.025 = 9.975.
    EXPECT_NEAR(log->points[0].z, 9.975f, 0.05f) << "the point where the sphere first touched the wall";
    lines.clear();
    Frames(3);
    EXPECT_TRUE(lines.empty()) << "one report per touch";
}

TEST_F(PhysicsTest, PlacingANewColliderBeforeItsFirstStepIsNotAMovement) {
    Box("Wall", {0, 0, 10}, {4, 4, 0.05f});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.05f);
    ball->transform().SetPosition({0, 0, 20});  // e.g. an instance placed right after it was made
    // Sweeping from the origin to 20 would have met the wall at 10. The first step must take the
    // placed position as the start.
    Frames(2);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithItsParent) {
    Box("Gate", {0, 0, 10}, {2, 2, 2}, 0, true);
    GameObject* rig = engine->world().CreateObject("Rig");
    GameObject* body = engine->world().CreateObject("Body", &rig->transform());
    body->transform().SetLocalPosition({0, 0, 1});
    body->AddComponent<SphereCollider>()->radius = 0.25f;
    Frames(1);
    rig->transform().SetPosition({0, 0, 8.5f});  // the body is now at 9.5, inside the gate
    Frames(1);
    // The body carries no ContactLog, so the gate's line is the only one expected here.
    EXPECT_THAT(lines, ElementsAre("Gate: Enter Body Untagged"));
}

TEST_F(PhysicsTest, SweepReportsEverythingOnTheWayNearestFirst) {
    // Registered far to near, so order of registration is not what orders the reports.
    Box("Third", {0, 0, 30}, {4, 4, 0.1f});
    Box("Second", {0, 0, 20}, {4, 4, 0.1f});
    Box("First", {0, 0, 10}, {4, 4, 0.1f});
    // Spans x from 9.5 to 10.5, well off the ball's path along x = 0, so it must not appear among
    // the hits.
    Box("Beside", {10, 0, 15}, {1, 1, 1});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.1f);
    Frames(1);
    ball->transform().SetPosition({0, 0, 40});
    Frames(1);
    // The walls report their side of each hit too; only the ball's lines show the order along the
    // way.
    std::vector<std::string> ballLines;
    for (auto& l : lines)
        if (l.rfind("Ball:", 0) == 0) ballLines.push_back(l);
    EXPECT_THAT(ballLines, ElementsAre("Ball: Hit First", "Ball: Hit Second", "Ball: Hit Third"));
}

TEST_F(PhysicsTest, MoverDisabledOrDestroyedByAContactReportsNothingFurther) {
    Box("First", {0, 0, 10}, {4, 4, 0.1f});
    Box("Second", {0, 0, 20}, {4, 4, 0.1f});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.1f);
    GameObject* other = Ball("Other", {5, 0, 0}, 0.1f);
    // One mover switches its collider off, the other asks for its object to be destroyed. Both
    // must end the mover's remaining hits from the same sweep, although the second wall also lies
    // on the way.
    ball->GetComponent<ContactLog>()->onHit = [ball](const Collision&) {
        ball->GetComponent<Collider>()->SetEnabled(false);
    };
    other->GetComponent<ContactLog>()->onHit = [this, other](const Collision&) {
        engine->world().Destroy(other);
    };
    Frames(1);
    ball->transform().SetPosition({0, 0, 30});
    other->transform().SetPosition({5, 0, 30});
    Box("SecondToo", {5, 0, 20}, {4, 4, 0.1f});
    Box("FirstToo", {5, 0, 10}, {4, 4, 0.1f});
    lines.clear();
    Frames(1);
    // The walls have no line of their own: the mover reports first, and by the time the wall's
    // turn comes the mover no longer takes part.
    EXPECT_THAT(lines, ElementsAre("Ball: Hit First", "Other: Hit FirstToo"));
}

TEST_F(PhysicsTest, ObjectsDestroyedAtOnceByAReportAreSkipped) {
    Box("First", {0, 0, 10}, {4, 4, 0.1f});
    GameObject* second = Box("Second", {0, 0, 20}, {4, 4, 0.1f});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.1f);
    // A Ref yields null once its object is gone, so the handler can run again without touching a
    // deleted object, which a plain pointer would not allow.
    Ref<GameObject> secondRef(second);
    ball->GetComponent<ContactLog>()->onHit = [this, secondRef](const Collision&) {
        if (GameObject* g = secondRef.Get()) engine->world().DestroyImmediate(g);
    };
    Frames(1);
    ball->transform().SetPosition({0, 0, 30});
    Frames(1);
    // The first wall still gets its report because the ball and the wall both live on. The hit on
    // the second wall, further along the same sweep, is dropped since that object no longer
    // exists.
    EXPECT_THAT(lines, ElementsAre("Ball: Hit First", "First: Hit Ball"));
}

TEST_F(PhysicsTest, ContactBeginsOncePerTouchAndAgainAfterSeparating) {
    Box("Block", {0, 0, 0}, {2, 2, 2});
    GameObject* ball = Ball("Ball", {0, 0, -3}, 0.5f);
    Frames(1);
    // The block's face is at z = -1 and the ball's radius is 0.5. So -2 is clear, -1.4 begins the
    // touch, and the remaining positions stay inside it and must be silent.
    for (float z : {-2.0f, -1.4f, -1.3f, -1.2f, -1.3f}) {  // touching from -1.5 on
        ball->transform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_THAT(lines, ElementsAre("Ball: Hit Block", "Block: Hit Ball"));
    lines.clear();
    // The frame run out here is what ends the touch; moving away and back within a single frame
    // would leave no separated position for a step to see.
    ball->transform().SetPosition({0, 0, -3});
    Frames(1);
    ball->transform().SetPosition({0, 0, -1.2f});
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("Ball: Hit Block", "Block: Hit Ball"));
}

TEST_F(PhysicsTest, RestingCollidersThatOverlapReportOnceAndStayQuiet) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    // The floor's top is at 0.5 and the crate's bottom at 0.4, so they overlap by 0.1 from the
    // start. Neither moves, so the contact has to come from the overlap and not from a sweep.
    Box("Crate", {0, 0.9f, 0}, {1, 1, 1});
    Frames(5);
    EXPECT_THAT(lines, ElementsAre("Floor: Hit Crate", "Crate: Hit Floor"));
}

TEST_F(PhysicsTest, TriggerReportsEntryAndExitWithTheOtherCollider) {
    Box("Gate", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* player = Ball("Rider", {0, 0, -5}, 0.5f);
    player->tag = "Player";
    GameObject* stranger = Ball("Stranger", {5, 0, -5}, 0.5f);
    // Differs from the rider's tag only in case, and stays 5 units to the side, so it adds to the
    // collider count but gives no lines.
    stranger->tag = "player";
    Frames(1);
    // The gate reaches from -1 to 1 and the ball's radius is 0.5, so they touch between -1.5 and
    // 1.5: entry at -1, silence at 0 and 1, exit at 3.
    for (float z : {-3.0f, -1.0f, 0.0f, 1.0f, 3.0f}) {
        player->transform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_THAT(lines, ElementsAre("Gate: Enter Rider Player", "Rider: Enter Gate Untagged",
                                   "Gate: Exit Rider Player", "Rider: Exit Gate Untagged"));
    EXPECT_EQ(engine->Service<PhysicsWorld>().ColliderCount(), 3u);
}

TEST_F(PhysicsTest, DisablingAColliderMidContactReportsNoExitAndReenablingEntersAgain) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, 0, true);
    // The ball spans z from 0.4 to 1.4, so it overlaps both the gate, which ends at 1, and the
    // block, which begins at 1.3.
    GameObject* rider = Ball("Rider", {0, 0, 0.9f}, 0.5f);
    Box("Block", {0, 0, 1.8f}, {1, 1, 1});  // touches the rider, not the gate
    Frames(1);
    EXPECT_THAT(lines,
                ::testing::UnorderedElementsAre("Gate: Enter Rider Untagged", "Rider: Enter Gate Untagged",
                                                "Rider: Hit Block", "Block: Hit Rider"));
    lines.clear();
    // Disabling drops the collider's touches without an exit. Since they are forgotten and not
    // kept, enabling it again in the same place gives the full set of enter reports once more.
    rider->GetComponent<Collider>()->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(lines.empty()) << "no exit, no further report from a disabled collider";
    // The ray goes straight down through the disabled ball and the gate. The gate is a trigger, so
    // nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0.9f}, {0, -1, 0}, 10).has_value()) << "nor is it hit by rays";
    rider->GetComponent<Collider>()->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(lines,
                ::testing::UnorderedElementsAre("Gate: Enter Rider Untagged", "Rider: Enter Gate Untagged",
                                                "Rider: Hit Block", "Block: Hit Rider"));
    lines.clear();
    engine->world().Destroy(gate);
    Frames(2);
    EXPECT_TRUE(lines.empty()) << "a destroyed trigger reports no exit";
}

// Removing many colliders from a crowd that touches each other forgets exactly their pairs: the
// pairs left keep touching without a second report, and each still ends with its own exit.
TEST_F(PhysicsTest, RemovingManyTouchingCollidersForgetsOnlyTheirPairs) {
    // Wide enough, from -100 to 100, to hold all 120 items, whose last centre is at 119 * 0.45 =
    // 53.55. Each item therefore has a pair with the zone besides those with its neighbours.
    GameObject* zone = Box("Zone", {0, 0, 0}, {200, 4, 4}, 0, true);
    // Each item overlaps the two on either side of it.
    std::vector<GameObject*> items;
    // Boxes of width 1 at a spacing of 0.45 overlap at distances 0.45 and 0.9 but not at 1.35, so
    // removing every third item breaks up pairs all along the row.
    for (int i = 0; i < 120; ++i)
        items.push_back(Box("Item" + std::to_string(i), {i * 0.45f, 0, 0}, {1, 1, 1}));
    Frames(1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Item0: Hit Item1"), 1);
    lines.clear();
    std::vector<std::string> kept;
    for (int i = 0; i < 120; ++i)
        if (i % 3 == 0)
            engine->world().Destroy(items[static_cast<size_t>(i)]);
        else
            kept.push_back("Zone: Exit Item" + std::to_string(i) + " Untagged");
    Frames(2);
    EXPECT_TRUE(lines.empty()) << lines.front();
    // Of the 120 items 40 are destroyed; the 80 left and the zone make 81.
    EXPECT_EQ(engine->Service<PhysicsWorld>().ColliderCount(), 81u);
    // Lifting the zone clear of the row ends its touches in one frame. Exits for exactly the kept
    // items show that no surviving pair was lost and no removed one was left behind.
    zone->transform().SetPosition({0, 50, 0});
    Frames(1);
    std::vector<std::string> zoneExits;
    for (const std::string& l : lines)
        if (l.rfind("Zone: ", 0) == 0) zoneExits.push_back(l);
    EXPECT_THAT(zoneExits, ::testing::UnorderedElementsAreArray(kept));
    // A collider added where a removed one was starts a new touch.
    lines.clear();
    // Takes the place of the destroyed item 0. Items 1 and 2 overlap it at 0.45 and 0.9, and the
    // zone has been moved away. The two items must report a new touch even though they touched the
    // old box there.
    Box("Late", {0, 0, 0}, {1, 1, 1});
    Frames(1);
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre("Late: Hit Item1", "Item1: Hit Late",
                                                       "Late: Hit Item2", "Item2: Hit Late"));
}

// Covers both ways colliders share a body: one on a child object and a second one on the same
// object. All three overlap at the origin, and both objects have a log, so any contact between
// them would show.
TEST_F(PhysicsTest, CollidersOfOneBodyNeverTouchEachOther) {
    GameObject* body = Box("Body", {0, 0, 0}, {2, 2, 2});
    GameObject* arm = engine->world().CreateObject("Arm", &body->transform());
    arm->AddComponent<SphereCollider>();
    Log(arm);
    body->AddComponent<CapsuleCollider>();
    Frames(3);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsTest, ShapesFollowCentreScaleAndRotation) {
    GameObject* o = engine->world().CreateObject("Post");
    o->transform().SetPosition({0, 0, 10});
    o->transform().SetLocalScale({2, 2, 2});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4;
    cap->direction = 2;  // along z: 8 units long after scaling
    cap->center = {0, 1, 0};
    Frames(1);
    auto hit = Physics::Raycast({0, 2, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // Height 4 doubled by the scale gives 8, so the capsule runs from z = 6 to 14. Its centre
    // offset is scaled as well, which is why the ray travels at y = 2.
    EXPECT_NEAR(hit->distance, 6, 1e-2);
    // The scaled radius is 1, so the capsule covers y from 1 to 3 and a ray at y = 0 passes below
    // it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "the centre moved the capsule up by 2";
    o->transform().SetLocalRotation(Quat::Euler(0, 90, 0));  // now along x
    Frames(1);
    hit = Physics::Raycast({-20, 2, 10}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // Turned onto the x axis the capsule spans -4 to 4, and from -20 that is 16 units.
    EXPECT_NEAR(hit->distance, 16, 1e-2);
}

TEST_F(PhysicsTest, RaysMeetRotatedAndScaledShapesExactly) {
    GameObject* diamond = Box("Diamond", {0, 0, 10}, {2, 2, 2});
    diamond->transform().SetLocalRotation(Quat::Euler(0, 45, 0));
    GameObject* ball = Ball("Ball", {10, 0, 10}, 0.5f);
    ball->transform().SetLocalScale({1, 3, 2});  // a sphere takes the largest scale: radius 1.5
    Frames(1);
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // Half the diagonal of a 2 by 2 square is the square root of 2, so the corner facing the ray
    // lies at about 10 - 1.414 = 8.586.
    EXPECT_NEAR(hit->distance, 10 - std::sqrt(2.0f), 1e-4) << "meets the corner of the turned box";
    // At z = 9.5 the face equation leaves |x| = 1.414 - 0.5 = 0.914, and the ray comes from the
    // left, so it meets the face at x = -0.914.
    hit = Physics::Raycast({-5, 0.5f, 9.5f}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -(std::sqrt(2.0f) - 0.5f), 1e-4) << "on the face where |x| + |z - 10| = sqrt 2";
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(0.5f), 1e-4);
    hit = Physics::Raycast({10, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, ball);
    // The largest scale, 3, makes the radius 1.5, so the near side is at 10 - 1.5 = 8.5.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-4);
}

TEST_F(PhysicsTest, CollidersComeFromContent) {
    WriteScene("S", R"({ "objects": [
      { "name": "Gate", "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] },
      { "name": "Off", "transform": { "position": [0, 0, 5] },
        "components": [ { "type": "SphereCollider", "radius": 1, "enabled": false } ] },
      { "name": "Post", "transform": { "position": [0, 0, 10] },
        "components": [ { "type": "CapsuleCollider", "radius": 1, "height": 3, "center": [0, 0, 0] } ] } ] })");
    // Replaces the engine made by SetUp, so the colliders counted below come from the scene alone.
    MakeEngine();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->scenes().LoadSceneNow("S", &errors));
    EXPECT_TRUE(errors.empty());
    Frames(1);
    auto hit = Physics::Raycast({0, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The ray crosses the gate, a trigger, and the place of the disabled sphere before it reaches
    // the post.
    EXPECT_EQ(hit->gameObject->name, "Post");
    // The post's near side is at 10 - 1 = 9, which is 14 from the start at -5. That also shows the
    // default capsule does not lie along z, where half its height of 3 would give 13.5.
    EXPECT_NEAR(hit->distance, 14, 1e-2);
    // A collider disabled in the content does not join the world at all, so the gate and the post
    // make two.
    EXPECT_EQ(engine->Service<PhysicsWorld>().ColliderCount(), 2u);
}

}  // namespace
