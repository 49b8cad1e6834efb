/*
 * Builds the simulated ads out of ordinary UI objects: a canvas root, with panels, labels and a
 * button beneath it. It decides nothing about when ads show or end; its owner calls the show,
 * countdown and hide methods and supplies the close callback. The full-screen ad and the banner
 * have separate roots, so either can be removed without touching the other.
 */
#include "platform/services/AdvertisingOverlay.h"

#include <cmath>

#include "platform/content/Objects.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kestra {

namespace {

// Drawn above every canvas of the game, banner below the full-screen ad.
constexpr int kAdSortingOrder = 32000;
constexpr int kBannerSortingOrder = 31000;

// Makes a root that survives scene loads, so it stays until DestroyRoot is called on the Ref that
// holds it.
GameObject* Root(const char* name, int sortingOrder) {
    GameObject* o = Engine::Get().world().CreateObject(name);
    o->layer = 5;
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    DontDestroyOnLoad(o);
    return o;
}

// Creates a child of `parent` and hands the object back through `out`, since the return value is
// its RectTransform. Callers fill the parent with anchors {0, 0} and {1, 1} and a zero size.
RectTransform* Element(GameObject*& out, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 pivot, Vec2 position, Vec2 size) {
    out = Engine::Get().world().CreateObject(name, &parent->transform());
    out->layer = 5;
    auto* r = out->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

Text* Label(GameObject* parent, const char* name, const std::string& text, int fontSize, Vec2 anchorMin,
            Vec2 anchorMax, Vec2 size) {
    GameObject* o = nullptr;
    Element(o, name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::White();
    return t;
}

// The Ref may hold nothing, as before the first show, and then this does nothing; otherwise it is
// cleared so that no later call acts on the old root.
void DestroyRoot(Ref<GameObject>& o) {
    if (GameObject* g = o.Get()) Destroy(g);
    o.Reset();
}

}  // namespace

void AdvertisingOverlay::ShowFullScreen(AdKind kind, std::function<void()> close) {
    // Removes an earlier ad first, so at most one full-screen root is held in ad_.
    HideFullScreen();
    GameObject* root = Root(kAdName, kAdSortingOrder);
    ad_ = root;

    GameObject* panel = nullptr;
    Element(panel, "Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->AddComponent<Image>()->color = Color(0.08f, 0.09f, 0.12f, 0.97f);  // catches every press beneath

    bool rewarded = kind == AdKind::RewardedVideo;
    Label(panel, "Title", rewarded ? "Rewarded video (simulated)" : "Advertisement (simulated)", 48,
          {0, 0.5f}, {1, 0.5f}, {0, 80});
    // An interstitial leaves countdown_ empty, which makes SetCountdown do nothing for it.
    if (rewarded) {
        countdown_ = Label(panel, "Countdown", "", 32, {0, 0.4f}, {1, 0.4f}, {0, 60});
        // No time left of zero or more rounds up to -1, so the first SetCountdown is sure to fill
        // the empty label.
        shownSeconds_ = -1;
    }

    GameObject* button = nullptr;
    // Anchor and pivot are both the top right corner, so the offset of -24 leaves a 24-unit margin
    // at the right and the top.
    Element(button, "Close", root, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {160, 64});
    button->AddComponent<Image>()->color = Color(0.85f, 0.85f, 0.88f, 1);
    // The button just runs `close`; the ad stays up until HideFullScreen is called.
    button->AddComponent<Button>()->onClick.AddListener(std::move(close));
    Label(button, "Label", "Close", 28, {0, 0}, {1, 1}, {0, 0})->color = Color(0.1f, 0.1f, 0.1f, 1);
}

void AdvertisingOverlay::SetCountdown(double secondsLeft) {
    Text* t = countdown_.Get();
    if (!t) return;
    // Rounds up, so 4.2 shows as 5 and 0.3 still as 1; the reward text appears only once nothing
    // is left.
    int whole = static_cast<int>(std::ceil(secondsLeft));
    // Called each frame while a video plays, so the label is rewritten only when the whole number
    // changes.
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    t->text = whole > 0 ? "Reward in " + std::to_string(whole) : "Reward earned: close the video";
}

void AdvertisingOverlay::HideFullScreen() {
    DestroyRoot(ad_);
    countdown_.Reset();
}

void AdvertisingOverlay::SetBanner(std::optional<BannerPosition> position) {
    // Repeated calls with the same edge cost nothing, which matters as the owner calls this each
    // frame. If a banner is wanted but banner_ is empty, the strip is built again.
    if (position == bannerPosition_ && (banner_ || !position)) return;
    DestroyRoot(banner_);
    bannerPosition_ = position;
    if (!position) return;
    GameObject* root = Root(kBannerName, kBannerSortingOrder);
    banner_ = root;
    bool top = *position == BannerPosition::Top;
    // Serves as both anchor and pivot height, so the 90-unit strip lies inside the screen: down
    // from 1 at the top, up from 0 at the bottom.
    float edge = top ? 1.0f : 0.0f;
    GameObject* strip = nullptr;
    Element(strip, "Strip", root, {0, edge}, {1, edge}, {0.5f, edge}, {0, 0}, {0, 90});
    strip->AddComponent<Image>()->color = Color(0.95f, 0.78f, 0.2f, 1);
    Label(strip, "Label", "Banner ad (simulated)", 28, {0, 0}, {1, 1}, {0, 0})->color =
        Color(0.1f, 0.1f, 0.1f, 1);
}

}  // namespace kestra
