// Every screen as shipped, laid out at the window sizes players use (a small desktop window,
// 720p, 1440p, a phone held upright, and a wide strip and an upright window from the desktop):
// no button, toggle or text leaves the window, no two
// buttons a player can reach overlap, and nothing sits under the menu's banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ads/Kestra_AdsManager.h"
#include "kit/screens/Kestra_PlayerSelection.h"
#include "kit/session/GameManager.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"
#include "support/GameFixture.h"

namespace kestra::test {
namespace {

struct WindowSize {
    int width, height;
};
constexpr WindowSize kSizes[] = {{800, 600}, {1280, 720}, {2560, 1440}, {720, 1280}, {1280, 400}, {600, 800}};

// One screen in one state: the scene, what the player did to get there, and the seconds to let
// it settle (lists filled, the banner loaded).
struct ScreenCase {
    const char* name;
    const char* scene;
    std::function<void()> open;
    double settle = 1.5;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

GameObject* Find(const std::string& path) {
    GameObject* o = Engine::Get().world().Find(path, true);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

void Show(const std::string& path) {
    if (GameObject* o = Find(path)) o->SetActive(true);
}

void ClickByPath(const std::string& path) {
    if (GameObject* o = Find(path))
        if (Button* b = o->GetComponent<Button>()) b->onClick.Invoke();
}

std::string Describe(const UiRect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
    return s.str();
}

bool Overlap(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

bool IsAncestor(GameObject* a, GameObject* b) {
    for (Transform* t = b->transform().parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

class ScreenLayout : public GameFixture, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    ScreenLayout() : GameFixture(TestContent::BuiltIn, "simulated") {}
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) engine_->Step(1.0 / 60);
    }
};

// Buttons and toggles a press can reach: active, laid out, and topmost somewhere on them (a grid
// of points over each), so one half covered by another still counts, and one under a panel
// does not.
std::vector<std::pair<GameObject*, UiRect>> Reachable() {
    std::vector<GameObject*> widgets;
    for (Button* b : FindObjectsOfType<Button>()) widgets.push_back(b->gameObject());
    for (Toggle* t : FindObjectsOfType<Toggle>()) widgets.push_back(t->gameObject());
    std::vector<std::pair<GameObject*, UiRect>> out;
    for (GameObject* o : widgets) {
        auto r = ui::ScreenRect(o);
        if (!r || r->width <= 0 || r->height <= 0) continue;
        bool reached = false;
        for (int i = 0; i < 5 && !reached; ++i)
            for (int j = 0; j < 5 && !reached; ++j)
                reached = ui::TargetAt({r->x + r->width * (0.1f + 0.2f * i),
                                        r->y + r->height * (0.1f + 0.2f * j)}) == o;
        if (reached) out.emplace_back(o, *r);
    }
    return out;
}

TEST_P(ScreenLayout, NothingLeavesTheWindowOverlapsOrSitsUnderTheBanner) {
    const ScreenCase& sc = GetParam();
    if (std::string(sc.name) != "SplashPrivacy") Prefs::SetInt("privacy", 1);  // consent given before
    if (std::string(sc.scene) == "GamePlay") Prefs::SetInt("Tutorial", 1);
    InitializeSession();
    // The menu's banner stays up on the screens that follow it: every screen must keep clear.
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(sc.scene));
    Run(sc.settle);
    if (sc.open) sc.open();
    Run(0.2);
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine_->Service<InputState>().SetScreenSize(size.width, size.height);
        Run(2.0 / 60);
        const UiRect window{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        std::optional<UiRect> banner;
        if (GameObject* strip = engine_->world().Find("Simulated Banner/Strip"))
            banner = ui::ScreenRect(strip);

        const auto reachable = Reachable();
        EXPECT_FALSE(reachable.empty());
        for (size_t i = 0; i < reachable.size(); ++i) {
            const auto& [o, r] = reachable[i];
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= window.xMax() + 0.5f &&
                        r.yMax() <= window.yMax() + 0.5f)
                << o->Path() << " leaves the window: " << Describe(r);
            if (banner) {
                EXPECT_FALSE(Overlap(r, *banner)) << o->Path() << " is under the banner: " << Describe(r);
            }
            for (size_t j = i + 1; j < reachable.size(); ++j) {
                const auto& [p, q] = reachable[j];
                if (IsAncestor(o, p) || IsAncestor(p, o)) continue;
                EXPECT_FALSE(Overlap(r, q))
                    << o->Path() << " " << Describe(r) << " overlaps " << p->Path() << " " << Describe(q);
            }
        }
        for (Text* text : FindObjectsOfType<Text>()) {
            if (text->text.empty()) continue;
            GameObject* o = text->gameObject();
            if (o->Path().rfind("Simulated", 0) == 0) continue;
            auto r = ui::ScreenRect(o);
            if (!r) continue;
            EXPECT_TRUE(r->x >= -0.5f && r->y >= -0.5f && r->xMax() <= window.xMax() + 0.5f &&
                        r->yMax() <= window.yMax() + 0.5f)
                << "text \"" << text->text << "\" of " << o->Path() << " leaves the window: " << Describe(*r);
            if (banner) {
                EXPECT_FALSE(Overlap(*r, *banner)) << "text \"" << text->text << "\" is under the banner";
            }
        }
    }
}

const ScreenCase kScreens[] = {
    {"SplashPrivacy", "SplashScreen", nullptr, 1.2},
    {"MainMenu", "MainMenu", nullptr, 3},
    {"MainMenuStore", "MainMenu", [] { ClickByPath("Canvas/Store"); }, 3},
    {"MainMenuDailyReward", "MainMenu", [] { ClickByPath("Canvas/Daily Reward"); }, 3},
    {"MainMenuPlayers", "MainMenu", [] { ClickByPath("Canvas/Players"); }, 3},
    {"MainMenuHelp", "MainMenu", [] { ClickByPath("Canvas/Help"); }, 3},
    {"MainMenuQuit", "MainMenu", [] { ClickByPath("Canvas/Quit"); }, 3},
    {"MainMenuReset", "MainMenu", [] { ClickByPath("Canvas/Reset Progress"); }, 3},
    {"ModeSelection", "ModeSelection", nullptr},
    {"LevelSelection", "LevelSelection", nullptr},
    {"GamePlay", "GamePlay", nullptr, 3},
    {"GamePlayPaused", "GamePlay", [] { ClickByPath("Pause"); }, 3},
    {"GamePlayInventory", "GamePlay",
     [] {
         ClickByPath("Pause");
         ClickByPath("Inventory");
     },
     3},
    {"GamePlayComplete", "GamePlay", [] { Show("Level Complete"); }, 3},
    {"GamePlayFailed", "GamePlay", [] { Show("Level Failed"); }, 3},
};

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra::test
