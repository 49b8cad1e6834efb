// Bullets: the flight to the target, and what a contact with an enemy, the player or anything
// else does to the bullet, the enemy, the ride and the level.
#include <gmock/gmock.h>

#include "CombatFixture.h"
#include "game/scripting/TaskManager.h"
#include "kit/session/GameManager.h"
#include "platform/render/MeshRenderer.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BulletTest : public CombatFixture {
  protected:
    // The session's status lives in a singleton, so it is cleared before and after each test;
    // otherwise a "Loose" set by one test would still be there in the next.
    void SetUp() override {
        CombatFixture::SetUp();
        GameManager::Instance().GameStatus.clear();
        // The ride that resume acts on. It writes "resume" into the journal, which is how the
        // tests see whether and how often the ride was resumed.
        ride_ = Make<JournalRide>("Ride");
    }
    void TearDown() override {
        GameManager::Instance().GameStatus.clear();
        CombatFixture::TearDown();
    }
    JournalRide* ride_ = nullptr;
};

TEST_F(BulletTest, CoversItsSpeedShareOfTheRestEachFrameAndLandsOnTheTargetAfterHitTime) {
    Bullet* b = Shoot({0, 0, 0}, {0, 0, 10});
    b->speed = 2;  // a fifth of the rest per 0.1 s frame
    GameObject* o = b->gameObject();
    Frames(1, 0.1);
    // The share is 2 * 0.1 = 0.2 of what is left: 0.2 * 10 = 2 in the first frame, then 0.2 * 8 =
    // 1.6 more, which makes 3.6.
    EXPECT_NEAR(o->transform().position().z, 2, 1e-4);
    Frames(1, 0.1);
    EXPECT_NEAR(o->transform().position().z, 3.6, 1e-4);
    // Shares of the rest alone would leave the bullet at 10 - 10 * 0.8^4 = 5.9 after four frames,
    // so the exact 10 has to come from the placing at the end of the flight.
    Frames(2, 0.1);
    EXPECT_FLOAT_EQ(o->transform().position().z, 10) << "placed exactly on the target once 0.3 s passed";
    Frames(5, 0.1);
    EXPECT_FLOAT_EQ(o->transform().position().z, 10) << "a bullet that touched nothing rests at its target";
    EXPECT_FALSE(o->destroyQueued());
}

