/*
 * Keeps the record of failed saves and builds the warning strip that reports them. Failed updates
 * the counters and shows the message, making the strip's objects only when none exist and
 * otherwise replacing the text. Succeeded ends the failing state and removes the strip. Both work
 * on one shared NoticeState, so the health and the references to the strip stay together.
 */
#include "kit/session/SaveFailureNotice.h"

#include "kit/session/EngineSingleton.h"
#include "platform/content/Objects.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kestra {

namespace {

// Above the game's canvases and the simulated banner, below a full-screen ad.
constexpr int kSortingOrder = 31500;

struct NoticeState {
    SaveHealth health;
    Ref<GameObject> root;
    Ref<Text> message;
};

NoticeState& State() {
    return EngineSingletonOf<NoticeState>();
}

GameObject* Element(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                    Vec2 size) {
    GameObject* o = Engine::Get().world().CreateObject(name, &parent->transform());
    o->layer = 5;
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = size;
    return o;
}

// The root reference decides whether the strip is built; a later failure with the strip still up
// only changes the text.
void Show(const std::string& text) {
    NoticeState& s = State();
    if (!s.root) {
        GameObject* root = Engine::Get().world().CreateObject(SaveFailureNotice::kObjectName);
        root->layer = 5;
        root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
        // Keeps the warning up when another scene loads while saves are still failing.
        DontDestroyOnLoad(root);
        // Anchored along the whole top edge and hung from it by its pivot: as wide as the canvas
        // and 96 units high.
        GameObject* strip = Element("Strip", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 96});
        strip->AddComponent<Image>()->color = Color(0.62f, 0.1f, 0.1f, 0.95f);
        // Stretched over the strip but 32 units narrower, which leaves 16 units free at each side.
        GameObject* label = Element("Message", strip, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-32, 0});
        auto* t = label->AddComponent<Text>();
        t->fontSize = 24;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::White();
        s.root = root;
        s.message = t;
    }
    if (Text* t = s.message.Get()) t->text = text;
}

}  // namespace

SaveHealth& SaveFailureNotice::Health() {
    return State().health;
}

std::string SaveFailureNotice::MessageFor(const std::string& problem) {
    return "Progress could not be saved (" + problem + "). It will be saved again at the next change.";
}

void SaveFailureNotice::Failed(const std::string& problem) {
    SaveHealth& h = Health();
    ++h.failedSaves;
    h.failing = true;
    h.lastProblem = problem;
    Show(MessageFor(problem));
}

// Clears only the failing flag; failedSaves and lastProblem keep their values for later readers.
void SaveFailureNotice::Succeeded() {
    NoticeState& s = State();
    s.health.failing = false;
    if (GameObject* g = s.root.Get()) Destroy(g);
    // Emptied here so that the next failure builds a new strip instead of writing to the destroyed
    // one.
    s.root.Reset();
    s.message.Reset();
}

}  // namespace kestra
