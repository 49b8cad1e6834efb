// Reading scenes and templates: every field kind, template instances with overrides, and a
// clear error naming file, object and field for every kind of bad content.
#include <gmock/gmock.h>

#include "TestSupport.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/content/Validator.h"
#include "platform/core/Log.h"
#include "platform/core/ReadLimits.h"
#include "platform/core/World.h"

using namespace kestra;
using namespace kestra::test;
using ::testing::HasSubstr;

// Shares the steps nearly all tests here take: write a scene, start an engine on it, load it and
// look at the errors or at the probes it made.
class ContentTest : public EngineTest {
  protected:
    // Gives the errors back instead of checking them, since many tests load bad content on
    // purpose. Each call makes a new engine, so objects from an earlier call are not to be used
    // afterwards.
    std::vector<std::string> Load(const std::string& json) {
        WriteScene("S", json);
        MakeEngine();
        std::vector<std::string> errors;
        engine->scenes().LoadSceneNow("S", &errors);
        return errors;
    }
    // Finds inactive objects too. Null stands both for no such object and for an object without a
    // Probe.
    Probe* ProbeAt(const std::string& path) {
        GameObject* o = engine->world().Find(path, true);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
};

TEST_F(ContentTest, EveryFieldKindIsRead) {
    // Written before the scene loads, because a template field is checked while loading and a
    // missing template would be an error.
    WriteTemplate("Things/Bolt", R"({ "name": "Bolt" })");
    auto errors = Load(R"({ "objects": [
      { "id": "a", "name": "A", "tag": "Enemy", "layer": 8,
        "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
        "components": [ { "type": "Probe", "number": 7, "amount": 2.5, "flag": true, "text": ["two", "lines"],
          "colour": "Blue", "offset": [1, 0, -1], "tint": "#ff000080", "names": ["x", "y"],
          "tuning": { "count": 3, "label": "fast", "steps": [1, 2] },
          "tunings": [ { "speed": 4 }, {} ],
          "other": { "ref": "b" }, "spot": { "path": "B/Spot" }, "partner": { "ref": "b" },
          "spawn": "Things/Bolt",
          "onPing": [ { "target": "b", "component": "Probe", "method": "Say", "arg": "hi" },
                      { "target": "b", "component": "GameObject", "method": "SetActive", "arg": false } ],
          "onCount": [ { "target": "b", "component": "Probe", "method": "Count" } ] } ] },
      { "id": "b", "name": "B", "components": [ { "type": "Probe" } ],
        "children": [ { "name": "Spot" } ] } ] })");
    ASSERT_TRUE(errors.empty()) << errors[0];
    GameObject* a = engine->world().Find("A");
    Probe* p = a->GetComponent<Probe>();
    EXPECT_EQ(a->tag, "Enemy");
    EXPECT_EQ(a->layer, 8);
    // A turn of 90 degrees about y takes forward from +z to +x.
    EXPECT_NEAR((a->transform().forward() - Vec3::Right()).Length(), 0, 1e-4);
    EXPECT_EQ(p->number, 7);
    EXPECT_FLOAT_EQ(p->amount, 2.5f);
    EXPECT_TRUE(p->flag);
    // A text may be written as a list of lines, which are joined with line breaks.
    EXPECT_EQ(p->text, "two\nlines");
    EXPECT_EQ(p->colour, Colour::Blue);
    EXPECT_EQ(p->offset, Vec3(1, 0, -1));
    // The last two hex digits are the opacity: 80 is 128 of 255, about 0.5.
    EXPECT_NEAR(p->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(p->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(p->tuning.count, 3);
    EXPECT_FLOAT_EQ(p->tuning.speed, 2) << "fields not written keep their defaults";
    EXPECT_EQ(p->tuning.steps, (std::vector<int>{1, 2}));
    ASSERT_EQ(p->tunings.size(), 2u);
    EXPECT_FLOAT_EQ(p->tunings[0].speed, 4);
    // The second entry is {}, which gives an element made of defaults, not a gap in the list.
    EXPECT_EQ(p->tunings[1].label, "none");
    GameObject* b = engine->world().Find("B");
    EXPECT_EQ(p->other.Get(), b);
    EXPECT_EQ(p->spot.Get(), &b->transform().GetChild(0)->gameObject()->transform());
    EXPECT_EQ(p->partner.Get(), b->GetComponent<Probe>());
    EXPECT_EQ(p->spawn.path(), "Things/Bolt");

    // Creating the objects already wrote to the journal; cleared, it shows the event's calls
    // alone.
    Journal().clear();
    p->onPing.Invoke();
    // The calls run in the order written. The second passes false to SetActive on B, and so B's
    // OnDisable follows what it said.
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Say hi B", "OnDisable B"));
    p->onCount.Invoke(5);
    // B was switched off by the ping above, yet the call still reaches it: an inactive target is
    // not a destroyed one.
    EXPECT_EQ(b->GetComponent<Probe>()->lastValue, 5) << "a call without arg passes the event's own";
}

// A template's path references find its own objects first, in build order; a path that none of
// them matches finds what World::Find finds: the first object in scene order whose name chain
// ends with the path, inactive ones included. Many such references in one load answer the same
// as one alone, at scene load and at run time.
TEST_F(ContentTest, PathReferencesFindTheTemplatesOwnObjectsThenTheFirstMatchInSceneOrder) {
    struct Case {
        const char* path;
        const char* expected;  // the object's full path; nullptr: dangling
        bool own = false;      // one of the instance's own objects
    };
    // "Spot" is found under Hidden because Hidden comes before A and B, inactive or not.
    // "Spot/Deep" passes over the first two Spots, since neither has a Deep. A Mark stands at the
    // very start of the scene, and still the template's own one must win.
    const std::vector<Case> cases = {
        {"Spot", "Hidden/Spot"},
        {"A/Spot", "A/Spot"},
        {"B/Spot", "B/Spot"},
        {"Spot/Deep", "B/Spot/Deep"},
        {"Deep", "B/Spot/Deep"},
        {"Hidden", "Hidden"},
        {"B/Spot/Deep", "B/Spot/Deep"},
        {"Hidden/Spot", "Hidden/Spot"},
        {"C/Spot", nullptr},
        {"Spot/Deep/More", nullptr},
        {"Mark", "Seekers/Inner/Mark", true},
        {"Inner/Mark", "Seekers/Inner/Mark", true},
        {"Seekers/Inner", "Seekers/Inner", true},
    };
    std::string children = R"({ "name": "Inner", "children": [ { "name": "Mark" } ] })";
    // Case i becomes a child S<i> holding one Probe. Inner was added first and is child 0, so case
    // i is found at child i + 1 below.
    for (size_t i = 0; i < cases.size(); ++i)
        children += R"(, { "name": "S)" + std::to_string(i) +
                    R"(", "components": [ { "type": "Probe", "spot": { "path": ")" + cases[i].path +
                    R"(" } } ] })";
    WriteTemplate("Things/Seekers", R"({ "name": "Seekers", "children": [ )" + children + " ] }");
    auto errors = Load(R"({ "objects": [
      { "name": "Mark" },
      { "name": "Hidden", "active": false, "children": [ { "name": "Spot" } ] },
      { "name": "A", "children": [ { "name": "Spot" } ] },
      { "name": "B", "children": [ { "name": "Spot", "children": [ { "name": "Deep" } ] } ] },
      { "instance": "Things/Seekers" } ] })");
    int dangling = 0;
    // Two of the cases lead nowhere, and each must give one error, with none for the others.
    for (const Case& c : cases) dangling += c.expected ? 0 : 1;
    EXPECT_EQ(static_cast<int>(errors.size()), dangling);
    for (const std::string& e : errors) EXPECT_THAT(e, HasSubstr("no object at path"));

    // The second instance is made at run time in the same world, so the paths are looked up again
    // with a first Seekers already standing there.
    GameObject* spawned = Instantiate(LoadTemplate("Things/Seekers"));
    ASSERT_NE(spawned, nullptr);
    for (GameObject* root : {engine->world().Find("Seekers"), spawned}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].path);
            Probe* p =
                root->transform().GetChild(static_cast<int>(i) + 1)->gameObject()->GetComponent<Probe>();
            ASSERT_NE(p, nullptr);
            Transform* spot = p->spot.Get();
            if (!cases[i].expected) {
                // A path without a match leaves the reference empty; it does not stop the instance
                // from being made.
                EXPECT_EQ(spot, nullptr);
                continue;
            }
            ASSERT_NE(spot, nullptr);
            EXPECT_EQ(spot->gameObject()->Path(), cases[i].expected);
            // Both instances are called Seekers and have the same inner paths, so the path cannot
            // tell them apart. Being below this very root can: it shows that an instance did not
            // pick up the other one's Mark.
            EXPECT_EQ(spot->IsChildOf(&root->transform()), cases[i].own);
        }
    }
}

