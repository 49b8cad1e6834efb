#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterLevelTypes() {
    auto& reg = Registry::Get();
    reg.Component<Kestra_GameController>("Kestra_GameController")
        .Field("gameModes", &Kestra_GameController::gameModes)
        .Method("OnLevelCheck", &Kestra_GameController::OnLevelCheck)
        .Method("ShowAlertObject", &Kestra_GameController::ShowAlertObject);
}

}  // namespace kestra
