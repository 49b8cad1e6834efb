// The user interface's frame steps. Index: rectangle helpers (intersection, canvas above,
// clipping); set-up and the press route (RoutePress, PointerPressOwnedByUi); layout of every
// canvas's tree (UpdateLayout, LayoutTree); the topmost target under a point (HitTest); hover and
// press states (SetStates); the pointer's clicks and scroll-list drags (ProcessPointer).
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace kestra {

namespace {
// Rectangles that do not overlap give a zero size, not a negative one: x spans 0 to 10 and 20 to
// 30 make x0 = 20 and x1 = 10, and the width becomes 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Starts at the parent, so a canvas on o itself does not count. This is how root canvases are told
// from nested ones.
bool HasCanvasAbove(GameObject* o) {
    for (Transform* t = o->transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

// Whether the point lies inside the element's rectangle, in its own (possibly turned or
// scaled) frame.
bool Inside(const RectTransform& rt, Vec2 p) {
    Vec3 local = rt.transform()->InverseTransformPoint({p.x, p.y, 0});
    return rt.rect().Contains({local.x, local.y});
}

// A ScrollRect clips its children itself only while it has no viewport; once one is set, the
// viewport object does the clipping, found here by asking the lists above it.
bool ClipsChildren(GameObject* o) {
    if (o->GetComponent<RectMask2D>()) return true;
    if (auto* s = o->GetComponent<ScrollRect>(); s && !s->viewport.Get()) return true;
    // The viewport of a scrolling list above.
    if (Transform* p = o->transform().parent())
        for (Transform* t = p; t; t = t->parent())
            if (auto* s = t->gameObject()->GetComponent<ScrollRect>())
                if (s->viewport.Get() && s->viewport->gameObject() == o) return true;
    return false;
}
}  // namespace

// Without a running engine no hook is added and input_ stays null, so the frame steps test engine_
// before they touch input_.
UiSystem::UiSystem() {
    engine_ = Engine::Current();
    if (!engine_) return;
    input_ = &engine_->Service<InputState>();
    hook_ = engine_->AddHook(FrameStep::UiPointerEvents, [this] { ProcessPointer(); });
    routeHook_ = engine_->AddHook(FrameStep::InputHooks, [this] { RoutePress(); });
}

// The hooks capture this and must not outlive the object. An id of zero means that none was added.
UiSystem::~UiSystem() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    if (engine_ && routeHook_) engine_->RemoveHook(routeHook_);
}

void UiSystem::RoutePress() {
    // Returning early on frames without a new press leaves pressOnUi_ as it was, which is how the
    // owner lasts through the drag and the release.
    if (!engine_ || !input_->GetMouseButtonDown(0)) return;
    // The interface as it stands now: a panel opened since the last frame's layout counts.
    UpdateLayout();
    pressOnUi_ = HitTest(input_->mousePosition()).object != nullptr;
}

bool UiSystem::PointerPressOwnedByUi() {
    Engine* engine = Engine::Current();
    return engine && engine->Service<UiSystem>().PressOwnedByUi();
}

void UiSystem::UpdateLayout() {
    // The list is rebuilt from nothing on every call, so a reference taken from drawOrder earlier
    // shows the new contents, and iterators into it must not be kept across a call.
    nodes_.clear();
    if (!engine_) return;
    int w = input_->screenWidth(), h = input_->screenHeight();
    // The root canvases of this world's active objects, in scene order (depth first).
    World* world = &engine_->world();
    // The sort key is the path of sibling indices from the root down, collected upwards and then
    // reversed. Vectors compare element by element, so a canvas at {0, 2} comes before one at {1}.
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (Canvas* c : Canvas::All()) {
        GameObject* o = c->gameObject();
        if (!o || !c->IsAlive() || !o->IsAlive() || o->world() != world || !o->activeInHierarchy()) continue;
        if (!c->enabled() || HasCanvasAbove(o)) continue;
        std::vector<int> order;
        for (Transform* t = &o->transform(); t; t = t->parent()) order.push_back(t->GetSiblingIndex());
        std::reverse(order.begin(), order.end());
        found.emplace_back(std::move(order), c);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> canvases;
    for (auto& f : found) canvases.push_back(f.second);
    // The sort has to be stable: canvases with equal sortingOrder keep the scene order found
    // above.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        // The canvas is scaled by s and sized by the screen divided by s. On a 1280x720 screen
        // with s = 2 the size is 640x360 and root starts at (-320, -180), so children are laid out
        // in canvas units around the centre.
        float s = c->ScaleFor(w, h);
        Transform& t = *c->transform();
        t.SetPosition({w * 0.5f, h * 0.5f, 0});
        t.SetRotation(Quat::Identity());
        t.SetLocalScale({s, s, 1});
        Vec2 size{w / s, h / s};
        UiRect root{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) {
            // The canvas covers the screen whatever its own fields say.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {};
            rt->sizeDelta = size;
            rt->ApplyLayout({root.x, root.y, 0, 0});
            // Set again after ApplyLayout, so the canvas ends at the screen centre whatever
            // position that call gave it.
            t.SetPosition({w * 0.5f, h * 0.5f, 0});
        }
        UiNode node;
        node.object = c->gameObject();
        node.rect = c->gameObject()->GetComponent<RectTransform>();
        node.graphic = c->gameObject()->GetComponent<Graphic>();
        node.canvasScale = s;
        nodes_.push_back(node);
        for (Transform* child : t.children()) LayoutTree(child->gameObject(), root, s, false, {});
    }
}

// Lays out one object and then its children, which get its rectangle as their parent's. The node
// is pushed before the recursion, and that alone makes nodes_ the draw order. An inactive object
// drops out with its whole subtree. The clip travels by value, so what one branch adds does not
// reach its siblings.
void UiSystem::LayoutTree(GameObject* o, const UiRect& parentRect, float scale, bool clipped, UiRect clip) {
    if (!o->activeInHierarchy()) return;
    RectTransform* rt = o->GetComponent<RectTransform>();
    UiRect mine;
    if (rt) {
        rt->ApplyLayout(parentRect);
        if (auto* fit = o->GetComponent<ContentSizeFitter>()) {
            if (auto* group = o->GetComponent<LayoutGroup>()) {
                // The fitter adds the gap between the wanted and the current size to sizeDelta: a
                // width of 100 with 140 wanted adds 40. The second ApplyLayout is needed because
                // rect() is read again just below.
                Vec2 want = group->PreferredSize(rt->rect());
                UiRect r = rt->rect();
                if (fit->horizontalFit == FitMode::PreferredSize) rt->sizeDelta.x += want.x - r.width;
                if (fit->verticalFit == FitMode::PreferredSize) rt->sizeDelta.y += want.y - r.height;
                rt->ApplyLayout(parentRect);
            }
        }
        mine = rt->rect();
    } else {
        Vec3 p = o->transform().localPosition();
        // An object without a rectangle hands its parent's on, shifted into its own frame: a
        // parent x of -50 and a local x of 10 give -60, which is the same place seen from the
        // child.
        mine = {parentRect.x - p.x, parentRect.y - p.y, parentRect.width, parentRect.height};
    }
    // Has to run before the children are visited at the end, as their own layout follows from what
    // the group sets on them.
    if (auto* group = o->GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange(mine);

    UiNode node;
    node.object = o;
    node.rect = rt;
    node.graphic = o->GetComponent<Graphic>();
    if (node.graphic && !node.graphic->enabled()) node.graphic = nullptr;
    node.selectable = o->GetComponent<Selectable>();
    if (node.selectable && !node.selectable->enabled()) node.selectable = nullptr;
    // The node records the clip it inherited. Clipping by the object itself starts only with its
    // children, since clip changes after the node is pushed.
    node.clipped = clipped;
    node.clip = clip;
    node.canvasScale = scale;
    nodes_.push_back(node);

    if (rt && ClipsChildren(o)) {
        UiRect r = rt->ScreenRect();
        // Nested clips can only narrow: a list inside a masked panel shows just the part that both
        // rectangles share.
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    for (Transform* child : o->transform().children())
        LayoutTree(child->gameObject(), mine, scale, clipped, clip);
}

// Works on nodes_ as they stand, so the answer is as fresh as the last UpdateLayout. Goes from the
// last drawn node to the first and stops at the first that catches the press; an empty result
// means none did.
UiHit UiSystem::HitTest(Vec2 p) {
    UiHit hit;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const UiNode& n = *it;
        if (!n.rect) continue;
        bool catches = (n.graphic && n.graphic->raycastTarget) || n.selectable;
        if (!catches) continue;
        if (n.clipped && !n.clip.Contains(p)) continue;
        if (!Inside(*n.rect, p)) {
            // A panel's backdrop takes the press and gives it to nothing.
            auto* image = dynamic_cast<Image*>(n.graphic);
            if (image && image->raycastTarget && image->backdrop.a > 0) {
                hit.object = n.object;
                return hit;
            }
            continue;
        }
        hit.object = n.object;
        // The nearest enabled widget and the nearest enabled list are looked for separately,
        // starting at the element itself. A press on a button inside a list therefore finds both,
        // and the later movement decides between click and drag.
        for (Transform* t = &n.object->transform(); t; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (!hit.selectable)
                if (auto* s = g->GetComponent<Selectable>(); s && s->enabled()) hit.selectable = s;
            if (!hit.scroll)
                if (auto* s = g->GetComponent<ScrollRect>(); s && s->enabled()) hit.scroll = s;
            // Tested after the object's own components, so a widget on the root canvas still
            // counts. A nested canvas does not end the walk.
            if (g->GetComponent<Canvas>() && !HasCanvasAbove(g)) break;
        }
        return hit;
    }
    return hit;
}

void UiSystem::SetStates(Selectable* hover) {
    // The widgets marked last time go back to Normal before the new one is marked, so at most one
    // stands out after each call.
    for (auto& r : stateful_)
        if (Selectable* s = r.Get()) s->state_ = SelectionState::Normal;
    stateful_.clear();
    Selectable* pressed = pressed_.Get();
    if (hover && hover->IsInteractable()) {
        // Pressed needs the button held over the widget where the press began. A drag clears
        // pressed_, so the widget under it shows as Highlighted again.
        hover->state_ = (pressed == hover && input_->GetMouseButton(0)) ? SelectionState::Pressed
                                                                        : SelectionState::Highlighted;
        stateful_.push_back(hover);
    }
    // Tints follow the states.
    for (const UiNode& n : nodes_)
        if (n.selectable)
            if (Graphic* g = n.selectable->graphic()) g->SetTint(n.selectable->stateColor());
}

void UiSystem::ProcessPointer() {
    if (!engine_) return;
    // Layout comes first because each hit test below reads nodes_.
    UpdateLayout();
    Vec2 pos = input_->mousePosition();
    bool down = input_->GetMouseButtonDown(0), up = input_->GetMouseButtonUp(0);
    bool held = input_->GetMouseButton(0);

    auto press = [&] {
        UiHit hit = HitTest(pos);
        pressed_ = (hit.selectable && hit.selectable->IsInteractable()) ? hit.selectable : nullptr;
        dragCandidate_ = hit.scroll;
        dragging_ = nullptr;
        pressPosition_ = lastPosition_ = pos;
        dragScale_ = 1;
        for (const UiNode& n : nodes_)
            if (hit.scroll && n.object == hit.scroll->gameObject()) dragScale_ = n.canvasScale;
    };
    auto release = [&] {
        // A drag in progress takes the release for itself. Without one, the point is tested again,
        // since the pointer may have left the widget since the press.
        if (ScrollRect* d = dragging_.Get()) {
            d->OnEndDrag();
        } else if (Selectable* s = pressed_.Get()) {
            UiHit hit = HitTest(pos);
            if (hit.selectable == s && s->IsInteractable()) s->OnClick();
        }
        pressed_ = nullptr;
        dragCandidate_ = nullptr;
        dragging_ = nullptr;
    };

    // A press and a release in one frame: the order follows from the button's state now.
    if (down && up && !held) {
        press();
        release();
    } else {
        // With the button still held, an up and a down in one frame mean that the old press ended
        // before a new one began. The other order would let release clear the new press.
        if (up) release();
        if (down) press();
    }

    if (held) {
        // Measured from where the press began, not from the last frame, so a slow drag adds up.
        // With a threshold of 10, a move of (6, 8) has length 10 and is not a drag yet.
        if (!dragging_ && dragCandidate_ && (pos - pressPosition_).Length() > dragThreshold) {
            dragging_ = dragCandidate_;
            pressed_ = nullptr;  // a drag clicks nothing
            dragging_->OnBeginDrag();
        }
        if (ScrollRect* d = dragging_.Get()) {
            // Pixels become canvas units of the list's canvas: 30 pixels at scale 2 drag by 15. A
            // scale of zero or less divides by 1 instead.
            Vec2 delta = (pos - lastPosition_) / (dragScale_ > 0 ? dragScale_ : 1);
            d->OnDrag(delta);
        }
    }
    // Updated after the drag has used it, so each delta covers one frame's movement.
    lastPosition_ = pos;

    Vec2 wheel = input_->mouseScrollDelta();
    if (wheel.x != 0 || wheel.y != 0)
        if (ScrollRect* s = HitTest(pos).scroll) s->OnScroll(wheel);

    // Comes last, so the states reflect the press, release or drag handled above.
    SetStates(HitTest(pos).selectable);
}

}  // namespace kestra