TEST_F(ContentTest, EventListenersFromCodeFollowPersistentCallsAndRemoveAllKeepsContent) {
    auto errors = Load(R"({ "objects": [ { "id": "a", "name": "A", "components": [ { "type": "Probe",
        "onPing": [ { "target": "a", "component": "Probe", "method": "Ping" } ] } ] } ] })");
    ASSERT_TRUE(errors.empty());
    Probe* p = ProbeAt("A");
    std::vector<std::string> order;
    p->onPing.AddListener([&] { order.push_back("code"); });
    p->onPing.Invoke();
    EXPECT_EQ(p->pings, 1);
    EXPECT_EQ(order.size(), 1u);
    // Takes away what code added. The call written in the scene is kept apart from those and goes
    // on working.
    p->onPing.RemoveAllListeners();
    p->onPing.Invoke();
    EXPECT_EQ(p->pings, 2) << "content calls stay";
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(ContentTest, EventCallToDestroyedTargetIsDropped) {
    auto errors = Load(R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
        "onPing": [ { "target": "b", "component": "Probe", "method": "Ping" } ] } ] },
        { "id": "b", "name": "B", "components": [ { "type": "Probe" } ] } ] })");
    ASSERT_TRUE(errors.empty());
    // Destroyed at once, not at the end of a frame, so that B is already gone when the event fires
    // on the next line.
    engine->world().DestroyImmediate(engine->world().Find("B"));
    ProbeAt("A")->onPing.Invoke();  // nothing to call, no crash
}

