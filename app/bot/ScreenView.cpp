/*
 * Takes a fresh snapshot of the screen on each call, from the world's objects, the main camera and
 * the input's screen size. Buttons and enemies pass through a chain of filters, and those that
 * remain are copied into plain views; enemies are then sorted by urgency. The views hold bare
 * object pointers that they do not own, so they suit use at once rather than storage.
 */
#include "app/bot/ScreenView.h"

#include <algorithm>
#include <cctype>

#include "game/combat/EnemyFire.h"
#include "game/combat/LaunchProjectile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

std::string Folded(const std::string& text) {
    std::string out = text;
    // tolower is undefined for negative values, which a plain char can hold, so each byte goes
    // through unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::vector<ButtonView> VisibleButtons(Engine& engine) {
    std::vector<ButtonView> out;
    InputState& input = engine.Service<InputState>();
    engine.world().ForEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy()) return true;
        auto* widget = o->GetComponent<Selectable>();
        if (!widget) return true;
        auto rect = ui::ScreenRect(o);
        if (!rect) return true;
        Vec2 c = rect->center();
        // The edges count as on the screen; only a centre beyond them is dropped.
        if (c.x < 0 || c.y < 0 || c.x > input.screenWidth() || c.y > input.screenHeight()) return true;
        ButtonView b;
        b.object = o;
        b.name = o->name;
        b.caption = ui::TextOf(o).value_or("");
        b.centre = c;
        // The two flags differ for a covered button: it is still enabled, but a press at its
        // centre would not reach it.
        b.interactable = ui::IsTopmostInteractableAt(o, c);
        b.enabled = widget->IsInteractable();
        out.push_back(std::move(b));
        return true;
    });
    return out;
}

std::vector<EnemyView> EnemiesInView(Engine& engine) {
    std::vector<EnemyView> out;
    Camera* camera = Camera::main();
    if (!camera) return out;
    InputState& input = engine.Service<InputState>();
    for (GameObject* o : engine.world().FindGameObjectsWithTag("Enemy")) {
        if (!o->activeInHierarchy()) continue;
        // Aim at the middle of the body a player sees, not at the feet the object stands on.
        Vec3 body = o->transform().position();
        // The collider's centre is given in the object's own space, so it is carried into world
        // space; without a collider the object's position serves.
        if (auto* shape = o->GetComponent<Collider>()) body = o->transform().TransformPoint(shape->center);
        Vec3 s = camera->WorldToScreenPoint(body);
        // Depth is tested before x and y because a point behind the camera can still project to
        // coordinates inside the screen.
        if (s.z <= camera->nearClipPlane || s.z > camera->farClipPlane) continue;
        if (s.x < 0 || s.y < 0 || s.x > input.screenWidth() || s.y > input.screenHeight()) continue;
        auto* fire = o->GetComponent<EnemyFire>();
        // An enemy without an EnemyFire component counts as not aiming.
        out.push_back({o, {s.x, s.y}, s.z, fire && fire->aimTarget()});
    }
    // The ride turns the view to the enemy it stops at: the one nearest the middle comes first.
    Vec2 middle{input.screenWidth() * 0.5f, input.screenHeight() * 0.5f};
    // The squared distance orders the same as the real one and needs no root: 30 across and 40 up
    // gives 2500.
    auto off = [&](const EnemyView& e) {
        Vec2 d = e.screen - middle;
        return d.x * d.x + d.y * d.y;
    };
    std::stable_sort(out.begin(), out.end(), [&](const EnemyView& a, const EnemyView& b) {
        // Aiming outranks distance, so an aiming enemy at the edge comes before an idle one in the
        // middle.
        if (a.aiming != b.aiming) return a.aiming;
        return off(a) < off(b);
    });
    return out;
}

// The first weapon with an active cursor decides. Its position is used as a screen point directly,
// without a camera projection.
std::optional<Vec2> AimCursor(Engine& engine) {
    for (LaunchProjectile* weapon : engine.world().FindObjectsOfType<LaunchProjectile>()) {
        Transform* cursor = weapon->cursor.Get();
        if (!cursor || !cursor->gameObject()->activeInHierarchy()) continue;
        Vec3 p = cursor->position();
        return Vec2{p.x, p.y};
    }
    return std::nullopt;
}

GameObject* ActiveChild(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* c : parent->transform().children()) {
        GameObject* o = c->gameObject();
        // The first child of that name settles it: if it is inactive, a later one of the same name
        // is not tried.
        if (o->name == name) return o->activeInHierarchy() ? o : nullptr;
    }
    return nullptr;
}

}  // namespace kestra
