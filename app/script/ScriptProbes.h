// What the script runner reads of the game beyond the engine core: the screen rectangle and
// label of UI elements and inventory amounts. They live here, in one place, so the
// runner itself knows only objects, input, scenes, preferences and the log.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/RectTransform.h"

namespace kestra {

class Engine;
class GameObject;

// The element's rectangle on the screen in pixels, origin bottom-left (as the input uses them);
// none when the object is not a laid-out element of an active canvas.
std::optional<UiRect> UiScreenRect(GameObject* object);
// The text of the object's label, or of the first label under it (a button's caption); none
// when there is no label.
std::optional<std::string> UiText(GameObject* object);
// What a press at the point reaches (nullptr: no user interface there).
GameObject* UiTargetAt(Vec2 point);
// The amount of an item in the player's inventory; none, with what is missing in `why`, when
// there is no inventory or no such item.
std::optional<int> InventoryAmount(Engine& engine, const std::string& item, std::string& why);

}  // namespace kestra