TEST_F(ContentTest, TemplateInstanceWithOverrides) {
    // The root refers to its label by id. The scene makes two instances, so that id occurs twice
    // and has to be resolved within each instance.
    WriteTemplate("UI/LevelItem", R"({ "id": "root", "name": "LevelItem", "tag": "Item",
        "components": [ { "type": "Probe", "number": 1, "text": "template", "other": { "ref": "label" } } ],
        "children": [ { "id": "label", "name": "Label", "components": [ { "type": "Probe", "number": 10 } ] },
                      { "name": "Lock", "active": true } ] })");
    // The first instance changes what it gets: a Probe entry sets fields on the Probe the template
    // already has, overrides reach children by path, and "children" adds to the template's own.
    // The second changes nothing but its name and id, to show the template as it was written.
    auto errors = Load(R"({ "objects": [
      { "id": "list", "name": "List", "children": [
        { "instance": "UI/LevelItem", "name": "1", "components": [ { "type": "Probe", "number": 5 } ],
          "overrides": { "Lock": { "active": false }, "Label": { "components": [ { "type": "Probe", "text": "Level 1" } ] } },
          "children": [ { "name": "Extra" } ] },
        { "instance": "UI/LevelItem", "id": "second", "name": "2" } ] },
      { "name": "User", "components": [ { "type": "Probe", "other": { "ref": "second" } } ] } ] })");
    ASSERT_TRUE(errors.empty()) << errors[0];
    Probe* one = ProbeAt("List/1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->number, 5);
    EXPECT_EQ(one->text, "template") << "fields the instance does not set keep the template's";
    EXPECT_EQ(one->gameObject()->tag, "Item");
    EXPECT_EQ(one->other.Get(), engine->world().Find("List/1/Label"))
        << "template ids resolve within the instance";
    EXPECT_EQ(ProbeAt("List/1/Label")->text, "Level 1");
    // The override set the label's text alone, so the number is still the template's 10.
    EXPECT_EQ(ProbeAt("List/1/Label")->number, 10);
    EXPECT_FALSE(engine->world().Find("List/1/Lock", true)->activeSelf());
    EXPECT_NE(engine->world().Find("List/1/Extra"), nullptr);
    EXPECT_EQ(ProbeAt("List/2")->number, 1);
    // The first instance switched its Lock off; this one is still on, so an override does not
    // reach the template that both share.
    EXPECT_TRUE(engine->world().Find("List/2/Lock")->activeSelf());
    // The id given to the instance stands for its root object, as seen from elsewhere in the
    // scene.
    EXPECT_EQ(ProbeAt("User")->other.Get(), engine->world().Find("List/2"));
}

TEST_F(ContentTest, InstantiateAtPositionOrUnderParentRunsCreationAtOnce) {
    WriteTemplate("Runtime Prefabs/Thing",
                  R"({ "name": "Thing", "transform": { "position": [0, 0, 5], "rotation": [0, 90, 0] },
        "components": [ { "type": "Probe" } ] })");
    MakeEngine();
    TemplateRef t = LoadTemplate("Runtime Prefabs/Thing");
    ASSERT_TRUE(t) << "resource paths may hold spaces";
    GameObject* placed = Instantiate(t, Vec3{1, 2, 3}, Quat::Euler(0, 90, 0));
    // No frame has run yet: both creation steps happened before Instantiate returned.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Thing", "OnEnable Thing"}))
        << "creation ran at once";
    EXPECT_EQ(placed->transform().position(), Vec3(1, 2, 3));
    // With a position but no rotation, the template's turn of 90 degrees is kept, so the object
    // faces +x.
    GameObject* keepsRotation = Instantiate(t, Vec3{4, 0, 0});
    EXPECT_NEAR((keepsRotation->transform().forward() - Vec3::Right()).Length(), 0, 1e-4)
        << "the template's own rotation";
    GameObject* parent = engine->world().CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* under = Instantiate(t, &parent->transform());
    EXPECT_EQ(under->transform().parent(), &parent->transform());
    // The template's position counts from the parent: (0, 0, 5) under a parent at (10, 0, 0) ends
    // at (10, 0, 5).
    EXPECT_NEAR(under->transform().position().x, 10, 1e-5);
    EXPECT_NEAR(under->transform().position().z, 5, 1e-5);
}

// One scene with a single fault in it and the words its error has to contain.
struct BadCase {
    const char* label;
    const char* scene;
    const char* expected;  // part of the one error line
};

// GoogleTest finds this by the argument's type and prints the label with it; without it, a failed
// case would be shown as the raw bytes of three pointers.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.label;
}

// Joins the scene helpers of ContentTest with the parameter that TEST_P takes from the list below.
class BadContentTest : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, GivesOneClearErrorNamingFileObjectAndField) {
    // Needed by the case that overrides a child the template does not have. Without the file, that
    // case would fail over the missing template instead.
    WriteTemplate("Ok", R"({ "name": "Ok" })");
    auto errors = Load(GetParam().scene);
    // Exactly one: a fault must neither be missed nor set off further errors. The message picks
    // its text by whether the list is empty, since errors[0] does not exist then.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0]);
    EXPECT_THAT(errors[0], HasSubstr("scenes/S.json"));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().expected));
}

