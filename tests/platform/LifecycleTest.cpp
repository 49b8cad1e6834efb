// Order of the component hooks: creation, enable, first frame, updates, disable, destroy,
// across parents and children and scene loads.
#include <gmock/gmock.h>

#include <functional>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"

using namespace kestra;
using namespace kestra::test;
using ::testing::ElementsAre;

// Adds nothing to EngineTest and only gives these tests a suite name of their own. Tests that need
// scenes or templates write them before MakeEngine, then step the engine with Frames and read what
// the components recorded in Journal().
class LifecycleTest : public EngineTest {};

// Creation goes over the loaded scene twice, each time parent before child and siblings in file
// order: first every Awake, then every OnEnable. An OnEnable may therefore rely on the Awake of
// any object in the scene, even a later one such as Second.
TEST_F(LifecycleTest, SceneLoadRunsCreationForAllBeforeAnyEnableAndStartAtFirstFrame) {
    WriteScene("S", R"({ "objects": [
      { "name": "Parent", "components": [ { "type": "Probe" } ],
        "children": [ { "name": "Child", "components": [ { "type": "Probe" } ] } ] },
      { "name": "Second", "components": [ { "type": "Probe" } ] } ] })");
    MakeEngine();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("S"));
    EXPECT_THAT(Journal(), ElementsAre("Awake Parent", "Awake Child", "Awake Second", "OnEnable Parent",
                                       "OnEnable Child", "OnEnable Second"));
    Journal().clear();
    // A Probe journals its updates only when logUpdates is set, so this frame shows the Start
    // calls alone.
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Start Parent", "Start Child", "Start Second"));
    Journal().clear();
    Frames(1);
    EXPECT_TRUE(Journal().empty()) << "Start runs once";
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    WriteScene("S", R"({ "objects": [
      { "id": "p", "name": "Parent", "active": false,
        "children": [ { "name": "Child", "components": [ { "type": "Probe" } ] } ] } ] })");
    MakeEngine();
    engine->scenes().LoadSceneNow("S");
    Frames(1);
    EXPECT_TRUE(Journal().empty());
    // The second argument lets Find return inactive objects; by default they are skipped.
    GameObject* parent = engine->world().Find("Parent", true);
    ASSERT_NE(parent, nullptr);
    GameObject* child = engine->world().Find("Parent/Child", true);
    // The child's own flag is on and only the parent holds it inactive, which is why activating
    // the parent alone is enough to create it.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Awake and OnEnable run inside this call, before it returns. Start still waits for the next
    // frame.
    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake Child", "OnEnable Child"));
    Journal().clear();
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Start Child"));
    Journal().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("OnDisable Child", "OnEnable Child")) << "Awake runs once";
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameDisablesThenDestroysChildrenFirst) {
    MakeEngine();
    World& w = engine->world();
    GameObject* parent = w.CreateObject("Parent");
    parent->AddComponent<Probe>();
    GameObject* child = w.CreateObject("Child", &parent->transform());
    child->AddComponent<Probe>();
    Frames(1);
    Journal().clear();
    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> ref(parent);
    w.Destroy(parent);
    EXPECT_TRUE(ref) << "deferred to the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    // Two passes again, but with the child before its parent in both: everything is disabled
    // before anything is destroyed, so an OnDisable can still reach the rest of the tree.
    EXPECT_THAT(Journal(),
                ElementsAre("OnDisable Child", "OnDisable Parent", "OnDestroy Child", "OnDestroy Parent"));
    // Only the parent was passed to Destroy; its child went with it.
    EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateInsideCreationIsSafe) {
    // The persistent-singleton pattern: a second copy destroys itself while it is being created.
    struct Single : Component {
        // A local class cannot have static data members, so the shared reference lives in a static
        // inside this function.
        static Ref<Single>& Instance() {
            static Ref<Single> instance;
            return instance;
        }
        // The claim succeeds for the first copy, which is journalled. For the second it returns
        // false, and that copy is destroyed while its own Awake is still on the stack.
        void Awake() override {
            if (ClaimPersistentSingleton(Instance(), this)) Journal().push_back("claimed");
        }
    };
    // The static outlives the engine and the test, so the claim is emptied before the first copy
    // is made.
    Single::Instance() = nullptr;
    // The template names its component by the string "Single", which must be registered before the
    // template is instantiated.
    Registry::Get().Component<Single>("Single");
    WriteTemplate("Runtime Prefabs/Single",
                  R"({ "name": "Single", "components": [ { "type": "Single" } ] })");
    MakeEngine();
    TemplateRef t = LoadTemplate("Runtime Prefabs/Single");
    ASSERT_TRUE(t);
    GameObject* first = Instantiate(t);
    GameObject* second = Instantiate(t);
    EXPECT_NE(first, nullptr);
    // Instantiate gives null when the new object did not survive its own creation, so callers have
    // to check the result.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_TRUE(first->persistent());
    // Further frames must neither trip over the destroyed copy nor remove the first one.
    Frames(2);
    EXPECT_EQ(engine->world().ObjectCount(), 1u);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjects) {
    WriteScene("A", R"({ "objects": [ { "name": "InA" } ] })");
    WriteScene("B", R"({ "objects": [ { "name": "InB" } ] })");
    MakeEngine();
    engine->scenes().LoadSceneNow("A");
    GameObject* keeper = engine->world().CreateObject("Keeper");
    GameObject* keeperChild = engine->world().CreateObject("KeeperChild", &keeper->transform());
    DontDestroyOnLoad(keeperChild);  // applies to its root
    // LoadScene only queues the change, while LoadSceneNow above switches before it returns.
    engine->scenes().LoadScene("B");
    EXPECT_EQ(engine->scenes().activeSceneName(), "A") << "replaced at the end of the frame";
    Frames(1);
    EXPECT_EQ(engine->scenes().activeSceneName(), "B");
    // Inactive objects are searched too, so a leftover of A that was merely switched off would
    // also be found.
    EXPECT_EQ(engine->world().Find("InA", true), nullptr);
    EXPECT_NE(engine->world().Find("InB"), nullptr);
    EXPECT_NE(engine->world().Find("Keeper/KeeperChild"), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            if (!done) {
                // Without this flag every frame would create one more Late, and the second frame's
                // journal would hold extra entries.
                done = true;
                gameObject()->world()->CreateObject("Late")->AddComponent<Probe>()->logUpdates = true;
            }
        }
        bool done = false;
    };
    MakeEngine();
    engine->world().CreateObject("S")->AddComponent<Spawner>();
    Frames(1);
    // Update logging is already on for Late, so the missing "Update Late" shows that it was not
    // updated in the frame that created it.
    EXPECT_THAT(Journal(), ElementsAre("Awake Late", "OnEnable Late"));
    Journal().clear();
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Start Late", "Update Late"));
}

