// The records of the character selection panel: one character with its model and what it takes
// to obtain it, one such condition, and the panel's widgets.
#pragma once

#include <string>
#include <vector>

#include "kit/session/Kestra_Base.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace kestra {

class Text;

struct Unlock_Conditions {
    RequiredType requiredType = RequiredType::Level;
    // The price in coins or gems; for Level, the count of open levels of the mode to exceed.
    int amount = 0;
    std::string info;  // display text, worked out when the panel opens
};

struct PlayerAttributes {
    std::string Name;
    std::string description;  // one line of what the character brings, shown under the name
    Ref<GameObject> PlayerObject;
    bool Locked = false;
    ModeTypes modeType = ModeTypes::Default;    // the mode Level conditions refer to
    std::vector<Unlock_Conditions> conditions;  // none: free
};

struct Selection_Elements {
    Ref<Text> NameText;         // the shown character's name
    Ref<Text> DescriptionText;  // and its description
    Ref<Text> InfoText;         // its parent is the info box
    Ref<GameObject> BuyPanel;   // the buy-result panel
    Ref<Text> BuyMessage;
    Ref<GameObject> BuyButton;
    Ref<GameObject> NextBtn;
    Ref<GameObject> PrevBtn;
};

}  // namespace kestra