// The large numbers are chosen by the limit they pass. 2147483648 is one more than an int holds,
// 18446744073709551616 is 2^64 and fits no 64-bit integer, and 4294967297 would become 1 if cut to
// 32 bits. 1e39 and 1e300 are ordinary doubles but lie beyond a float, whose largest value is
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Classes, BadContentTest,
    ::testing::Values(
        BadCase{"UnknownType", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                "object 'A': unknown component type 'Nope'"},
        BadCase{"UnknownField", R"({"objects":[{"name":"A","components":[{"type":"Probe","numbr":1}]}]})",
                "object 'A': Probe: unknown field 'numbr'"},
        BadCase{
            "UnknownOperation",
            R"({"objects":[{"id":"a","name":"A","components":[{"type":"Probe","onPing":[{"target":"a","component":"Probe","method":"Pong"}]}]}]})",
            "object 'A': Probe.onPing[0]: Probe has no operation 'Pong'"},
        BadCase{"UnknownEnumName",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","colour":"red"}]}]})",
                "object 'A': Probe.colour: unknown value 'red' of enumeration Colour"},
        BadCase{"WrongValueType",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","number":"7"}]}]})",
                "object 'A': Probe.number: expected an integer, found '7'"},
        BadCase{"WrongNestedValueType",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","tunings":[{},{"speed":true}]}]}]})",
                "Probe.tunings[1].speed: expected a number"},
        BadCase{"DanglingReference",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","other":{"ref":"ghost"}}]}]})",
                "object 'A': Probe.other: dangling reference 'ghost'"},
        BadCase{"DanglingPath",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","spot":{"path":"No/Where"}}]}]})",
                "no object at path 'No/Where'"},
        BadCase{
            "MissingComponentOnReference",
            R"({"objects":[{"id":"b","name":"B"},{"name":"A","components":[{"type":"Probe","partner":{"ref":"b"}}]}]})",
            "object 'B' has no Probe"},
        BadCase{
            "WrongArgumentType",
            R"({"objects":[{"id":"a","name":"A","components":[{"type":"Probe","onPing":[{"target":"a","component":"Probe","method":"Count","arg":"x"}]}]}]})",
            "expected an argument of type int"},
        BadCase{"TemplateLeavingFolder",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","spawn":"../../etc/passwd"}]}]})",
                "leaves the content folder"},
        BadCase{"AbsoluteTemplatePath", R"({"objects":[{"instance":"/etc/hosts"}]})", "is absolute"},
        BadCase{"MissingTemplate",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","spawn":"Nope/None"}]}]})",
                "template 'Nope/None' does not exist"},
        BadCase{"OverrideOfMissingChild",
                R"({"objects":[{"instance":"Ok","overrides":{"Ghost":{"active":false}}}]})",
                "override of 'Ghost'"},
        BadCase{"UnknownObjectMember", R"({"objects":[{"name":"A","colour":"red"}]})",
                "object 'A': unknown member 'colour'"},
        BadCase{"NotJson", R"({"objects":[)", "not valid JSON"},
        // each of these aborted the process, or was undefined behaviour that passed unseen
        BadCase{"RotationOfFourTexts",
                R"({"objects":[{"name":"A","transform":{"rotation":["a","b","c","d"]}}]})",
                "object 'A': transform.rotation must be"},
        BadCase{"RotationOfMixedKinds", R"({"objects":[{"name":"A","transform":{"rotation":[0,0,0,null]}}]})",
                "object 'A': transform.rotation must be"},
        BadCase{"RotationBeyondAFloat", R"({"objects":[{"name":"A","transform":{"rotation":[1e300,0,0]}}]})",
                "object 'A': transform.rotation must be"},
        BadCase{"PositionBeyondAFloat", R"({"objects":[{"name":"A","transform":{"position":[0,-1e39,0]}}]})",
                "object 'A': transform.position must be"},
        BadCase{"IntFieldOf1e300",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","number":1e300}]}]})",
                "object 'A': Probe.number: 1e+300 is out of range: expected an integer from -2147483648 to "
                "2147483647"},
        BadCase{"IntFieldBeyondAnInt",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","number":2147483648}]}]})",
                "Probe.number: 2147483648 is out of range"},
        BadCase{"IntFieldBeyond64Bits",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","number":18446744073709551616}]}]})",
                "Probe.number: "},
        BadCase{"FloatFieldBeyondAFloat",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","tunings":[{"speed":-1e300}]}]}]})",
                "Probe.tunings[0].speed: -1e+300 is out of range"},
        BadCase{"VectorFieldBeyondAFloat",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","offset":[0,0,1e300]}]}]})",
                "Probe.offset"},
        BadCase{"EnumByANumberBeyondAnInt",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","colour":4294967297}]}]})",
                "unknown value 4294967297 of enumeration Colour"},
        BadCase{"NestedTooDeep",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","tunings":)"
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[[[[[[["
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[[[[[[["
                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                "]]]]]]]]]]]"
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                "]]]]]]]]]]]"
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]}]})",
                "nested more than 256 levels deep"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each member of an object is read by what it holds; a malformed one is told word for word,
// naming the file and the object, and the rest of the object is still read.
TEST_F(ContentTest, EveryMalformedMemberIsToldWithItsFileAndObject) {
    // Gives the cases that use an instance a template that exists, so that their one fault is the
    // member under test.
    WriteTemplate("T/Leaf", R"({"name":"Leaf","components":[{"type":"Probe"}]})");
    struct Case {
        const char* object;  // one entry of the scene's "objects"
        const char* error;   // the whole line
    };
    // The loader names the file by its whole path.
    const std::string file = contentDir + "/scenes/S.json";
    // An object is called by its name, or else by the template it instances, or else "GameObject".
    // Limits are tried just outside: layer 32 is the first past 31. Four zeros have the form of a
    // quaternion but describe no rotation, so they are refused like a wrong kind of value.
    const Case cases[] = {
        {R"(5)", "scenes/S.json: an object must be a JSON object"},
        {R"({"name":"P","children":[5]})", "scenes/S.json: a child of 'P' must be a JSON object"},
        {R"({"name":"A","id":3})", R"(scenes/S.json: object 'A': "id" must be a text)"},
        {R"({"name":5})", R"(scenes/S.json: object 'GameObject': "name" must be a text)"},
        {R"({"name":"A","tag":5})", R"(scenes/S.json: object 'A': "tag" must be a text)"},
        {R"({"name":"A","layer":32})",
         R"(scenes/S.json: object 'A': "layer" must be an integer from 0 to 31)"},
        {R"({"name":"A","active":"yes"})", R"(scenes/S.json: object 'A': "active" must be true or false)"},
        {R"({"name":"A","transform":5})", R"(scenes/S.json: object 'A': "transform" must be an object)"},
        {R"({"name":"A","transform":{"position":[1,2]}})",
         "scenes/S.json: object 'A': transform.position must be [x, y, z]"},
        {R"({"name":"A","transform":{"rotation":[0,0,0,0]}})",
         "scenes/S.json: object 'A': transform.rotation must be [x, y, z] in degrees or a quaternion "
         "[x, y, z, w] of numbers"},
        {R"({"name":"A","transform":{"scale":"big"}})",
         "scenes/S.json: object 'A': transform.scale must be [x, y, z]"},
        {R"({"name":"A","transform":{"skew":1}})",
         "scenes/S.json: object 'A': unknown transform member 'skew'"},
        {R"({"name":"A","components":{}})", R"(scenes/S.json: object 'A': "components" must be an array)"},
        {R"({"name":"A","components":[{}]})", R"(scenes/S.json: object 'A': each component needs a "type")"},
        {R"({"name":"A","components":[{"type":"Nope"}]})",
         "scenes/S.json: object 'A': unknown component type 'Nope'"},
        {R"({"name":"A","components":[{"type":"Probe","enabled":1}]})",
         R"(scenes/S.json: object 'A': Probe: "enabled" must be true or false)"},
        {R"({"name":"A","components":[{"type":"Probe","bogus":1}]})",
         "scenes/S.json: object 'A': Probe: unknown field 'bogus'"},
        {R"({"instance":"T/Leaf","components":[{"type":"Probe","index":"first"}]})",
         R"(scenes/S.json: object 'T/Leaf': Probe: "index" must be an integer)"},
        {R"({"name":"A","children":5})", R"(scenes/S.json: object 'A': "children" must be an array)"},
        {R"({"name":"A","instance":5})",
         R"(scenes/S.json: object 'A': "instance" must be a template resource path)"},
        {R"({"name":"A","overrides":{}})",
         R"(scenes/S.json: object 'A': "overrides" is only for template instances)"},
        {R"({"instance":"T/Leaf","overrides":[]})",
         R"(scenes/S.json: object 'T/Leaf': "overrides" must map child paths to objects)"},
        {R"({"name":"A","colour":"red"})", "scenes/S.json: object 'A': unknown member 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The message has to match whole, path included. Contains allows other errors beside it,
        // since reading goes on after the malformed member.
        EXPECT_THAT(Load(std::string(R"({"objects":[)") + c.object + "]}"),
                    ::testing::Contains(contentDir + "/" + c.error));
    }
    // A missing template is told as the instancing object's problem.
    auto errors = Load(R"({"objects":[{"name":"A","children":[{"instance":"T/Missing"}]}]})");
    ASSERT_FALSE(errors.empty());
    // The instance has no name, so its template path stands in the object's path after the parent
    // A. Just the start of the message is compared.
    EXPECT_THAT(errors[0], ::testing::StartsWith(file + ": object 'A/T/Missing': template 'T/Missing'"));
    // Objects nested past 64 levels are refused where the nesting goes too deep.
    std::string deep = R"({"name":"N"})", path = "N";
    // Built from the inside out: 65 wrappers around the innermost object make 66 levels. The path
    // grows 64 times from its first N, so it names the object on level 65, the first one past the
    // limit.
    for (int i = 0; i < 65; ++i) {
        deep = R"({"name":"N","children":[)" + deep + "]}";
        if (i < 64) path += "/N";
    }
    EXPECT_THAT(Load(R"({"objects":[)" + deep + "]}"),
                ::testing::Contains(file + ": object '" + path + "': nesting too deep"));
}

TEST_F(ContentTest, SceneNamesCannotLeaveTheContentFolder) {
    MakeEngine();
    // Merely asking whether such a scene exists must answer no, whatever file the path leads to.
    EXPECT_FALSE(engine->scenes().SceneExists("../../etc/passwd"));
    std::vector<std::string> errors;
    EXPECT_FALSE(engine->scenes().LoadSceneNow("../scenes/S", &errors));
    ASSERT_EQ(errors.size(), 1u);
    // The refusal gives its real reason and does not pass for a scene that was not found.
    EXPECT_THAT(errors[0], HasSubstr("leaves the content folder"));
}

// Four faults are spread over two scenes and a template that no scene uses, so the validator has
// to open the files by itself and go on after each fault, also within one file.
TEST_F(ContentTest, ValidatorReportsEveryProblemOfEveryFile) {
    WriteScene("Good", R"({"objects":[{"name":"A","components":[{"type":"Probe"}]}]})");
    WriteScene("Bad1", R"({"objects":[{"name":"A","components":[{"type":"Probe","other":{"ref":"x"}}]}]})");
    WriteScene(
        "Bad2",
        R"({"objects":[{"name":"B","components":[{"type":"Nope"}]},{"name":"C","components":[{"type":"Probe","colour":"Pink"}]}]})");
    WriteTemplate("T/Broken", R"({"name":"T","components":[{"type":"Probe","number":1.5}]})");
    // Names a scene that exists, so that the settings add no problem of their own to the count.
    dir.Write("content/settings.json", R"({"startScene":"Good"})");
    auto problems = ValidateContent(contentDir);
    // One in Bad1, two in Bad2 and one in the template, whose 1.5 is no integer; Good adds none.
    ASSERT_EQ(problems.size(), 4u);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_THAT(all, HasSubstr("scenes/Bad1.json: object 'A': Probe.other: dangling reference 'x'"));
    EXPECT_THAT(all, HasSubstr("scenes/Bad2.json: object 'B': unknown component type 'Nope'"));
    EXPECT_THAT(all, HasSubstr("scenes/Bad2.json: object 'C': Probe.colour"));
    EXPECT_THAT(all, HasSubstr("templates/T/Broken.json: object 'T': Probe.number"));
}

TEST_F(ContentTest, ValidatorChecksTheStartScene) {
    // The other scene is in order, which leaves the start scene's name as the single problem.
    WriteScene("Good", R"({"objects":[]})");
    dir.Write("content/settings.json", R"({"startScene":"Missing"})");
    auto problems = ValidateContent(contentDir);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("start scene 'Missing' does not exist"));
}

// Templates T0..T6, each holding ten instances of the next, over a leaf: about 11 million
// objects from under 3 KB of files.
TEST_F(ContentTest, ATemplateFanOutIsRefusedNamingItsChain) {
    // Each level makes itself and ten of the next. Counting up from the leaf: T7 makes 1, T6 11,
    // T5 111, T4 1111, T3 11111, T2 111111, T1 1111111 and T0 11111111.
    for (int level = 0; level < 7; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? "," : "") + R"({"instance":"T)" + std::to_string(level + 1) + R"("})";
        WriteTemplate("T" + std::to_string(level),
                      R"({"name":"L)" + std::to_string(level) + R"(","children":[)" + children + "]}");
    }
    WriteTemplate("T7", R"({"name":"Leaf"})");
    WriteScene("Small", R"({"objects":[{"name":"Kept"}]})");
    // Ground stands before the spawner, so a loader that built objects before counting them would
    // leave Ground behind.
    WriteScene("Bomb", R"({"objects":[{"name":"Ground"},{"name":"Spawner","instance":"T0"}]})");
    dir.Write("content/settings.json", R"({"startScene":"Small"})");

    // --validate reported "no problems" after 30 s and 6 GB; now it names the scene and every
    // template over the limit.
    auto problems = ValidateContent(contentDir);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_THAT(all, HasSubstr("scenes/Bomb.json: object 'Spawner': makes more than 100000 objects"));
    // The chain runs from the template the scene names down to the leaf, which shows where the
    // number comes from.
    EXPECT_THAT(all, HasSubstr("(template chain: T0 -> T1 -> T2 -> T3 -> T4 -> T5 -> T6 -> T7)"));
    EXPECT_THAT(all, HasSubstr("templates/T2.json: object 'L2': makes more than 100000 objects"));
    // T3 makes 11111 objects and is under the limit; T2 with 111111 is the first above it.
    EXPECT_THAT(all, ::testing::Not(HasSubstr("templates/T3.json")));
    // The scene and the templates T0, T1 and T2.
    EXPECT_EQ(problems.size(), 4u) << all;

    // At run time the scene is refused before the current one is torn down.
    MakeEngine();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Small"));
    LogCapture log;
    engine->scenes().LoadScene("Bomb");
    // LoadScene just asks for the change; this frame is when it is tried.
    Frames(1);
    // The old scene's object is still there and the new scene's first one never came, so the
    // refusal came before either was touched.
    EXPECT_NE(engine->world().Find("Kept"), nullptr);
    EXPECT_EQ(engine->world().Find("Ground"), nullptr);
    EXPECT_TRUE(log.Contains("makes more than 100000 objects"));

    // One instantiation of a template is held to the same limit.
    std::vector<std::string> errs;
    auto t1 = engine->content().LoadTemplate("T1", errs);
    // Reading T1 is no problem, since its file is small. The limit applies on making the objects,
    // and there Instantiate gives back null.
    ASSERT_TRUE(t1);
    EXPECT_EQ(Instantiate(TemplateRef{t1}), nullptr);
}

TEST_F(ContentTest, TheObjectLimitIsASetting) {
    WriteTemplate("Four", R"({"name":"F","children":[{"name":"a"},{"name":"b"},{"name":"c"}]})");
    // Two instances of four objects each make 8, counting the roots.
    WriteScene("S", R"({"objects":[{"instance":"Four"},{"instance":"Four"}]})");
    struct Case {
        const char* settings;
        bool loads;
        const char* problem;
    };
    // The limit itself is still allowed: 8 objects load with a limit of 8 and not with 7. A
    // setting of 0 or "8" is reported and the default used, so the scene loads although there is a
    // problem to tell.
    const Case cases[] = {
        {R"({"startScene":"S","maxSceneObjects":8})", true, ""},
        {R"({"startScene":"S","maxSceneObjects":7})", false, "makes more than 7 objects"},
        {R"({"startScene":"S","maxSceneObjects":0})", true,
         "setting 'maxSceneObjects' must be a positive integer"},
        {R"({"startScene":"S","maxSceneObjects":"8"})", true,
         "setting 'maxSceneObjects' must be a positive integer"},
    };
    for (const auto& c : cases) {
        dir.Write("content/settings.json", c.settings);
        // A new engine for each case, as the settings file has just been rewritten.
        MakeEngine();
        EXPECT_EQ(engine->scenes().LoadSceneNow("S"), c.loads) << c.settings;
        auto problems = ValidateContent(contentDir);
        std::string all;
        for (auto& p : problems) all += p + "\n";
        // An empty text in the case means that the validator must have nothing to say.
        if (*c.problem)
            EXPECT_THAT(all, HasSubstr(c.problem)) << c.settings;
        else
            EXPECT_TRUE(problems.empty()) << all;
    }
}

// The read limits of models and sounds come from the settings when an engine is made; a bad one
// is reported and its default used.
TEST_F(ContentTest, TheReadLimitsAreSettings) {
    WriteScene("S", R"({"objects":[]})");
    // The built-in values, to compare with once a setting is refused or left out.
    const ReadLimits defaults;
    // Six different values, so that two settings read into each other's place would show.
    dir.Write("content/settings.json",
              R"({"startScene":"S","maxModelVertices":10,"maxModelIndices":11,"maxImagePixels":12,)"
              R"("maxAudioSeconds":13,"minSampleRate":14,"maxSampleRate":15})");
    MakeEngine();
    const ReadLimits& set = CurrentReadLimits();
    EXPECT_EQ(set.modelVertices, 10u);
    EXPECT_EQ(set.modelIndices, 11u);
    EXPECT_EQ(set.imagePixels, 12u);
    EXPECT_EQ(set.audioSeconds, 13u);
    EXPECT_EQ(set.minSampleRate, 14u);
    EXPECT_EQ(set.maxSampleRate, 15u);
    // One value of the right kind but out of range, and one number written as a text. Both must
    // fall back to the defaults, not to the 10 and 13 of the engine before.
    dir.Write("content/settings.json", R"({"startScene":"S","maxModelVertices":-1,"maxAudioSeconds":"60"})");
    MakeEngine();
    EXPECT_EQ(CurrentReadLimits().modelVertices, defaults.modelVertices);
    EXPECT_EQ(CurrentReadLimits().audioSeconds, defaults.audioSeconds);
    std::string all;
    // The validator reads the settings for itself and must report the same two, quoting what it
    // found.
    for (auto& p : ValidateContent(contentDir)) all += p + "\n";
    EXPECT_THAT(all, HasSubstr("setting 'maxModelVertices' must be a positive integer, found -1"));
    EXPECT_THAT(all, HasSubstr("setting 'maxAudioSeconds' must be a positive integer, found \"60\""));
    // With the settings left out, the defaults hold again and nothing is kept from an earlier
    // engine.
    dir.Write("content/settings.json", R"({"startScene":"S"})");
    MakeEngine();
    EXPECT_EQ(CurrentReadLimits().modelVertices, defaults.modelVertices);
}

TEST_F(ContentTest, BadSettingsAreReportedAndTheDefaultsUsed) {
    // The scene that the settings fall back to, so that a start scene which does not exist adds no
    // further problem.
    WriteScene("SplashScreen", R"({"objects":[]})");
    struct Case {
        const char* text;
        const char* problem;
    };
    // The faults go from a single member to the whole file: a start scene of the wrong kind,
    // another setting of the wrong kind beside a good start scene, a file cut short, and a file
    // that is a list.
    const Case cases[] = {
        {R"({"startScene": 5})", "setting 'startScene' must be a text, found 5"},
        {R"({"startScene": "SplashScreen", "privacyPolicyUrl": ["x"]})",
         "setting 'privacyPolicyUrl' must be a text"},
        {R"({"startScene": )", "settings.json: not valid JSON"},
        {R"(["SplashScreen"])", "settings.json: expected an object of settings"},
    };
    for (const auto& c : cases) {
        dir.Write("content/settings.json", c.text);
        auto problems = ValidateContent(contentDir);
        std::string all;
        for (auto& p : problems) all += p + "\n";
        EXPECT_THAT(all, HasSubstr(c.problem)) << c.text;
        MakeEngine();
        // The second argument is the answer when the setting cannot be used. In the second case
        // the start scene is good and gives the same name itself.
        EXPECT_EQ(engine->content().Setting("startScene", "SplashScreen"), "SplashScreen") << c.text;
        // The engine starts all the same but keeps the errors, so a caller can still show them.
        EXPECT_FALSE(engine->content().SettingsErrors().empty());
    }
}

TEST_F(ContentTest, ABrokenSceneAtRunTimeKeepsThePreviousScene) {
    WriteScene("Small", R"({"objects":[{"name":"Kept"}]})");
    // The text ends in the middle of the object list, so it already fails as JSON and its odd
    // rotation is never reached.
    WriteScene("Broken", R"({"objects":[{"name":"New","transform":{"rotation":["a","b","c","d"]}}, )");
    MakeEngine();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Small"));
    LogCapture log;
    // Both ways of changing scenes are tried in turn, the plain request first and then the
    // asynchronous one; each must leave the current scene standing.
    engine->scenes().LoadScene("Broken");
    Frames(1);
    auto op = engine->scenes().LoadSceneAsync("Broken");
    // Ten frames at most, so that a load which never finishes fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !op->isDone; ++i) Frames(1);
    EXPECT_TRUE(op->isDone);
    // A failed load still counts as done. Whoever waits for isDone has to look at failed as well.
    EXPECT_TRUE(op->failed);
    EXPECT_NE(engine->world().Find("Kept"), nullptr);
    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("scenes/Broken.json: not valid JSON"));
}

TEST_F(ContentTest, OneOperationNameWithAndWithoutAnArgument) {
    // Notes which of its two methods ran, the one without an argument by a fixed word and the
    // other by the argument it was given.
    struct Reporter : Component {
        std::vector<std::string> calls;
        void Report() { calls.push_back("plain"); }
        void ReportNamed(std::string name) { calls.push_back(name); }
    };
    // Two methods are registered under one name. Which one a call in content means is settled by
    // whether it has an "arg", so the second does not replace the first.
    Registry::Get()
        .Component<Reporter>("Reporter")
        .Method("Report", &Reporter::Report)
        .Method("Report", &Reporter::ReportNamed);
    auto errors = Load(R"({ "objects": [ { "id": "r", "name": "R", "components": [ { "type": "Reporter" },
        { "type": "Probe", "onPing": [ { "target": "r", "component": "Reporter", "method": "Report" },
                                        { "target": "r", "component": "Reporter", "method": "Report", "arg": "Key" } ] } ] } ] })");
    ASSERT_TRUE(errors.empty()) << errors[0];
    GameObject* r = engine->world().Find("R");
    r->GetComponent<Probe>()->onPing.Invoke();
    // The first call has no "arg" and reaches the plain method; the second passes "Key" to the
    // other.
    EXPECT_EQ(r->GetComponent<Reporter>()->calls, (std::vector<std::string>{"plain", "Key"}));
}

// Asset look-ups are remembered once found; one not found yet is looked for again, and a link
// that leads out of the folder is refused however often it is asked for.
TEST_F(ContentTest, AssetLookUpsFindFilesAddedLaterAndNeverLeaveTheFolder) {
    MakeEngine();
    ContentLibrary& content = engine->content();
    std::string error;
    // Asked for before the file exists. This answer must not be remembered, or the file written
    // next would never be found.
    EXPECT_FALSE(content.ResolveAsset("sprites", "coin", ".png", "sprite", &error));
    EXPECT_THAT(error, HasSubstr("sprite 'coin' does not exist"));
    dir.Write("content/sprites/coin.png", "png");
    auto found = content.ResolveAsset("sprites", "coin", ".png", "sprite", &error);
    ASSERT_TRUE(found);
    // The name with its extension leads to the same path as the name without it.
    EXPECT_EQ(content.ResolveAsset("sprites", "coin.png", ".png", "sprite", &error), found);
    // The expected path is resolved as well, since the temporary folder may itself lie behind a
    // link.
    EXPECT_EQ(*found, std::filesystem::weakly_canonical(dir.File("content/sprites/coin.png")).string());

    dir.Write("outside.png", "png");
    // The link lies inside the folder under a harmless name, so checking the name is not enough;
    // the refusal has to come from where the link leads.
    std::filesystem::create_symlink(dir.File("outside.png"), dir.File("content/sprites/away.png"));
    // Asked twice, because the second answer could come from memory and must be the same refusal.
    for (int i = 0; i < 2; ++i) {
        // Emptied so that the message checked below belongs to this round.
        error.clear();
        EXPECT_FALSE(content.ResolveAsset("sprites", "away", ".png", "sprite", &error));
        EXPECT_THAT(error, HasSubstr("leaves the content folder"));
    }
    // With the remembered paths gone, the file is looked up afresh and has to give the same path.
    content.ClearCache();
    EXPECT_EQ(content.ResolveAsset("sprites", "coin", ".png", "sprite", &error), found);
}