// Components of types that have only one of the two steps, or neither, mixed with ones that have
// both: each step keeps the creation order while others are destroyed and added between frames.
TEST_F(LifecycleTest, EachStepKeepsCreationOrderAsComponentsComeAndGo) {
    struct UpdateOnly : Component {
        void Update() override { Journal().push_back("Update " + name()); }
    };
    struct LateOnly : Component {
        void LateUpdate() override { Journal().push_back("LateUpdate " + name()); }
    };
    struct Both : Component {
        void Update() override { Journal().push_back("Update " + name()); }
        void LateUpdate() override { Journal().push_back("LateUpdate " + name()); }
    };
    // Its object sits between A and B in creation order and must leave no entry and no gap in
    // either step.
    struct Neither : Component {};
    MakeEngine();
    World& w = engine->world();
    GameObject* a = w.CreateObject("A");
    a->AddComponent<UpdateOnly>();
    w.CreateObject("N")->AddComponent<Neither>();
    w.CreateObject("B")->AddComponent<LateOnly>();
    w.CreateObject("C")->AddComponent<Both>();
    // Lets the first frames pass, so that the frame measured next is a settled one.
    Frames(2);
    Journal().clear();
    Frames(1);
    // All updates come before any late update: C runs in both steps, yet B's LateUpdate stands
    // between its two entries.
    EXPECT_THAT(Journal(), ElementsAre("Update A", "Update C", "LateUpdate B", "LateUpdate C"));
    w.Destroy(a);
    w.CreateObject("D")->AddComponent<Both>();
    // A is removed at the end of this frame and D has its first one, so the next frame shows the
    // settled order.
    Frames(1);
    Journal().clear();
    Frames(1);
    EXPECT_THAT(Journal(),
                ElementsAre("Update C", "Update D", "LateUpdate B", "LateUpdate C", "LateUpdate D"));
    // A component that left a step because it was disabled then comes back to it.
    Both* c = w.Find("C")->GetComponent<Both>();
    c->SetEnabled(false);
    // A whole frame passes with C disabled, so it is really out of both steps. Afterwards it must
    // return to its place by creation, ahead of D, and not be appended at the end.
    Frames(1);
    c->SetEnabled(true);
    Journal().clear();
    Frames(1);
    EXPECT_THAT(Journal(),
                ElementsAre("Update C", "Update D", "LateUpdate B", "LateUpdate C", "LateUpdate D"));
}

