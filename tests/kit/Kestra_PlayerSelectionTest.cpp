/*
 * Checks the character selection panel: which characters are locked, what their conditions say,
 * what a purchase costs, and where the camera stands. Tests either open the built-in panel with
 * its four characters or fill a bare panel with characters of their own. PlayerSelection opens the
 * panel and evaluates the conditions, GetPlayerInfo shows the character at current, and Buy and
 * PlayLevel act on that character. A change to the unlocked levels is therefore followed by a
 * fresh PlayerSelection call before the texts are read.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "kit/economy/Kestra_PlayerManager.h"
#include "kit/screens/Kestra_PlayerSelection.h"
#include "platform/content/Objects.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// The built-in character panel (free, 1500 coins, 35 gems, level 4 of Default) with a camera of
// its own, or a bare panel with characters made here.
class PlayerSelection : public SessionFixture {
  protected:
    Kestra_PlayerSelection* OpenTemplate() {
        StartSession();
        camera = engine_->world().CreateObject("Camera");
        camera->AddComponent<Camera>();
        GameObject* root = Instantiate(LoadTemplate("Screens/Player Selection"));
        panel = root->GetComponent<Kestra_PlayerSelection>();
        panel->Camera = camera;
        // The camera is assigned and placed at the default viewpoint before the panel opens, so
        // each test starts from a known position.
        camera->transform().SetPositionAndRotation(panel->DefaultPositions->position(),
                                                   panel->DefaultPositions->rotation());
        panel->PlayerSelection();
        return panel;
    }
    // Leaves the panel unopened, so the caller chooses between SetPlayers, which only prepares the
    // characters, and PlayerSelection. No camera is made here.
    Kestra_PlayerSelection* MakeBare(std::vector<PlayerAttributes> players) {
        StartSession();
        World& world = engine_->world();
        GameObject* root = world.CreateObject("Panel");
        panel = root->AddComponent<Kestra_PlayerSelection>();
        // The info text gets a box of its own because the panel hides the text's parent when there
        // is nothing to say. Directly under the root, that would hide the whole panel.
        GameObject* box = world.CreateObject("Info Box", &root->transform());
        panel->Selection_UI.InfoText = world.CreateObject("Info", &box->transform())->AddComponent<Text>();
        panel->Selection_UI.BuyMessage =
            world.CreateObject("Message", &root->transform())->AddComponent<Text>();
        panel->Selection_UI.BuyButton = world.CreateObject("Buy", &root->transform());
        for (auto* slot : {&panel->Selection_UI.NextBtn, &panel->Selection_UI.PrevBtn}) {
            GameObject* b = world.CreateObject("Button", &root->transform());
            b->AddComponent<Button>();
            *slot = b;
        }
        panel->Players = std::move(players);
        return panel;
    }
    static PlayerAttributes Character(bool locked, ModeTypes mode,
                                      std::vector<Unlock_Conditions> conditions) {
        PlayerAttributes p;
        p.Locked = locked;
        p.modeType = mode;
        p.conditions = std::move(conditions);
        return p;
    }
    // The third member, the info text, stays empty because the panel writes it.
    static Unlock_Conditions Needs(RequiredType type, int amount) { return {type, amount, {}}; }

    std::string Info() const { return panel->Selection_UI.InfoText->text; }
    std::string Message() const { return panel->Selection_UI.BuyMessage->text; }
    bool BuyShown() const { return panel->Selection_UI.BuyButton->activeSelf(); }
    bool Interactable(const Ref<GameObject>& o) const { return o->GetComponent<Button>()->interactable; }
    static bool InRoster(int p) {
        const auto& list = *Kestra_PlayerManager::Instance().UnlockedPlayers;
        return std::find(list.begin(), list.end(), p) != list.end();
    }
    // UpdateItem adds to the amount, so the difference is passed: going from 500 to 1499 passes
    // 999. The named item must exist, as the result of FindItem is used unchecked.
    void SetCurrency(const char* name, int amount) {
        Inventory().UpdateItem(name, amount - Inventory().FindItem(name)->Amount);
    }

    GameObject* camera = nullptr;
    Kestra_PlayerSelection* panel = nullptr;
};

TEST_F(PlayerSelection, TheFreeCharacterIsRecordedAndSavedAtTheFirstOpening) {
    OpenTemplate();
    EXPECT_TRUE(InRoster(0));
    EXPECT_NE(ReadSave().find("\"UnlockedPlayers\": [\n        0\n    ]"), std::string::npos);
    EXPECT_FALSE(panel->Players[0].Locked);
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(
        panel->Selection_UI.InfoText->gameObject()->transform().parent()->gameObject()->activeSelf());
    // Two different objects are called BuyPanel. This one is the selection panel as a whole,
    // hidden by closing or confirming; the one in Selection_UI appears with the purchase messages.
    EXPECT_TRUE(panel->BuyPanel->activeSelf());
}

TEST_F(PlayerSelection, ConditionTexts) {
    using R = RequiredType;
    struct Case {
        const char* name;
        ModeTypes mode;
        Unlock_Conditions condition;
        const char* info;
    };
    // Prices begin with a line break so that they can follow a level text; shown alone, the break
    // is dropped. A level amount of 0 or 1 asks for the mode itself in these cases. For Default a
    // larger amount names the level after it, so 3 gives level 4, while other modes give the
    // amount as it is.
    const Case cases[] = {
        {"gems", ModeTypes::Default, Needs(R::Gems, 20), "\n20 Gems Required"},
        {"coins", ModeTypes::Endless, Needs(R::Coins, 500), "\n500 Coins Required"},
        {"one level of a mode", ModeTypes::Endless, Needs(R::Level, 1), "Unlock Endless Mode"},
        {"no level of Default", ModeTypes::Default, Needs(R::Level, 0), "Unlock Default Mode"},
        {"levels of another mode", ModeTypes::Simulator, Needs(R::Level, 3),
         "Unlock Simulator Mode 3 Levels"},
        {"levels of Default", ModeTypes::Default, Needs(R::Level, 3), "Unlock Level 4"},
    };
    std::vector<PlayerAttributes> players;
    for (const Case& c : cases) players.push_back(Character(true, c.mode, {c.condition}));
    // MakeBare takes its own copy of the list, so the finished texts are read from panel->Players
    // and not from the local vector.
    MakeBare(players)->SetPlayers();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(panel->Players[i].conditions[0].info, cases[i].info);
    }
}

TEST_F(PlayerSelection, ACoinPriceIsChargedOnlyWhenThePlayerCanPay) {
    OpenTemplate();
    panel->Next();
    ASSERT_TRUE(BuyShown());
    EXPECT_EQ(Inventory().Coins(), 500) << "a new player's purse does not reach it";
    panel->Buy();
    EXPECT_TRUE(panel->Players[1].Locked);
    EXPECT_EQ(Info(), "1500 Coins Required");

    // One coin short tests the edge of the price; the next attempt, with exactly 1500, goes
    // through and leaves 0.
    SetCurrency("Coins", 1499);
    panel->Buy();
    EXPECT_EQ(Message(), "1500 Coins Required");
    EXPECT_EQ(panel->Selection_UI.BuyMessage->color, Color(1, 0, 0, 1));
    EXPECT_TRUE(panel->Selection_UI.BuyPanel->activeSelf());
    EXPECT_EQ(Inventory().Coins(), 1499);
    EXPECT_TRUE(panel->Players[1].Locked);
    EXPECT_FALSE(InRoster(1));

    SetCurrency("Coins", 1500);
    panel->Buy();
    EXPECT_EQ(Message(), "Purchased Successfully");
    EXPECT_EQ(panel->Selection_UI.BuyMessage->color, Color(0, 1, 0, 1));
    EXPECT_EQ(Inventory().Coins(), 0);
    EXPECT_FALSE(panel->Players[1].Locked);
    EXPECT_TRUE(InRoster(1));
    EXPECT_FALSE(BuyShown());
    EXPECT_NE(ReadSave().find("\"UnlockedPlayers\": [\n        0,\n        1\n    ]"), std::string::npos);
}

// Under each character's description, a line on how its gun handles, from the gun's own data.
TEST_F(PlayerSelection, EachDescriptionSaysHowTheGunHandles) {
    OpenTemplate();
    const char* lines[] = {
        "Pistol: a light sidearm, free from the start.\nInstant bullets, steady aim.",
        "Rifle: a long gun with a scope.\nFast bullets, steady aim, heavy rounds.",
        "Shotgun: a heavy gun for close stops.\nSlow bullets, a wide spread, steady aim, heavy rounds.",
        ("Blaster: earned by opening level 4 of Default.\nFast bullets, a tight spread, a shaky aim, "
         "heavy rounds."),
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Setting current directly and refreshing the info reaches each character without going
        // through the arrows.
        panel->current = i;
        panel->GetPlayerInfo();
        EXPECT_EQ(panel->Selection_UI.DescriptionText->text, lines[i]);
    }
}

TEST_F(PlayerSelection, TooFewGemsChangeNothing) {
    OpenTemplate();
    panel->Next();
    panel->Next();
    // The third character costs 35 gems and the purse holds 10, so the attempt must leave both the
    // gems and the lock as they were.
    panel->Buy();
    EXPECT_EQ(Message(), "35 Gems Required");
    EXPECT_EQ(Inventory().Gems(), 10);
    EXPECT_TRUE(panel->Players[2].Locked);
}

TEST_F(PlayerSelection, ACharacterEarnedByOpeningLevelFourOfDefault) {
    OpenTemplate();
    // Three unlocked levels are one too few: an amount of 3 is met only once level 4 is open.
    Modes().UpdateUnlockLevels("Default", 3);
    panel->PlayerSelection();
    panel->current = 3;
    panel->GetPlayerInfo();
    EXPECT_EQ(Info(), "Unlock Level 4");
    panel->Buy();
    EXPECT_EQ(Message(), "Unlock Level 4");
    EXPECT_TRUE(panel->Players[3].Locked);

    Modes().UpdateUnlockLevels("Default", 4);
    // Opening the panel again evaluates the condition anew and keeps current at 3, so the text
    // changes without selecting the character again.
    panel->PlayerSelection();
    EXPECT_EQ(Info(), "Level Unlocked");
    EXPECT_TRUE(BuyShown());
    // Meeting the level condition does not replace the purchase step, but with no price attached
    // it takes neither coins nor gems.
    panel->Buy();
    EXPECT_EQ(Message(), "Purchased Successfully");
    EXPECT_FALSE(panel->Players[3].Locked);
    EXPECT_EQ(Inventory().Coins(), 500);
    EXPECT_EQ(Inventory().Gems(), 10);
}

TEST_F(PlayerSelection, AMetLevelConditionWithAPriceShowsBoth) {
    MakeBare({Character(true, ModeTypes::Default,
                        {Needs(RequiredType::Level, 1), Needs(RequiredType::Coins, 500)})});
    // Two unlocked levels exceed the required 1, so only the price of 500 is left, which is
    // exactly the starting purse.
    Modes().UpdateUnlockLevels("Default", 2);
    panel->PlayerSelection();
    EXPECT_EQ(Info(), "Level Unlocked\n500 Coins Required");
    panel->Buy();
    EXPECT_EQ(Inventory().Coins(), 0);
    EXPECT_FALSE(panel->Players[0].Locked);
}

TEST_F(PlayerSelection, PreviousAndNextStopAtTheEnds) {
    // With a single character the first is also the last, so both arrows are disabled.
    MakeBare({Character(false, ModeTypes::Default, {})});
    panel->PlayerSelection();
    EXPECT_FALSE(Interactable(panel->Selection_UI.PrevBtn));
    EXPECT_FALSE(Interactable(panel->Selection_UI.NextBtn));

    // The save is removed before the restart, so the built-in panel opens on a new player's state
    // and not on what the bare panel left behind.
    std::filesystem::remove(SavePath());
    StartEngine();
    OpenTemplate();
    EXPECT_FALSE(Interactable(panel->Selection_UI.PrevBtn));
    EXPECT_TRUE(Interactable(panel->Selection_UI.NextBtn));
    // Three steps lead from index 0 to index 3, the last of the four characters.
    for (int i = 0; i < 3; ++i) panel->Next();
    EXPECT_TRUE(Interactable(panel->Selection_UI.PrevBtn));
    EXPECT_FALSE(Interactable(panel->Selection_UI.NextBtn));
}

TEST_F(PlayerSelection, ConfirmingStoresAnUnlockedChoiceAndReopensOnTheLastSeen) {
    OpenTemplate();
    panel->PlayLevel();
    // The fallback of -1 tells a missing entry from a stored index 0.
    EXPECT_EQ(Prefs::GetInt("Player", -1), 0);
    EXPECT_FALSE(panel->BuyPanel->activeSelf());

    panel->PlayerSelection();
    panel->Next();
    panel->Next();  // locked: the earlier choice stays, and the player is told why
    panel->PlayLevel();
    EXPECT_EQ(Prefs::GetInt("Player", -1), 0);
    EXPECT_TRUE(panel->BuyPanel->activeSelf());
    EXPECT_TRUE(panel->Selection_UI.BuyPanel->activeSelf());
    EXPECT_EQ(Message(), "Vanguard is locked: 35 Gems Required");
    panel->ClosePanel();
    panel->PlayerSelection();
    // The panel reopens on the character last looked at, index 2, although the stored choice is
    // still 0.
    EXPECT_EQ(panel->current, 2);
    EXPECT_EQ(Info(), "35 Gems Required");
}

// Each model, seen from its viewpoint, stands centred on its turntable and whole in the view,
// clear of the arrows at the sides, in a landscape window and in an upright phone's.
TEST_F(PlayerSelection, EachModelIsFramedCentredOnItsTurntableAtEveryWindowShape) {
    OpenTemplate();
    // No frame has run since the panel opened, so the camera must be at the first viewpoint
    // without any glide.
    EXPECT_EQ(camera->transform().position(), panel->GunsPositions[0]->position())
        << "opens on the character";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine_->Service<InputState>().SetScreenSize(w, h);
        Steps(1);
        for (size_t i = 0; i < panel->Players.size(); ++i) {
            SCOPED_TRACE(panel->Players[i].Name);
            GameObject* stand = panel->Players[i].PlayerObject.Get();
            Transform* view = panel->GunsPositions[i].Get();
            // The camera is put straight at the viewpoint, and no frame runs while the model is
            // measured, so the glide cannot shift it between placing and projecting.
            camera->transform().SetPositionAndRotation(view->position(), view->rotation());
            // Start values beyond any real coordinate, so the first corner replaces them all. If
            // no renderer were found, left + right would stay 0 and the check for the middle of
            // the view would fail.
            Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (ModelRenderer* r : stand->GetComponentsInChildren<ModelRenderer>(true)) {
                ASSERT_TRUE(r->model);
                const Vec3 a = r->model.asset->boundsMin, b = r->model.asset->boundsMax;
                // The three bits of c choose the low or high bound on x, y and z, which gives all
                // eight corners: c = 5 takes high x, low y and high z. Corners are used because,
                // with the box in front of the camera, the whole model lies within their projected
                // extent.
                for (int c = 0; c < 8; ++c) {
                    const Vec3 p = r->gameObject()->transform().TransformPoint(
                        {c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z});
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                    const Vec3 s = camera->GetComponent<Camera>()->WorldToScreenPoint(p);
                    left = std::min(left, s.x), right = std::max(right, s.x);
                    bottom = std::min(bottom, s.y), top = std::max(top, s.y);
                }
            }
            const Vec3 centre = (lo + hi) * 0.5f;
            // Only x and z are compared, since the model may stand at any height above the
            // turntable's origin.
            EXPECT_NEAR(centre.x, stand->transform().position().x, 1e-3f) << "over the turntable";
            EXPECT_NEAR(centre.z, stand->transform().position().z, 1e-3f);
            // The limits scale with the window: at 1280 pixels wide the middle may be off by 25.6,
            // and the model must lie between 192 and 1088.
            EXPECT_NEAR((left + right) * 0.5f, w * 0.5f, w * 0.02f) << "in the middle of the view";
            EXPECT_GT(left, w * 0.15f) << "clear of the left arrow";
            EXPECT_LT(right, w * 0.85f) << "clear of the right arrow";
            EXPECT_GT(bottom, h * 0.2f);
            EXPECT_LT(top, h * 0.85f);
        }
    }
}

TEST_F(PlayerSelection, TheCameraGlidesToTheViewpointAndBack) {
    OpenTemplate();
    panel->Next();
    Transform* view = panel->GunsPositions[1].Get();
    const Vec3 start = camera->transform().position();
    // Measured before the first frame, because the expected step is a share of this distance: 0.9
    // / 60 is 1.5 percent, so 98.5 percent is left after one frame.
    const float before = Distance(start, view->position());
    Steps(1);
    // Each frame covers 0.9 x frame time of what is left.
    EXPECT_NEAR(Distance(camera->transform().position(), view->position()), before * (1 - 0.9f / 60), 1e-3f);
    // Each frame covers only a share of the rest, so the approach slows down steadily. After 720
    // frames the share alone would leave about 0.002 percent of the distance, and the comparison
    // below requires that the camera counts as arrived.
    Steps(60 * 12);
    EXPECT_EQ(camera->transform().position(), view->position());
    EXPECT_EQ(camera->transform().rotation(), view->rotation());

    // Closing hides the panel but must not stop the camera, which still has to glide back to the
    // default viewpoint in the frames that follow.
    panel->ClosePanel();
    Steps(60 * 12);
    EXPECT_EQ(camera->transform().position(), panel->DefaultPositions->position());
    EXPECT_FALSE(panel->BuyPanel->activeSelf());
}

}  // namespace
}  // namespace kestra::test
