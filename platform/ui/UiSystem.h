// The event system of the user interface, headless or in a window: once per frame (the UI
// events step) it lays every canvas out for the current screen size, then turns the pointer
// into presses, clicks, drags and wheel scrolls.
//
// A press goes to the topmost element under the pointer that catches presses (an image with
// raycastTarget, or any button or toggle), then up its parents to the first button or toggle;
// a click is a press and a release of pointer button 0 over that same widget, interactable at
// both ends. A drag that starts inside a scrolling list and moves more than dragThreshold
// pixels scrolls it instead, and the press clicks nothing.
//
// Draw order is the order of the tree (parents first, later siblings on top), canvases by
// sortingOrder; hit-testing goes the other way.
//
// Every press of pointer button 0 has one owner, decided in the input step of the frame it
// begins in, before any component's update: the interface, when it began on an element that
// catches presses (a button, a panel, a backdrop, an ad's placeholder), else the free view.
// The owner holds until the next press, so the release and the drag of a press that began on
// the interface never reach the game (PressOwnedByUi), whatever lies under them by then.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace kestra {

class Canvas;
class Graphic;
class GameObject;
class InputState;
class ScrollRect;
class Selectable;

// One element in draw order.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // may be none (an element without its own rectangle)
    Graphic* graphic = nullptr;     // may be none
    Selectable* selectable = nullptr;
    bool clipped = false;  // clip is in force
    UiRect clip;           // screen pixels
    float canvasScale = 1;
};

// What a press at a point would reach.
struct UiHit {
    GameObject* object = nullptr;      // the topmost element that caught it
    Selectable* selectable = nullptr;  // the button or toggle it goes to (may be not interactable)
    ScrollRect* scroll = nullptr;      // the scrolling list a drag from there moves
};

class UiSystem : public EngineService {
  public:
    UiSystem();
    ~UiSystem() override;

    float dragThreshold = 10;  // pixels

    // Lays out every canvas for the current screen size and rebuilds the draw order.
    void UpdateLayout();
    const std::vector<UiNode>& drawOrder() const { return nodes_; }

    UiHit HitTest(Vec2 screenPoint);
    // Whether any element that catches presses lies under the point (game code ignores such
    // presses for aiming).
    bool IsPointerOverUi(Vec2 screenPoint) { return HitTest(screenPoint).object != nullptr; }

    // The UI events step (also callable by tests).
    void ProcessPointer();

    // The input step's part: a press that begins this frame takes its owner (also callable by
    // tests, after the input step).
    void RoutePress();
    // Whether the press in progress, or the last one, began on the interface. Game code fires
    // and aims only with presses that did not.
    bool PressOwnedByUi() const { return pressOnUi_; }
    // The running engine's answer; false without one.
    static bool PointerPressOwnedByUi();

  private:
    void LayoutTree(GameObject* o, const UiRect& parentRect, float scale, bool clipped, UiRect clip);
    void SetStates(Selectable* hover);

    Engine* engine_ = nullptr;
    InputState* input_ = nullptr;
    int hook_ = 0;
    int routeHook_ = 0;
    bool pressOnUi_ = false;
    std::vector<UiNode> nodes_;
    Ref<Selectable> pressed_;
    Ref<ScrollRect> dragCandidate_;
    Ref<ScrollRect> dragging_;
    Vec2 pressPosition_{};
    Vec2 lastPosition_{};
    float dragScale_ = 1;
    std::vector<Ref<Selectable>> stateful_;
};

}  // namespace kestra
