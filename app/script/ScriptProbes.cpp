#include "app/script/ScriptProbes.h"

namespace kestra {

std::optional<ScreenRect> UiScreenRect(Engine&, GameObject*) {
    return std::nullopt;
}

std::optional<std::string> UiText(GameObject*) {
    return std::nullopt;
}

bool SaveScreenshot(Engine&, const std::string&, std::string& error) {
    error = "this build has no renderer to take screenshots with";
    return false;
}

std::optional<int> InventoryAmount(Engine&, const std::string&, std::string& why) {
    why = "this build has no inventory";
    return std::nullopt;
}

}  // namespace kestra
