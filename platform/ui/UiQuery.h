// What scenario scripts and tests ask of the user interface, by scene object. Each call lays
// the interface out first, so the answer holds for the current screen and state.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace kestra {

class GameObject;
class Text;

namespace ui {

// The object's rectangle on the screen in pixels (origin bottom-left); nothing when the object
// is not a laid-out element of an active canvas.
std::optional<UiRect> ScreenRect(GameObject* o);
// The object a press at the point reaches: its button or toggle (whether interactable or not),
// else the topmost element; nullptr when the press hits no user interface.
GameObject* TargetAt(Vec2 screenPoint);
// Whether a click at the point would run the click of `o`'s button or toggle: `o` (or the
// widget that holds it) is the topmost widget there and it is interactable.
bool IsTopmostInteractableAt(GameObject* o, Vec2 screenPoint);
// The back key's part: the topmost open panel (an image with a dimmed backdrop) is closed by
// pressing its own Close, No or Back button (the first active, interactable one under it).
// False when no panel is open, or the top one has no such button (it is left alone).
bool CloseTopPanel();
// The Text on the object, else the first Text among its descendants (active or not).
Text* FindText(GameObject* o);
// That Text's current text; nothing when there is none.
std::optional<std::string> TextOf(GameObject* o);

}  // namespace ui
}  // namespace kestra