// Changes made by one component's Update to the others of the same pass: the pass sees them as a
// walk over every component in creation order would. E is created before the actor A, M and L
// after it; all four have had their first frame before A acts.
TEST_F(LifecycleTest, ChangesDuringAnUpdatePassTakeEffectInCreationOrder) {
    // The common base of all four components, so comp() finds any of them, the actor included, by
    // this one type.
    struct Logged : Component {
        void Update() override { Journal().push_back("Update " + name()); }
    };
    // Carries out one change in the middle of the pass, at a known place: E has already had its
    // turn, M and L have not.
    struct Actor : Logged {
        std::function<void(World&)> act;
        void Update() override {
            // Logged before acting, so "Update A" is in the journal even when the action disables
            // A itself.
            Logged::Update();
            // The exchange empties act before the action runs, so it happens in a single frame and
            // the next one shows only its lasting effect.
            if (auto f = std::exchange(act, nullptr)) f(*gameObject()->world());
        }
    };
    auto comp = [](World& w, const char* name) { return w.Find(name)->GetComponent<Logged>(); };
    const std::vector<std::string> all = {"Update E", "Update A", "Update M", "Update L"};
    struct Case {
        const char* what;
        // Names of components switched off one full frame before A acts.
        std::vector<const char*> disabledBefore;
        std::function<void(World&)> act;
        // Expected journal of the frame in which A acts, followed by that of the frame after it.
        std::vector<std::string> thatFrame;
        std::vector<std::string> nextFrame;
    };
    const std::vector<Case> cases = {
        {"disabling a later one skips it",
         {},
         [&](World& w) { comp(w, "L")->SetEnabled(false); },
         {"Update E", "Update A", "Update M"},
         {"Update E", "Update A", "Update M"}},
        {"enabling the last one runs it in the same pass",
         {"L"},
         [&](World& w) { comp(w, "L")->SetEnabled(true); },
         all,
         all},
        {"enabling a later one between others runs it in the same pass",
         {"M"},
         [&](World& w) { comp(w, "M")->SetEnabled(true); },
         all,
         all},
        {"enabling an earlier one runs it from the next frame",
         {"E"},
         [&](World& w) { comp(w, "E")->SetEnabled(true); },
         {"Update A", "Update M", "Update L"},
         all},
        {"enabling an earlier and a later one at once",
         {"E", "M"},
         [&](World& w) {
             comp(w, "M")->SetEnabled(true);
             // Two changes on either side of the running component: M is still ahead and runs now,
             // E's turn has passed and it waits a frame. Putting E back in front must not make A
             // run twice or M be missed.
             comp(w, "E")->SetEnabled(true);
         },
         {"Update A", "Update M", "Update L"},
         all},
        {"enabling a later one and disabling it again",
         {"M"},
         [&](World& w) {
             comp(w, "M")->SetEnabled(true);
             // M was off when the pass began and is off again when its turn comes, so it does not
             // run.
             comp(w, "M")->SetEnabled(false);
         },
         {"Update E", "Update A", "Update L"},
         {"Update E", "Update A", "Update L"}},
        {"disabling itself and enabling the next one",
         {"M"},
         [&](World& w) {
             // A leaves the step while its own Update is running. The entry after it must not be
             // skipped, so M, enabled in the same breath, still runs. A has already logged and
             // drops out only in the next frame.
             comp(w, "A")->SetEnabled(false);
             comp(w, "M")->SetEnabled(true);
         },
         all,
         {"Update E", "Update M", "Update L"}},
        {"disabling itself, then enabling itself again",
         {},
         [&](World& w) {
             comp(w, "A")->SetEnabled(false);
             // Coming back during its own turn earns A no second update in the same pass.
             comp(w, "A")->SetEnabled(true);
         },
         all,
         all},
        {"deactivating a later object skips it",
         {},
         [&](World& w) { w.Find("M")->SetActive(false); },
         {"Update E", "Update A", "Update L"},
         {"Update E", "Update A", "Update L"}},
        {"destroying a later object at once skips it",
         {},
         [&](World& w) { w.DestroyImmediate(w.Find("L")); },
         {"Update E", "Update A", "Update M"},
         {"Update E", "Update A", "Update M"}},
        {"reactivating an earlier object keeps its place",
         {},
         [&](World& w) {
             // The pointer is kept because Find skips inactive objects, so a second look-up after
             // SetActive(false) would not return E.
             GameObject* e = w.Find("E");
             e->SetActive(false);
             e->SetActive(true);
         },
         all,
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        World& w = engine->world();
        w.CreateObject("E")->AddComponent<Logged>();
        Actor* a = w.CreateObject("A")->AddComponent<Actor>();
        w.CreateObject("M")->AddComponent<Logged>();
        w.CreateObject("L")->AddComponent<Logged>();
        // Everyone is enabled for this frame, so components disabled afterwards have already had
        // their Start.
        Frames(1);
        for (const char* name : c.disabledBefore) comp(w, name)->SetEnabled(false);
        Frames(1);
        // Set only after the frames that settle the case; any earlier and the action would be
        // spent in one of them.
        a->act = c.act;
        Journal().clear();
        Frames(1);
        EXPECT_THAT(Journal(), ::testing::ElementsAreArray(c.thatFrame));
        Journal().clear();
        Frames(1);
        EXPECT_THAT(Journal(), ::testing::ElementsAreArray(c.nextFrame));
        // Ends this case's world before the next one is made; w and a must not be used after this.
        engine.reset();
    }
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsObjectActive) {
    MakeEngine();
    Probe* p = engine->world().CreateObject("P")->AddComponent<Probe>();
    p->logUpdates = true;
    Frames(1);
    Journal().clear();
    p->SetEnabled(false);
    Frames(2);
    // OnDisable came at once from SetEnabled, and two frames with logging on added no "Update P".
    EXPECT_THAT(Journal(), ElementsAre("OnDisable P"));
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
}

namespace {
// A small family for the look-ups: a Ball is also a Round and a Shape, while a Box is only a
// Shape.
struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};
struct Box : Shape {};
// An interface that is not a component, reached by a cross-cast.
struct Bouncy {
    virtual ~Bouncy() = default;
    // Read back through the pointer a look-up returns, which gives 3 only if that pointer really
    // leads to the Bouncy part.
    int bounces = 3;
};
// Bouncy is the second base, so its part of the object does not share the address of the Component
// part.
struct RubberBall : Ball, Bouncy {};
}  // namespace

