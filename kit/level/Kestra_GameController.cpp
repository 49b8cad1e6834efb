#include "kit/level/Kestra_GameController.h"

namespace kestra {

void Kestra_GameController::OnLevelCheck(int) {}

void Kestra_GameController::ShowAlertObject(int index) {
    if (index < 0 || index >= static_cast<int>(gameModes.size())) return;
    if (GameObject* alert = gameModes[static_cast<size_t>(index)].alertObject.Get()) alert->SetActive(true);
}

}  // namespace kestra