TEST_F(BulletTest, ABulletWithoutATargetFliesToTheOrigin) {
    // Instantiated directly because Shoot sets a target; here the target keeps its default value.
    GameObject* o = Instantiate(LoadTemplate("Combat/TestBullet"), Vec3{5, 5, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(o->transform().position().Length(), 0);
}

TEST_F(BulletTest, AKillHidesTheBulletRetagsAndFellsTheEnemyThenResumesTheRide) {
    GameObject* enemy = MakeEnemy("Enemy", {0, 0, 10});
    Bullet* b = Shoot({0, 0, 0}, {0, 0, 10});
    // Held as a Ref because it reads as null once the object is destroyed, while the plain pointer
    // b must not be used after that.
    Ref<GameObject> bullet = b->gameObject();
    Frames(2, 0.05);
    ASSERT_TRUE(bullet.Get());
    EXPECT_FALSE(bullet->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(enemy->tag, "Untagged");
    EXPECT_FALSE(enemy->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(enemy->GetComponent<Animator>()->IsInState("Death"));
    EXPECT_EQ(HitSounds(), 1);
    EXPECT_TRUE(log_.Contains("Bullet killed Enemy"));
    EXPECT_THAT(Named("Blood"), IsEmpty()) << "the effect waits 0.53 s";

    // 14 frames of 0.05 s in all: past the 0.53 s wait for the effect but short of the resume 1.5
    // s after the hit, so the journal must still be empty.
    Frames(12, 0.05);  // 0.7 s in
    auto blood = Named("Blood");
    ASSERT_EQ(blood.size(), 1u);
    Vec3 at = blood[0]->transform().position();
    // The enemy is a one-unit box centred on z = 10, so its near face is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(at.z, 9.5, 0.2) << "at the contact point, on the enemy's face";
    // The bullet template is turned 90 degrees about y, so identity shows that the effect does not
    // take over the bullet's rotation.
    EXPECT_EQ(blood[0]->transform().rotation(), Quat::Identity());
    Ref<GameObject> effect = blood[0];
    EXPECT_THAT(Journal(), IsEmpty());

    Frames(20, 0.05);  // 1.7 s in
    EXPECT_THAT(Journal(), ElementsAre("resume"));
    EXPECT_FALSE(bullet.Get());
    EXPECT_FALSE(effect.Get()) << "the impact effect goes with its bullet";
}

// One kind of contact: the title becomes the end of the test's name and the tag is put on the box
// that the bullet hits.
struct OtherCase {
    const char* title;
    const char* tag;
    const char* status;  // the session's status afterwards
};

class BulletOtherContacts : public BulletTest, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(BulletOtherContacts, EndTheBulletAtOnceWithNoSoundNorEffect) {
    // Made for every row, so the rows that expect an empty status show that the contact left it
    // alone even with a task manager there to act on it.
    Make<TaskManager>("Tasks");
    MakeWall("Thing", {0, 0, 10}, GetParam().tag);
    Ref<GameObject> bullet = Shoot({0, 0, 0}, {0, 0, 10})->gameObject();
    Frames(2, 0.05);
    EXPECT_FALSE(bullet.Get());
    // Two more seconds, longer than both the effect's 0.53 s and the resume's 1.5 s, so anything
    // the contact had scheduled would have shown by now.
    Frames(40, 0.05);
    EXPECT_EQ(HitSounds(), 0);
    EXPECT_THAT(Named("Blood"), IsEmpty());
    EXPECT_THAT(Journal(), IsEmpty()) << "no resume";
    EXPECT_EQ(GameManager::Instance().GameStatus, GetParam().status);
}

// The titles serve as test names, so a new row needs a unique one made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Contacts, BulletOtherContacts,
                         ::testing::Values(OtherCase{"Wall", "Untagged", ""},
                                           OtherCase{"Ground", "Ground", ""},
                                           OtherCase{"Player", "Player", "Loose"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(BulletTest, HittingThePlayerAgainAfterALossIsPassedOnAndWarnedAbout) {
    Make<TaskManager>("Tasks");
    MakeWall("Player", {0, 0, 10}, "Player");
    // Setting the status by hand stands for an earlier loss, so the very first contact already
    // counts as a repeated one.
    GameManager::Instance().GameStatus = "Loose";
    Shoot({0, 0, 0}, {0, 0, 10});
    Frames(2, 0.05);
    EXPECT_TRUE(log_.Contains("Game loose being called multiple times !"));
}

TEST_F(BulletTest, AHiddenBulletThatTouchesAWallAfterAKillIsDestroyedAndNeverResumes) {
    MakeEnemy("Enemy", {0, 0, 10});
    MakeWall("Wall", {0, 0, 12});
    Bullet* b = Shoot({0, 0, 0}, {0, 0, 10});
    // By default the flight is over after 0.3 s. The longer HitTime keeps the hidden bullet
    // following its target, so changing the target below carries it on into the wall.
    b->HitTime = 10;  // still in flight when the target moves on
    Ref<GameObject> bullet = b->gameObject();
    Frames(2, 0.05);
    ASSERT_TRUE(bullet.Get());
    Frames(14, 0.05);  // the effect is out
    ASSERT_EQ(Named("Blood").size(), 1u);
    Ref<GameObject> effect = Named("Blood")[0];
    b->target = {0, 0, 12};
    Frames(2, 0.05);
    EXPECT_FALSE(bullet.Get());
    EXPECT_FALSE(effect.Get());
    // 48 frames in all, 2.4 s: the resume due 1.5 s after the kill would have come, so the empty
    // journal shows that it was dropped with the bullet.
    Frames(30, 0.05);
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(BulletTest, AHiddenBulletKillsASecondEnemyAndTheFirstResumeStillEndsIt) {
    GameObject* first = MakeEnemy("First", {0, 0, 10});
    GameObject* second = MakeEnemy("Second", {0, 0, 14});
    Bullet* b = Shoot({0, 0, 0}, {0, 0, 10});
    b->HitTime = 10;  // still in flight when the target moves on
    Ref<GameObject> bullet = b->gameObject();
    Frames(2, 0.05);
    EXPECT_EQ(first->tag, "Untagged");
    Frames(4, 0.05);  // 0.3 s after the first hit
    b->target = {0, 0, 14};
    Frames(2, 0.05);
    EXPECT_EQ(second->tag, "Untagged");
    EXPECT_TRUE(second->GetComponent<Animator>()->IsInState("Death"));
    EXPECT_EQ(HitSounds(), 2);
    // From the start of the test, the first hit falls at about 0.1 s, the second at about 0.4 s,
    // and this run ends at 1.6 s. Only the first hit's resume is due by then; the second's would
    // come at about 1.9 s.
    Frames(24, 0.05);  // 1.5 s after the first hit
    EXPECT_THAT(Journal(), ElementsAre("resume"));
    EXPECT_FALSE(bullet.Get());
    // Runs on to 2.6 s, past the time of the second resume, so a second journal entry would show
    // here.
    Frames(20, 0.05);
    EXPECT_THAT(Journal(), ElementsAre("resume")) << "what the second hit scheduled went with the bullet";
    // Both effects were due before the bullet ended, at roughly 0.63 s and 0.93 s, so the one left
    // over shows that the bullet takes only one of them along.
    EXPECT_EQ(Named("Blood").size(), 1u) << "the earlier effect stays, the later one went with the bullet";
}

TEST_F(BulletTest, AKillWithoutImpactSoundsOrARideStillKillsAndSaysWhatIsMissing) {
    // Leaves ride_ pointing at a destroyed object, so it must not be used in the rest of this
    // test.
    world().DestroyImmediate(ride_->gameObject());
    GameObject* enemy = MakeEnemy("Enemy", {0, 0, 10});
    Bullet* b = Shoot({0, 0, 0}, {0, 0, 10});
    b->audioClips.clear();
    Ref<GameObject> bullet = b->gameObject();
    Frames(2, 0.05);
    EXPECT_EQ(enemy->tag, "Untagged");
    EXPECT_TRUE(log_.Contains("has no impact sounds in audioClips"));
    Frames(32, 0.05);
    EXPECT_FALSE(bullet.Get()) << "resume ends the bullet with no ride to resume";
}

TEST_F(BulletTest, ASceneChangeWhileAKillIsPendingTakesTheBulletAndItsEffectAlong) {
    WriteScene("Next", R"({ "objects": [ { "name": "Empty" } ] })");
    MakeEnemy("Enemy", {0, 0, 10});
    Shoot({0, 0, 0}, {0, 0, 10});
    // 0.7 s in, the effect is out and the resume is still pending, so the scene change falls
    // between the two.
    Frames(14, 0.05);
    ASSERT_EQ(Named("Blood").size(), 1u);
    Load("Next");
    Frames(40, 0.05);
    EXPECT_THAT(Named("Blood"), IsEmpty());
    EXPECT_THAT(Named("Bullet"), IsEmpty());
    EXPECT_THAT(Journal(), IsEmpty()) << "the pending resume went with the bullet";
}

TEST_F(BulletTest, ResumeFindsARideMadeAfterTheBulletStarted) {
    // With no ride in the world when the bullet starts, a ride looked up once at that moment would
    // never be found; the lookup has to happen later, when the resume is due.
    world().DestroyImmediate(ride_->gameObject());
    MakeEnemy("Enemy", {0, 0, 10});
    Shoot({0, 0, 0}, {0, 0, 10});
    Frames(2, 0.05);
    Make<JournalRide>("Late ride");
    Frames(32, 0.05);
    EXPECT_THAT(Journal(), ElementsAre("resume"));
}

}  // namespace
}  // namespace kestra::test

namespace kestra::test {
namespace {

// A bullet given a flightSpeed: a real flight time, a sweep that no step jumps over, and a miss
// that goes on past its target and is gone.
class FlyingBulletTest : public BulletTest {
  protected:
    // The speed is set after the bullet is made but before another frame runs, so it applies to
    // the whole flight.
    Bullet* Fly(Vec3 from, Vec3 target, float unitsPerSecond) {
        Bullet* b = Shoot(from, target);
        b->flightSpeed = unitsPerSecond;
        return b;
    }
};

TEST_F(FlyingBulletTest, TakesTheTimeItsSpeedGivesToReachAFigure) {
    GameObject* enemy = MakeEnemy("Enemy", {0, 0, 10});
    Frames(1, 0.1);
    Bullet* b = Fly({0, 0, 0}, {0, 0, 9.5f}, 20);
    Frames(1, 0.1);
    EXPECT_NEAR(b->transform()->position().z, 2, 1e-4) << "20 units a second for 0.1 s";
    EXPECT_EQ(enemy->tag, "Enemy") << "still on its way";
    Frames(3, 0.1);
    EXPECT_EQ(enemy->tag, "Enemy") << "0.4 s in: 8 units flown of 9.5";
    // The fifth step goes from 8 to 10 units and so crosses the enemy's face at 9.5; the remaining
    // two frames are slack.
    Frames(3, 0.1);
    EXPECT_EQ(enemy->tag, "Untagged") << "felled once the flight reached it";
}

TEST_F(FlyingBulletTest, AFastBulletCannotStepOverAThinFigure) {
    GameObject* enemy = MakeEnemy("Thin enemy", {0, 0, 20});
    // The box now reaches only from z = 19.975 to 20.025, so a check at the two ends of a 100-unit
    // step would find nothing there.
    enemy->transform().SetLocalScale({1, 1, 0.05f});
    // The same step crosses this wall too, so the nearer contact has to count first: hitting the
    // wall would end the bullet with the enemy still standing.
    MakeWall("Wall", {0, 0, 60});
    Frames(1, 0.1);
    Fly({0, 0, 0}, {0, 0, 59.5f}, 1000);  // 100 units a step: from before the figure to far past it
    Frames(3, 0.1);
    EXPECT_EQ(enemy->tag, "Untagged");
    EXPECT_TRUE(log_.Contains("Bullet killed Thin enemy"));
}

TEST_F(FlyingBulletTest, AFigureThatLeftTheLineIsMissedAndTheBulletIsGone) {
    GameObject* enemy = MakeEnemy("Enemy", {0, 0, 10});
    Frames(1, 0.1);
    Bullet* b = Fly({0, 0, 0}, {0, 0, 9.5f}, 20);
    Ref<GameObject> shot = b->gameObject();
    Frames(1, 0.1);
    // The box now spans x = 2.5 to 3.5, clear of the line along x = 0, while the bullet keeps the
    // target it was given.
    enemy->transform().SetPosition({3, 0, 10});  // it stepped aside while the shot flew
    Frames(30, 0.1);
    EXPECT_EQ(enemy->tag, "Enemy");
    EXPECT_FALSE(shot.Get()) << "gone once it flew on past its target";
    EXPECT_THAT(Journal(), IsEmpty());
}

}  // namespace
}  // namespace kestra::test