// Look-ups by type answer the same for every object of a type, asked once or many times, and
// find bases, not derived types, and interfaces beside Component.
TEST_F(LifecycleTest, LookUpsByTypeFindBasesAndInterfacesNotDerivedTypes) {
    MakeEngine();
    World& w = engine->world();
    GameObject* ball = w.CreateObject("Ball");
    ball->AddComponent<Ball>();
    GameObject* box = w.CreateObject("Box");
    box->AddComponent<Box>();
    GameObject* rubber = w.CreateObject("Rubber");
    auto* r = rubber->AddComponent<RubberBall>();
    // Later rounds repeat the same questions, so an answer remembered from the first one, a null
    // included, has to stay right.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NE(ball->GetComponent<Shape>(), nullptr);
        EXPECT_NE(ball->GetComponent<Round>(), nullptr);
        EXPECT_EQ(ball->GetComponent<Box>(), nullptr);
        EXPECT_EQ(ball->GetComponent<RubberBall>(), nullptr);
        EXPECT_EQ(ball->GetComponent<Bouncy>(), nullptr);
        EXPECT_NE(box->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(box->GetComponent<Round>(), nullptr);
        EXPECT_EQ(rubber->GetComponent<Ball>(), r);
        EXPECT_EQ(rubber->GetComponent<Shape>(), r);
        // Compared with the converted pointer, as the look-up must return the address of the
        // Bouncy part and not that of the component. It is an ASSERT because the next line
        // dereferences the result.
        ASSERT_EQ(rubber->GetComponent<Bouncy>(), static_cast<Bouncy*>(r));
        EXPECT_EQ(rubber->GetComponent<Bouncy>()->bounces, 3);
        // Ball and RubberBall are Rounds, which makes 2; Box adds the third Shape.
        EXPECT_EQ(w.FindObjectsOfType<Round>().size(), 2u);
        EXPECT_EQ(w.FindObjectsOfType<Shape>().size(), 3u);
    }
}

