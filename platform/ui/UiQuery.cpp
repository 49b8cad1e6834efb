/*
 * Answers questions about the interface for a scene object or a screen point, and closes the
 * topmost panel. The geometric queries get the engine's UiSystem through Laid, which rebuilds the
 * layout first, and then read its draw order or hit test. Without a running engine they give
 * nothing, null or false. The text lookups search the object tree alone and need no layout.
 */
#include "platform/ui/UiQuery.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace kestra::ui {

namespace {
UiSystem* Laid() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    UiSystem& ui = e->Service<UiSystem>();
    ui.UpdateLayout();
    return &ui;
}
}  // namespace

std::optional<UiRect> ScreenRect(GameObject* o) {
    UiSystem* ui = o ? Laid() : nullptr;
    if (!ui) return std::nullopt;
    for (const UiNode& n : ui->drawOrder())
        if (n.object == o && n.rect) return n.rect->ScreenRect();
    return std::nullopt;
}

GameObject* TargetAt(Vec2 p) {
    UiSystem* ui = Laid();
    if (!ui) return nullptr;
    UiHit hit = ui->HitTest(p);
    return hit.selectable ? hit.selectable->gameObject() : hit.object;
}

bool IsTopmostInteractableAt(GameObject* o, Vec2 p) {
    UiSystem* ui = o ? Laid() : nullptr;
    if (!ui) return false;
    UiHit hit = ui->HitTest(p);
    if (!hit.selectable || !hit.selectable->IsInteractable()) return false;
    GameObject* widget = hit.selectable->gameObject();
    // The widget must be o itself or one of its ancestors, so asking about a label inside a button
    // answers for the button.
    for (Transform* t = &o->transform(); t; t = t->parent())
        if (t->gameObject() == widget) return true;
    return false;
}

namespace {
bool ClosesItsPanel(const std::string& name) {
    for (const char* word : {"Close", "No", "Back"}) {
        const std::string w = word;
        // Takes the bare word or the word followed by a space: "No" and "No thanks" match,
        // "Notice" does not.
        if (name == w || name.rfind(w + " ", 0) == 0) return true;
    }
    return false;
}

Selectable* CloseButtonUnder(GameObject* panel) {
    for (Transform* child : panel->transform().children()) {
        GameObject* o = child->gameObject();
        // An inactive child is passed over together with everything below it.
        if (!o->activeSelf()) continue;
        if (auto* button = o->GetComponent<Selectable>();
            button && button->IsInteractable() && ClosesItsPanel(o->name))
            return button;
        if (Selectable* deeper = CloseButtonUnder(o)) return deeper;
    }
    return nullptr;
}
}  // namespace

bool CloseTopPanel() {
    UiSystem* ui = Laid();
    if (!ui) return false;
    const auto& nodes = ui->drawOrder();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // The cast gives null for a node without a graphic as well as for other kinds of graphic,
        // so one test skips both.
        auto* image = dynamic_cast<Image*>(it->graphic);
        if (!image || image->backdrop.a <= 0) continue;
        Selectable* close = CloseButtonUnder(it->object);
        if (!close) return false;
        close->OnClick();
        return true;
    }
    return false;
}

Text* FindText(GameObject* o) {
    if (!o) return nullptr;
    if (Text* t = o->GetComponent<Text>()) return t;
    return o->GetComponentInChildren<Text>(true);
}

std::optional<std::string> TextOf(GameObject* o) {
    if (Text* t = FindText(o)) return t->text;
    return std::nullopt;
}

}  // namespace kestra::ui
