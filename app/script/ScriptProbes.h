// What the script runner reads of the game beyond the engine core: the screen rectangle and
// label of UI elements, screenshots and inventory amounts. They live here, in one place, so the
// runner itself knows only objects, input, scenes, preferences and the log.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace kestra {

class Engine;
class GameObject;

// A rectangle in screen pixels, origin bottom-left (as the input uses them).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Centre() const { return {x + width / 2, y + height / 2}; }
};

// The element's rectangle on the screen; none when the object is not a UI element.
std::optional<ScreenRect> UiScreenRect(Engine& engine, GameObject* object);
// The text of the object's label, or of the first label under it (a button's caption); none
// when there is no label.
std::optional<std::string> UiText(GameObject* object);
// Writes a PNG of the last frame; false with a message when it cannot.
bool SaveScreenshot(Engine& engine, const std::string& file, std::string& error);
// The amount of an item in the player's inventory; none, with what is missing in `why`, when
// there is no inventory or no such item.
std::optional<int> InventoryAmount(Engine& engine, const std::string& item, std::string& why);

}  // namespace kestra