// Scene order is depth first: Menu, its inactive Play (1), Endless, lock status (2), then the root
// Play (3). Each look-up returns the first match in that order, and passes over Play (1) unless
// inactive objects are asked for.
TEST_F(LifecycleTest, FindByTypeTagAndPathFollowSceneOrderAndActivity) {
    WriteScene("S", R"({ "objects": [
      { "name": "Menu", "tag": "Untagged", "children": [
          { "name": "Play", "tag": "Button", "active": false, "components": [ { "type": "Probe", "number": 1 } ] },
          { "name": "Endless", "children": [ { "name": "lock status", "tag": "Button",
                                               "components": [ { "type": "Probe", "number": 2 } ] } ] } ] },
      { "name": "Play", "tag": "Button", "components": [ { "type": "Probe", "number": 3 } ] } ] })");
    MakeEngine();
    engine->scenes().LoadSceneNow("S");
    World& w = engine->world();
    EXPECT_EQ(w.FindObjectOfType<Probe>()->number, 2) << "inactive objects are skipped";
    EXPECT_EQ(w.FindObjectOfType<Probe>(true)->number, 1);
    EXPECT_EQ(w.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(w.FindWithTag("Button")->name, "lock status");
    EXPECT_EQ(w.FindGameObjectsWithTag("Button").size(), 2u);
    // The first Play in scene order is inactive, so the default search goes on to the root one,
    // number 3. With true, below, it stops at number 1.
    EXPECT_EQ(w.Find("Play")->GetComponent<Probe>()->number, 3);
    EXPECT_EQ(w.Find("Play", true)->GetComponent<Probe>()->number, 1);
    // A path may begin at any level: Endless is not a root, yet this finds the same object as the
    // full path from Menu.
    EXPECT_EQ(w.Find("Endless/lock status")->GetComponent<Probe>()->number, 2);
    EXPECT_EQ(w.Find("Menu/Endless/lock status")->GetComponent<Probe>()->number, 2);
    // Every part of the path has to match; the last name alone is not enough.
    EXPECT_EQ(w.Find("Other/lock status"), nullptr);
    EXPECT_EQ(w.FindAll("Play", true).size(), 2u);
}

TEST_F(LifecycleTest, ObjectsBuiltDetachedWaitForTheirCreationStep) {
    MakeEngine();
    World& w = engine->world();
    GameObject* root = w.CreateDetachedObject("Root");
    root->AddComponent<Probe>();
    GameObject* child = w.CreateDetachedObject("Child", &root->transform());
    child->AddComponent<Probe>();
    // Switching off and on before creation must leave no trace: no hook runs now, and the creation
    // step below still gives one Awake and one OnEnable.
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_TRUE(Journal().empty()) << "no hooks before the creation step";
    // Called on the root alone, it creates the whole tree in the same two passes as a scene load.
    w.RunCreation(root);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Awake Root", "Awake Child", "OnEnable Root", "OnEnable Child"}));
}

TEST(EngineHooksTest, AHookThatRemovesItselfDoesNotSkipTheNext) {
    Engine engine;
    int first = 0, second = 0;
    // Captured by reference because the id is known only once AddHook has returned; the hook reads
    // it later, during Step.
    int id = 0;
    id = engine.AddHook(FramePhase::Input, [&] {
        ++first;
        // Removes the hook while the engine is going through the phase's hooks. If the next one
        // slid into the freed place and were passed over, second would end at 1 after two steps
        // and not at 2.
        engine.RemoveHook(id);
    });
    engine.AddHook(FramePhase::Input, [&] { ++second; });
    engine.Step(0.01);
    engine.Step(0.01);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}
